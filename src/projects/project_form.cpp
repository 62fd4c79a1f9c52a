// The list reads the project's links by PRA:PROJNUMBER_KEY (exactly its range) — its number, not
// its name, which is unique only per owner — and joins them with their assignments by
// ASS:NUMBER_KEY, a page of links per read; a project holds tens of assignments, so filtering and
// sorting happen in memory. Nested windows may put other records into the PROJECT buffer (the
// assignment form's project list), so the project is kept aside while they run and put back
// afterwards, together with the two check-box preferences.
#include "projects/project_form.h"

#include <algorithm>
#include <array>
#include <numeric>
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
// These are the warnings shown through message(), translated when shown.
constexpr const char* kNotAuthorizedToView =
    "You are not authorized to view the details of this assignment from a Project list";
constexpr const char* kNoAuthorityToRemove = "You do not have authority to remove this assignment";
constexpr const char* kAlreadyPartOf = "Assignment already part of project";
// translated-texts end

int projectTypeCode(std::string_view stored) {
    // The stored type maps to code 1 (Open), 2 (Limited) or 3 (Private), the codes the Type radios
    // use.
    switch (users::projectType(stored)) {
        case users::ProjectType::Open:
            return 1;
        case users::ProjectType::Limited:
            return 2;
        case users::ProjectType::Private:
            return 3;
    }
    // This is reached only for a value outside the enumerators, which counts as Open.
    return 1;
}

const char* projectTypeText(int code) {
    // This is the inverse of projectTypeCode; any code other than 2 or 3, such as 0, gives "Open".
    return code == 2 ? "Limited" : code == 3 ? "Private" : "Open";
}

namespace {

// The fields of a ListedAssignment, in the order `listed` takes their values: only these columns
// of the assignments are read.
const std::array<int, 8>& listedFields() {
    // The field indexes are looked up by name once, on first use; their order must match the
    // positions listed reads.
    static const std::array<int, 8> fields = [] {
        const store::TableDef& def = store::tableDef(TableId::Assignment);
        std::array<int, 8> f{};
        const char* names[] = {"AssignNumber", "Name",    "Person",    "UserName",
                               "Priority",     "DueDate", "CloseDate", "Secondary"};
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] = def.findField(names[i]);
        return f;
    }();
    return fields;
}

ListedAssignment listed(std::vector<store::Value>& v) {
    // The values are taken by position and type, and std::get throws if a column holds another
    // alternative.
    const auto number = [&v](std::size_t i) { return std::get<std::int64_t>(v[i]); };
    ListedAssignment a;
    a.AssignNumber = static_cast<Long>(number(0));
    // The strings are moved out, so the values can't be read again after this.
    a.Name = std::move(std::get<std::string>(v[1]));
    a.Person = std::move(std::get<std::string>(v[2]));
    a.UserName = std::move(std::get<std::string>(v[3]));
    a.Priority = static_cast<decltype(a.Priority)>(number(4));
    a.DueDate = static_cast<Long>(number(5));
    a.CloseDate = static_cast<Long>(number(6));
    a.Secondary = static_cast<Byte>(number(7));
    return a;
}

// The whole assignment of a row into the buffer, its changes watched from now on.
Error readAssignment(store::Store& store, Long number, shell::RecordBuffer<Assignment>& buffer) {
    // The record is reset so that only the assignment number is set for the keyed read.
    buffer.record = Assignment{};
    buffer.record.AssignNumber = number;
    return store.get(store::keys::assignment::kNumber, buffer.record, &buffer.stamp, true);
}

}  // namespace

