// The list reads the project's links by PRA:PROJNUMBER_KEY (exactly its range) — its number, not
// its name, which is unique only per owner — and joins them with their assignments by
// ASS:NUMBER_KEY, a page of links per read; a project holds tens of assignments, so filtering and
// sorting happen in memory. Nested windows may put other records into the PROJECT buffer (the
// assignment form's project list), so the project is kept aside while they run and put back
// afterwards, together with the two check-box preferences.
#include "projects/project_form.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "shell/confirmed_delete.h"
#include "shell/numbering.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::projects {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;

// translated-texts begin
constexpr const char* kTitle = "Browse Project Information";
constexpr const char* kNotAuthorizedToView =
    "You are not authorized to view the details of this assignment from a Project list";
constexpr const char* kNoAuthorityToRemove = "You do not have authority to remove this assignment";
constexpr const char* kAlreadyPartOf = "Assignment already part of project";
// translated-texts end

int projectTypeCode(std::string_view stored) {
    switch (users::projectType(stored)) {
        case users::ProjectType::Open:
            return 1;
        case users::ProjectType::Limited:
            return 2;
        case users::ProjectType::Private:
            return 3;
    }
    return 1;
}

const char* projectTypeText(int code) {
    return code == 2 ? "Limited" : code == 3 ? "Private" : "Open";
}

store::Error readProjectAssignments(store::Store& store, Long number, bool openOnly,
                                    bool includeSecondary,
                                    std::vector<ProjectAssignmentRow>& rows) {
    rows.clear();
    std::vector<store::StoredRow> read;
    ProjAssgn probe;
    probe.ProjNumber = number;
    if (const Error e =
            store.readMatching({TableId::ProjAssgn, store::keys::proj_assgn::kProjNumber}, 1,
                               store::toRow(probe), read))
        return e;
    std::vector<ProjectAssignmentRow> links;
    links.reserve(read.size());
    for (store::StoredRow& link : read)
        links.push_back({store::fromRow<ProjAssgn>(link.row), link.stamp, {}, {}});
    // The assignments of a page of links in one keyed read (ASS:NUMBER_KEY has one component,
    // which SQLite reads as one index search per value).
    constexpr std::size_t kJoinPage = 64;
    std::vector<std::vector<store::Value>> keys;
    std::vector<std::optional<store::StoredRow>> found;
    rows.reserve(links.size());
    for (std::size_t at = 0; at < links.size(); at += kJoinPage) {
        const std::size_t end = std::min(links.size(), at + kJoinPage);
        keys.clear();
        for (std::size_t i = at; i < end; ++i)
            keys.push_back({store::Value{std::int64_t{links[i].link.AssignNumber}}});
        if (const Error e =
                store.getEach({TableId::Assignment, store::keys::assignment::kNumber}, keys, found))
            return e;
        for (std::size_t i = at; i < end; ++i) {
            std::optional<store::StoredRow>& assignment = found[i - at];
            if (!assignment) continue;
            ProjectAssignmentRow& row = links[i];
            row.assignment = store::fromRow<Assignment>(assignment->row);
            row.assignmentStamp = assignment->stamp;
            if (openOnly && row.assignment.CloseDate != 0) continue;
            if (!includeSecondary && row.assignment.Secondary == 1) continue;
            rows.push_back(std::move(row));
        }
    }
    return {};
}

