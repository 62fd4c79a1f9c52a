// The due and unseen rules and the start-up notices on real tables: which open assignments each
// reader visits (once each, names compared exactly although the keys fold case), when each
// notice is shown with its beep, and that the working lists show what the notices find.
#include "shell/notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

#include "support/station_harness.h"
#include "support/store_fixture.h"
#include "views/current_reminders.h"
#include "views/due_now.h"
#include "views/unseen.h"

namespace tp::shell {
namespace {

using store::TableId;
using test::kToday;

// One assignment as a test writes it, in the order of the tables' comment lines. A due of 0 stands
// for no due date and a closed of 0 for an open assignment, as the expectations below treat them.
struct Given {
    Long number;
    const char* person;  // ASS:Person, who was given it
    const char* giver;   // ASS:UserName, who gave it
    Long due;
    Long closed;
    Byte seen;
    Byte secondary;
    Byte priority;
};

// One reminder as a test writes it. Its number is not part of it: reminderOf takes the number
// separately, so the fixture can number reminders in the order they are added.
struct Noted {
    const char* user;
    Long date;
    Byte alarm;
};

// Fields that Given does not carry keep the defaults of a new Assignment.
Assignment assignmentOf(const Given& g) {
    Assignment a;
    a.AssignNumber = g.number;
    a.Person = g.person;
    a.UserName = g.giver;
    a.DueDate = g.due;
    a.CloseDate = g.closed;
    a.Seen = g.seen;
    a.Secondary = g.secondary;
    a.Priority = g.priority;
    return a;
}

// With the fixture's counter, the first reminder added after fresh() gets number 1, the next 2,
// and so on.
Reminder reminderOf(const Noted& n, Long number) {
    Reminder r;
    r.User = n.user;
    r.Date = n.date;
    r.AlarmFlag = n.alarm;
    r.RemindNumber = number;
    return r;
}

// Each test starts with its own store on a temporary folder, holding the three tables the notice
// rules read. fresh() may be called again to empty everything between cases.
class NoticesTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    // Empty tables in a new data folder.
    void fresh() {
        // The old store is let go before folder is reassigned, so it closes its files before the
        // previous temporary folder is destroyed.
        store.reset();
        folder = std::make_unique<tp::test::TempFolder>();
        store = tp::test::connectStation(folder->path());
        tp::test::openTables(*store, {TableId::Assignment, TableId::Reminder, TableId::UserPref});
        // Reminder numbers start again at 1 for each fresh set of tables.
        reminders = 0;
    }
    void add(const Given& g) {
        Assignment a = assignmentOf(g);
        // An ASSERT inside a void helper ends only this helper. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(store->add(a).ok());
    }
    void add(const Noted& n) {
        Reminder r = reminderOf(n, ++reminders);
        ASSERT_TRUE(store->add(r).ok());
    }
    void addPrefs(const char* user, Byte alarm) {
        UserPref p;
        p.UserName = user;
        p.Alarm = alarm;
        ASSERT_TRUE(store->add(p).ok());
    }

