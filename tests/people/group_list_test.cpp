// Group lists: the form (numbering, members held until OK, one transaction, duplicates, rename,
// Cancel of an Insert, Delete with members, a failed member write rolled back), the list of group
// lists with its access rule, and who the multiple selection of people offers.
#include <gtest/gtest.h>

#include "people/group_list_form.h"
#include "people/group_lists.h"
#include "people/key_range.h"
#include "people/people_multiple.h"
#include "people_fixture.h"
#include "users/access.h"

namespace tp::people {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;

// Adds the group name table to the people fixture. It scripts the multiple selection window to
// hand back whatever `tagged` holds, reporting Cancelled when that is empty.
class GroupLists : public test::PeopleTest {
  protected:
    void SetUp() override {
        PeopleTest::SetUp();
        ASSERT_TRUE(station->opener.open(TableId::GroupName));
        windows.set(WindowId::PeopleMultipleSelect,
                    [this](shell::Session& s, const shell::WindowRequest& request) {
                        EXPECT_EQ(request.action, RequestedAction::Select);
                        s.selectedPeople = tagged;
                        return tagged.empty() ? WindowResult::Cancelled : WindowResult::Completed;
                    });
    }

    // A new group list made through the form with these members; its number.
    Long make(const char* name, std::vector<shell::SelectedPerson> people) {
        // Clears the buffer so that the Insert starts from a blank group list rather than one left
        // over from an earlier make().
        session().buffers.of<GroupList>().clear();
        GroupListFormPresenter form(session(), {RequestedAction::Insert}, windows);
        EXPECT_TRUE(form.open());
        form.setName(name);
        tagged = std::move(people);
        // insertMembers opens the scripted selection window, which returns `tagged`. The members
        // stay in the form until ok() writes them.
        form.insertMembers();
        EXPECT_EQ(form.ok(), WindowResult::Completed);
        // The number assigned when the form opened, which ok() keeps.
        return form.groupList().GroupNumber;
    }

    // The group list with that number read watched into the buffer, as the list hands it over.
    void putGroupInBuffer(Long number) {
        auto& b = session().buffers.of<GroupList>();
        b.clear();
        b.record.GroupNumber = number;
        // The final true, with the stamp, reads the row watched. A later Change can then tell
        // whether another writer has touched it since.
        ASSERT_TRUE(store().get("AUTONUMBER_KEY", b.record, &b.stamp, true).ok());
    }

    // Reads member rows from the first GROUPNUMBER_KEY entry at or after the number, for as long
    // as the predicate keeps matching that number. readRange yields nothing falsy-breaking here: a
    // falsy result means the read succeeded.
    std::vector<GroupPeople> rowsOf(Long number) {
        std::vector<GroupPeople> rows;
        GroupPeople from;
        from.GroupNumber = number;
        EXPECT_FALSE(readRange(
            store(), "GROUPNUMBER_KEY", from,
            [&](const GroupPeople& r) { return r.GroupNumber == number; },
            [&](GroupPeople&& r, const store::Stamp&) { rows.push_back(std::move(r)); }));
        return rows;
    }

    // Short names in the order the form lists its members.
    static std::vector<std::string> names(const std::vector<GroupMember>& members) {
        std::vector<std::string> out;
        for (const auto& m : members)
            out.push_back(m.shortName);
        return out;
    }

