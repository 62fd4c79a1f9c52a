// The selection window's table of types: one row per type, read by the view to show, hide and
// enable its controls. The person and group selectors are the Look Forward and History windows'
// own choosers; a typed project name is looked up among the projects the projects list shows.
#include "reports/selection.h"

#include "people/key_range.h"
#include "shell/startup.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "users/access.h"

namespace tp::reports {

namespace {

// These short names let each row of kLayouts read as a line of columns.
constexpr bool Y = true;
constexpr bool N = false;

// translated-texts begin
constexpr const char* kTitle = "Report Selection";
// These messages are shown by refuse when Print finds a choice or the end date missing.
constexpr const char* kNoPerson = "Please choose the person to report on.";
constexpr const char* kNoGroup = "Please choose the group list to report on.";
constexpr const char* kNoProject = "Please choose the project to report on.";
constexpr const char* kNoEndDate = "Please enter the end date.";
// translated-texts end

// Start, End, Summary, Include, ListBy (DD, Pr, Pe, DA, DC, Al), Secondary, DueNow, OpenOnly,
// selector, default ListBy.
const TypeLayout kLayouts[kReportTypes] = {
    {N, N, Y, Y, {Y, Y, Y, N, N, Y}, Y, N, N, Selector::None, 1},     // Assignments Due
    {N, N, N, N, {N, N, N, N, N, N}, N, N, N, Selector::None, 0},     // Current Reminders
    {N, Y, N, Y, {Y, Y, Y, N, N, Y}, Y, Y, N, Selector::None, 1},     // Look Forward (General)
    {N, Y, N, Y, {Y, Y, N, N, N, Y}, Y, Y, N, Selector::Person, 1},   // Look Forward (Person)
    {N, Y, N, Y, {Y, Y, N, N, N, Y}, Y, Y, N, Selector::Group, 1},    // Look Forward (Group)
    {Y, Y, N, Y, {N, Y, Y, Y, Y, Y}, Y, N, N, Selector::None, 4},     // History (General)
    {Y, Y, N, Y, {N, Y, N, Y, Y, Y}, Y, N, N, Selector::Person, 4},   // History (Person)
    {Y, Y, N, Y, {N, Y, N, Y, Y, Y}, Y, N, N, Selector::Group, 4},    // History (Group)
    {N, N, Y, Y, {Y, Y, Y, N, N, Y}, Y, N, Y, Selector::Project, 1},  // Project (Single)
    {N, N, N, N, {Y, Y, Y, N, N, Y}, Y, N, Y, Selector::None, 1},     // Project (All)
};

// The first project of that name the user may see, his own before the others; a failed read is
// reported and finds nothing.
bool findProject(shell::Session& session, std::string_view name, Project& found) {
    // The NAME_KEY range is read from the typed name. Each project in it is checked with
    // seesProject, and the viewer's own project wins over another user's. For example, if Bob's
    // "Alpha" comes first and the viewer's "alpha " comes later, the second replaces the first.
    // Once one of the viewer's own projects has been taken, no later project replaces it.
    const users::Viewer viewer = users::viewerOf(session);
    users::StoreRightsLookup lookup(session.store);
    Project from;
    from.Name = std::string(name);
    const std::string folded = store::foldCase(store::trimRight(name));
    bool any = false;
    store::Error failure;
    const store::Error e = people::readRange(
        session.store, "NAME_KEY", from,
        [&](const Project& p) {
            // A row is accepted only while its trimmed, case-folded name equals the typed name and
            // no rights lookup has failed.
            return !failure && store::foldCase(store::trimRight(p.Name)) == folded;
        },
        [&](Project&& p, const store::Stamp&) {
            const users::Verdict v = users::seesProject(viewer, p, lookup);
            if (v.error) failure = v.error;
            if (!v.allowed) return;
            // The first allowed project is taken. A later one replaces it only when that one is
            // the viewer's and the one held so far is not.
            if (!any || (viewer.is(p.User) && !viewer.is(found.User))) found = p;
            any = true;
        });
    // The two failures are reported separately and can both be shown. A read error names the
    // Project table, and a rights error names ProjUser.
    if (e)
        session.warnings.show(store::warnings::kRecordRetrievalError, e,
                              store::tableDef(store::TableId::Project).label);
    if (failure)
        session.warnings.show(store::warnings::kRecordRetrievalError, failure,
                              store::tableDef(store::TableId::ProjUser).label);
    // Any error gives false even when a project matched. In that case found may already have been
    // written, so callers use it only on true.
    return any && !e && !failure;
}

}  // namespace

// The enum value indexes kLayouts directly. The table's rows must therefore stay in ReportType
// order, and kReportTypes must equal the enum's count.
const TypeLayout& typeLayout(ReportType type) {
    return kLayouts[static_cast<int>(type)];
}

SelectionPresenter::SelectionPresenter(shell::Session& session, shell::Windows& windows)
    : session_(session), windows_(windows) {}

// ListBy 1 and Preview 1 are the defaults on every opening. On a failed read, the window stays
// closed only when stop returns true. Otherwise it opens with whatever the prefs buffer holds.
bool SelectionPresenter::open() {
    shell::ReportOptions& o = options();
    o.clear();
    o.ListBy = 1;
    o.Preview = 1;
    auto& prefs = session_.buffers.of<SystemPref>();
    if (const store::Error e = shell::readSettingsRecord(session_.store, prefs))
        if (shell::stop(session_.prompter, session_.translator, e.describe() + " SYSTEMPREF"))
            return false;
    // SYSTEMPREF is read only here, so a change to it is seen when the window next opens.
    confidential_ = prefs.record.Confidential != 0;
    // This starts on Assignments Due, whose default ListBy of 1 matches the value set above.
    type_ = ReportType::AssignmentsDue;
    return true;
}

void SelectionPresenter::choose(ReportType type) {
    type_ = type;
    // A default of 0, as for Current Reminders, keeps the previous order. For example, History
    // (General) sets 4, and choosing Current Reminders afterwards leaves it at 4.
    if (layout().defaultListBy != 0) options().ListBy = layout().defaultListBy;
}

bool SelectionPresenter::includeShown() const {
    // The group is hidden only for types that have both Include and Summary while Summary Format
    // is 1. For example, Assignments Due hides it, while Look Forward keeps it because its summary
    // entry is false.
    return layout().include && !(layout().summary && session_.reportOptions.SummaryFormat == 1);
}

ReportKind SelectionPresenter::report() const {
    // Summary Format changes the result only for Assignments Due and Project (Single).
    const bool summary = session_.reportOptions.SummaryFormat == 1;
    switch (type_) {
        case ReportType::AssignmentsDue:
            return summary ? ReportKind::AssignmentsDueSummary : ReportKind::AssignmentsDueFull;
        case ReportType::CurrentReminders:
            return ReportKind::CurrentReminders;
        case ReportType::LookForwardGeneral:
            return ReportKind::LookForwardGeneral;
        case ReportType::LookForwardPerson:
            return ReportKind::LookForwardPerson;
        case ReportType::LookForwardGroup:
            return ReportKind::LookForwardGroup;
        case ReportType::HistoryGeneral:
            return ReportKind::HistoryGeneral;
        case ReportType::HistoryPerson:
            return ReportKind::HistoryPerson;
        case ReportType::HistoryGroup:
            return ReportKind::HistoryGroup;
        case ReportType::ProjectSingle:
            return summary ? ReportKind::ProjectSummary : ReportKind::ProjectFull;
        // Project (All) falls through to the return after the switch, and so does any value
        // outside the enum.
        case ReportType::ProjectAll:
            break;
    }
    return ReportKind::ProjectAll;
}

bool SelectionPresenter::choosePerson(std::string_view typed, bool always) {
    return views::choosePerson(session_, windows_, typed, always, chosen_);
}

bool SelectionPresenter::chooseGroup(std::string_view typed, bool always) {
    return views::chooseGroup(session_, windows_, typed, always, chosen_);
}

bool SelectionPresenter::chooseProject(std::string_view typed, bool always) {
    // The typed name is trimmed and looked up, except for the "..." button or a blank name. A
    // failed lookup or no match opens the project list in Select mode.
    const std::string name = store::trimRight(typed);
    Project found;
    if (!always && !name.empty() && findProject(session_, name, found)) {
        project_ = found;
        return true;
    }
    if (!windows_.run(shell::WindowId::ProjectList, session_, {shell::RequestedAction::Select})
             .completed())
        return false;
    project_ = session_.buffers.of<Project>().record;
    // The record comes from the Project buffer filled by the list window. Its name is trimmed so
    // project() shows it without trailing blanks.
    project_.Name = store::trimRight(project_.Name);
    return true;
}

bool SelectionPresenter::lookUpStart() {
    const std::optional<Long> day = shell::lookUpDate(session_, windows_);
    // The option changes only when the calendar returned a day. A cancel leaves the old date in
    // place.
    if (day) options().StartDate = *day;
    return day.has_value();
}

bool SelectionPresenter::lookUpEnd() {
    const std::optional<Long> day = shell::lookUpDate(session_, windows_);
    if (day) options().EndDate = *day;
    return day.has_value();
}

std::optional<ReportKind> SelectionPresenter::refuse(const char* english) {
    const Translator& tr = session_.translator;
    // Returning nullopt lets prepare refuse and return in one statement.
    session_.prompter.show({tr.translate(kTitle), tr.translate(english), Icon::Warning, kOk, kOk});
    return std::nullopt;
}

std::optional<ReportKind> SelectionPresenter::prepare() {
    const TypeLayout& l = layout();
    switch (l.selector) {
        case Selector::Person: {
            // The Person buffer is cleared and reloaded by SHORT_KEY, so the report finds the full
            // record there. An empty short name or a failed get is refused.
            Person& p = session_.buffers.of<Person>().record;
            p = Person{};
            p.ShortName = chosen_.person;
            if (chosen_.person.empty() || session_.store.get("SHORT_KEY", p))
                return refuse(kNoPerson);
            break;
        }
        case Selector::Group:
            // A group number of 0 means no group list was chosen.
            if (chosen_.groupNumber == 0) return refuse(kNoGroup);
            session_.buffers.of<GroupList>().record =
                GroupList{chosen_.groupName, chosen_.groupNumber, {}};
            break;
        case Selector::Project:
            // A ProjNumber of 0 means no project was chosen. The chosen project overwrites
            // whatever the list window left in the buffer.
            if (project_.ProjNumber == 0) return refuse(kNoProject);
            session_.buffers.of<Project>().record = project_;
            break;
        case Selector::None:
            break;
    }
    // The end date is checked after the selector, so only one warning is shown per Print, the
    // missing choice first.
    if (l.endDate && options().EndDate == 0) return refuse(kNoEndDate);
    return report();
}

void SelectionPresenter::close() {
    // Clearing here means the next open() always starts from cleared options.
    options().clear();
}

}  // namespace tp::reports