    std::unique_ptr<tp::test::TempFolder> folder;
    std::unique_ptr<store::Store> store;
    // The last reminder number handed out by add(const Noted&).
    Long reminders = 0;
};

TEST_F(NoticesTest, EachReaderVisitsExactlyTheRecordsItsRuleAccepts) {
    const Long T = kToday;
    // number, person, giver, due, closed, seen, secondary, priority
    const Given all[] = {
        {1, "ann", "bob", T, 0, 1, 0, 5},          // given to ann, due today: due
        {2, "ann", "bob", 0, 0, 0, 0, 2},          // no due date: due; unseen
        {3, "ann", "bob", T + 1, 0, 0, 0, 1},      // due tomorrow: unseen only
        {4, "ann", "bob", T, 0, 1, 1, 4},          // secondary
        {5, "ann", "bob", T - 5, T - 1, 0, 0, 3},  // concluded
        {6, "bob", "ann", T - 1, 0, 0, 0, 0},      // given by ann, overdue: due
        {7, "bob", "ann", T + 1, 0, 0, 0, 0},      // given by ann, due tomorrow
        {8, "ann", "ann", T, 0, 0, 0, 6},          // to herself: due once, never unseen
        {9, "ANN", "bob", T, 0, 0, 0, 0},          // another spelling of the name sorts among ann's
        {10, "ANN", "bob", 0, 0, 0, 0, 3},
        {11, "bob", "ANN", T, 0, 0, 0, 0},  // given by another spelling
        {12, "carl", "bob", T, 0, 0, 0, 0},
        {13, "anna", "bob", T, 0, 0, 0, 0},
        {14, "bob", "ann", 0, 0, 0, 0, 0},       // given by ann without a due date: due
        {15, "bob", "ann", T, 0, 0, 1, 0},       // given by ann, secondary
        {16, "bob", "ann", T, T, 0, 0, 0},       // given by ann, concluded
        {17, "ann", "carl", T + 9, 0, 0, 0, 9},  // unseen
    };
    for (const Given& g : all)
        add(g);

    // Runs one reader with a visitor that records every visited number and returns true to go on,
    // expects an ok status, and sorts the numbers. This way the comparison ignores the order of
    // visiting.
    const auto visited = [&](auto reader) {
        std::vector<Long> numbers;
        EXPECT_TRUE(reader([&](const Assignment& a, const store::Stamp&) {
                        numbers.push_back(a.AssignNumber);
                        return true;
                    }).ok());
        std::ranges::sort(numbers);
        return numbers;
    };
    // For ann, 3 and 7 fall due tomorrow, 4 and 15 are secondary, 5 and 16 are concluded, and 17
    // is due in nine days. 9 to 11 belong to the spelling ANN. 8 is both given to and by ann and
    // still shows up once.
    EXPECT_EQ(visited([&](const AssignmentVisitor& v) { return forEachDue(*store, "ann", T, v); }),
              (std::vector<Long>{1, 2, 6, 8, 14}));
    // Unseen means open, seen 0, and given by someone else. So 1 and 4 drop out as seen, 5 as
    // concluded, and 8 because ann gave it to herself. Assignments given by ann to bob do not
    // count either.
    EXPECT_EQ(visited([&](const AssignmentVisitor& v) { return forEachUnseen(*store, "ann", v); }),
              (std::vector<Long>{2, 3, 17}));
    // The exact spelling picks up 9 and 10 (given to ANN, 10 without a due date) and 11 (given by
    // ANN), and none of ann's records. Each spelling sees only its own.
    EXPECT_EQ(visited([&](const AssignmentVisitor& v) { return forEachDue(*store, "ANN", T, v); }),
              (std::vector<Long>{9, 10, 11}));

    // The single-record checks must agree with the readers on all seventeen records, both on the
    // Assignment and on its row form.
    for (const Given& g : all) {
        const Assignment a = assignmentOf(g);
        const bool due = std::ranges::count(std::vector<Long>{1, 2, 6, 8, 14}, g.number) > 0;
        const bool unseen = std::ranges::count(std::vector<Long>{2, 3, 17}, g.number) > 0;
        EXPECT_EQ(isDueFor(a, "ann", T), due) << g.number;
        EXPECT_EQ(isUnseenBy(a, "ann"), unseen) << g.number;
        EXPECT_EQ(isUnseenBy(store::toRow(a), "ann"), unseen) << g.number;
    }
    // A default Row, without an assignment's columns, never counts as unseen.
    EXPECT_FALSE(isUnseenBy(store::Row{}, "ann")) << "a row without an assignment's values";

    // A visitor that returns false stops the walk. Five records are due for ann, yet only the
    // first is visited.
    int calls = 0;
    forEachDue(*store, "ann", T, [&](const Assignment&, const store::Stamp&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

// StartupNotices is compared as {due notice, unseen notice}. The due notice comes from due
// assignments or alarmed reminders, and only when ann's own preferences have the alarm on.
TEST_F(NoticesTest, WhichNoticesAUserGets) {
    const Long T = kToday;
    enum Prefs { kNoPrefs, kAlarmOff, kAlarmOn };
    struct Case {
        const char* what;
        Prefs prefs;
        std::vector<Given> given;
        std::vector<Noted> noted;
        StartupNotices expected;
    };
    // Among the reminders, the alarm must be on and the date today or earlier. T-3 counts, while
    // T+1, alarm 0 and the spelling ANN do not.
    const Case cases[] = {
        {"nothing", kAlarmOn, {}, {}, {false, false}},
        {"an open assignment without a due date counts as due",
         kAlarmOn,
         {{1, "ann", "bob", 0, 0, 1, 0, 0}},
         {},
         {true, false}},
        {"one given by the user counts as due",
         kAlarmOn,
         {{1, "bob", "ann", T, 0, 0, 0, 0}},
         {},
         {true, false}},
        {"without preferences no due notice, but the unseen notice",
         kNoPrefs,
         {{1, "ann", "bob", T, 0, 0, 0, 0}},
         {{"ann", T, 1}},
         {false, true}},
        {"with the alarm off no due notice",
         kAlarmOff,
         {{1, "ann", "bob", T, 0, 1, 0, 0}},
         {{"ann", T, 1}},
         {false, false}},
        {"secondary is not due", kAlarmOn, {{1, "ann", "bob", T, 0, 1, 1, 0}}, {}, {false, false}},
        {"concluded is neither due nor unseen",
         kAlarmOn,
         {{1, "ann", "bob", T - 2, T - 1, 0, 0, 0}},
         {},
         {false, false}},
        {"an unseen assignment to oneself gives no unseen notice",
         kAlarmOn,
         {{1, "ann", "ann", T + 3, 0, 0, 0, 0}},
         {},
         {false, false}},
        {"a reminder with its alarm on today", kAlarmOn, {}, {{"ann", T, 1}}, {true, false}},
        {"a reminder with its alarm on from before",
         kAlarmOn,
         {},
         {{"ann", T - 3, 1}},
         {true, false}},
        {"a reminder without alarm", kAlarmOn, {}, {{"ann", T, 0}}, {false, false}},
        {"a reminder for tomorrow", kAlarmOn, {}, {{"ann", T + 1, 1}}, {false, false}},
        {"another spelling's reminder", kAlarmOn, {}, {{"ANN", T, 1}}, {false, false}},
        {"both notices",
         kAlarmOn,
         {{1, "ann", "bob", T + 4, 0, 0, 0, 0}, {2, "bob", "ann", T, 0, 1, 0, 0}},
         {},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables, so records from one case never reach the next.
        fresh();
        if (c.prefs != kNoPrefs) addPrefs("ann", c.prefs == kAlarmOn ? 1 : 0);
        // bob always has preferences with the alarm on, so the kNoPrefs and kAlarmOff cases show
        // that only ann's own preferences are read.
        addPrefs("bob", 1);  // another user's preferences do not count
        for (const Given& g : c.given)
            add(g);
        for (const Noted& n : c.noted)
            add(n);
        // The date passed in is the day the due and alarm rules compare against.
        EXPECT_EQ(findStartupNotices(*store, "ann", T), c.expected);
    }
}

// Goes through the real session: runStartupNotices finds both notices for GlobalUser and shows
// them through the station's prompter.
TEST(StartupNotices, EachNoticeBeepsAndIsShownDueFirst) {
    tp::test::TempFolder folder;
    test::Station station(folder.path());
    station.start();
    // Seen is left at its default on this assignment, and the expected unseen notice shows that it
    // counts as not seen. The assignment is due today and given by another user.
    Assignment a;
    a.AssignNumber = 1;
    a.Person = "AAAAAAAAAAAAAAA";
    a.UserName = "boss";
    a.DueDate = kToday;
    ASSERT_TRUE(station.store->add(a).ok());
    // The user gets the due notice only if the alarm is on in its preferences, which start() makes
    // (see the start-up test's preferences for this user).
    station.session.GlobalUser = "AAAAAAAAAAAAAAA";

    EXPECT_EQ(runStartupNotices(station.session), (StartupNotices{true, true}));
    // One beep for each notice shown.
    EXPECT_EQ(station.prompter.beeps, 2);
    ASSERT_EQ(station.prompter.shown.size(), 2u);
    // The due notice comes before the unseen notice.
    EXPECT_EQ(station.prompter.shown[0].text, "You have reminders or assignments due for today");
    EXPECT_EQ(station.prompter.shown[1].text, "You have unseen or changed assignments");
    for (const MessageBox& box : station.prompter.shown)
        EXPECT_EQ(box.buttons, kOk);

    // With the prompter cleared, showing an empty result gives neither a beep nor a box.
    station.prompter = {};
    showStartupNotices({false, false}, station.prompter, station.tr);
    EXPECT_EQ(station.prompter.beeps, 0);
    EXPECT_TRUE(station.prompter.shown.empty());
}

// The working lists apply the same rules through their record checks: on one set of records, Due
// Now (as a user without extra rights), Current Reminders (the rows with the alarm on) and the
// Unseen list show exactly what the notices' readers visit.
class ListsAgreeTest : public test::StartedStationTest {};

// Uses the same kinds of records as the first notices test, with fewer numbers. For ann, due gives
// {1, 2, 6, 7}, where 7 is given to herself, and unseen gives {2, 3}.
TEST_F(ListsAgreeTest, TheListsShowWhatTheNoticesFind) {
    const Long T = kToday;
    tp::test::openTables(*station->store, {TableId::Assignment, TableId::Reminder});
    // number, person, giver, due, closed, seen, secondary, priority
    const Given given[] = {
        {1, "ann", "bob", T, 0, 1, 0, 5},         {2, "ann", "bob", 0, 0, 0, 0, 2},
        {3, "ann", "bob", T + 1, 0, 0, 0, 1},     {4, "ann", "bob", T, 0, 1, 1, 4},
        {5, "ann", "bob", T - 5, T - 1, 0, 0, 3}, {6, "bob", "ann", T - 1, 0, 0, 0, 1},
        {7, "ann", "ann", T, 0, 0, 0, 6},         {8, "ANN", "bob", T, 0, 0, 0, 1},
        {9, "bob", "ANN", T, 0, 0, 0, 1},         {10, "carl", "bob", T, 0, 0, 0, 1},
    };
    for (const Given& g : given) {
        Assignment a = assignmentOf(g);
        ASSERT_TRUE(station->store->add(a).ok());
    }
    const Noted noted[] = {{"ann", T, 1},     {"ann", T - 3, 1}, {"ann", T, 0},
                           {"ann", T + 1, 1}, {"ANN", T, 1},     {"bob", T, 1}};
    // Reminders are numbered 1 to 6 in the order of noted. Each is tied to the assignment with the
    // same number.
    Long reminder = 0;
    for (const Noted& n : noted) {
        Reminder r = reminderOf(n, ++reminder);
        r.AssignNumber = reminder;
        ASSERT_TRUE(station->store->add(r).ok());
    }
    station->session.GlobalUser = "ann";
    // Access level 0 is the user without extra rights, whose lists are limited to the user's own
    // records.
    station->session.GlobalUserAccess = 0;
    shell::WindowTable windows;
    const assign::RuleTexts texts;

    // The numbers a list shows (`pick` names a row's number, 0 to leave it out), sorted.
    const auto listed = [](std::unique_ptr<views::ListPresenter> list,
                           const std::function<Long(const store::Row&)>& pick) {
        // Each list must open. Its rows are read after resizing to 50, more than the ten
        // assignments and six reminders written here.
        EXPECT_TRUE(list->open());
        list->resize(50);
        std::vector<Long> numbers;
        for (const auto& r : list->model().rows())
            if (const Long n = pick(r.row)) numbers.push_back(n);
        std::ranges::sort(numbers);
        return numbers;
    };
    const auto assignment = [](const store::Row& r) {
        return store::fromRow<Assignment>(r).AssignNumber;
    };
    const auto visited = [](auto reader) {
        std::vector<Long> numbers;
        // One generic visitor serves both readers. Reminders are recorded by RemindNumber, and
        // assignments by AssignNumber.
        EXPECT_TRUE(reader([&](const auto& record, const store::Stamp&) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Reminder>)
                            numbers.push_back(record.RemindNumber);
                        else
                            numbers.push_back(record.AssignNumber);
                        return true;
                    }).ok());
        std::ranges::sort(numbers);
        return numbers;
    };
    store::Store& s = *station->store;

    const std::vector<Long> due =
        visited([&](const AssignmentVisitor& v) { return forEachDue(s, "ann", T, v); });
    EXPECT_EQ(due, (std::vector<Long>{1, 2, 6, 7}));
    // The Due Now list gets a date formatter that only prints the day number. The comparison uses
    // the numbers, not the text.
    EXPECT_EQ(listed(views::makeDueNowList(station->session, windows, texts,
                                           [](Long d) { return std::to_string(d); }),
                     assignment),
              due);

    const std::vector<Long> unseen =
        visited([&](const AssignmentVisitor& v) { return forEachUnseen(s, "ann", v); });
    EXPECT_EQ(unseen, (std::vector<Long>{2, 3}));
    EXPECT_EQ(listed(views::makeUnseenList(station->session, windows), assignment), unseen);

    const std::vector<Long> alarms =
        visited([&](const ReminderVisitor& v) { return forEachAlarm(s, "ann", T, v); });
    // Only 1 (today) and 2 (three days ago) have the alarm on for ann up to today. 3 has its alarm
    // off, 4 is for tomorrow, and 5 and 6 belong to ANN and bob.
    EXPECT_EQ(alarms, (std::vector<Long>{1, 2}));
    EXPECT_EQ(listed(views::makeCurrentRemindersList(station->session, windows),
                     [](const store::Row& r) {
                         const Reminder reminder = store::fromRow<Reminder>(r);
                         // The pick keeps only the list's rows with the alarm flag 1, so the
                         // comparison covers what the list shows with its alarm on.
                         return reminder.AlarmFlag == 1 ? reminder.RemindNumber : 0;
                     }),
              alarms);
}

}  // namespace
}  // namespace tp::shell