void sortProjectAssignments(std::vector<ProjectAssignmentRow>& rows, ProjectSort sort) {
    // The sort key of each row is made once (names folded for comparing without regard to letter
    // case), then the rows are put in the order of their keys.
    using Key = std::tuple<std::string, Long, Long, std::string>;
    const auto keyOf = [sort](const ProjectAssignmentRow& r) -> Key {
        const Assignment& a = r.assignment;
        std::string person = store::foldCase(a.Person);
        switch (sort) {
            case ProjectSort::DueDate:
                return {std::string(), a.DueDate, a.Priority, std::move(person)};
            case ProjectSort::Priority:
                return {std::string(), a.Priority, a.DueDate, std::move(person)};
            case ProjectSort::Person:
                return {std::move(person), a.DueDate, a.Priority, std::string()};
            case ProjectSort::Assignment:
                return {store::foldCase(a.Name), a.DueDate, a.Priority, std::move(person)};
        }
        return {};
    };
    std::vector<std::pair<Key, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order.emplace_back(keyOf(rows[i]), i);
    std::sort(order.begin(), order.end());  // the index breaks ties: the read order is kept
    std::vector<ProjectAssignmentRow> sorted;
    sorted.reserve(rows.size());
    for (auto& [key, i] : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

ProjectFormPresenter::ProjectFormPresenter(shell::Session& session,
                                           const shell::WindowRequest& request,
                                           ProjectFormServices services)
    : s_(session),
      services_(std::move(services)),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      lookup_(session.store),
      run_(session, request) {}

const Project& ProjectFormPresenter::project() const {
    return buffer().record;
}

bool ProjectFormPresenter::open() {
    if (!run_.openTables(tables_, {TableId::Project, TableId::ProjAssgn, TableId::ProjUser,
                                   TableId::Assignment, TableId::Reminder, TableId::UserPref})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            if (!reserve()) {
                run_.end(WindowResult::Cancelled);
                return false;
            }
            break;
        case RequestedAction::Change:
            break;
        case RequestedAction::Delete:
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::Project, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    opened_ = buffer().record;
    typeCode_ = projectTypeCode(opened_.Type);
    prefs_ = {};
    prefs_.UserName = s_.GlobalUser;
    if (const Error e = s_.store.get("USERNAME_KEY", prefs_, &prefsStamp_, true)) {
        prefs_ = {};
        prefs_.UserName = s_.GlobalUser;
        prefsStamp_ = {};
    }
    prefsOpened_ = prefs_;
    fill();
    return true;
}

bool ProjectFormPresenter::reserve() {
    const users::ProjectAdding adding = users::projectAdding(users::viewerOf(s_));
    auto& b = buffer();
    b.clear();
    b.record.Type = std::string(users::typeText(adding.type));
    b.record.User = adding.owner;
    return shell::addNumbered<Project>(s_, "AUTONUMBER_KEY", &Project::ProjNumber, b);
}

void ProjectFormPresenter::setName(std::string_view typed) {
    if (controls().name) buffer().record.Name = store::fitText(typed, kNameChars);
}

void ProjectFormPresenter::setTypeCode(int code) {
    if (controls().type && code >= 1 && code <= 3) typeCode_ = code;
}

ProjectFormControls ProjectFormPresenter::controls() const {
    const users::Viewer viewer = users::viewerOf(s_);
    const bool inserting = run_.action() == RequestedAction::Insert;
    ProjectFormControls c;
    c.type = inserting && users::projectAdding(viewer).typeChoosable;
    c.name = inserting || users::projectRenamable(viewer, opened_);
    c.users = users::projectUsersEditable(viewer, users::projectType(projectTypeText(typeCode_)),
                                          project().User, project().Name) &&
              services_.windows.available(WindowId::ProjectUsers);
    c.rowButtons = highlighted_ >= 0;
    return c;
}

void ProjectFormPresenter::setOpenOnly(bool on) {
    prefs_.ProjOpen = on ? 1 : 0;
    fill();
}

void ProjectFormPresenter::setIncludeSecondary(bool on) {
    prefs_.ProjSecondary = on ? 1 : 0;
    fill();
}

void ProjectFormPresenter::setSort(ProjectSort sort) {
    sort_ = sort;
    fill();
}

void ProjectFormPresenter::highlight(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) highlighted_ = row;
}

void ProjectFormPresenter::fill() {
    const Long keep = highlighted_ >= 0 ? rows_[highlighted_].link.AssignNumber : 0;
    if (const Error e = readProjectAssignments(s_.store, project().ProjNumber, openOnly(),
                                               includeSecondary(), rows_))
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, "PROJASSGN");
    sortProjectAssignments(rows_, sort_);
    highlighted_ = rows_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].link.AssignNumber == keep) highlighted_ = static_cast<int>(i);
}

void ProjectFormPresenter::message(const char* english) {
    s_.prompter.show({s_.translator.translate(kTitle), s_.translator.translate(english),
                      Icon::Warning, kOk, kOk});
}

namespace {

// Keeps the project and its stamp aside while a nested window runs.
class KeptProject {
  public:
    explicit KeptProject(shell::RecordBuffer<Project>& buffer) : buffer_(buffer), kept_(buffer) {}
    ~KeptProject() { buffer_ = kept_; }
    KeptProject(const KeptProject&) = delete;
    KeptProject& operator=(const KeptProject&) = delete;

  private:
    shell::RecordBuffer<Project>& buffer_;
    shell::RecordBuffer<Project> kept_;
};

}  // namespace

void ProjectFormPresenter::changeView() {
    if (highlighted_ < 0) return;
    const ProjectAssignmentRow& row = rows_[highlighted_];
    if (!users::mayOpenFromProject(users::viewerOf(s_), row.assignment)) {
        message(kNotAuthorizedToView);
        return;
    }
    {
        KeptProject kept(buffer());
        auto& a = s_.buffers.of<Assignment>();
        store::Row read;
        if (const Error e = s_.store.getAt(TableId::Assignment, row.assignmentStamp.pos, read,
                                           &a.stamp, true)) {
            s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ASSIGNMENT");
        } else {
            a.record = store::fromRow<Assignment>(read);
            services_.windows.run(WindowId::AssignmentForm, s_,
                                  {RequestedAction::Change, a.stamp.pos});
        }
    }
    fill();
}

void ProjectFormPresenter::insertNew() {
    bool added = false;
    Long number = 0;
    {
        KeptProject kept(buffer());
        s_.buffers.of<Assignment>().clear();
        added = services_.windows.run(WindowId::AssignmentForm, s_, {RequestedAction::Insert})
                    .completed();
        number = s_.buffers.of<Assignment>().record.AssignNumber;
    }
    if (added) link(number, false, " PROJASSGN");
    fill();
}

