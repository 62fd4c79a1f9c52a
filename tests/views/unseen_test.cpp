// View Unseen or Changed Assignments on two stations of one data folder, Ann's and Bob's, with the
// real assignment form behind View: which assignments Bob's list shows, and the life of the seen
// flag — Ann gives or changes, Bob's list and his start-up notice show it; Bob opens it, even only
// to cancel, and it is gone for good until Ann changes it again.
#include "views/unseen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assign/assignment_form.h"
#include "shell/notices.h"
#include "store/casefold.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::views {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using shell::test::kToday;
using shell::test::Station;
using store::TableId;

class NoFiles final : public shell::FileChooser {
  public:
    std::optional<std::filesystem::path> chooseSaveFile(const shell::SaveFileQuestion&) override {
        return std::nullopt;
    }
};

// What a user does in the assignment form once it is open.
using FormScript = std::function<void(assign::AssignmentForm&)>;

const FormScript kCancel = [](assign::AssignmentForm& f) {
    EXPECT_EQ(f.cancel(), WindowResult::Cancelled);
};

// One user's station with the real assignment form registered; each run of the form plays the
// script set last.
struct UserStation {
    UserStation(const std::filesystem::path& folder, const char* user) : station(folder) {
        tp::test::openTables(*station.store,
                             {TableId::Assignment, TableId::People, TableId::Project,
                              TableId::ProjAssgn, TableId::Reminder, TableId::UserPref});
        station.session.GlobalUser = user;
        windows.set(WindowId::AssignmentForm,
                    [this](shell::Session& s, const shell::WindowRequest& request) {
                        assign::AssignmentForm form(
                            s, request,
                            assign::FormServices{
                                nested, files, [](Long d) { return std::to_string(d); }, {}, {}});
                        if (form.open()) script(form);
                        return form.outcome();
                    });
    }

    // Opens the user's Unseen list.
    std::unique_ptr<ListPresenter> openList() {
        auto list = makeUnseenList(station.session, windows);
        EXPECT_TRUE(list->open());
        list->resize(20);
        return list;
    }
    // The assignment numbers the list shows, in its order.
    static std::vector<Long> shown(const ListPresenter& list) {
        std::vector<Long> numbers;
        for (const auto& r : list.model().rows())
            numbers.push_back(store::fromRow<Assignment>(r.row).AssignNumber);
        return numbers;
    }
    bool noticed() {
        return shell::findStartupNotices(*station.store, station.session.GlobalUser, kToday).unseen;
    }
    // Opens the assignment in the form with Change, as a list does, and plays the script.
    void change(Long number, FormScript what) {
        auto& buffer = station.session.buffers.of<Assignment>();
        buffer.clear();
        buffer.record.AssignNumber = number;
        ASSERT_FALSE(station.store->get("NUMBER_KEY", buffer.record, &buffer.stamp, true));
        script = std::move(what);
        windows.run(WindowId::AssignmentForm, station.session,
                    {RequestedAction::Change, buffer.stamp.pos});
    }

    Station station;
    shell::WindowTable windows;
    shell::WindowTable nested;
    NoFiles files;
    FormScript script = kCancel;
};

FormScript renameTo(std::string name) {
    return [name](assign::AssignmentForm& f) {
        f.setName(name);
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    };
}

class UnseenTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        for (const char* user : {"ann", "bob"}) {
            UserPref prefs;
            prefs.UserName = user;
            ASSERT_TRUE(station->store->add(prefs).ok());
        }
        ann = std::make_unique<UserStation>(folder->path(), "ann");
        bob = std::make_unique<UserStation>(folder->path(), "bob");
    }
    void TearDown() override {
        ann.reset();
        bob.reset();
    }

    // Stores an assignment as the form stores a new one, unseen unless told otherwise.
    Long add(const char* person, const char* giver, Long closed = 0, Byte seen = 0) {
        Assignment a;
        a.AssignNumber = ++numbers;
        a.Name = "Assignment " + std::to_string(numbers);
        a.Person = person;
        a.UserName = giver;
        a.Priority = 5;
        a.DueDate = kToday + static_cast<Long>(numbers);
        a.AssignedDate = kToday;
        a.CloseDate = closed;
        a.Seen = seen;
        a.RepeatType = "No Repeats";
        EXPECT_FALSE(station->store->add(a));
        return a.AssignNumber;
    }
    Byte seen(Long number) {
        Assignment a;
        a.AssignNumber = number;
        EXPECT_FALSE(station->store->get("NUMBER_KEY", a));
        return a.Seen;
    }

    std::unique_ptr<UserStation> ann;
    std::unique_ptr<UserStation> bob;
    Long numbers = 0;
};

TEST_F(UnseenTest, ListsOnlyOpenUnseenAssignmentsOthersGaveTheUser) {
    const Long given = add("bob", "ann");
    add("bob", "ann", 0, 1);        // seen
    add("bob", "ann", kToday - 1);  // concluded
    add("bob", "bob");              // his own
    add("ann", "bob");              // Ann's
    add("BOB", "ann");              // another spelling is another user
    const Long fromCarl = add("bob", "carl");
    add("bob", "ann", kToday - 2, 1);  // concluded and seen
    auto list = bob->openList();
    EXPECT_EQ(UserStation::shown(*list), (std::vector<Long>{given, fromCarl}));

    // The start-up notice finds exactly these.
    std::vector<Long> noticed;
    ASSERT_FALSE(shell::forEachUnseen(*bob->station.store, "bob",
                                      [&](const Assignment& a, const store::Stamp&) {
                                          noticed.push_back(a.AssignNumber);
                                          return true;
                                      }));
    std::ranges::sort(noticed);
    EXPECT_EQ(noticed, UserStation::shown(*list));
    EXPECT_TRUE(bob->noticed());
}

