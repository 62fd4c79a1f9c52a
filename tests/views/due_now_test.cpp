// Assignments Due Now on a started station: who sees which assignment, the secondary option and
// its remembered setting, and Conclude from the list with the row dropping out or staying.
#include "views/due_now.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "assign/repeat.h"
#include "shell/startup.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::views {
namespace {

using shell::test::kToday;
using store::TableId;

// The fixture adds seven assignments, numbered 1 to 7 in order, each testing one rule. MINE is
// given to ANN, GIVEN is given by ANN, and OTHERS concerns neither. TOMORROW is not due yet,
// CLOSED is concluded, NODATE has no due date, and SECOND is secondary.
class DueNowTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        tp::test::openTables(*station->store, {TableId::Assignment, TableId::Reminder});
        login("ANN", 0);
        // name, person, owner, due, closed, secondary
        add("MINE", "ANN", "CAT", kToday);
        add("GIVEN", "BOB", "ANN", kToday - 1);
        add("OTHERS", "BOB", "CAT", kToday);
        add("TOMORROW", "ANN", "CAT", kToday + 1);
        add("CLOSED", "ANN", "CAT", kToday - 3, kToday - 1);
        add("NODATE", "ANN", "CAT", 0);
        add("SECOND", "ANN", "CAT", kToday, 0, 1);
    }

    void login(const char* user, Byte access) {
        station->session.GlobalUser = user;
        station->session.GlobalUserAccess = access;
    }
    // The number is the count of names already added plus one, so assignments added in a test
    // continue after 7. The copy kept in the map is returned so tests can read the number later.
    Assignment& add(const char* name, const char* person, const char* owner, Long due,
                    Long closed = 0, Byte secondary = 0) {
        Assignment a;
        a.AssignNumber = static_cast<Long>(added.size()) + 1;
        a.Name = name;
        a.Person = person;
        a.UserName = owner;
        a.DueDate = due;
        a.CloseDate = closed;
        a.Secondary = secondary;
        a.Priority = 5;
        a.RepeatType = std::string(assign::storedTypeText(assign::RepeatType::NoRepeats));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(station->store->add(a));
        return added[name] = a;
    }
    // Reads the settings record with its stamp into the session buffer, changes ViewAll and writes
    // it back. Lists opened afterwards follow the new setting.
    void setViewAll(Byte viewAll) {
        auto& prefs = station->session.buffers.of<SystemPref>();
        ASSERT_FALSE(shell::readSettingsRecord(*station->store, prefs));
        prefs.record.ViewAll = viewAll;
        ASSERT_FALSE(station->store->put(prefs.record, prefs.stamp));
    }
    std::unique_ptr<ListPresenter> openList() {
        auto list = makeDueNowList(station->session, windows, texts, longDate);
        EXPECT_TRUE(list->open());
        list->resize(30);
        // Tabs are numbered from 0, and tab 3 orders by name.
        list->selectOrder(3);  // by name: a stable order to compare
        return list;
    }
    static std::vector<std::string> shown(ListPresenter& list) {
        std::vector<std::string> names;
        for (const auto& r : list.model().rows())
            names.push_back(store::fromRow<Assignment>(r.row).Name);
        return names;
    }
    void highlight(ListPresenter& list, const std::string& name) {
        const auto names = shown(list);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return list.setHighlight(static_cast<int>(i) + 1);
        FAIL() << name << " is not listed";
    }
    // Reads the assignment from the store by number, independent of what the list shows.
    Assignment stored(const char* name) {
        Assignment a;
        a.AssignNumber = added[name].AssignNumber;
        EXPECT_FALSE(station->store->get("NUMBER_KEY", a));
        return a;
    }

    std::map<std::string, Assignment> added;
    shell::WindowTable windows;
    assign::RuleTexts texts;
    // A date prints as its plain number.
    assign::LongDateFormat longDate = [](Long d) { return std::to_string(d); };
};

