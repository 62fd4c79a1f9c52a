// Look Forward and History on a started station: for each kind of user, each option and each
// window, which assignments every tab lists (end date and period on their boundaries, repeating
// and not, secondary, due now, Private people, group members), the choosers, and the options kept
// in USERPREF across windows while the end date is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "assign/repeat.h"
#include "shell/startup.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"
#include "views/due_now.h"
#include "views/history.h"
#include "views/look_forward.h"

namespace tp::views {
namespace {

using shell::WindowId;
using shell::WindowResult;
using shell::test::kToday;
using store::TableId;
using Names = std::vector<std::string>;

// Shared setup for both views. It writes USERPREF records for ANN, BOSS and ZED but not for CAT,
// who owns most assignments. It adds BOB (Open) and DAN (Private, owned by CAT), ERIC (Private,
// owned by ANN) and ANN (a User), then logs in as ANN with access 0.
class AssignmentViewsTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        tp::test::openTables(*station->store,
                             {TableId::Assignment, TableId::Reminder, TableId::UserPref,
                              TableId::GroupName, TableId::GroupPeople});
        for (const char* user : {"ANN", "BOSS", "ZED"}) {
            UserPref p;
            p.UserName = user;
            // A false result from add means no error, as with every store call asserted false
            // below.
            ASSERT_FALSE(station->store->add(p));
        }
        person(11, "BOB", "Open", "CAT");
        person(12, "DAN", "Private", "CAT");
        person(13, "ERIC", "Private", "ANN");
        person(14, "ANN", "User", "ANN");
        login("ANN", 0);
    }

    // Records each person's number under the short name, so assignments and group rows for that
    // name can carry it.
    void person(Long number, const char* shortName, const char* type, const char* owner) {
        Person p;
        p.PersonNumber = number;
        p.ShortName = shortName;
        p.Type = type;
        p.User = owner;
        ASSERT_FALSE(station->store->add(p));
        numbers[shortName] = number;
    }
    void login(const char* user, Byte access) {
        station->session.GlobalUser = user;
        station->session.GlobalUserAccess = access;
    }
    // Rewrites the ViewAll setting in the stored settings record, using the stamp read with it so
    // the put is accepted.
    void setViewAll(Byte viewAll) {
        auto& prefs = station->session.buffers.of<SystemPref>();
        ASSERT_FALSE(shell::readSettingsRecord(*station->store, prefs));
        prefs.record.ViewAll = viewAll;
        ASSERT_FALSE(station->store->put(prefs.record, prefs.stamp));
    }
    // Numbers assignments 1, 2, 3… in the order added. A person not recorded by person() gets
    // number 0. The repeating flag stores the text for weeks-after-due repeats, otherwise no
    // repeats. The copy kept in `added` under its name is what is returned.
    Assignment& add(const char* name, const char* person, const char* owner, Long due,
                    Long closed = 0, Byte secondary = 0, Long assigned = kToday,
                    bool repeating = false) {
        Assignment a;
        a.AssignNumber = static_cast<Long>(added.size()) + 1;
        a.Name = name;
        a.Person = person;
        a.PersonNumber = numbers.contains(person) ? numbers[person] : 0;
        a.UserName = owner;
        a.DueDate = due;
        a.CloseDate = closed;
        a.AssignedDate = assigned;
        a.Secondary = secondary;
        a.Priority = 5;
        a.RepeatType = std::string(assign::storedTypeText(
            repeating ? assign::RepeatType::WeeksAfterDue : assign::RepeatType::NoRepeats));
        EXPECT_FALSE(station->store->add(a));
        return added[name] = a;
    }
    // Group numbers count from 1 in creation order, which the chooser test relies on (TEAM of ANN
    // is 1, TEAM of CAT is 2). Members never added as people, such as the NOBODY names, get person
    // number 0.
    Long group(const char* name, const char* owner, const std::vector<std::string>& members) {
        GroupList g{name, static_cast<Long>(groups + 1), owner};
        ++groups;
        EXPECT_FALSE(station->store->add(g));
        for (const auto& m : members) {
            GroupPeople row{name, g.GroupNumber, m, numbers.contains(m) ? numbers[m] : 0};
            EXPECT_FALSE(station->store->add(row));
        }
        return g.GroupNumber;
    }
    // Sorted names make the expected sets comparable across tabs, whatever order each tab lists
    // in.
    static Names shown(ListPresenter& list) {
        Names names;
        for (const auto& r : list.model().rows())
            names.push_back(store::fromRow<Assignment>(r.row).Name);
        std::sort(names.begin(), names.end());
        return names;
    }
    UserPref prefs(const char* user) {
        UserPref p;
        p.UserName = user;
        EXPECT_FALSE(station->store->get("USERNAME_KEY", p));
        return p;
    }
    // Reads the user's record with its stamp, changes it and writes it back with that stamp. Each
    // case can then set options before a window opens and reads them.
    void setPrefs(const char* user, const std::function<void(UserPref&)>& change) {
        UserPref p;
        p.UserName = user;
        store::Stamp stamp;
        ASSERT_FALSE(station->store->get("USERNAME_KEY", p, &stamp));
        change(p);
        ASSERT_FALSE(station->store->put(p, stamp));
    }
    // The chooser windows answer with these.
    void answerChoosers() {
        // The person chooser must be asked to Select. An empty chosenPerson answers Cancelled;
        // otherwise the name goes into the Person buffer the view reads back.
        windows.set(WindowId::PeopleViewable,
                    [this](shell::Session& s, const shell::WindowRequest& r) {
                        EXPECT_EQ(r.action, shell::RequestedAction::Select);
                        ++chooserRuns;
                        if (chosenPerson.empty()) return WindowResult::Cancelled;
                        s.buffers.of<Person>().record.ShortName = chosenPerson;
                        return WindowResult::Completed;
                    });
        // A chosenGroup of 0 cancels. Otherwise the group is fetched by its number and placed in
        // the GroupList buffer, as a real list would hand it over.
        windows.set(WindowId::GroupLists, [this](shell::Session& s, const shell::WindowRequest&) {
            ++chooserRuns;
            if (!chosenGroup) return WindowResult::Cancelled;
            GroupList g{"", chosenGroup, ""};
            EXPECT_FALSE(s.store.get("AUTONUMBER_KEY", g));
            s.buffers.of<GroupList>().record = g;
            return WindowResult::Completed;
        });
    }

