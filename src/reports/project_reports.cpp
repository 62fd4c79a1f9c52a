// The project reports: the assignments of one project (summary, or full with the project's
// notes) and the assignments of every project the user may see, grouped by project. A report
// reads projects one by one; the record check of a project reads its links and their
// assignments, keeps the ones that print and sorts them by the list order, so one project's
// assignments are held at a time, never the table.
#include <algorithm>
#include <tuple>

#include "people/key_range.h"
#include "reports/definitions.h"
#include "reports/report_parts.h"
#include "store/casefold.h"
#include "users/report_rights.h"

namespace tp::reports {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kAssignmentsFor = "Assigments For";
constexpr const char* kProjectNotesFor = "Project Notes For";
constexpr const char* kAllProjects = "Assignments of All Accessible Projects";
constexpr const char* kIncludesSecondary = "Includes secondary";
constexpr const char* kOpenOnly = "Open assignments only";
constexpr const char* kSummaryFormat = "Summary Format";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kPriority = "Priority";
constexpr const char* kPerson = "Person";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kConcluded = "Concluded";
constexpr const char* kAssignedBy = "Assigned by";
constexpr const char* kProject = "Project";
constexpr const char* kProjectType = "Project Type";
constexpr const char* kDateAssigned = "Date Assigned";
// translated-texts end

// The assignments of the project being printed, accepted and in the list order.
struct Accepted {
    Project project;
    std::vector<Assignment> assignments;
};

// The project reports' order for a ListBy value; false: the order the links were read in.
bool sortByListBy(Byte listBy, std::vector<Assignment>& list) {
    const auto key = [listBy](const Assignment& a) {
        const std::string person = store::foldCase(store::trimRight(a.Person));
        const std::string name = store::foldCase(store::trimRight(a.Name));
        const long long due = a.DueDate;
        const long long priority = a.Priority;
        switch (listBy) {
            case 1:
                return std::tuple(std::string(), due, priority, person);
            case 2:
                return std::tuple(std::string(), priority, due, person);
            case 3:
                return std::tuple(person, due, priority, std::string());
            default:
                return std::tuple(name, due, priority, std::string());
        }
    };
    if (listBy != 1 && listBy != 2 && listBy != 3 && listBy != 6) return false;
    std::stable_sort(list.begin(), list.end(),
                     [&key](const Assignment& x, const Assignment& y) { return key(x) < key(y); });
    return true;
}

// Reads the project's assignments that `keep` accepts into `into`, sorted. Links whose
// assignment is gone are skipped.
Acceptance collect(const ReportContext& c, const Project& project,
                   const std::function<bool(const Assignment&)>& keep, Accepted& into) {
    into.project = project;
    into.assignments.clear();
    ProjAssgn from;
    from.ProjNumber = project.ProjNumber;
    store::Error failure;
    const store::Error e = people::readRange(
        c.store, "PROJNUMBER_KEY", from,
        [&](const ProjAssgn& link) { return link.ProjNumber == project.ProjNumber && !failure; },
        [&](ProjAssgn&& link, const store::Stamp&) {
            Assignment a;
            a.AssignNumber = link.AssignNumber;
            const store::Error got = c.store.get("NUMBER_KEY", a);
            if (got.code == store::kNoRecord) return;
            if (got)
                failure = got;
            else if (keep(a))
                into.assignments.push_back(std::move(a));
        });
    if (e) return {false, e, store::tableDef(TableId::ProjAssgn).label, false};
    if (failure) return {false, failure, store::tableDef(TableId::Assignment).label, false};
    sortByListBy(c.options.ListBy, into.assignments);
    return into.assignments.empty() ? Acceptance::no() : Acceptance::yes();
}

// S and O, the options every project report applies.
bool passesOptions(const shell::ReportOptions& o, const Assignment& a) {
    if (o.Secondary == 0 && a.Secondary == 1) return false;
    return !(o.OpenOnly == 1 && a.CloseDate > 0);
}

// The summary's columns: x position and width as shares of the page width.
constexpr float kSummaryX[7] = {0, 0.29f, 0.40f, 0.55f, 0.69f, 0.84f, 1.0f};
// The columns of "Project (All)" under each project's line.
constexpr float kAllX[7] = {0, 0.30f, 0.41f, 0.55f, 0.72f, 0.86f, 1.0f};

// Cells of one line in the columns `x`, each ending 4 points before the next column.
void cells(Band& band, const float (&x)[7], float w, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        band.cell(w * x[i], w * (x[i + 1] - x[i]) - (i + 1 < texts.size() ? 4 : 0), texts[i]);
}

std::vector<std::string> translated(const Translator& tr, std::initializer_list<const char*> en) {
    std::vector<std::string> out;
    for (const char* e : en)
        out.push_back(tr.translate(e));
    return out;
}

void summaryLine(const ReportContext& c, const Assignment& a, float w, PageComposer& composer) {
    Band band;
    band.line(FontRole::Body);
    cells(band, kSummaryX, w,
          {a.Name, std::to_string(a.Priority), a.Person, parts::date(c, a.DueDate),
           parts::date(c, a.CloseDate), a.UserName});
    composer.add(band);
}

}  // namespace

