// Current Reminders on a started station: which reminders a user sees (his own, dated today or
// earlier, whatever his rights), rows joined to their assignment and looked up again on refresh,
// Delete without confirmation, Alert switching the alarm of exactly the highlighted reminder,
// View opening the reminder's assignment, Print, and the buttons of an empty list.
#include "views/current_reminders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::views {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using shell::test::kToday;
using store::TableId;

// The buttons, left to right.
enum Button { kView, kDelete, kAlert, kPrint, kClose, kHelp };

// Each test starts with ANN logged in at access 0, assignment 1 open and given to BOB, and
// assignment 2 closed two days ago and given to CAT. Reminders are added by each test, after these
// and before the list opens, unless a test adds one later on purpose.
class CurrentRemindersTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        tp::test::openTables(*station->store, {TableId::Assignment, TableId::Reminder});
        login("ANN", 0);
        // Assignment 1 backs most reminders; assignment 9 is never added, so reminders naming it
        // have no assignment to join.
        addAssignment(1, "Call the bank", "BOB");
        addAssignment(2, "Pay the rent", "CAT", kToday - 2);
    }

    void login(const char* user, Byte access) {
        station->session.GlobalUser = user;
        station->session.GlobalUserAccess = access;
    }
    // Every assignment is owned by ANN and due today. A closed date of 0 is the default, so only
    // assignment 2, passed kToday - 2, is concluded.
    void addAssignment(Long number, const char* name, const char* person, Long closed = 0) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = name;
        a.Person = person;
        a.UserName = "ANN";
        a.DueDate = kToday;
        a.CloseDate = closed;
        a.Priority = 5;
        // The store's add returns true on failure, so success is asserted as false; the same
        // convention holds for get, put and execRaw below.
        ASSERT_FALSE(station->store->add(a));
    }
    // Notes name the reminders in the tests.
    void addReminder(const char* note, const char* user, Long date, Long assignment,
                     Byte alarm = 0) {
        Reminder r;
        r.Note = note;
        r.User = user;
        r.Date = date;
        r.AssignNumber = assignment;
        r.AlarmFlag = alarm;
        // The pre-increment numbers reminders 1, 2, 3 in the order they are added. Reminders with
        // the same user, date and assignment still differ by this number, which the Alert test
        // relies on.
        r.RemindNumber = ++reminders;
        ASSERT_FALSE(station->store->add(r));
    }
    // A page of 20 rows is more than any test adds, so the page's rows are every listed reminder.
    std::unique_ptr<ListPresenter> openList() {
        auto list = makeCurrentRemindersList(station->session, windows);
        EXPECT_TRUE(list->open());
        list->resize(20);
        return list;
    }
    static std::vector<std::string> notes(const ListPresenter& list) {
        std::vector<std::string> shown;
        for (const auto& r : list.model().rows())
            shown.push_back(store::fromRow<Reminder>(r.row).Note);
        return shown;
    }
    // Returns a default-constructed Reminder when no row is current, so callers can compare fields
    // without a null check.
    static Reminder highlighted(const ListPresenter& list) {
        const store::StoredRow* r = list.model().current();
        return r ? store::fromRow<Reminder>(r->row) : Reminder{};
    }
    // Scans the stored table in reminder-number order, bypassing the list. A true from next ends
    // the scan, and the first reminder whose note matches is copied out. Notes are unique within
    // each test, so the first match is the only one.
    bool stored(const char* note, Reminder* out = nullptr) {
        store::Cursor c(store::ReadOrder{TableId::Reminder, "REMINDERNUMBER_KEY"});
        store::StoredRow r;
        while (!station->store->next(c, r)) {
            const Reminder found = store::fromRow<Reminder>(r.row);
            if (found.Note != note) continue;
            if (out) *out = found;
            return true;
        }
        return false;
    }

    // Windows the list may open. Tests register handlers with set, and an action whose window is
    // absent stays disabled, as the Print test shows.
    shell::WindowTable windows;
    Long reminders = 0;
};

TEST_F(CurrentRemindersTest, ListsTheUsersOwnRemindersDueByTodayWhateverHisRights) {
    addReminder("yesterday", "ANN", kToday - 1, 1);
    addReminder("today", "ANN", kToday, 1);
    addReminder("tomorrow", "ANN", kToday + 1, 1);
    addReminder("bob's", "BOB", kToday, 1);
    // The user is compared with its letter case, so "ann" is not ANN's.
    addReminder("other spelling", "ann", kToday, 1);
    // A reminder stays listed even though its assignment was concluded.
    addReminder("concluded assignment", "ANN", kToday, 2);
    // This reminder is listed although assignment 9 does not exist. Dated kToday - 3, it sorts
    // first.
    addReminder("no assignment", "ANN", kToday - 3, 9);
    struct Case {
        const char* user;
        Byte access;
        std::vector<std::string> expected;  // oldest first, then by assignment number
    };
    // Trace: "no assignment" (kToday - 3) comes before "yesterday" (kToday - 1). At kToday,
    // assignment 1 ("today") comes before assignment 2. "tomorrow" is not due yet, "bob's" is
    // BOB's, and "other spelling" belongs to a different user. Access 2 widens nothing: each user
    // sees only his own reminders, and CAT has none.
    const Case cases[] = {
        {"ANN", 0, {"no assignment", "yesterday", "today", "concluded assignment"}},
        {"ANN", 2, {"no assignment", "yesterday", "today", "concluded assignment"}},
        {"BOB", 2, {"bob's"}},
        {"CAT", 2, {}},
    };
    for (const Case& c : cases) {
        login(c.user, c.access);
        auto list = openList();
        EXPECT_EQ(notes(*list), c.expected) << c.user << " " << int(c.access);
        // Closing before the next login makes the next open read again under the new user.
        list->close();
    }
}