    std::map<std::string, Assignment> added;
    std::map<std::string, Long> numbers;
    int groups = 0;
    shell::WindowTable windows;
    assign::RuleTexts texts;
    // Dates are shown as plain numbers, so texts carry no locale formatting.
    assign::LongDateFormat longDate = [](Long d) { return std::to_string(d); };
    std::string chosenPerson;
    Long chosenGroup = 0;
    // Counts chooser window runs, telling a typed name found directly apart from one that needed
    // the list.
    int chooserRuns = 0;
};

// The due dates straddle the view's boundaries: TODAY is due now, END and AFTER sit on either side
// of an end date of kToday + 5, and SECOND is secondary. CLOSED is already concluded. GIVEN is
// BOB's but owned by ANN; OTHERS, PRIVATE and PRIVMINE belong to other people with different
// visibility.
class LookForwardTest : public AssignmentViewsTest {
  protected:
    void prepare() override {
        AssignmentViewsTest::prepare();
        // name, person, owner, due, closed, secondary
        add("TODAY", "ANN", "CAT", kToday);
        add("TOMORROW", "ANN", "CAT", kToday + 1);
        add("END", "ANN", "CAT", kToday + 5);
        add("AFTER", "ANN", "CAT", kToday + 6);
        add("SECOND", "ANN", "CAT", kToday + 2, 0, 1);
        add("CLOSED", "ANN", "CAT", kToday + 3, kToday);
        add("GIVEN", "BOB", "ANN", kToday + 2);
        add("OTHERS", "BOB", "CAT", kToday + 2);
        add("PRIVATE", "DAN", "CAT", kToday + 2);
        add("PRIVMINE", "ERIC", "CAT", kToday + 2);
        group("TEAM", "ANN", {"ANN", "BOB", "DAN"});
        answerChoosers();
    }
    // Forty rows hold every assignment in one page, so shown() sees the whole result.
    LookForwardView open(ViewScope scope) {
        LookForwardView v = makeLookForward(scope, station->session, windows, texts, longDate);
        EXPECT_TRUE(v.list->open());
        v.list->resize(40);
        return v;
    }
};