    // The people the scripted selection window hands back on the next insertMembers call.
    std::vector<shell::SelectedPerson> tagged;
};

// Builds a selected person from a short name and a number, leaving the other three text fields
// blank.
shell::SelectedPerson person(const char* shortName, Long number) {
    return {shortName, "", "", "", number};
}

TEST_F(GroupLists, InsertNumbersTheGroupAndOkWritesNameCreatorAndMembersTogether) {
    // With group list 41 already stored, the new one opens as 42.
    GroupList existing{"OLD", 41, "me"};
    ASSERT_FALSE(store().add(existing));
    session().buffers.of<GroupList>().clear();
    GroupListFormPresenter form(session(), {RequestedAction::Insert}, windows);
    ASSERT_TRUE(form.open());
    EXPECT_EQ(form.groupList().GroupNumber, 42);
    // Opening an Insert writes the numbered record straight away, so the count is 2 before OK.
    EXPECT_EQ(count(TableId::GroupName), 2);  // reserved at once
    EXPECT_EQ(form.createdBy(), "me");
    EXPECT_FALSE(form.insertEnabled());  // no name yet
    form.setName("Team");
    ASSERT_TRUE(form.insertEnabled());
    tagged = {person("zed", 70000), person("anna", 3)};
    form.insertMembers();
    // anna arrives a second time and is kept once. The list is ordered by short name regardless of
    // case, so Bob follows anna.
    tagged = {person("anna", 3), person("Bob", 4)};  // anna a second time: listed once
    form.insertMembers();
    EXPECT_EQ(names(form.members()), (std::vector<std::string>{"anna", "Bob", "zed"}));
    EXPECT_EQ(count(TableId::GroupPeople), 0);  // nothing written before OK

    ASSERT_EQ(form.ok(), WindowResult::Completed);
    // Fields follow the order name, number, user, as in `existing` above.
    GroupList stored{"", 42, ""};
    ASSERT_FALSE(store().get("AUTONUMBER_KEY", stored));
    EXPECT_EQ(stored.GroupName, "Team");
    EXPECT_EQ(stored.User, "me");
    const auto rows = rowsOf(42);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows)
        EXPECT_EQ(r.GroupName, "Team");
    // Rows come back in key order, so rows[2] is zed. 70000 does not fit in 16 bits and must be
    // stored unchanged.
    EXPECT_EQ(rows[2].PersonNumber, 70000);  // a number past 16 bits reaches the table whole
}

// Names must be unique per user, not across users. The second login argument is the access level.
TEST_F(GroupLists, TwoUsersMayShareANameButOneUserMayNot) {
    make("Team", {});
    login("other", 0);
    make("Team", {});
    login("me", 0);
    session().buffers.of<GroupList>().clear();
    GroupListFormPresenter form(session(), {RequestedAction::Insert}, windows);
    ASSERT_TRUE(form.open());
    form.setName("Team");
    EXPECT_EQ(form.ok(), WindowResult::None);
    EXPECT_TRUE(form.nameRefused());
    ASSERT_FALSE(prompter().shown.empty());
    EXPECT_NE(prompter().shown.back().text.find("Duplicate GroupName/User combination"),
              std::string::npos);
    form.setName("");
    // A blank name is refused with a message of its own.
    EXPECT_EQ(form.ok(), WindowResult::None);  // a blank name is refused with a message too
    EXPECT_EQ(prompter().shown.back().text, "Please enter a name for the group list.");
    form.setName("Team 2");
    EXPECT_EQ(form.ok(), WindowResult::Completed);
    // The two "Team" lists plus "Team 2".
    EXPECT_EQ(count(TableId::GroupName), 3);
}

TEST_F(GroupLists, CancelOfAnInsertRemovesTheReservedRecord) {
    session().buffers.of<GroupList>().clear();
    GroupListFormPresenter form(session(), {RequestedAction::Insert}, windows);
    ASSERT_TRUE(form.open());
    EXPECT_EQ(count(TableId::GroupName), 1);
    form.setName("Team");
    // The typed name counts as a change, so cancel asks first. Yes discards it, and the reserved
    // record is removed.
    prompter().answers = {kYes};  // discard the name typed
    EXPECT_EQ(form.cancel(), WindowResult::Cancelled);
    EXPECT_EQ(count(TableId::GroupName), 0);
}

TEST_F(GroupLists, ChangeRenamesEveryMemberRowAndReplacesTheMembers) {
    const Long number = make("Team", {person("anna", 3), person("bob", 4)});
    putGroupInBuffer(number);
    GroupListFormPresenter form(session(), {RequestedAction::Change}, windows);
    ASSERT_TRUE(form.open());
    EXPECT_EQ(names(form.members()), (std::vector<std::string>{"anna", "bob"}));
    // Selects the first member, anna, so removeMember drops her. The result is bob plus carl, both
    // renamed.
    form.select(0);
    form.removeMember();
    tagged = {person("carl", 5)};
    form.insertMembers();
    form.setName("Crew");
    ASSERT_EQ(form.ok(), WindowResult::Completed);
    const auto rows = rowsOf(number);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows)
        EXPECT_EQ(r.GroupName, "Crew");
    EXPECT_EQ(count(TableId::GroupPeople), 2);
}