TEST_F(UnseenTest, OpeningMarksSeenUntilTheAssignerChangesItAgain) {
    const Long number = add("bob", "ann");
    const Long other = add("bob", "ann");
    auto list = bob->openList();
    ASSERT_EQ(UserStation::shown(*list), (std::vector<Long>{number, other}));
    EXPECT_TRUE(bob->noticed());

    // Bob views it and cancels: seen at once, gone from the list, the next one highlighted.
    bob->script = kCancel;
    list->activate();
    EXPECT_EQ(seen(number), 1);
    EXPECT_EQ(UserStation::shown(*list), std::vector<Long>{other});
    EXPECT_EQ(list->model().highlight(), 1);
    bob->change(other, kCancel);
    list->refresh();
    EXPECT_TRUE(list->model().empty());
    EXPECT_FALSE(list->actionState(0).enabled);
    list->close();
    EXPECT_TRUE(bob->openList()->model().empty());
    EXPECT_FALSE(bob->noticed());

    // Changes by Bob himself, and Ann's change of her confidential comments alone, keep it seen.
    bob->change(number, [](assign::AssignmentForm& f) {
        f.setAssignMemo("Started on it");
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    ann->change(number, [](assign::AssignmentForm& f) {
        f.setConfMemo("Bob is slow");
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    EXPECT_EQ(seen(number), 1);
    EXPECT_TRUE(bob->openList()->model().empty());

    // Ann changes it: back in Bob's list and notice, until he views it once more.
    ann->change(number, renameTo("Quarterly report, revised"));
    EXPECT_EQ(seen(number), 0);
    list = bob->openList();
    EXPECT_EQ(UserStation::shown(*list), std::vector<Long>{number});
    EXPECT_TRUE(bob->noticed());
    bob->script = kCancel;
    list->activate();
    EXPECT_EQ(seen(number), 1);
    EXPECT_TRUE(list->model().empty());

    // Concluded, it is never listed, whatever its flag.
    ann->change(number, renameTo("Quarterly report, final"));
    ann->change(number, [](assign::AssignmentForm& f) { f.conclude(); });
    EXPECT_EQ(seen(number), 0);
    EXPECT_TRUE(bob->openList()->model().empty());
    EXPECT_FALSE(bob->noticed());
}

// The list reads the user's range of its key only: every movement shows what the whole order
// would, and the record check never sees another user's assignment, however many there are.
TEST_F(UnseenTest, ReadsOnlyTheUsersRangeOfTheKey) {
    for (const char* person : {"alice", "bo", "bobby", "carl"})
        for (int i = 0; i < 4; ++i)
            add(person, "ann");
    for (int i = 0; i < 6; ++i) {
        add(i % 3 ? "bob" : "BOB", "ann");  // one key value; the other spelling is not Bob's
        add("bob", "ann", 0, 1);
    }
    std::vector<std::string> checked;
    int refused = 0;  // the filter repeats the check's rule: the store returns nothing it refuses
    ListDefinition definition = bob->openList()->config().definition;
    const auto check = definition.recordCheck;
    definition.recordCheck = [&](const store::Row& row) {
        checked.push_back(store::fromRow<Assignment>(row).Person);
        const bool accepted = check(row);
        refused += accepted ? 0 : 1;
        return accepted;
    };
    store::FilterBindings bindings = bob->station.session.filterBindings();
    bindings.set("Unseen", std::int64_t{0});
    PageModel page(*bob->station.store, definition, bindings);
    page.setPageSize(3);
    const auto numbers = [&page] {
        std::vector<Long> shown;
        for (const auto& r : page.rows())
            shown.push_back(store::fromRow<Assignment>(r.row).AssignNumber);
        return shown;
    };
    // Bob's, in rowid order: the unseen ones spelled exactly so.
    std::vector<Long> all;
    {
        store::Cursor c(store::ReadOrder{TableId::Assignment, "NUMBER_KEY"});
        store::StoredRow r;
        while (!station->store->next(c, r)) {
            const Assignment a = store::fromRow<Assignment>(r.row);
            if (a.Person == "bob" && a.Seen == 0) all.push_back(a.AssignNumber);
        }
    }
    ASSERT_EQ(all.size(), 4u);
    const std::vector<Long> first(all.begin(), all.begin() + 3), last(all.end() - 3, all.end());

    // Following other stations, the list knows whether its page starts the view (the range's
    // first record, "BOB", is refused by the filter and is not the view's first).
    page.setFollowing(true);
    page.open();
    EXPECT_EQ(numbers(), first);
    EXPECT_TRUE(page.atStart());
    page.move(Movement::PageDown);
    EXPECT_EQ(numbers(), last);
    EXPECT_FALSE(page.atStart());
    page.move(Movement::Top);
    EXPECT_EQ(numbers(), first);
    EXPECT_TRUE(page.atStart());
    page.move(Movement::Bottom);
    EXPECT_EQ(numbers(), last);
    EXPECT_FALSE(page.atStart());
    page.move(Movement::PageUp);
    EXPECT_EQ(numbers(), first);
    EXPECT_TRUE(page.atStart());
    Assignment before;  // key values before Bob's range stand for its first record
    before.Person = "alice";
    page.locate(store::toRow(before));
    EXPECT_EQ(numbers(), first);
    EXPECT_TRUE(page.atStart());
    Assignment after;  // and after it for its last page
    after.Person = "bob";
    after.Seen = 1;
    page.locate(store::toRow(after));
    EXPECT_EQ(numbers(), last);
    EXPECT_FALSE(page.atStart());
    EXPECT_EQ(page.highlight(), 3);
    ASSERT_FALSE(checked.empty());
    for (const std::string& person : checked)
        EXPECT_EQ(store::foldCase(person), "bob");
    EXPECT_EQ(refused, 0);
}

}  // namespace
}  // namespace tp::views