TEST_F(LookForwardTest, EveryTabListsWhatTheUserOptionsAndWindowAllow) {
    struct Case {
        ViewScope scope;
        const char* user;
        Byte access;
        Byte viewAll;
        Byte secondary;
        Byte dueNow;
        Long end;
        const char* choice;  // the person or group chosen
        Names expected;
    };
    // For ANN with no options: her own open primary assignments due after today, plus GIVEN, which
    // she owns though it is BOB's.
    const Names mine = {"AFTER", "END", "GIVEN", "TOMORROW"};
    // Every open primary assignment due after today, whoever it belongs to.
    const Names all = {"AFTER", "END", "GIVEN", "OTHERS", "PRIVATE", "PRIVMINE", "TOMORROW"};
    // ZED has no person record and owns nothing, so he sees nothing. Access 2 (BOSS) and ViewAll
    // both widen ANN's or BOSS's set to `all`. With ViewAll and an end of kToday + 2, the TEAM
    // group drops END and AFTER. It also drops PRIVMINE, since ERIC is not a member.
    const Case cases[] = {
        {ViewScope::General, "ANN", 0, 0, 0, 0, 0, "", mine},
        {ViewScope::General, "ANN", 1, 0, 0, 0, 0, "", mine},
        {ViewScope::General,
         "ANN",
         0,
         0,
         0,
         1,
         0,
         "",
         {"AFTER", "END", "GIVEN", "TODAY", "TOMORROW"}},
        {ViewScope::General,
         "ANN",
         0,
         0,
         1,
         0,
         0,
         "",
         {"AFTER", "END", "GIVEN", "SECOND", "TOMORROW"}},
        // the end date itself is listed, the day after it is not
        {ViewScope::General, "ANN", 0, 0, 0, 0, kToday + 5, "", {"END", "GIVEN", "TOMORROW"}},
        {ViewScope::General, "BOSS", 2, 0, 0, 0, 0, "", all},
        {ViewScope::General, "ANN", 0, 1, 0, 0, 0, "", all},
        {ViewScope::General, "ZED", 0, 0, 0, 0, 0, "", {}},
        // a person who is not Private shows all his open assignments
        {ViewScope::Person, "ANN", 0, 0, 0, 0, 0, "BOB", {"GIVEN", "OTHERS"}},
        {ViewScope::Person, "ANN", 0, 0, 0, 0, 0, "DAN", {}},
        {ViewScope::Person, "ANN", 0, 0, 0, 0, 0, "ERIC", {"PRIVMINE"}},
        {ViewScope::Person, "BOSS", 2, 0, 0, 0, 0, "DAN", {"PRIVATE"}},
        {ViewScope::Person, "ANN", 0, 0, 0, 1, kToday + 1, "ANN", {"TODAY", "TOMORROW"}},
        // members whose assignments the user may not see contribute nothing
        {ViewScope::Group, "ANN", 0, 0, 0, 0, 0, "TEAM", mine},
        {ViewScope::Group,
         "BOSS",
         2,
         0,
         0,
         0,
         0,
         "TEAM",
         {"AFTER", "END", "GIVEN", "OTHERS", "PRIVATE", "TOMORROW"}},
        {ViewScope::Group,
         "ANN",
         0,
         1,
         0,
         0,
         kToday + 2,
         "TEAM",
         {"GIVEN", "OTHERS", "PRIVATE", "TOMORROW"}},
    };
    // ViewAll, the login and both options are set before the window opens, because opening reads
    // them. An end of 0 leaves the view's own end date.
    for (const Case& c : cases) {
        setViewAll(c.viewAll);
        login(c.user, c.access);
        setPrefs(c.user, [&](UserPref& p) {
            p.Secondary = c.secondary;
            p.CurrentDue = c.dueNow;
        });
        LookForwardView v = open(c.scope);
        if (c.end) v.setEndDate(c.end);
        if (c.scope != ViewScope::General) {
            // The choice is typed and looked up by name, without the chooser list.
            ASSERT_TRUE(v.choose(windows, c.choice, false));
        }
        // Every tab must list the same set; tabs change only the order.
        const int tabs = static_cast<int>(v.list->config().definition.orders.size());
        for (int tab = 0; tab < tabs; ++tab) {
            v.list->selectOrder(tab);
            EXPECT_EQ(shown(*v.list), c.expected)
                << c.user << " scope " << int(c.scope) << " viewAll " << int(c.viewAll) << " sec "
                << int(c.secondary) << " due " << int(c.dueNow) << " end " << c.end << " "
                << c.choice << " tab " << tab;
        }
        // No case may raise a message box.
        EXPECT_TRUE(station->prompter.shown.empty());
        v.list->close();
    }
}

