// Open lists following the commits of other stations: two stations (two connections) on one data
// folder, the second with Assignments Due Now open. The ticks of the change watch are driven one
// by one, never by a timer: a new assignment of the first station shows within two ticks with the
// highlight kept, a page scrolled down stays where it is, a highlighted record that left is
// replaced by its neighbour, and nothing is read again while the user types in the locator or a
// form is open over the list. A tick holds no lock another station's commit would wait for.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assign/repeat.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"
#include "views/change_follow.h"
#include "views/due_now.h"

namespace tp::views {
namespace {

using shell::test::kToday;
using shell::test::Station;
using store::TableId;

class FollowStationsTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        tp::test::openTables(*station->store, {TableId::Assignment, TableId::Reminder});
        second = std::make_unique<Station>(folder->path());
        second->session.GlobalUser = "ANN";
        tp::test::openTables(*second->store, {TableId::Assignment, TableId::Reminder});
        watch = std::make_unique<ChangeWatch>(*second->store);
        for (const char* name : {"B", "D", "F", "H", "J", "L"})
            add(name);
    }

    // An open assignment given to ANN, due today, added at the first station.
    void add(const std::string& name) {
        Assignment a;
        a.AssignNumber = static_cast<Long>(numbers.size()) + 1;
        a.Name = name;
        a.Person = "ANN";
        a.UserName = "CAT";
        a.DueDate = kToday;
        a.Priority = 5;
        a.RepeatType = std::string(assign::storedTypeText(assign::RepeatType::NoRepeats));
        ASSERT_FALSE(station->store->add(a));
        numbers[name] = a.AssignNumber;
    }
    // Concludes the assignment at the first station: it leaves Due Now.
    void conclude(const std::string& name) {
        Assignment a;
        a.AssignNumber = numbers.at(name);
        store::Stamp stamp;
        ASSERT_FALSE(station->store->get("NUMBER_KEY", a, &stamp, true));
        a.CloseDate = kToday;
        ASSERT_FALSE(station->store->put(a, stamp));
    }

    // Due Now at the second station, by name, `rows` rows a page.
    std::unique_ptr<ListPresenter> openList(int rows) {
        auto list = makeDueNowList(second->session, windows, texts, longDate);
        EXPECT_TRUE(list->open());
        list->resize(rows);
        list->selectOrder(3);  // by name
        return list;
    }
    static std::string shown(const ListPresenter& list) {
        std::string names;
        for (const auto& r : list.model().rows())
            names += store::fromRow<Assignment>(r.row).Name;
        return names;
    }
    static std::string highlighted(const ListPresenter& list) {
        const auto* row = list.model().current();
        return row ? store::fromRow<Assignment>(row->row).Name : "";
    }
    void highlight(ListPresenter& list, const std::string& name) {
        const std::string names = shown(list);
        const auto at = names.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        list.setHighlight(static_cast<int>(at) + 1);
    }
    // One tick of the second station's change watch over the list; true when it was read again.
    bool tick(ListPresenter& list) { return list.followTick(watch->tick()); }
    // Ticks until the list was read again, at most two; the number of ticks it took, 0 for none.
    int ticksUntilRead(ListPresenter& list) {
        for (int n = 1; n <= 2; ++n)
            if (tick(list)) return n;
        return 0;
    }

    std::unique_ptr<Station> second;
    std::unique_ptr<ChangeWatch> watch;
    std::map<std::string, Long> numbers;
    shell::WindowTable windows;
    assign::RuleTexts texts;
    assign::LongDateFormat longDate = [](Long d) { return std::to_string(d); };
};

TEST_F(FollowStationsTest, ANewAssignmentShowsWithinTwoTicksAndTheHighlightStays) {
    auto list = openList(10);
    tick(*list);  // the watch takes its first stamp
    highlight(*list, "F");
    EXPECT_FALSE(tick(*list)) << "nothing was committed";

    add("A");  // before every listed one: the list shows the top, so it shows there
    EXPECT_GT(ticksUntilRead(*list), 0);
    EXPECT_EQ(shown(*list), "ABDFHJL");
    EXPECT_EQ(highlighted(*list), "F");
    EXPECT_FALSE(tick(*list)) << "the change was taken once";
}