void ProjectFormPresenter::addExisting() {
    bool chosen = false;
    Long number = 0;
    {
        KeptProject kept(buffer());
        chosen = services_.windows.run(WindowId::LookForwardSelect, s_, {RequestedAction::Select})
                     .completed();
        number = s_.buffers.of<Assignment>().record.AssignNumber;
    }
    if (chosen) link(number, true, " PROJASSGN2");
    fill();
}

void ProjectFormPresenter::link(Long assignNumber, bool reportExisting, const char* label) {
    ProjAssgn row;
    row.ProjNumber = project().ProjNumber;
    row.AssignNumber = assignNumber;
    const Error found = s_.store.get("PRIMARY_KEY", row);
    if (found.ok()) {
        if (reportExisting) message(kAlreadyPartOf);
        return;
    }
    if (found.code != store::kNoRecord) {
        if (shell::stop(s_.prompter, s_.translator, found.describe() + " PROJASSGN1"))
            programEnded_ = true;
        return;
    }
    row.Name = project().Name;
    row.User = s_.GlobalUser;
    if (const Error e = s_.store.add(row))
        if (shell::stop(s_.prompter, s_.translator, e.describe() + label)) programEnded_ = true;
}

void ProjectFormPresenter::conclude() {
    if (highlighted_ < 0) return;
    {
        KeptProject kept(buffer());
        auto& a = s_.buffers.of<Assignment>();
        store::Row read;
        if (const Error e =
                s_.store.getAt(TableId::Assignment, rows_[highlighted_].assignmentStamp.pos, read,
                               &a.stamp, true)) {
            s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ASSIGNMENT");
        } else {
            a.record = store::fromRow<Assignment>(read);
            const assign::ConcludeResult r =
                assign::conclude(s_, services_.ruleTexts, services_.longDate);
            if (assign::showConcludeResult(s_, r)) programEnded_ = true;
        }
    }
    fill();
}

void ProjectFormPresenter::remove() {
    if (highlighted_ < 0) return;
    const ProjectAssignmentRow& row = rows_[highlighted_];
    if (!users::mayRemoveFromProject(users::viewerOf(s_), row.link)) {
        message(kNoAuthorityToRemove);
        return;
    }
    if (const Error e = s_.store.remove(TableId::ProjAssgn, row.linkStamp))
        s_.warnings.show(store::warnings::kDeleteOperationError, e, "PROJASSGN");
    fill();
}

void ProjectFormPresenter::editNotes() {
    services_.windows.run(WindowId::ProjectNotes, s_,
                          {RequestedAction::Change, buffer().stamp.pos});
}

void ProjectFormPresenter::users() {
    if (!controls().users) return;
    KeptProject kept(buffer());
    services_.windows.run(WindowId::ProjectUsers, s_,
                          {RequestedAction::Change, buffer().stamp.pos});
}

void ProjectFormPresenter::savePreferences() {
    if (prefs_ == prefsOpened_ || !prefsStamp_.pos.valid()) return;
    if (s_.store.put(prefs_, prefsStamp_).ok()) prefsOpened_ = prefs_;
}

WindowResult ProjectFormPresenter::ok() {
    if (run_.ended()) return run_.result();
    auto& b = buffer();
    b.record.Type = projectTypeText(typeCode_);
    b.record.Name = store::trimRight(b.record.Name);
    const Error dup = s_.store.checkDuplicate({TableId::Project, "NAMEUSER_KEY"},
                                              store::toRow(b.record), b.stamp.pos);
    if (dup.code == store::kDuplicateKey) {
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, dup, "Project/User Key");
        return WindowResult::None;
    }
    if (run_.action() == RequestedAction::Insert) {
        if (const Error e = s_.store.put(b.record, b.stamp)) {
            s_.warnings.show(store::warnings::kUpdateOperationError, e);
            return WindowResult::None;
        }
    } else {
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, opened_, false);
        if (!r.ok()) {
            if (r.code == store::kRoutineChangedElsewhere) opened_ = b.record;
            if (r.warning) s_.warnings.show(*r.warning);
            return WindowResult::None;
        }
    }
    savePreferences();
    return run_.end(WindowResult::Completed);
}

WindowResult ProjectFormPresenter::cancel() {
    if (run_.ended()) return run_.result();
    Project now = project();
    now.Type = projectTypeText(typeCode_);
    Project before = opened_;
    before.Type = projectTypeText(projectTypeCode(before.Type));
    if (!shell::FormRun::mayDiscard(now != before, s_.warnings)) return WindowResult::None;
    if (run_.action() == RequestedAction::Insert) {
        const store::RoutineResult r = integrity_.deleteRecord(TableId::Project, buffer().stamp);
        if (r.warning) s_.warnings.show(*r.warning);
    }
    savePreferences();
    return run_.end(WindowResult::Cancelled);
}

shell::WindowOutcome ProjectFormPresenter::outcome() const {
    return run_.outcome(run_.result() == WindowResult::Completed ? buffer().stamp.pos
                                                                 : store::Position{});
}

}  // namespace tp::projects