store::Error readProjectAssignments(store::Store& store, Long number, bool openOnly,
                                    bool includeSecondary,
                                    std::vector<ProjectAssignmentRow>& rows) {
    // The rows are emptied first; an error in a later page returns with the rows of the earlier
    // pages.
    rows.clear();
    store::ReadingTogether together(store);  // the links and their assignments as of one moment
    std::vector<store::StoredRow> read;
    ProjAssgn probe;
    probe.ProjNumber = number;
    // The probe carries only the project number, so every link of that project is read.
    if (const Error e =
            store.readMatching({TableId::ProjAssgn, store::keys::proj_assgn::kProjNumber}, 1,
                               store::toRow(probe), read))
        return e;
    // The assignments of a page of links in one keyed read (ASS:NUMBER_KEY has one component,
    // which SQLite reads as one index search per value).
    constexpr std::size_t kJoinPage = 64;
    std::vector<std::vector<store::Value>> keys;
    std::vector<std::vector<store::Value>> found;
    std::vector<ProjAssgn> links;
    // The links are decoded once so their numbers can be keyed and later moved into the rows.
    links.reserve(read.size());
    for (const store::StoredRow& link : read)
        links.push_back(store::fromRow<ProjAssgn>(link.row));
    rows.reserve(read.size());
    // The links are joined in pages; for example, 150 links are read as [0,64), [64,128) and
    // [128,150).
    for (std::size_t at = 0; at < read.size(); at += kJoinPage) {
        const std::size_t end = std::min(read.size(), at + kJoinPage);
        keys.clear();
        for (std::size_t i = at; i < end; ++i)
            keys.push_back({store::Value{std::int64_t{links[i].AssignNumber}}});
        if (const Error e =
                store.getEachValues({TableId::Assignment, store::keys::assignment::kNumber}, keys,
                                    listedFields(), found))
            return e;
        for (std::size_t i = at; i < end; ++i) {
            // found holds one entry per key, in key order; an empty one means no assignment has
            // that number, and that link is skipped.
            std::vector<store::Value>& values = found[i - at];
            if (values.empty()) continue;
            ListedAssignment a = listed(values);
            // The closed and secondary filters work on the joined assignment, after the read.
            if (openOnly && a.CloseDate != 0) continue;
            if (!includeSecondary && a.Secondary == 1) continue;
            // The link's stamp is kept so remove can delete exactly this link row.
            rows.push_back({std::move(links[i]), read[i].stamp, std::move(a)});
        }
    }
    return {};
}

void sortProjectAssignments(std::vector<ProjectAssignmentRow>& rows, ProjectSort sort) {
    // The sort key of each row is made once (names folded for comparing without regard to letter
    // case); the rows' indexes are sorted by their keys (the index breaks ties: the read order is
    // kept) and the rows are moved once into that order.
    struct Key {
        std::string text;
        Long first = 0;
        Long second = 0;
        std::string person;
    };
    // Each sort fills the same four key slots. For example, Priority gives an empty text, then
    // priority, then due date, then the folded person.
    const auto keyOf = [sort](const ProjectAssignmentRow& r) -> Key {
        const ListedAssignment& a = r.assignment;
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
        // Reached only for a value outside the enumerators; every such row gets the same empty
        // key.
        return {};
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const ProjectAssignmentRow& r : rows)
        keys.push_back(keyOf(r));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&keys](std::size_t i, std::size_t j) {
        const Key& a = keys[i];
        const Key& b = keys[j];
        return std::tie(a.text, a.first, a.second, a.person, i) <
               std::tie(b.text, b.first, b.second, b.person, j);
    });
    // Each row is moved exactly once into its sorted place.
    std::vector<ProjectAssignmentRow> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order)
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
    // All six tables must open; otherwise the program ended and no window is shown.
    if (!run_.openTables(tables_, {TableId::Project, TableId::ProjAssgn, TableId::ProjUser,
                                   TableId::Assignment, TableId::Reminder, TableId::UserPref})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            // An insert first adds a numbered project record; if that fails, the run is cancelled.
            if (!reserve()) {
                run_.end(WindowResult::Cancelled);
                return false;
            }
            break;
        case RequestedAction::Change:
            break;
        case RequestedAction::Delete:
            // A delete runs the standard confirmation and ends the run at once, so the window
            // never opens.
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::Project, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // opened_ is the project as it was at opening; it drives the rename rule, the change check in
    // cancel and the integrity change in ok.
    opened_ = buffer().record;
    typeCode_ = projectTypeCode(opened_.Type);
    prefs_ = {};
    prefs_.UserName = s_.GlobalUser;
    // Preferences are read by user name. On failure they fall back to defaults with an empty
    // stamp, which savePreferences then never writes.
    if (const Error e = s_.store.get("USERNAME_KEY", prefs_, &prefsStamp_, true)) {
        prefs_ = {};
        prefs_.UserName = s_.GlobalUser;
        prefsStamp_ = {};
    }
    prefsOpened_ = prefs_;
    // The first fill uses the check boxes from the preferences.
    fill();
    return true;
}

