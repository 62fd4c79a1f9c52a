// Unseen assignments on the list mechanism: one order over ASS:SEENPERSON_KEY limited to the key
// values (Unseen, GlobalUser) — the view variable Unseen, bound to 0, is the seen flag asked for —
// so the list reads the user's unseen assignments only, never those of everybody else; no thumb
// step table, and View as the list's Change action.
#include "views/unseen.h"

#include "shell/notices.h"
#include "store/key_names.h"

namespace tp::views {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kTitle = "View Unseen or Changed Assignments";
constexpr const char* kName = "Name";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kPriority = "Priority";
constexpr const char* kAssignedDate = "Assigned Date";
constexpr const char* kAssignNumber = "Assign Number";
constexpr const char* kView = "View";
constexpr const char* kViewTip = "View information on assignment";
// translated-texts end

constexpr const char* kHelpKey = "~Browse_Unseen_Assignments";
// Not concluded. The range fixes the seen flag: an equality on the key's first field in the
// filter too would make SQLite walk every unseen assignment up to the user's instead of seeking.
// The record check's rule (given to the user by somebody else) is repeated here, compared byte
// for byte as the check compares, so the store returns only records the check accepts: a page is
// one read of 20 records, not a read of 20 and another for the ones the check refused.
constexpr const char* kFilter =
    "ASS:CloseDate = 0 AND ASS:Person = GlobalUser AND ASS:UserName <> GlobalUser";

}  // namespace

std::unique_ptr<ListPresenter> makeUnseenList(shell::Session& session, shell::Windows& windows) {
    constexpr auto field = &fieldOf<Assignment>;
    ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::Assignment;
    // One order: its tab is never shown.
    c.definition.orders = {{.tab = kTitle,
                            .key = store::keys::assignment::kSeenPerson,
                            .filter = kFilter,
                            .range = {"Unseen", "GlobalUser"}}};
    c.definition.recordCheck = [&session](const store::Row& row) {
        return shell::isUnseenBy(row, session.GlobalUser);
    };
    c.columns = {
        {.heading = kName, .field = field("Name"), .width = 143},
        {.heading = kDueDate,
         .field = field("DueDate"),
         .format = ColumnFormat::ShortDate,
         .width = 48},
        {.heading = kPriority,
         .field = field("Priority"),
         .format = ColumnFormat::Integer,
         .width = 23},
        {.heading = kAssignedDate,
         .field = field("AssignedDate"),
         .format = ColumnFormat::ShortDate,
         .width = 63},
        {.heading = kAssignNumber,
         .field = field("AssignNumber"),
         .format = ColumnFormat::Integer,
         .width = 52},
    };
    c.actions = {changeAction(kViewTip, kView), closeAction(), helpAction()};
    c.record = bindRecord<Assignment>();
    c.form = shell::WindowId::AssignmentForm;
    c.opening = [](ListPresenter& l) {
        l.model().bindings().set("Unseen", std::int64_t{0});
        return true;
    };
    return std::make_unique<ListPresenter>(session, windows, std::move(c));
}

}  // namespace tp::views
