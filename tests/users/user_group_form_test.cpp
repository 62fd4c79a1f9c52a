// The user group form against a real store: a new group with its members, a duplicate name
// refused with nothing written, a rename carried into USGRPUSERS with the members replaced as
// listed, and Delete taking the member rows but no user and no rights.
#include "users/user_group_form.h"

#include <gtest/gtest.h>

#include "users_fixture.h"

namespace tp::users {
namespace {

using test::UsersTest;

class UserGroupFormTest : public UsersTest {
  protected:
    // Adds the three users the tests pick members from and scripts the user selection window,
    // which copies whatever `chosen` holds at that moment into the session's selected users and
    // completes. Each insertMembers call therefore adds exactly the names set just before it.
    void prepare() override {
        UsersTest::prepare();
        for (const char* n : {"ANN", "BOB", "CARL"})
            addUser(n, "secret");
        windows.set(WindowId::UserSelection,
                    [this](shell::Session& s, const shell::WindowRequest&) {
                        s.selectedUsers = chosen;
                        return WindowResult::Completed;
                    });
    }
    // The request carries the stamp position of the session's UserGroup buffer, so the form works
    // on whatever record the test put there. open returns true for Insert and Change, where the
    // form stays open for editing. For Delete it returns false, because the delete finishes inside
    // open and its outcome is read from result().
    std::unique_ptr<UserGroupForm> opened(RequestedAction action) {
        auto f = std::make_unique<UserGroupForm>(
            session(), shell::WindowRequest{action, session().buffers.of<UserGroup>().stamp.pos},
            windows);
        EXPECT_EQ(f->open(), action != RequestedAction::Delete);
        return f;
    }
    // Reads the stored group into its buffer, as a list would hand it over, and opens it for
    // Change. The group must already exist or putInBuffer fails the test.
    std::unique_ptr<UserGroupForm> changing(const char* group) {
        UserGroup probe;
        probe.Group = group;
        putInBuffer("GROUP_KEY", probe);
        return opened(RequestedAction::Change);
    }
    // Every user also belongs to "All users", so those rows are skipped to leave only the
    // memberships the form wrote. Rows come out as "GROUP:USER" and are sorted, so comparisons do
    // not depend on store order.
    std::vector<std::string> memberRows() {
        std::vector<std::string> rows;
        for (const UsGrpUser& r : all<UsGrpUser>())
            if (r.Group != "All users") rows.push_back(r.Group + ":" + r.UserName);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Clearing the buffer first makes Insert start from an empty record rather than one left by an
    // earlier form. The members are chosen as CARL then ANN, and memberRows sorts them to
    // "TEAM:ANN", "TEAM:CARL".
    void addTeam() {
        session().buffers.of<UserGroup>().clear();
        auto f = opened(RequestedAction::Insert);
        f->setGroup("TEAM");
        chosen = {"CARL", "ANN"};
        f->insertMembers();
        ASSERT_EQ(f->ok(), WindowResult::Completed);
    }
    // The names the scripted selection window returns; tests reassign it before each
    // insertMembers.
    std::vector<std::string> chosen;
};

TEST_F(UserGroupFormTest, ANewGroupIsWrittenWithItsMembersAndADuplicateNameIsRefused) {
    addTeam();
    EXPECT_EQ(memberRows(), (std::vector<std::string>{"TEAM:ANN", "TEAM:CARL"}));
    // Counted after TEAM is stored, so the refused insert below can be shown to add no group row.
    const auto groups = count(TableId::UserGroups);

    session().buffers.of<UserGroup>().clear();
    auto f = opened(RequestedAction::Insert);
    // Lower case "team" still collides with "TEAM", so the duplicate check does not depend on
    // case.
    f->setGroup("team");
    chosen = {"BOB"};
    f->insertMembers();
    // None leaves the form open with the message shown; the count, the member rows and the closed
    // transaction below show nothing of the attempt was written.
    EXPECT_EQ(f->ok(), WindowResult::None);
    EXPECT_EQ(shown().back().text,
              "Adding this record creates a duplicate entry for the key: Duplicate "
              "USERGROUPS/User combination");
    EXPECT_EQ(count(TableId::UserGroups), groups);
    EXPECT_EQ(memberRows(), (std::vector<std::string>{"TEAM:ANN", "TEAM:CARL"}));
    EXPECT_FALSE(store().inTransaction());
}

TEST_F(UserGroupFormTest, ARenameIsCarriedIntoTheMembersAndTheListReplacesThem) {
    addTeam();
    // A UserAssgn row naming two of TEAM's members, checked at the end to show that changing the
    // group leaves it in place.
    UserAssgn right{"ANN", "CARL"};
    ASSERT_TRUE(store().add(right).ok());
    auto f = changing("TEAM");
    EXPECT_EQ(f->members(), (std::vector<std::string>{"ANN", "CARL"}));
    f->setGroup("CREW");
    // The members are listed sorted, so row 0 is ANN; removing her and choosing BOB and CARL,
    // where CARL is already a member, leaves BOB and CARL once each.
    f->select(0);
    f->removeMember();
    chosen = {"BOB", "CARL"};
    f->insertMembers();
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(memberRows(), (std::vector<std::string>{"CREW:BOB", "CREW:CARL"}));
    UserGroup old;
    old.Group = "TEAM";
    // After the rename, no group is stored under the old key.
    EXPECT_FALSE(store().get("GROUP_KEY", old).ok());
    // Leaving a group takes away no right given through it.
    EXPECT_EQ(all<UserAssgn>().size(), 1u);
}

TEST_F(UserGroupFormTest, DeletingAGroupTakesItsMemberRowsButNoUserAndNoRight) {
    addTeam();
    UserAssgn right{"ANN", "CARL"};
    ASSERT_TRUE(store().add(right).ok());
    const auto users = count(TableId::Users);
    UserGroup probe;
    probe.Group = "TEAM";
    putInBuffer("GROUP_KEY", probe);
    // The scripted answer confirms the delete prompt that open shows.
    answers() = {kOk};
    auto f = opened(RequestedAction::Delete);
    EXPECT_EQ(f->result(), WindowResult::Completed);
    EXPECT_TRUE(memberRows().empty());
    EXPECT_EQ(count(TableId::Users), users);
    EXPECT_EQ(all<UserAssgn>().size(), 1u);
}

// With no name, ok refuses and stays open. Once a name is typed, cancel asks first: No keeps the
// form open (None) and Yes closes it (Cancelled).
TEST_F(UserGroupFormTest, ANameIsRequiredAndCancelAsksAfterAChange) {
    session().buffers.of<UserGroup>().clear();
    auto f = opened(RequestedAction::Insert);
    EXPECT_EQ(f->ok(), WindowResult::None);
    EXPECT_EQ(shown().back().text, "Enter a group name");
    f->setGroup("X");
    answers() = {kNo};
    EXPECT_EQ(f->cancel(), WindowResult::None);
    answers() = {kYes};
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
}

}  // namespace
}  // namespace tp::users