TEST_F(GroupLists, AChangeByAnotherStationClosesTheFormWithoutWriting) {
    const Long number = make("Team", {person("anna", 3)});
    putGroupInBuffer(number);
    GroupListFormPresenter form(session(), {RequestedAction::Change}, windows);
    ASSERT_TRUE(form.open());
    // Another writer reads the row with its own stamp and stores a new name. The stamp the form
    // read on open is now stale.
    GroupList other{"", number, ""};
    store::Stamp stamp;
    ASSERT_FALSE(store().get("AUTONUMBER_KEY", other, &stamp));
    other.GroupName = "Theirs";
    ASSERT_FALSE(store().put(other, stamp));
    form.setName("Mine");
    // ok() detects the stale stamp and closes as Cancelled, writing neither the name nor any
    // member row.
    EXPECT_EQ(form.ok(), WindowResult::Cancelled);
    GroupList stored{"", number, ""};
    ASSERT_FALSE(store().get("AUTONUMBER_KEY", stored));
    EXPECT_EQ(stored.GroupName, "Theirs");
    EXPECT_EQ(rowsOf(number)[0].GroupName, "Team");
}

TEST_F(GroupLists, AFailedMemberWriteRollsBackEverythingAndSaysSo) {
    const Long number = make("Team", {person("anna", 3)});
    putGroupInBuffer(number);
    GroupListFormPresenter form(session(), {RequestedAction::Change}, windows);
    ASSERT_TRUE(form.open());
    // A temporary trigger aborts any insert of a member named "bad". The member write then fails
    // inside the form's transaction.
    ASSERT_FALSE(store().execRaw(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.GROUPPEO WHEN NEW.ShortName = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    tagged = {person("bad", 9)};
    form.insertMembers();
    form.setName("Renamed");
    // The failure undoes the rename along with the member changes, so both the header and the
    // single anna row stay as they were.
    EXPECT_EQ(form.ok(), WindowResult::Cancelled);
    ASSERT_FALSE(prompter().shown.empty());
    EXPECT_EQ(prompter().shown.back().caption, "Information Safeguard");
    EXPECT_EQ(prompter().shown.back().text, "Transaction Cancelled");
    GroupList stored{"", number, ""};
    ASSERT_FALSE(store().get("AUTONUMBER_KEY", stored));
    EXPECT_EQ(stored.GroupName, "Team");
    const auto rows = rowsOf(number);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ShortName, "anna");
}

TEST_F(GroupLists, DeleteConfirmsAndTakesTheMembersAlong) {
    const Long number = make("Team", {person("anna", 3), person("bob", 4)});
    putGroupInBuffer(number);
    GroupListFormPresenter form(session(), {RequestedAction::Delete}, windows);
    // Delete asks for confirmation during open(). Ok confirms it, and open() returns false because
    // the form never stays open, while result() reports Completed.
    prompter().answers = {kOk};
    EXPECT_FALSE(form.open());
    EXPECT_EQ(form.result(), WindowResult::Completed);
    EXPECT_EQ(count(TableId::GroupName), 0);
    EXPECT_EQ(count(TableId::GroupPeople), 0);
}

TEST_F(GroupLists, PrintWaitsForTheReport) {
    session().buffers.of<GroupList>().clear();
    GroupListFormPresenter form(session(), {RequestedAction::Insert}, windows);
    ASSERT_TRUE(form.open());
    // Print stays disabled until a GroupListReport window is registered with `windows`.
    EXPECT_FALSE(form.printEnabled());
    windows.set(WindowId::GroupListReport, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Completed;
    });
    EXPECT_TRUE(form.printEnabled());
}