TEST_F(CurrentRemindersTest, RowsShowTheirAssignmentAsItIsNow) {
    addReminder("missing", "ANN", kToday - 1, 9);
    addReminder("bank", "ANN", kToday, 1);
    auto list = openList();
    using V = std::vector<store::Value>;
    // Row 0 is "missing" (kToday - 1), whose assignment is absent, so it joins no values. Row 1
    // joins the name, person and number of assignment 1.
    EXPECT_EQ(list->model().joined(0), V{});
    EXPECT_EQ(list->model().joined(1),
              (V{std::string("Call the bank"), std::string("BOB"), std::int64_t{1}}));
    // The columns read the joined values: "Person" over "Alarm Flag", the assignment's number.
    const ListColumn& person = list->config().columns[2];
    ASSERT_EQ(person.below.size(), 1u);
    const store::StoredRow& bank = list->model().rows()[1];
    EXPECT_EQ(person.valueOf(TableId::Reminder, bank, list->model().joined(1)),
              store::Value(std::string("BOB")));
    // Given no joined values, the column reads 0 rather than the reminder's own AssignNumber of 1,
    // so it takes the number from the joined values.
    EXPECT_EQ(list->config().columns[4].valueOf(TableId::Reminder, bank, {}),
              store::Value(std::int64_t{0}));

    Assignment a;
    a.AssignNumber = 1;
    store::Stamp stamp;
    // Reading with a stamp and writing back with that stamp renames the assignment outside the
    // list.
    ASSERT_FALSE(station->store->get("NUMBER_KEY", a, &stamp));
    a.Name = "Call the bank again";
    ASSERT_FALSE(station->store->put(a, stamp));
    list->move(Movement::RowDown);  // a movement keeps what rows already looked up
    EXPECT_EQ(list->model().joined(1)[kJoinedName], store::Value(std::string("Call the bank")));
    // A refresh looks the assignment up again, so the row shows the new name.
    list->refresh();
    EXPECT_EQ(list->model().joined(1)[kJoinedName],
              store::Value(std::string("Call the bank again")));
}

TEST_F(CurrentRemindersTest, DeleteRemovesOnlyTheHighlightedReminderWithoutAsking) {
    addReminder("first", "ANN", kToday - 1, 1);
    addReminder("second", "ANN", kToday, 1);
    auto list = openList();
    ASSERT_EQ(notes(*list), (std::vector<std::string>{"first", "second"}));
    // The list opens with its first row highlighted, so "first" is deleted.
    list->trigger(kDelete);
    EXPECT_TRUE(station->prompter.shown.empty());
    EXPECT_FALSE(stored("first"));
    EXPECT_TRUE(stored("second"));
    EXPECT_EQ(notes(*list), std::vector<std::string>{"second"});
    // The highlight passes to the remaining row.
    EXPECT_EQ(highlighted(*list).Note, "second");

    // Gone meanwhile (another station): a stop with the store's text; going on changes nothing.
    Reminder second;
    ASSERT_TRUE(stored("second", &second));
    // Removes every reminder behind the list's back, so the highlighted row no longer exists in
    // the store.
    ASSERT_FALSE(station->store->execRaw("DELETE FROM \"REMINDER\""));
    station->prompter.answers = {kNo};
    list->trigger(kDelete);
    ASSERT_EQ(station->prompter.shown.size(), 1u);
    EXPECT_EQ(station->prompter.shown[0].caption, "Stop");
    EXPECT_TRUE(station->prompter.endings.empty());
    // After the failed delete the list shows what is stored, which is nothing.
    EXPECT_TRUE(list->model().empty());
}

TEST_F(CurrentRemindersTest, AlertSwitchesTheHighlightedRemindersAlarmBackAndForth) {
    // Two reminders of one assignment on one day share their key values.
    addReminder("first", "ANN", kToday, 1, 0);
    addReminder("second", "ANN", kToday, 1, 0);
    addReminder("third", "ANN", kToday, 2, 1);
    auto list = openList();
    // Row 2 is "second". It ties with "first" on date and assignment and comes after it in
    // reminder-number order.
    list->setHighlight(2);
    // Three presses turn the flag from 0 to 1, back to 0, then to 1. "first" stays 0 every time,
    // so only the highlighted row is written, even though another row shares its key values.
    for (const Byte expected : {Byte{1}, Byte{0}, Byte{1}}) {
        list->trigger(kAlert);
        Reminder second, first;
        ASSERT_TRUE(stored("second", &second));
        ASSERT_TRUE(stored("first", &first));
        EXPECT_EQ(second.AlarmFlag, expected);
        EXPECT_EQ(first.AlarmFlag, 0);
        // The highlight stays on the switched row, and the row shows the stored flag.
        EXPECT_EQ(highlighted(*list).Note, "second");
        EXPECT_EQ(highlighted(*list).AlarmFlag, expected);
    }
    list->setHighlight(3);
    list->trigger(kAlert);  // any flag but 1 counts as off; 1 goes to 0
    Reminder third;
    ASSERT_TRUE(stored("third", &third));
    EXPECT_EQ(third.AlarmFlag, 0);
    EXPECT_TRUE(station->prompter.shown.empty());
}