TEST_F(DueNowTest, EachUserSeesWhatTheRulesAllow) {
    struct Case {
        const char* user;
        Byte access;
        Byte viewAll;
        std::vector<std::string> expected;  // by name
    };
    add("SELF", "ANN", "ANN", kToday - 2);  // given to and by ANN: listed once
    // ANN sees this only with ViewAll on; ZED needs access 2.
    add("ann", "ann", "CAT", kToday);       // another user's name differs in letter case only
    // Access 1 adds nothing to access 0. ViewAll or access 2 adds the assignments that concern
    // neither user. TOMORROW, CLOSED and SECOND are listed in no case.
    const Case cases[] = {
        // Given to him or by him, due today or earlier or without a date, open, not secondary.
        {"ANN", 0, 0, {"GIVEN", "MINE", "NODATE", "SELF"}},
        {"ANN", 1, 0, {"GIVEN", "MINE", "NODATE", "SELF"}},
        {"ANN", 0, 1, {"GIVEN", "MINE", "NODATE", "OTHERS", "SELF", "ann"}},
        {"ZED", 2, 0, {"GIVEN", "MINE", "NODATE", "OTHERS", "SELF", "ann"}},
        {"ZED", 0, 0, {}},
    };
    for (const Case& c : cases) {
        setViewAll(c.viewAll);
        login(c.user, c.access);
        auto list = openList();
        // every tab lists the same assignments, each once
        for (int tab = 0; tab < 4; ++tab) {
            list->selectOrder(tab);
            auto names = shown(*list);
            // The tabs order rows differently, so names are sorted before comparing.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, c.expected)
                << c.user << " " << int(c.access) << " " << int(c.viewAll) << " tab " << tab;
        }
        list->close();
    }
}

TEST_F(DueNowTest, TheSecondaryOptionActsAtOnceAndIsRemembered) {
    auto list = openList();
    EXPECT_FALSE(includeSecondary(station->session));
    // Switching the option reads the list again at once, and the option is mirrored in the report
    // options.
    setIncludeSecondary(*list, true);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"GIVEN", "MINE", "NODATE", "SECOND"}));
    EXPECT_EQ(station->session.reportOptions.Secondary, 1);
    list->close();
    // Closing stores the choice in the station settings and resets the report options to their
    // defaults.
    EXPECT_EQ(station->settings.todaySecondary(), 1);
    EXPECT_EQ(station->session.reportOptions, shell::ReportOptions{});

    auto again = openList();
    // A new list starts from the stored choice, so SECOND is listed again.
    EXPECT_TRUE(includeSecondary(station->session));
    EXPECT_EQ(shown(*again).size(), 4u);
    setIncludeSecondary(*again, false);
    EXPECT_EQ(shown(*again), (std::vector<std::string>{"GIVEN", "MINE", "NODATE"}));
}

TEST_F(DueNowTest, ConcludingDropsTheRowOrLeavesIt) {
    // A weekly one: its next due date is after today, so it drops out too.
    Assignment weekly = add("WEEKLY", "BOB", "ANN", kToday);
    weekly.RepeatType = std::string(assign::storedTypeText(assign::RepeatType::WeeksAfterDue));
    weekly.RepNumber = 1;
    {
        Assignment a = stored("WEEKLY");
        store::Stamp stamp;
        ASSERT_FALSE(station->store->get("NUMBER_KEY", a, &stamp));
        a.RepeatType = weekly.RepeatType;
        a.RepNumber = 1;
        ASSERT_FALSE(station->store->put(a, stamp));
    }
    // With ViewAll on, OTHERS is listed and can be tried below.
    setViewAll(1);
    auto list = openList();
    ASSERT_EQ(shown(*list),
              (std::vector<std::string>{"GIVEN", "MINE", "NODATE", "OTHERS", "WEEKLY"}));

    highlight(*list, "GIVEN");  // given by ANN: closed today, gone; the next row is highlighted
    concludeHighlighted(*list, texts, longDate);
    EXPECT_EQ(stored("GIVEN").CloseDate, kToday);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"MINE", "NODATE", "OTHERS", "WEEKLY"}));
    // The row that followed the concluded one is highlighted.
    EXPECT_EQ(store::fromRow<Assignment>(list->model().current()->row).Name, "MINE");

    highlight(*list, "WEEKLY");  // moved a week on, out of the list, still open
    concludeHighlighted(*list, texts, longDate);
    // A weekly repeat with RepNumber 1 moves the due date from kToday to kToday + 7, which is past
    // today, so the row leaves the list.
    EXPECT_EQ(stored("WEEKLY").DueDate, kToday + 7);
    EXPECT_EQ(stored("WEEKLY").CloseDate, 0);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"MINE", "NODATE", "OTHERS"}));

    // CAT gave OTHERS to BOB: ANN may see it but not conclude it; no message, no change.
    station->prompter.shown.clear();
    highlight(*list, "OTHERS");
    concludeHighlighted(*list, texts, longDate);
    EXPECT_TRUE(station->prompter.shown.empty());
    EXPECT_EQ(stored("OTHERS").CloseDate, 0);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"MINE", "NODATE", "OTHERS"}));

    // Given to ANN without "Assignee can conclude": it stays as well.
    highlight(*list, "MINE");
    concludeHighlighted(*list, texts, longDate);
    EXPECT_EQ(stored("MINE").CloseDate, 0);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"MINE", "NODATE", "OTHERS"}));
}