bool ProjectFormPresenter::reserve() {
    const users::ProjectAdding adding = users::projectAdding(users::viewerOf(s_));
    auto& b = buffer();
    b.clear();
    // The new project's type and owner follow the adding rule for this user; addNumbered gives it
    // the next number.
    b.record.Type = std::string(users::typeText(adding.type));
    b.record.User = adding.owner;
    return shell::addNumbered<Project>(s_, "AUTONUMBER_KEY", &Project::ProjNumber, b);
}

void ProjectFormPresenter::setName(std::string_view typed) {
    // Typing is ignored when the name is not editable, and the text is cut to kNameChars.
    if (controls().name) buffer().record.Name = store::fitText(typed, kNameChars);
}

void ProjectFormPresenter::setTypeCode(int code) {
    // Codes outside 1..3 are ignored, as is any change when the type is not choosable.
    if (controls().type && code >= 1 && code <= 3) typeCode_ = code;
}

ProjectFormControls ProjectFormPresenter::controls() const {
    const users::Viewer viewer = users::viewerOf(s_);
    const bool inserting = run_.action() == RequestedAction::Insert;
    ProjectFormControls c;
    c.type = inserting && users::projectAdding(viewer).typeChoosable;
    c.name = inserting || users::projectRenamable(viewer, opened_);
    // The rule uses the type chosen now, not the stored one.
    c.users = users::projectUsersEditable(viewer, users::projectType(projectTypeText(typeCode_)),
                                          project().User, project().Name) &&
              services_.windows.available(WindowId::ProjectUsers);
    c.rowButtons = highlighted_ >= 0;
    return c;
}

void ProjectFormPresenter::setOpenOnly(bool on) {
    // A check-box change refills the list at once; it is written to the preferences only on OK or
    // Cancel.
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
    // The highlighted assignment's number is kept, 0 when none. For example, if assignment 42 sat
    // at row 5 and moves to row 1 after a re-sort, the highlight follows it to row 1; if it is
    // gone, the first row is highlighted.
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
    // The copy is made on construction and written back on destruction, so the project comes back
    // on every way out of the scope.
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
    // The viewing rule checks the assignment's person and user name.
    if (!users::mayOpenFromProject(users::viewerOf(s_), row.assignment.Person,
                                   row.assignment.UserName)) {
        message(kNotAuthorizedToView);
        return;
    }
    {
        KeptProject kept(buffer());
        auto& a = s_.buffers.of<Assignment>();
        if (const Error e = readAssignment(s_.store, row.assignment.AssignNumber, a)) {
            s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ASSIGNMENT");
        } else {
            services_.windows.run(WindowId::AssignmentForm, s_,
                                  {RequestedAction::Change, a.stamp.pos});
        }
    }
    // The project is back in the buffer here, so the fill reads this project's links.
    fill();
}

void ProjectFormPresenter::insertNew() {
    bool added = false;
    Long number = 0;
    {
        KeptProject kept(buffer());
        // The buffer is cleared so the form starts a new assignment; its number is read before the
        // scope ends, because only the project buffer is restored.
        s_.buffers.of<Assignment>().clear();
        added = services_.windows.run(WindowId::AssignmentForm, s_, {RequestedAction::Insert})
                    .completed();
        number = s_.buffers.of<Assignment>().record.AssignNumber;
    }
    // The label is added to the stop text to tell which link write failed.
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
    // Only adding an existing assignment reports that it is already linked.
    if (chosen) link(number, true, " PROJASSGN2");
    fill();
}