TEST_F(LookForwardTest, OptionsAreKeptInUserPrefsAndTheEndDateIsNot) {
    {
        LookForwardView v = open(ViewScope::General);
        EXPECT_EQ(shown(*v.list), (Names{"AFTER", "END", "GIVEN", "TOMORROW"}));
        // With secondary and due-now on and the end at kToday + 1, the list becomes TODAY and
        // TOMORROW: SECOND is due kToday + 2, past the new end.
        v.setSecondary(true);
        v.setCurrentDue(true);
        v.setEndDate(kToday + 1);
        EXPECT_EQ(shown(*v.list), (Names{"TODAY", "TOMORROW"}));
        v.list->close();
    }
    EXPECT_EQ(prefs("ANN").Secondary, 1);
    EXPECT_EQ(prefs("ANN").CurrentDue, 1);
    // The options go to USERPREF, not to the session's report options.
    EXPECT_EQ(station->session.reportOptions, shell::ReportOptions{});
    // A different window opened later starts with both kept options and with no end date.
    LookForwardView again = open(ViewScope::Group);
    EXPECT_EQ(again.state->secondary, 1);
    EXPECT_EQ(again.state->currentDue, 1);
    EXPECT_EQ(again.state->endDate, 0);
}

// A window closed with the options it opened with writes no USERPREF record: closing commits
// nothing, and other windows watching the record see no change.
TEST_F(LookForwardTest, ClosingWithTheOptionsUnchangedWritesNothing) {
    // The stamp version changes on any write to ANN's record, so an unchanged version proves
    // nothing was written.
    const auto version = [this] {
        UserPref p;
        p.UserName = "ANN";
        store::Stamp stamp;
        EXPECT_FALSE(station->store->get("USERNAME_KEY", p, &stamp));
        return stamp.version;
    };
    const std::int64_t opened = version();
    for (const ViewScope scope : {ViewScope::General, ViewScope::Person, ViewScope::Group}) {
        LookForwardView v = open(scope);
        v.setEndDate(kToday + 1);  // not kept in USERPREF
        v.list->close();
    }
    EXPECT_EQ(version(), opened);
    {
        LookForwardView v = open(ViewScope::General);
        v.setSecondary(true);
        v.list->close();
    }
    EXPECT_NE(version(), opened);
    EXPECT_EQ(prefs("ANN").Secondary, 1);
}

// A window reads its settings, the user's options and its first page together; whether it
// opens or fails to (a user without a USERPREF record), no read lock is left behind: another
// station writes both files at once, without waiting.
TEST_F(LookForwardTest, OpeningLeavesNoReadLockBehind) {
    // A second station connected to the same folder. Its assignment add and settings put fail if
    // the view holds a read lock on the data or the users file. Numbers start above the fixture's
    // 1–10 so the adds do not collide.
    auto other = tp::test::connectStation(folder->path(), 0);
    tp::test::openTables(*other, {TableId::Assignment, TableId::SystemPref});
    Long number = 100;
    const auto otherWrites = [&] {
        Assignment a;
        a.AssignNumber = ++number;
        a.Name = "OTHER";
        EXPECT_TRUE(other->add(a).ok()) << "the data file is still locked";
        shell::RecordBuffer<SystemPref> settings;
        ASSERT_FALSE(shell::readSettingsRecord(*other, settings));
        EXPECT_TRUE(other->put(settings.record, settings.stamp).ok())
            << "the users file is still locked";
    };
    for (const ViewScope scope : {ViewScope::General, ViewScope::Person, ViewScope::Group}) {
        LookForwardView v = open(scope);
        otherWrites();
        v.list->close();
    }
    // CAT has no USERPREF record, so the window refuses to open; the writes after it show the
    // failed open released its locks too.
    login("CAT", 0);  // no USERPREF record: the window does not open
    LookForwardView refused =
        makeLookForward(ViewScope::General, station->session, windows, texts, longDate);
    EXPECT_FALSE(refused.list->open());
    otherWrites();
}