TEST_F(DueNowTest, PrintIsOffUntilTheReportExists) {
    auto list = openList();
    // Finds Print by its label rather than by a fixed index.
    const auto print = [&] {
        for (int i = 0; i < static_cast<int>(list->config().actions.size()); ++i)
            if (list->config().actions[static_cast<std::size_t>(i)].label == "Print")
                return list->actionState(i);
        ADD_FAILURE() << "no Print";
        return ActionState{};
    };
    EXPECT_FALSE(print().enabled);
    windows.set(shell::WindowId::AssignmentsDueReport,
                [](shell::Session&, const shell::WindowRequest&) {
                    return shell::WindowResult::Completed;
                });
    EXPECT_TRUE(print().enabled);
}

TEST_F(DueNowTest, PrintSetsTheReportOptionsOfTheTab) {
    shell::ReportOptions seen;
    windows.set(shell::WindowId::AssignmentsDueReport,
                [&](shell::Session& s, const shell::WindowRequest&) {
                    seen = s.reportOptions;
                    return shell::WindowResult::Completed;
                });
    auto list = openList();
    // ListBy expected for tabs 0 to 3 in turn.
    const Byte expected[] = {2, 1, 3, 6};
    for (int tab = 0; tab < 4; ++tab) {
        list->selectOrder(tab);
        printDueNow(*list, windows);
        EXPECT_EQ(seen.ListBy, expected[tab]) << tab;
        EXPECT_EQ(seen.SummaryFormat, 1);
        EXPECT_EQ(seen.Preview, 1);
    }
}

// The popup of the assignment lists ends with "Projects", an item without a button, disabled while
// "Projects for Assignment" is not there; it opens that window on the highlighted assignment.
TEST_F(DueNowTest, ThePopupItemProjectsOpensTheProjectsOfTheHighlightedAssignment) {
    // Maps each popup index to its action's label.
    const auto labels = [](ListPresenter& list) {
        std::vector<std::string> items;
        for (int i : list.popupItems())
            items.push_back(list.config().actions[static_cast<std::size_t>(i)].label);
        return items;
    };
    // Projects is the last popup item.
    const auto projectsItem = [](ListPresenter& list) { return list.popupItems().back(); };
    {
        auto list = openList();
        EXPECT_EQ(labels(*list), (std::vector<std::string>{"Change/View", "Insert", "Projects"}));
        // Without its window the item is hidden and disabled.
        EXPECT_FALSE(list->actionState(projectsItem(*list)).visible);
        EXPECT_FALSE(list->actionState(projectsItem(*list)).enabled);
        list->close();
    }
    std::vector<Long> opened;
    // Records which assignment was loaded into the session buffer when the window opened.
    windows.set(shell::WindowId::AssignmentProjectList,
                [&opened](shell::Session& s, const shell::WindowRequest&) {
                    opened.push_back(s.buffers.of<Assignment>().record.AssignNumber);
                    return shell::WindowResult::Cancelled;
                });
    auto list = openList();
    highlight(*list, "MINE");
    ASSERT_TRUE(list->actionState(projectsItem(*list)).enabled);
    list->trigger(projectsItem(*list));
    // Only the highlighted assignment is opened.
    EXPECT_EQ(opened, std::vector<Long>{added["MINE"].AssignNumber});
}

}  // namespace
}  // namespace tp::views