TEST_F(GroupLists, TheListShowsOwnGroupListsAndEveryOneToASystemAdministrator) {
    make("Mine", {});
    login("other", 0);
    make("Theirs", {});
    // Opens a fresh list, collects each row's group name, and closes it, so each call reflects the
    // user logged in at that moment.
    const auto shown = [&] {
        auto list = makeGroupListsList(session(), windows, {});
        EXPECT_TRUE(list->open());
        std::vector<std::string> out;
        for (const auto& r : list->model().rows())
            out.push_back(store::fromRow<GroupList>(r.row).GroupName);
        list->close();
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Theirs"}));
    // Access level 1 still sees only its own lists; level 2 sees every user's.
    login("other", 1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Theirs"}));
    login("boss", 2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Mine", "Theirs"}));
}

TEST_F(GroupLists, SelectModeHandsTheChosenGroupListBack) {
    make("Mine", {});
    auto list = makeGroupListsList(session(), windows, {RequestedAction::Select});
    ASSERT_TRUE(list->open());
    // In Select mode, activating the current row completes the list and copies that group list
    // into the buffer.
    list->activate();
    EXPECT_EQ(list->result(), WindowResult::Completed);
    EXPECT_EQ(session().buffers.of<GroupList>().record.GroupName, "Mine");
}

// Who the multiple selection offers: (person type, owner, short name, rights rows) -> offered.
struct OfferCase {
    const char* type;
    const char* owner;
    const char* shortName;
    bool assignRight;   // USERASSGN (shortName, me)
    bool limitedRight;  // PEOUSER (person, me)
    // Whether the person must appear in the multiple selection.
    bool offered;
};

TEST_F(GroupLists, TheMultipleSelectionOffersByTypeOwnerAndRights) {
    // Private is offered only to its owner and Open always. User is offered when the short name is
    // the user's own or a USERASSGN row grants it. Limited is offered to its owner or through a
    // PEOUSER row, and Other always.
    const OfferCase cases[] = {
        {"Private", "me", "p1", false, false, true}, {"Private", "x", "p2", false, false, false},
        {"Open", "x", "p3", false, false, true},     {"User", "x", "me", false, false, true},
        {"User", "x", "u1", true, false, true},      {"User", "x", "u2", false, false, false},
        {"Limited", "x", "l1", false, true, true},   {"Limited", "x", "l2", false, false, false},
        {"Limited", "me", "l3", false, false, true}, {"Other", "x", "o1", false, false, true},
    };
    // The assignment rights table must be open for the USERASSGN rows added below.
    ASSERT_TRUE(station->opener.open(TableId::UserAssgn));
    setSwitches(1, 1, 1);  // View All plays no part
    login("me", 2);        // nor the access level
    // Person numbers run from 1 in step with the cases, so each PEOUSER row points at its own
    // case's person.
    Long number = 1;
    for (const OfferCase& c : cases) {
        const Person p = addPerson(number, c.shortName, c.type, c.owner);
        if (c.assignRight) {
            UserAssgn row{c.shortName, "me"};
            ASSERT_FALSE(store().add(row));
        }
        if (c.limitedRight) {
            PeoUser row{number, "me"};
            ASSERT_FALSE(store().add(row));
        }
        ++number;
    }
    auto list = makePeopleMultipleList(session(), windows);
    ASSERT_TRUE(list->open());
    // Resized to 30 rows, more than the ten cases, so the model's rows cover every person offered.
    list->resize(30);
    std::vector<std::string> offered;
    for (const auto& r : list->model().rows())
        offered.push_back(store::fromRow<Person>(r.row).ShortName);
    for (const OfferCase& c : cases)
        EXPECT_EQ(std::find(offered.begin(), offered.end(), c.shortName) != offered.end(),
                  c.offered)
            << c.type << " " << c.owner << " " << c.shortName;
}

TEST_F(GroupLists, TagsToggleClearAndCompleteTheSelection) {
    addPerson(1, "anna", "Open", "x");
    addPerson(2, "bob", "Open", "x");
    auto list = makePeopleMultipleList(session(), windows);
    ASSERT_TRUE(list->open());
    // Tagging adds the current person to session().selectedPeople at once. Tagging the same row
    // again removes them.
    toggleTag(*list);  // anna
    list->move(views::Movement::RowDown);
    toggleTag(*list);  // bob
    toggleTag(*list);  // bob again: cleared
    ASSERT_EQ(session().selectedPeople.size(), 1u);
    EXPECT_EQ(session().selectedPeople[0].shortName, "anna");
    // The joined first column shows "*" on a tagged row and stays blank on an untagged one.
    EXPECT_EQ(std::get<std::string>(list->model().joined(0)[0]), "*");
    EXPECT_EQ(std::get<std::string>(list->model().joined(1)[0]), "");
    clearTags(*list);
    EXPECT_TRUE(session().selectedPeople.empty());
    toggleTag(*list);
    // complete() ends the selection as Completed and keeps the one person tagged just before.
    list->complete();
    EXPECT_EQ(list->result(), WindowResult::Completed);
    EXPECT_EQ(session().selectedPeople.size(), 1u);
}

}  // namespace
}  // namespace tp::people
