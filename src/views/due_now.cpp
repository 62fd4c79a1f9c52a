// Assignments Due Now on the list mechanism: four tabs over ASSIGNMENT keys (only "By Priority",
// on CLOSE_KEY, keeps a thumb step table), one filter for all of them chosen by who is logged in,
// the secondary option in the record check, and Conclude through the shared conclude operation
// followed by the in-place refill of the page.
#include "views/due_now.h"

#include "store/key_names.h"
#include "users/access.h"
#include "views/list_settings.h"

namespace tp::views {

namespace {

using store::TableId;
namespace keys = store::keys::assignment;

// translated-texts begin
constexpr const char* kTitle = "Assignments Due Now";
// The tab names, in the same order as c.definition.orders below; that position is the index
// printDueNow uses to pick the report's list order from kListBy.
constexpr const char* kByPriority = "By Priority";
constexpr const char* kByDueDate = "By Due Date";
constexpr const char* kByPerson = "By Person";
constexpr const char* kByName = "By Assignment Name";
constexpr const char* kByPriorityTip = "Sort assignments by priority";
constexpr const char* kByDueDateTip = "Sort assignments by due date";
constexpr const char* kByPersonTip = "Sort assignments by person";
constexpr const char* kByNameTip = "Sort assignments alphabetically";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kPerson = "Person";
constexpr const char* kPriority = "Priority";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kUserName = "User Name";
constexpr const char* kSecondary = "Secondary";
constexpr const char* kAssignNumber = "Assign Number";
constexpr const char* kChangeTip = "Change or view details of assignment";
constexpr const char* kInsertTip = "Add new assignment";
constexpr const char* kConclude = "Conclude";
constexpr const char* kConcludeTip = "Conclude assignment";
constexpr const char* kPrint = "Print";
constexpr const char* kPrintTip = "Print Assignments Due";
constexpr const char* kProjects = "Projects";
// translated-texts end

constexpr const char* kHelpKey = "~Assignments_Due_Now_Window";

// The report's list order for each tab: priority, due date, person, alphabetical.
constexpr Byte kListBy[] = {2, 1, 3, 6};

}  // namespace

// Builds the popup-only Projects item. It reads the highlighted assignment first and opens nothing
// when that read reports an error; otherwise it runs the projects window, asking it for Change.
ListAction projectsAction(shell::Windows& windows) {
    const shell::WindowId projects = shell::WindowId::AssignmentProjectList;
    return customAction(kProjects, {},
                        [&windows, projects](ListPresenter& l) {
                            if (l.loadCurrent()) return;
                            windows.run(projects, l.session(), {shell::RequestedAction::Change});
                        },
                        {.changesRecords = false, .popupOnly = true, .opens = projects});
}

// Two slices per tab, one for each half of the restricted filter. For a key named K they are
// K/OPEN_PERSON and K/OPEN_USER, each bound to GlobalUser, so a restricted user reads only their
// own open assignments through those paths.
std::vector<Slice> dueNowSlices(const std::string& key) {
    return {{key + "/OPEN_PERSON", {"GlobalUser"}}, {key + "/OPEN_USER", {"GlobalUser"}}};
}

// The base keeps open assignments (CloseDate 0) that are due by today. For a restricted viewer the
// person test is appended with AND, which gives base AND (Person = GlobalUser OR UserName =
// GlobalUser); everyone gets the base alone.
std::string dueNowFilter(bool everyone) {
    std::string filter = "ASS:CloseDate = 0 AND ASS:DueDate <= TODAY()";
    if (!everyone) filter += " AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
    return filter;
}

// Only the exact value 1 counts as ticked; any other stored value reads as cleared.
bool includeSecondary(const shell::Session& session) {
    return session.reportOptions.Secondary == 1;
}

// The option lives in the session's report options, and the record check consults it on every row,
// so a refresh is all that is needed to show or hide secondary assignments.
void setIncludeSecondary(ListPresenter& list, bool include) {
    list.session().reportOptions.Secondary = include ? 1 : 0;
    list.refresh();
}

// Stops quietly when the highlighted assignment cannot be loaded, and also when showConcludeResult
// returns true. Only otherwise does afterAction refill the page in place.
void concludeHighlighted(ListPresenter& list, const assign::RuleTexts& texts,
                         const assign::LongDateFormat& longDate) {
    if (list.loadCurrent()) return;
    const assign::ConcludeResult result = assign::conclude(list.session(), texts, longDate);
    if (assign::showConcludeResult(list.session(), result)) return;
    list.afterAction();
}

void printDueNow(ListPresenter& list, shell::Windows& windows) {
    shell::Session& session = list.session();
    auto& options = session.reportOptions;
    options.SummaryFormat = 1;
    options.Preview = 1;
    // kListBy is indexed by the current tab, so the four tabs and its four entries must stay in
    // step. For example, By Person is tab 2, so the report gets ListBy 3.
    options.ListBy = kListBy[list.model().order()];
    // The report lists every assignment due, whether or not the highlighted one is still there.
    list.loadCurrent();
    windows.run(shell::WindowId::AssignmentsDueReport, session, {});
    list.refresh();
}

std::unique_ptr<ListPresenter> makeDueNowList(shell::Session& session, shell::Windows& windows,
                                              const assign::RuleTexts& texts,
                                              assign::LongDateFormat longDate) {
    constexpr auto field = &fieldOf<Assignment>;
    ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::Assignment;
    c.definition.orders = {
        {.tab = kByPriority, .key = keys::kClose, .thumbSteps = true, .tip = kByPriorityTip},
        {.tab = kByDueDate, .key = keys::kDueDate, .tip = kByDueDateTip},
        {.tab = kByPerson, .key = keys::kPersonPriority, .tip = kByPersonTip},
        {.tab = kByName, .key = keys::kName, .tip = kByNameTip},
    };
    // The row slot of the Secondary field, worked out once so that the record check indexes the
    // stored row directly instead of looking the field up for each row.
    const auto secondary =
        static_cast<std::size_t>(store::tableDef(TableId::Assignment)
                                     .fields[static_cast<std::size_t>(field("Secondary"))]
                                     .slot);
    // With the option off, a row passes only when its Secondary value is not 1; with the option
    // on, every row passes. The lambda holds the session by reference, so the session must outlive
    // the presenter.
    c.definition.recordCheck = [&session, secondary](const store::Row& row) {
        return includeSecondary(session) || std::get<std::int64_t>(row.values[secondary]) != 1;
    };
    c.columns = {
        {.heading = kAssignment, .field = field("Name"), .width = 129},
        {.heading = kPerson, .field = field("Person"), .width = 71},
        {.heading = kPriority,
         .field = field("Priority"),
         .format = ColumnFormat::Integer,
         .width = 24},
        {.heading = kDueDate,
         .field = field("DueDate"),
         .format = ColumnFormat::ShortDate,
         .width = 64},
        {.heading = kUserName, .field = field("UserName"), .width = 60},
        {.heading = kSecondary,
         .field = field("Secondary"),
         .format = ColumnFormat::Integer,
         .width = 12,
         .resizable = false},
        {.heading = kAssignNumber,
         .field = field("AssignNumber"),
         .format = ColumnFormat::Integer,
         .width = 52,
         .resizable = false},
    };
    c.actions = {
        changeAction(kChangeTip),
        insertAction(kInsertTip),
        customAction(
            kConclude, kConcludeTip,
            [&texts, longDate](ListPresenter& l) { concludeHighlighted(l, texts, longDate); }),
        customAction(kPrint, kPrintTip, [&windows](ListPresenter& l) { printDueNow(l, windows); },
                     {.needsRecord = false,
                      .changesRecords = false,
                      .opens = shell::WindowId::AssignmentsDueReport}),
        projectsAction(windows),
        closeAction(),
        helpAction(),
    };
    c.record = bindRecord<Assignment>();
    c.form = shell::WindowId::AssignmentForm;
    c.lookupTables = {TableId::Reminder, TableId::SystemPref};
    // Opening fails when the settings record cannot be read. The remembered option becomes 1 only
    // when the stored value is exactly 1.
    c.opening = [](ListPresenter& l) {
        shell::Session& s = l.session();
        if (!readListSettings(s)) return false;
        s.reportOptions.Secondary = s.settings.todaySecondary() == 1 ? 1 : 0;
        return true;
    };
    // The filter follows the current switch and access level at every reopening of the view.
    c.reopening = [](ListPresenter& l) {
        // Every tab gets the same filter. The slices are built from each tab's own key, and a
        // viewer who sees everyone gets none.
        const shell::Session& s = l.session();
        const bool everyone = users::seesEveryAssignmentDue(users::viewerOf(s));
        const auto& orders = l.config().definition.orders;
        for (int order = 0; order < static_cast<int>(orders.size()); ++order) {
            l.model().setFilter(order, dueNowFilter(everyone));
            l.model().setSlices(
                order, everyone ? std::vector<Slice>{}
                                : dueNowSlices(orders[static_cast<std::size_t>(order)].key));
        }
    };
    c.closing = [](ListPresenter& l) {
        shell::Session& s = l.session();
        // The option is saved before clear(), so the value the user left is the one remembered;
        // swapping these two lines would save whatever clear() leaves behind.
        s.settings.setTodaySecondary(s.reportOptions.Secondary);
        s.reportOptions.clear();
    };
    return std::make_unique<ListPresenter>(session, windows, std::move(c));
}

}  // namespace tp::views