TEST_F(FollowStationsTest, AScrolledPageStaysWhereItIsAndALeavingHighlightGoesToItsNeighbour) {
    auto list = openList(3);
    list->move(Movement::PageDown);  // rows H J L
    ASSERT_EQ(shown(*list), "HJL");
    highlight(*list, "J");
    tick(*list);

    add("A");  // above the page: the page does not move
    add("K");  // on the page
    EXPECT_GT(ticksUntilRead(*list), 0);
    EXPECT_EQ(shown(*list), "HJK");
    EXPECT_EQ(highlighted(*list), "J");

    conclude("J");  // the highlighted record leaves: the row at its place is highlighted
    EXPECT_GT(ticksUntilRead(*list), 0);
    EXPECT_EQ(shown(*list), "HKL");
    EXPECT_EQ(highlighted(*list), "K");
}

TEST_F(FollowStationsTest, TypingInTheLocatorIsNotDisturbed) {
    // A list of the assignments by name whose locator is the name.
    ListConfig config;
    config.definition.table = TableId::Assignment;
    config.definition.orders = {
        {.tab = "By Name", .key = "NAME_KEY", .locatorField = fieldOf<Assignment>("Name")}};
    config.record = bindRecord<Assignment>();
    auto list = std::make_unique<ListPresenter>(second->session, windows, std::move(config),
                                                shell::WindowRequest{});
    ASSERT_TRUE(list->open());
    list->resize(10);
    tick(*list);
    list->typeCharacter(U'H');
    ASSERT_EQ(highlighted(*list), "H");
    add("C");
    EXPECT_FALSE(tick(*list)) << "a locator key since the last tick: the user is typing";
    EXPECT_EQ(shown(*list), "BDFHJL");
    EXPECT_EQ(highlighted(*list), "H");
    list->typeCharacter(U'J');
    EXPECT_FALSE(tick(*list));
    EXPECT_EQ(highlighted(*list), "J");
    EXPECT_TRUE(tick(*list)) << "the typing stopped: the change is taken now";
    EXPECT_EQ(shown(*list), "BCDFHJL");
    EXPECT_EQ(highlighted(*list), "J");
}

TEST_F(FollowStationsTest, NothingIsReadWhileAFormIsOpenOverTheList) {
    auto list = openList(10);
    tick(*list);
    highlight(*list, "D");
    bool readUnderForm = true;
    windows.set(shell::WindowId::AssignmentForm,
                [&](shell::Session&, const shell::WindowRequest&) -> shell::WindowOutcome {
                    add("C");
                    readUnderForm = tick(*list) || tick(*list);
                    return {shell::WindowResult::Cancelled};
                });
    list->openForm(shell::RequestedAction::Change);
    EXPECT_FALSE(readUnderForm);
    EXPECT_TRUE(list->followPending() || shown(*list) == "BCDFHJL");
    tick(*list);
    EXPECT_EQ(shown(*list), "BCDFHJL");
    EXPECT_EQ(highlighted(*list), "D");
}

TEST_F(FollowStationsTest, TheWatchSeesOtherStationsAndItsOwnCommitsAndHoldsNoLock) {
    EXPECT_FALSE(watch->tick()) << "the first tick only takes the stamp";
    EXPECT_FALSE(watch->tick());
    add("X");
    EXPECT_TRUE(watch->tick()) << "another station committed";
    EXPECT_FALSE(watch->tick());
    Assignment own;
    own.AssignNumber = 99;
    own.Name = "OWN";
    ASSERT_FALSE(second->store->add(own));
    EXPECT_TRUE(watch->tick()) << "this station wrote";
    User user;
    user.UserName = "NEWUSER";
    ASSERT_FALSE(station->store->add(user));
    EXPECT_TRUE(watch->tick()) << "the users file changed";
    // Right after a tick the other station commits without waiting at all.
    watch->tick();
    ASSERT_FALSE(station->store->begin({TableId::Assignment}, 0));
    Assignment other;
    other.AssignNumber = 100;
    ASSERT_FALSE(station->store->add(other));
    EXPECT_FALSE(station->store->commit());
}

TEST(FollowSetting, IsOnUnlessTheStationsSettingsTurnItOff) {
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true},  {"1", true},   {"yes", true},    {"0", false},
        {" Off ", false}, {"no", false}, {"FALSE", false},
    };
    for (const auto& [value, on] : cases) {
        tp::test::TempFolder home;
        shell::Settings settings = shell::Settings::load(home.path());
        if (value) settings.mainFile().set(shell::kMainSection, kFollowStationsKey, value);
        EXPECT_EQ(followsOtherStations(settings), on) << (value ? value : "(none)");
    }
}

}  // namespace
}  // namespace tp::views