void ProjectFormPresenter::link(Long assignNumber, bool reportExisting, const char* label) {
    ProjAssgn row;
    row.ProjNumber = project().ProjNumber;
    row.AssignNumber = assignNumber;
    // A hit on the primary key means the link already exists, so nothing is added.
    const Error found = s_.store.get("PRIMARY_KEY", row);
    if (found.ok()) {
        if (reportExisting) message(kAlreadyPartOf);
        return;
    }
    // Any error other than a missing record stops, and no link is written.
    if (found.code != store::kNoRecord) {
        if (shell::stop(s_.prompter, s_.translator, found.describe() + " PROJASSGN1"))
            programEnded_ = true;
        return;
    }
    // The name and user are set only after the lookup, which matches on the key fields.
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
        if (const Error e =
                readAssignment(s_.store, rows_[highlighted_].assignment.AssignNumber, a)) {
            s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ASSIGNMENT");
        } else {
            // conclude works on the assignment now in the buffer; when showing its result returns
            // true, the program has ended.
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
    // The removal rule is checked against the link row, not the assignment.
    if (!users::mayRemoveFromProject(users::viewerOf(s_), row.link)) {
        message(kNoAuthorityToRemove);
        return;
    }
    // The link is removed by the stamp taken when the list was read.
    if (const Error e = s_.store.remove(TableId::ProjAssgn, row.linkStamp))
        s_.warnings.show(store::warnings::kDeleteOperationError, e, "PROJASSGN");
    fill();
}

void ProjectFormPresenter::editNotes() {
    services_.windows.run(WindowId::ProjectNotes, s_,
                          {RequestedAction::Change, buffer().stamp.pos});
}

void ProjectFormPresenter::users() {
    // The request is ignored when the Users button would be disabled.
    if (!controls().users) return;
    KeptProject kept(buffer());
    services_.windows.run(WindowId::ProjectUsers, s_,
                          {RequestedAction::Change, buffer().stamp.pos});
}

void ProjectFormPresenter::savePreferences() {
    // Preferences are written only when they changed and were read at opening. A failed write
    // leaves prefsOpened_ as it was, so a later save tries again.
    if (prefs_ == prefsOpened_ || !prefsStamp_.pos.valid()) return;
    if (s_.store.put(prefs_, prefsStamp_).ok()) prefsOpened_ = prefs_;
}

WindowResult ProjectFormPresenter::ok() {
    // A run that has already ended returns its recorded result without saving.
    if (run_.ended()) return run_.result();
    auto& b = buffer();
    // The chosen type is written into the record only now, and the name loses its trailing spaces.
    b.record.Type = projectTypeText(typeCode_);
    b.record.Name = store::trimRight(b.record.Name);
    // The duplicate check on name and owner skips this record's own position.
    const Error dup = s_.store.checkDuplicate({TableId::Project, "NAMEUSER_KEY"},
                                              store::toRow(b.record), b.stamp.pos);
    if (dup.code == store::kDuplicateKey) {
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, dup, "Project/User Key");
        return WindowResult::None;
    }
    if (run_.action() == RequestedAction::Insert) {
        // An inserted project already exists from reserve, so the put overwrites that record.
        if (const Error e = s_.store.put(b.record, b.stamp)) {
            s_.warnings.show(store::warnings::kUpdateOperationError, e);
            return WindowResult::None;
        }
    } else {
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, opened_, false);
        if (!r.ok()) {
            // When another station changed the record, it becomes the new opened version, so a
            // second OK compares against it.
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
    // Both types go through the same code and text mapping, so only a different code counts as a
    // change.
    before.Type = projectTypeText(projectTypeCode(before.Type));
    if (!shell::FormRun::mayDiscard(now != before, s_.warnings)) return WindowResult::None;
    if (run_.action() == RequestedAction::Insert) {
        // Cancelling an insert deletes the record that reserve added.
        const store::RoutineResult r = integrity_.deleteRecord(TableId::Project, buffer().stamp);
        if (r.warning) s_.warnings.show(*r.warning);
    }
    // Preferences are saved on Cancel as well as on OK.
    savePreferences();
    return run_.end(WindowResult::Cancelled);
}

shell::WindowOutcome ProjectFormPresenter::outcome() const {
    // A position is reported only when the run completed.
    return run_.outcome(run_.result() == WindowResult::Completed ? buffer().stamp.pos
                                                                 : store::Position{});
}

}  // namespace tp::projects