TEST_F(CurrentRemindersTest, ViewOpensTheRemindersAssignmentForAChange) {
    addReminder("rent", "ANN", kToday - 1, 2);
    addReminder("bank", "ANN", kToday, 1);
    std::vector<std::pair<Long, bool>> opened;  // assignment number, watched
    // The handler records which assignment was loaded into the session buffer and whether its
    // stamp is watched. Returning Cancelled saves nothing.
    windows.set(WindowId::AssignmentForm,
                [&](shell::Session& s, const shell::WindowRequest& request) {
                    EXPECT_EQ(request.action, RequestedAction::Change);
                    const auto& buffer = s.buffers.of<Assignment>();
                    opened.emplace_back(buffer.record.AssignNumber, buffer.stamp.watched);
                    return WindowResult::Cancelled;
                });
    auto list = openList();
    // Row 2 is "bank": "rent" is dated a day earlier and comes first.
    list->setHighlight(2);
    list->activate();                                    // double-click, Enter
    EXPECT_TRUE(list->triggerKind(ActionKind::Change));  // Ctrl+Enter, the frame's Change button
    // Both ways open assignment 1 for a change, each with a watched stamp.
    EXPECT_EQ(opened, (std::vector<std::pair<Long, bool>>{{1, true}, {1, true}}));
    EXPECT_EQ(highlighted(*list).Note, "bank");
    const std::vector<int> popup = list->popupItems();
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(list->config().actions[static_cast<std::size_t>(popup[0])].label, "View");
    // The list offers no Insert, and its popup holds View alone.
    EXPECT_FALSE(list->canInsert());

    // A reminder whose assignment is gone opens nothing and says why.
    addReminder("orphan", "ANN", kToday - 5, 9);
    // Moving to the top reads again, so the reminder added after opening shows; dated kToday - 5,
    // it is first.
    list->move(Movement::Top);
    ASSERT_EQ(highlighted(*list).Note, "orphan");
    list->trigger(kView);
    // The count stays at two because the form was not opened for the orphan.
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(station->prompter.shown.size(), 1u);
    EXPECT_EQ(station->prompter.shown[0].caption, "Record Retrieval Error");
}

TEST_F(CurrentRemindersTest, PrintRunsTheReportInSummaryFormatOnceRegistered) {
    addReminder("bank", "ANN", kToday, 1);
    auto list = openList();
    // Print is disabled while no report window is registered in the table.
    EXPECT_FALSE(list->actionState(kPrint).enabled);
    shell::ReportOptions seen;
    windows.set(WindowId::CurrentRemindersReport,
                [&](shell::Session& s, const shell::WindowRequest&) {
                    seen = s.reportOptions;
                    return WindowResult::Completed;
                });
    // Registering the window enables Print without reopening the list.
    ASSERT_TRUE(list->actionState(kPrint).enabled);
    list->trigger(kPrint);
    EXPECT_EQ(seen.SummaryFormat, 1);
    // Printing leaves the rows as they were.
    EXPECT_EQ(notes(*list), std::vector<std::string>{"bank"});
}

TEST_F(CurrentRemindersTest, AnEmptyListDisablesViewAndDelete) {
    addReminder("tomorrow", "ANN", kToday + 1, 1);
    // The form is registered, so View can be disabled only by the empty list.
    windows.set(WindowId::AssignmentForm, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    auto list = openList();
    ASSERT_TRUE(list->model().empty());
    EXPECT_FALSE(list->actionState(kView).enabled);
    EXPECT_FALSE(list->actionState(kDelete).enabled);
    EXPECT_FALSE(list->canChange());
    EXPECT_TRUE(list->actionState(kClose).enabled);
    // Alert on an empty list writes nothing, so the stored flag stays 0.
    list->trigger(kAlert);  // nothing to switch
    Reminder tomorrow;
    ASSERT_TRUE(stored("tomorrow", &tomorrow));
    EXPECT_EQ(tomorrow.AlarmFlag, 0);

    // The list takes today from the station clock, so after moving the clock a day on, a refresh
    // lists the reminder.
    station->clock.set(LocalMoment{kToday + 1, 0});  // the next day it is due
    list->refresh();
    EXPECT_EQ(notes(*list), std::vector<std::string>{"tomorrow"});
    EXPECT_TRUE(list->actionState(kView).enabled);
    EXPECT_TRUE(list->actionState(kDelete).enabled);
}

}  // namespace
}  // namespace tp::views