// Two windows open at once, each closing with its own options: a window writes the options it
// changed, so an option the other window saved and this one left as it found it is kept.
TEST_F(LookForwardTest, ClosingKeepsTheOptionsAnotherWindowSavedMeanwhile) {
    // Option codes: -1 leaves the option alone, 0 and 1 set it off or on, and 2 turns it on and
    // off again, ending where it started.
    struct Case {
        const char* name;
        int firstSecondary, firstDue;    // set in the first window; -1: left alone
        int secondSecondary, secondDue;  // the same in the second, which closes last
        Byte secondary, currentDue;      // kept in USERPREF afterwards
    };
    const Case cases[] = {
        {"each changes its own option", 1, -1, -1, 1, 1, 1},
        {"the last leaves the first's option alone", 1, 1, -1, -1, 1, 1},
        {"the last turns an option on and off again", 1, -1, 2, -1, 1, 0},
        {"neither changes anything", -1, -1, -1, -1, 0, 0},
    };
    const auto apply = [](LookForwardView& v, int secondary, int due) {
        if (secondary == 2) {
            v.setSecondary(true);
            v.setSecondary(false);
        } else if (secondary >= 0) {
            v.setSecondary(secondary == 1);
        }
        if (due >= 0) v.setCurrentDue(due == 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are reset to 0 before each case, so every window opens with the same
        // values.
        setPrefs("ANN", [](UserPref& p) { p.Secondary = p.CurrentDue = 0; });
        LookForwardView first = open(ViewScope::General);
        LookForwardView second = open(ViewScope::Person);
        apply(first, c.firstSecondary, c.firstDue);
        apply(second, c.secondSecondary, c.secondDue);
        // The second window closes last. In the third case it turned secondary on and off, back to
        // the 0 it opened with, so it writes nothing for that option. The 1 the first window saved
        // survives, giving Secondary 1 and CurrentDue 0.
        first.list->close();
        second.list->close();
        EXPECT_EQ(prefs("ANN").Secondary, c.secondary);
        EXPECT_EQ(prefs("ANN").CurrentDue, c.currentDue);
    }
}

TEST_F(LookForwardTest, ChoosersLookUpTypedNamesFirstAndOpenTheListOtherwise) {
    LookForwardView person = open(ViewScope::Person);
    EXPECT_TRUE(person.choose(windows, "BOB", false));  // found: no list
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_EQ(shown(*person.list), (Names{"GIVEN", "OTHERS"}));
    chosenPerson = "ERIC";
    // NOBODY is not a person, so the chooser list opens once and its answer, ERIC, becomes the
    // choice.
    EXPECT_TRUE(person.choose(windows, "NOBODY", false));
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(person.state->selector.person, "ERIC");
    chosenPerson.clear();  // cancelled: the choice stays
    // Opening the list with nothing chosen cancels: choose returns false and ERIC stays chosen.
    EXPECT_FALSE(person.choose(windows, "", true));
    EXPECT_EQ(person.state->selector.person, "ERIC");

    // Another user's group list of the same name is not the one found.
    group("TEAM", "CAT", {"DAN"});
    LookForwardView team = open(ViewScope::Group);
    // Lookup ignores case and finds ANN's own TEAM (number 1) with its three members.
    EXPECT_TRUE(team.choose(windows, "team", false));
    EXPECT_EQ(team.state->selector.groupNumber, 1);
    EXPECT_EQ(team.state->selector.members, (Names{"ANN", "BOB", "DAN"}));
    // Picking CAT's TEAM (number 2) through the list replaces the members with DAN alone.
    chosenGroup = 2;
    EXPECT_TRUE(team.choose(windows, "", true));
    EXPECT_EQ(team.state->selector.members, (Names{"DAN"}));
    EXPECT_EQ(shown(*team.list), Names{});  // DAN's assignment is not ANN's to see
}

TEST_F(LookForwardTest, ConcludeDropsTheAssignmentFromTheList) {
    LookForwardView v = open(ViewScope::General);
    // The assertion pins the row at highlight position 2 to GIVEN before it is concluded.
    v.list->setHighlight(2);  // by due date: TOMORROW, GIVEN, END, AFTER
    const std::string name = store::fromRow<Assignment>(v.list->model().current()->row).Name;
    ASSERT_EQ(name, "GIVEN");
    // Concluding gives GIVEN a close date, and the view lists only open assignments, so it leaves
    // the list.
    concludeHighlighted(*v.list, texts, longDate);
    EXPECT_EQ(shown(*v.list), (Names{"AFTER", "END", "TOMORROW"}));
}

class HistoryTest : public AssignmentViewsTest {
  protected:
    // The period runs from ten to five days ago, both days included.
    const Long kStart = kToday - 10;
    const Long kEnd = kToday - 5;
    void prepare() override {
        AssignmentViewsTest::prepare();
        // name, person, owner, due, closed, secondary, assigned, repeating
        add("NR_START", "ANN", "CAT", kToday, 0, 0, kStart);
        add("NR_END", "ANN", "CAT", kToday, kToday, 0, kEnd);
        add("NR_BEFORE_CLOSED_IN", "ANN", "CAT", kToday, kStart, 0, kStart - 1);
        add("NR_AFTER", "ANN", "CAT", kToday, 0, 0, kEnd + 1);
        add("NR_CLOSED_AFTER", "ANN", "CAT", kToday, kEnd + 1, 0, kStart - 5);
        add("REP_OLD_OPEN", "ANN", "CAT", kToday, 0, 0, kStart - 400, true);
        add("REP_CLOSED_BEFORE", "ANN", "CAT", kToday, kStart - 1, 0, kStart - 50, true);
        add("REP_CLOSED_AT_START", "ANN", "CAT", kToday, kStart, 0, kStart - 50, true);
        add("REP_AFTER", "ANN", "CAT", kToday, 0, 0, kEnd + 1, true);
        add("SECOND", "ANN", "CAT", kToday, 0, 1, kStart + 1);
        add("OTHERS", "BOB", "CAT", kToday, 0, 0, kStart + 1);
        add("PRIVATE", "DAN", "CAT", kToday, 0, 0, kStart + 1);
        group("TEAM", "ANN", {"ANN", "DAN"});
        // A group of more members than one compound query could hold two slices each of.
        std::vector<std::string> crowd{"ANN", "DAN"};
        // ANN and DAN plus 298 NOBODY names make 300 members, only two of whom have assignments.
        for (int i = 0; i < 298; ++i)
            crowd.push_back("NOBODY" + std::to_string(i));
        group("CROWD", "ANN", crowd);
        answerChoosers();
        // Both users that log in get the same period, so each case needs only the secondary option
        // set.
        for (const char* user : {"ANN", "BOSS"})
            setPrefs(user, [this](UserPref& p) {
                p.HistStartDate = kStart;
                p.HistEndDate = kEnd;
            });
    }
    HistoryView open(ViewScope scope) {
        HistoryView v = makeHistory(scope, station->session, windows, texts, longDate);
        EXPECT_TRUE(v.list->open());
        v.list->resize(40);
        return v;
    }
};

// Access 2 adds OTHERS and PRIVATE in the general view, but only PRIVATE for TEAM, whose members
// are ANN and DAN. CROWD lists the same as TEAM, since its other members have no assignments.
TEST_F(HistoryTest, EveryTabListsThePeriodAsItsOrderReadsIt) {
    const Names assigned = {"NR_END", "NR_START", "REP_CLOSED_AT_START", "REP_OLD_OPEN"};
    // NR_END was concluded after the period: not under "By Date Concluded".
    const Names concluded = {"NR_BEFORE_CLOSED_IN", "REP_CLOSED_AT_START", "REP_OLD_OPEN"};
    struct Case {
        ViewScope scope;
        const char* user;
        Byte access;
        Byte secondary;
        const char* choice;
        Names byAssigned;
        Names byConcluded;
    };
    const auto with = [](Names n, std::initializer_list<const char*> more) {
        for (const char* m : more)
            n.push_back(m);
        std::sort(n.begin(), n.end());
        return n;
    };
    const Case cases[] = {
        {ViewScope::General, "ANN", 0, 0, "", assigned, concluded},
        {ViewScope::General, "ANN", 0, 1, "", with(assigned, {"SECOND"}), concluded},
        {ViewScope::General, "BOSS", 2, 0, "", with(assigned, {"OTHERS", "PRIVATE"}), concluded},
        {ViewScope::Person, "ANN", 0, 0, "BOB", {"OTHERS"}, {}},
        {ViewScope::Person, "ANN", 0, 0, "DAN", {}, {}},
        {ViewScope::Group, "ANN", 0, 0, "TEAM", assigned, concluded},
        {ViewScope::Group, "BOSS", 2, 0, "TEAM", with(assigned, {"PRIVATE"}), concluded},
        {ViewScope::Group, "ANN", 0, 0, "CROWD", assigned, concluded},
        {ViewScope::Group, "BOSS", 2, 0, "CROWD", with(assigned, {"PRIVATE"}), concluded},
    };
    for (const Case& c : cases) {
        login(c.user, c.access);
        setPrefs(c.user, [&](UserPref& p) { p.HistSecondary = c.secondary; });
        HistoryView v = open(c.scope);
        if (c.scope != ViewScope::General) {
            ASSERT_TRUE(v.choose(windows, c.choice, false));
        }
        const auto& orders = v.list->config().definition.orders;
        for (int tab = 0; tab < static_cast<int>(orders.size()); ++tab) {
            v.list->selectOrder(tab);
            // The tab named "By Date Concluded" expects the concluded set; every other tab expects
            // the assigned set.
            const bool byConclusion =
                orders[static_cast<std::size_t>(tab)].tab == "By Date Concluded";
            EXPECT_EQ(shown(*v.list), byConclusion ? c.byConcluded : c.byAssigned)
                << c.user << " scope " << int(c.scope) << " " << c.choice << " tab " << tab;
        }
        v.list->close();
    }
}

TEST_F(HistoryTest, NothingIsListedUntilBothDatesAreSetAndThePeriodIsKept) {
    // With no end date, none of the five tabs lists anything.
    setPrefs("ANN", [](UserPref& p) { p.HistEndDate = 0; });
    {
        HistoryView v = open(ViewScope::General);
        for (int tab = 0; tab < 5; ++tab) {
            v.list->selectOrder(tab);
            EXPECT_TRUE(shown(*v.list).empty()) << tab;
        }
        // Start and end on the same day: NR_END, assigned at kEnd, drops out, and the two
        // repeating assignments still count.
        v.setEnd(kStart);  // a period of one day
        v.list->selectOrder(0);
        EXPECT_EQ(shown(*v.list), (Names{"NR_START", "REP_CLOSED_AT_START", "REP_OLD_OPEN"}));
        v.setSecondary(true);
        v.list->close();
    }
    // The period and the secondary option are written to USERPREF on close.
    EXPECT_EQ(prefs("ANN").HistStartDate, kStart);
    EXPECT_EQ(prefs("ANN").HistEndDate, kStart);
    EXPECT_EQ(prefs("ANN").HistSecondary, 1);
}

// Start 100 and end 110 are both included. Non-repeating by assignment: 100 and 110 in, 99 and 111
// out. By conclusion: closed 100 or 110 in, closed 99 out, and still open (closed 0) out even when
// assigned 105. Repeating: open and assigned 110 in, assigned 111 out, and assigned 1 is in if
// closed 100 but out if closed 99.
TEST(HistoryPeriod, BoundariesOfThePeriod) {
    HistoryState s;
    s.start = 100;
    s.end = 110;
    struct Case {
        bool repeating;
        std::int64_t assigned, closed;
        bool byConclusion, in;
    };
    const Case cases[] = {
        {false, 100, 0, false, true},  {false, 110, 0, false, true}, {false, 99, 0, false, false},
        {false, 111, 0, false, false}, {false, 50, 100, true, true}, {false, 50, 110, true, true},
        {false, 50, 99, true, false},  {false, 105, 0, true, false}, {true, 110, 0, false, true},
        {true, 111, 0, true, false},   {true, 1, 100, false, true},  {true, 1, 99, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inPeriod(s, c.repeating, c.assigned, c.closed, c.byConclusion), c.in)
            << c.repeating << " " << c.assigned << " " << c.closed << " " << c.byConclusion;
    // An end of 0 leaves no period, so nothing is in it.
    s.end = 0;
    EXPECT_FALSE(inPeriod(s, true, 1, 0, false));
}

}  // namespace
}  // namespace tp::views