ReportDefinition project(std::shared_ptr<ReportContext> c, bool summary) {
    const Translator& tr = c->tr;
    const shell::ReportOptions& o = c->options;
    const std::string name = store::trimRight(c->project.Name);
    ReportDefinition d;
    d.tables = {TableId::Project, TableId::ProjAssgn, TableId::Assignment};
    d.source.order = {TableId::Project, "AUTONUMBER_KEY"};
    d.source.filter = "PRO:ProjNumber = ReportProject";
    d.source.bindings = parts::bindings(*c);
    d.source.bindings.set("ReportProject", std::int64_t{c->project.ProjNumber});
    d.frame = parts::frame(*c, tr.translate(kAssignmentsFor) + " " + name);
    d.frame.options = {{tr.translate(kIncludesSecondary), o.Secondary == 1},
                       {tr.translate(kOpenOnly), o.OpenOnly == 1}};
    auto accepted = std::make_shared<Accepted>();
    d.accept = parts::check<Project>([c, accepted, summary](const Project& p) {
        const Acceptance a = collect(
            *c, p,
            [c, summary](const Assignment& a) {
                return passesOptions(c->options, a) &&
                       (summary || users::reportShowsAssignment(c->viewer, a));
            },
            *accepted);
        // The full report prints the project's notes even when none of its assignments prints.
        if (!a.accepted && !a.error && !summary && !store::trimRight(p.Note).empty())
            return Acceptance::yes();
        return a;
    });
    if (summary) {
        d.frame.options.push_back({tr.translate(kSummaryFormat), true});
        cells(d.frame.columns.line(FontRole::Heading), kSummaryX, parts::width(*c),
              translated(tr, {kAssignment, kPriority, kPerson, kDueDate, kConcluded, kAssignedBy}));
        d.print = [c, accepted](const store::StoredRow&, PageComposer& composer) {
            for (const Assignment& a : accepted->assignments)
                summaryLine(*c, a, composer.width(), composer);
        };
        return d;
    }
    auto block = std::make_shared<parts::FullBlock>(c, false, parts::BlockDates::Project);
    d.print = [c, accepted, block, name](const store::StoredRow&, PageComposer& composer) {
        for (const Assignment& a : accepted->assignments)
            block->print(a, composer);
        Band caption;
        caption.gap(6)
            .line(FontRole::Heading)
            .cell(0, composer.width(), c->tr.translate(kProjectNotesFor) + " " + name);
        composer.addText(caption, 12, accepted->project.Note);
    };
    return d;
}

ReportDefinition allProjects(std::shared_ptr<ReportContext> c) {
    const Translator& tr = c->tr;
    const shell::ReportOptions& o = c->options;
    ReportDefinition d;
    d.tables = {TableId::Project, TableId::ProjAssgn, TableId::Assignment, TableId::ProjUser};
    d.source.order = {TableId::Project, "NAME_KEY"};
    d.source.bindings = parts::bindings(*c);
    d.frame = parts::frame(*c, tr.translate(kAllProjects));
    d.frame.options = {{tr.translate(kIncludesSecondary), o.Secondary == 1},
                       {tr.translate(kOpenOnly), o.OpenOnly == 1}};
    cells(d.frame.columns.line(FontRole::Heading), kAllX, parts::width(*c),
          translated(tr, {kAssignment, kPriority, kPerson, kDateAssigned, kDueDate, kAssignedBy}));
    auto accepted = std::make_shared<Accepted>();
    auto lookup = std::make_shared<users::StoreRightsLookup>(c->store);
    d.accept = parts::check<Project>([c, accepted, lookup](const Project& p) {
        const users::Verdict v = users::reportShowsProject(c->viewer, p, *lookup);
        if (v.error) return Acceptance{false, v.error, store::tableDef(TableId::ProjUser).label};
        if (!v.allowed) return Acceptance::no();
        return collect(
            *c, p, [c](const Assignment& a) { return passesOptions(c->options, a); }, *accepted);
    });
    // Each project's line (its name and type), then its assignments in the columns.
    d.print = [c, accepted](const store::StoredRow&, PageComposer& composer) {
        const float w = composer.width();
        const Project& p = accepted->project;
        const Translator& tr = c->tr;
        Band head;
        head.gap(3)
            .line(FontRole::Heading)
            .cell(0, 60, tr.translate(kProject))
            .cell(64, w * 0.5f - 68, store::trimRight(p.Name), FontRole::Body)
            .cell(w * 0.5f, 80, tr.translate(kProjectType))
            .cell(w * 0.5f + 84, w * 0.5f - 84, store::trimRight(p.Type), FontRole::Body);
        composer.add(head, lineHeight(FontRole::Body));
        for (const Assignment& a : accepted->assignments) {
            Band band;
            band.line(FontRole::Body);
            cells(band, kAllX, w,
                  {a.Name, std::to_string(a.Priority), a.Person, parts::date(*c, a.AssignedDate),
                   parts::date(*c, a.DueDate), a.UserName});
            composer.add(band);
        }
        Band end;
        end.rule(w).gap(3);
        composer.add(end);
    };
    return d;
}

}  // namespace tp::reports
