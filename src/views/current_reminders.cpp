// Current Reminders on the list mechanism: one order over REM:DATE_KEY with a thumb step table on
// the date, rows joined to their assignment through ASS:NUMBER_KEY (one read for all the rows a
// movement brings onto the page), and View as the list's Change action on that assignment, so
// double-click, Ctrl+Enter, the popup and the frame's Change button all open it. Alert re-reads the
// reminder by position (with change watching) rather than by its key values: two reminders of one
// assignment on one day share those.
#include "views/current_reminders.h"

#include "shell/notices.h"
#include "shell/stop.h"
#include "store/integrity.h"
#include "store/key_names.h"

namespace tp::views {

namespace {

using shell::Session;
using store::Error;
using store::TableId;

// translated-texts begin
constexpr const char* kTitle = "Current Reminders";
constexpr const char* kTip = "Current reminders";
constexpr const char* kDate = "Date";
constexpr const char* kNote = "Note";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kPerson = "Person";
constexpr const char* kAlarmFlag = "Alarm Flag";
constexpr const char* kAssignNumber = "Assign Number";
constexpr const char* kUser = "User";
constexpr const char* kView = "View";
constexpr const char* kViewTip = "Change or view details of assignment";
constexpr const char* kDelete = "Delete";
constexpr const char* kDeleteTip = "Permanently delete this reminder";
constexpr const char* kAlert = "Alert";
constexpr const char* kAlertTip = "Toggle alert status";
constexpr const char* kPrint = "Print";
constexpr const char* kPrintTip = "Print current reminders";
// translated-texts end

constexpr const char* kHelpKey = "~Current_Reminders_Window";
constexpr const char* kFilter = "(REM:DATE <= TODAY() AND REM:User = GlobalUser)";

// The assignments of a page of reminders, read in one keyed read: name, person and number of
// each (nothing for a reminder whose assignment is missing).
std::vector<std::vector<store::Value>> assignmentsOf(
    store::Store& store, std::span<const store::StoredRow* const> reminders) {
    const store::TableDef& assignments = store::tableDef(TableId::Assignment);
    const store::TableDef& reminderDef = store::tableDef(TableId::Reminder);
    const auto numberSlot = static_cast<std::size_t>(
        reminderDef.fields[static_cast<std::size_t>(reminderDef.findField("AssignNumber"))].slot);
    const int fields[] = {assignments.findField("Name"), assignments.findField("Person"),
                          assignments.findField("AssignNumber")};
    std::vector<std::vector<store::Value>> keys;
    keys.reserve(reminders.size());
    for (const store::StoredRow* r : reminders)
        keys.push_back({r->row.values[numberSlot]});
    std::vector<std::vector<store::Value>> out;
    if (store.getEachValues({TableId::Assignment, store::keys::assignment::kNumber}, keys, fields,
                            out))
        out.assign(reminders.size(), {});
    return out;
}

// The form works on the highlighted reminder's assignment, read with change watching.
bool loadAssignment(ListPresenter& list) {
    Session& s = list.session();
    auto& buffer = s.buffers.of<Assignment>();
    Assignment a;
    a.AssignNumber = s.buffers.of<Reminder>().record.AssignNumber;
    store::Stamp stamp;
    if (const Error e = s.store.get(store::keys::assignment::kNumber, a, &stamp, true)) {
        s.warnings.show(store::warnings::kRecordRetrievalError, e,
                        store::tableDef(TableId::Assignment).label);
        return false;
    }
    buffer.record = std::move(a);
    buffer.stamp = stamp;
    return true;
}

}  // namespace

void deleteHighlightedReminder(ListPresenter& list) {
    Session& s = list.session();
    if (const Error e = list.loadCurrent()) {
        if (e.code != store::kEndOfFile) shell::stop(s.prompter, s.translator, e.describe());
        return;
    }
    store::Integrity integrity(s.store, s.translator);
    const store::RoutineResult r = integrity.deleteRecord<Reminder>(s.buffers.of<Reminder>().stamp);
    if (!r.ok() && r.warning) s.warnings.show(*r.warning);
    list.afterAction();
}

void toggleAlert(ListPresenter& list) {
    if (list.loadCurrent()) return;
    Session& s = list.session();
    auto& buffer = s.buffers.of<Reminder>();
    buffer.record.AlarmFlag = buffer.record.AlarmFlag == 1 ? 0 : 1;
    // A write that fails (another station changed or removed the reminder) shows the stored one.
    static_cast<void>(s.store.put(buffer.record, buffer.stamp));
    list.locate(store::toRow(buffer.record), buffer.stamp.pos);
}

void printCurrentReminders(ListPresenter& list, shell::Windows& windows) {
    Session& s = list.session();
    s.reportOptions.SummaryFormat = 1;
    // The report lists every current reminder, whether or not the highlighted one is still there.
    list.loadCurrent();
    windows.run(shell::WindowId::CurrentRemindersReport, s, {});
    list.refresh();
}

std::unique_ptr<ListPresenter> makeCurrentRemindersList(Session& session, shell::Windows& windows) {
    constexpr auto field = &fieldOf<Reminder>;
    ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.tip = kTip;
    c.definition.table = TableId::Reminder;
    // One order: its tab is never shown.
    // The filter keeps only the user's reminders: read them alone, through the user's path.
    c.definition.orders = {{.tab = kTitle,
                            .key = store::keys::reminder::kDate,
                            .filter = kFilter,
                            .thumbSteps = true,
                            .slices = {{"DATE_KEY/USER", {"GlobalUser"}}}}};
    c.definition.recordCheck = [&session](const store::Row& row) {
        return shell::isCurrentFor(store::fromRow<Reminder>(row), session.GlobalUser,
                                   session.today());
    };
    c.definition.join = [&store = session.store](std::span<const store::StoredRow* const> rows) {
        return assignmentsOf(store, rows);
    };
    c.columns = {
        {.heading = kDate, .field = field("Date"), .format = ColumnFormat::ShortDate, .width = 48},
        {.heading = kNote,
         .field = field("Note"),
         .width = 165,
         .below = {{.heading = kAssignment, .joined = kJoinedName}}},
        {.heading = kPerson,
         .width = 100,
         .joined = kJoinedPerson,
         .below = {{.heading = kAlarmFlag,
                    .field = field("AlarmFlag"),
                    .format = ColumnFormat::Integer}}},
        {.heading = kAssignNumber,
         .field = field("AssignNumber"),
         .format = ColumnFormat::Integer,
         .width = 52},
        {.heading = kAssignNumber,
         .format = ColumnFormat::Integer,
         .width = 92,
         .joined = kJoinedNumber},
        {.heading = kUser, .field = field("User"), .width = 60},
    };
    c.actions = {
        changeAction(kViewTip, kView),
        customAction(kDelete, kDeleteTip, deleteHighlightedReminder),
        customAction(kAlert, kAlertTip, toggleAlert, {.needsRecord = false}),
        customAction(kPrint, kPrintTip,
                     [&windows](ListPresenter& l) { printCurrentReminders(l, windows); },
                     {.needsRecord = false,
                      .changesRecords = false,
                      .opens = shell::WindowId::CurrentRemindersReport}),
        closeAction(),
        helpAction(),
    };
    c.record = bindRecord<Reminder>();
    c.form = shell::WindowId::AssignmentForm;
    c.loadForForm = loadAssignment;
    c.lookupTables = {TableId::Assignment};
    return std::make_unique<ListPresenter>(session, windows, std::move(c));
}

}  // namespace tp::views
