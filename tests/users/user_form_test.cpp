// The user form's presenter against a real store: the validation messages, adding a user with
// everything that hangs on him, the four rights lists with single users and groups, the rights
// changed by another station meanwhile, a rename carried into every linked table, passwords kept
// or replaced, the rules that keep a System Administrator, and deleting with both answers.
#include "users/user_form.h"

#include <gtest/gtest.h>

#include "people/people_list.h"
#include "store/crypto.h"
#include "users/user_lists.h"
#include "users_fixture.h"

namespace tp::users {
namespace {

using test::kAdmin;
using test::UsersTest;

class UserFormTest : public UsersTest {
  protected:
    void prepare() override {
        UsersTest::prepare();
        windows.set(WindowId::UserSelection,
                    [this](shell::Session& s, const shell::WindowRequest&) {
                        // The form empties selectedUsers once it has taken them, as the
                        // rights-list test checks.
                        s.selectedUsers = chosenUsers;
                        return WindowResult::Completed;
                    });
        windows.set(WindowId::UserGroupSelection,
                    [this](shell::Session& s, const shell::WindowRequest&) {
                        // A chosen group comes back through the UserGroup buffer, not through
                        // selectedUsers.
                        s.buffers.of<UserGroup>().record.Group = chosenGroup;
                        return WindowResult::Completed;
                    });
    }

    // The request carries the position of the record last read into the User buffer, so Change and
    // Delete act on that record.
    std::unique_ptr<UserForm> form(RequestedAction action) {
        return std::make_unique<UserForm>(
            session(), shell::WindowRequest{action, session().buffers.of<User>().stamp.pos},
            windows);
    }
    std::unique_ptr<UserForm> inserting() {
        // Clearing the buffer keeps an earlier user's fields and position out of the new user.
        session().buffers.of<User>().clear();
        auto f = form(RequestedAction::Insert);
        EXPECT_TRUE(f->open());
        return f;
    }
    std::unique_ptr<UserForm> changing(const std::string& name) {
        User probe;
        probe.UserName = name;
        // Reads the user into the User buffer, giving form() the stamp position that Change needs.
        putInBuffer("USERNAME_KEY", probe);
        auto f = form(RequestedAction::Change);
        EXPECT_TRUE(f->open());
        return f;
    }
    // Adds a user through the form, as an administrator does.
    void addThroughForm(const char* name, const char* password = "secret", Byte level = 0) {
        auto f = inserting();
        f->setUserName(name);
        f->setLastName("Last");
        f->setPassword(password);
        f->setConfirmation(password);
        f->setAccessLevel(level);
        // On failure the last message shown is printed with the assertion.
        ASSERT_EQ(f->ok(), WindowResult::Completed) << (texts().empty() ? "" : texts().back());
    }
    // Writes the group and its member rows straight to the store, without going through any form.
    void addGroup(const char* group, std::vector<const char*> members) {
        UserGroup g;
        g.Group = group;
        ASSERT_TRUE(store().add(g).ok());
        for (const char* m : members) {
            UsGrpUser row{group, m};
            ASSERT_TRUE(store().add(row).ok());
        }
    }
    std::optional<User> storedUser(const std::string& name) {
        User u;
        u.UserName = name;
        // The same convention as elsewhere: a truthy get result means the read failed.
        if (store().get("USERNAME_KEY", u)) return std::nullopt;
        return u;
    }
    std::vector<std::string> assignRowsText() {
        std::vector<std::string> rows;
        // Rows become "name>name2" and are sorted, so the comparisons do not depend on store
        // order.
        for (const UserAssgn& r : all<UserAssgn>())
            rows.push_back(r.UserName + ">" + r.UserName2);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<std::string> viewRowsText() {
        std::vector<std::string> rows;
        for (const UserView& r : all<UserView>())
            rows.push_back(r.UserName + ">" + r.UserName2);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::vector<std::string> chosenUsers;
    std::string chosenGroup;
};

// ---- Validation ----

TEST_F(UserFormTest, EachRefusalHasItsMessageKeepsTheFormOpenAndWritesNothing) {
    // An Open person "zed" with no user; typing "Zed" is refused against it, so the check ignores
    // letter case.
    Person open;
    open.PersonNumber = 50;
    open.ShortName = "zed";
    open.Type = "Open";
    ASSERT_TRUE(store().add(open).ok());
    struct Case {
        const char* name;
        const char* password;
        const char* confirmation;
        const char* message;
        UserField focus;
    };
    // " abcd " is trimmed to "abcd", four characters, and so counts as too short. A user name of
    // two blanks counts as nothing typed.
    const Case cases[] = {
        {"ann", "secret", "secreT", "Password entries do not match. Please try again",
         UserField::Password},
        {"ann", " abcd ", "abcd", "Password must be at least 5 characters", UserField::Password},
        {"ann", "", "", "Password must be at least 5 characters", UserField::Password},
        {"  ", "secret", "secret", "Enter a user name", UserField::UserName},
        {"Zed", "secret", "secret", "This User Name already used for a person entry",
         UserField::UserName},
    };
    const auto usersBefore = count(TableId::Users);
    const auto peopleBefore = count(TableId::People);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        station->prompter.shown.clear();
        auto f = inserting();
        f->setUserName(c.name);
        f->setPassword(c.password);
        f->setConfirmation(c.confirmation);
        EXPECT_EQ(f->ok(), WindowResult::None);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.message);
        EXPECT_EQ(f->focus(), c.focus);
        EXPECT_EQ(count(TableId::Users), usersBefore);
        EXPECT_EQ(count(TableId::People), peopleBefore);
        // A refused OK must not leave a store transaction open.
        EXPECT_FALSE(store().inTransaction());
    }
}

// ---- Insert ----

TEST_F(UserFormTest, ANewUserGetsHisPersonPreferencesAllUsersAndRightsInOneGo) {
    // BOB is added first so he can be chosen for ANN's lists; he takes person number 2.
    addThroughForm("BOB");
    chosenUsers = {"BOB"};
    auto f = inserting();
    // The trailing blank is dropped and the name is stored in capitals as "ANN".
    f->setUserName("ann ");
    f->setLastName("Archer");
    f->setFirstName("Ann");
    f->setDepartment("Research and development of very long names");
    // Blanks around the password are trimmed before it is compared with the confirmation and
    // hashed, so " secret " matches "secret".
    f->setPassword(" secret ");
    f->setConfirmation("secret");
    f->setAccessLevel(1);
    // Giving to BOB writes the row BOB>ANN; being viewed by BOB writes ANN>BOB, as checked below.
    f->insertUsers(RightsList::GivesTo);
    f->insertUsers(RightsList::ViewedBy);
    ASSERT_EQ(f->ok(), WindowResult::Completed);

    const User u = *storedUser("ANN");
    EXPECT_EQ(u.UserName, "ANN");
    EXPECT_EQ(u.AccessLevel, 1);
    EXPECT_TRUE(store::verifyPassword(u.Password, "secret"));
    EXPECT_NE(u.Password, "secret");
    // The change stamp names the administrator logged in, not the new user.
    EXPECT_EQ(u.ChangeName, kAdmin);
    EXPECT_EQ(u.DateChanged, shell::test::kToday);

    Person p;
    p.ShortName = "ANN";
    ASSERT_TRUE(store().get("SHORT_KEY", p).ok());
    EXPECT_EQ(p.Type, "User");
    // The new person's User field is the administrator who created it.
    EXPECT_EQ(p.User, kAdmin);
    EXPECT_EQ(p.LastName, "Archer");
    EXPECT_EQ(p.Organization, "Research and development of ve");  // 30 characters
    EXPECT_EQ(p.PersonNumber, 3);                                 // the first user is 1, BOB 2

    UserPref prefs;
    prefs.UserName = "ANN";
    ASSERT_TRUE(store().get("USERNAME_KEY", prefs).ok());
    EXPECT_EQ(prefs.Priority, 9);
    EXPECT_EQ(prefs.Port, "com2");
    // Every new user is also made a member of the group "All users".
    UsGrpUser member{"All users", "ANN"};
    EXPECT_TRUE(store().get("GROUP_KEY", member).ok());
    EXPECT_EQ(assignRowsText(), (std::vector<std::string>{"BOB>ANN"}));
    EXPECT_EQ(viewRowsText(), (std::vector<std::string>{"ANN>BOB"}));
}

// ---- Rights lists ----

TEST_F(UserFormTest, SingleUsersNeverEnterTheirOwnListsButWholeGroupsDo) {
    for (const char* n : {"ANN", "BOB", "CARL"})
        addThroughForm(n);
    addGroup("TEAM", {"ANN", "BOB", "CARL"});
    auto f = changing("ANN");
    f->setUserName("ann");  // typed anew in small letters: still the same user
    // ANN chose herself as well; she is dropped, and the list comes back as BOB, CARL although
    // CARL was picked first.
    chosenUsers = {"ANN", "CARL", "BOB"};
    f->insertUsers(RightsList::GivesTo);
    EXPECT_EQ(f->list(RightsList::GivesTo), (std::vector<std::string>{"BOB", "CARL"}));
    EXPECT_TRUE(session().selectedUsers.empty());
    // "team" in small letters finds the group TEAM.
    chosenGroup = "team";
    f->addGroup(RightsList::AssignedBy);
    // A whole group keeps ANN herself among its members.
    EXPECT_EQ(f->list(RightsList::AssignedBy), (std::vector<std::string>{"ANN", "BOB", "CARL"}));
    f->addGroup(RightsList::ViewsOf);
    // Deleting the group removes its members again, leaving the list empty.
    f->deleteGroup(RightsList::ViewsOf);
    EXPECT_TRUE(f->list(RightsList::ViewsOf).empty());
    f->addGroup(RightsList::ViewedBy);
    // select counts from 0 here: index 1 of ANN, BOB, CARL is BOB.
    f->select(RightsList::ViewedBy, 1);
    f->deleteUser(RightsList::ViewedBy);
    EXPECT_EQ(f->list(RightsList::ViewedBy), (std::vector<std::string>{"ANN", "CARL"}));
    ASSERT_EQ(f->ok(), WindowResult::Completed);

    // AssignedBy wrote ANN>ANN, ANN>BOB and ANN>CARL; GivesTo wrote BOB>ANN and CARL>ANN.
    EXPECT_EQ(assignRowsText(),
              (std::vector<std::string>{"ANN>ANN", "ANN>BOB", "ANN>CARL", "BOB>ANN", "CARL>ANN"}));
    EXPECT_EQ(viewRowsText(), (std::vector<std::string>{"ANN>ANN", "ANN>CARL"}));

    // Opened again, the lists read back as saved.
    auto again = changing("ANN");
    // The row ANN>ANN also reads as ANN giving to herself, so on reopening the GivesTo list
    // includes ANN.
    EXPECT_EQ(again->list(RightsList::GivesTo), (std::vector<std::string>{"ANN", "BOB", "CARL"}));
    EXPECT_EQ(again->list(RightsList::AssignedBy),
              (std::vector<std::string>{"ANN", "BOB", "CARL"}));
    EXPECT_EQ(again->list(RightsList::ViewedBy), (std::vector<std::string>{"ANN", "CARL"}));
}

TEST_F(UserFormTest, RightsChangedByAnotherStationMeanwhileCancelWithTheSafeguardMessage) {
    for (const char* n : {"ANN", "BOB"})
        addThroughForm(n);
    auto f = changing("ANN");
    f->setLastName("Changed");
    chosenUsers = {"BOB"};
    f->insertUsers(RightsList::GivesTo);

    shell::test::Station other(folder->path());
    UserAssgn theirs{"ANN", "BOB"};
    // The other station writes a rights row for ANN while this form is still open.
    ASSERT_TRUE(other.store->add(theirs).ok());

    // The rights conflict cancels the whole save, not just the OK, so the form closes.
    EXPECT_EQ(f->ok(), WindowResult::Cancelled);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back().caption, "Information Safeguard");
    EXPECT_EQ(shown().back().text,
              "Information for this user has been changed by another station. Transaction "
              "cancelled");
    // The last name typed here was not written either; only the other station's row remains.
    EXPECT_EQ(storedUser("ANN")->LastName, "Last");
    EXPECT_EQ(assignRowsText(), (std::vector<std::string>{"ANN>BOB"}));
    EXPECT_FALSE(store().inTransaction());
}

// ---- Change ----

TEST_F(UserFormTest, ARenameIsCarriedIntoEveryLinkedTable) {
    for (const char* n : {"ANN", "BOB"})
        addThroughForm(n);
    addGroup("TEAM", {"ANN"});
    UserAssgn a1{"ANN", "BOB"}, a2{"BOB", "ANN"};
    UserView v1{"BOB", "ANN"};
    ASSERT_TRUE(store().add(a1).ok());
    ASSERT_TRUE(store().add(a2).ok());
    ASSERT_TRUE(store().add(v1).ok());
    Person annPerson;
    annPerson.ShortName = "ANN";
    ASSERT_TRUE(store().get("SHORT_KEY", annPerson).ok());
    Assignment given;
    given.AssignNumber = 1;
    given.Person = "ANN";
    given.PersonNumber = annPerson.PersonNumber;
    given.UserName = "BOB";
    ASSERT_TRUE(store().add(given).ok());

    auto f = changing("ANN");
    // The new name in small letters is stored as "ANNE".
    f->setUserName("anne");
    f->setDepartment("Sales");
    ASSERT_EQ(f->ok(), WindowResult::Completed) << (texts().empty() ? "" : texts().back());

    EXPECT_FALSE(storedUser("ANN"));
    ASSERT_TRUE(storedUser("ANNE"));
    Person p;
    p.ShortName = "ANNE";
    ASSERT_TRUE(store().get("SHORT_KEY", p).ok());
    // The person record is renamed in place and keeps its number.
    EXPECT_EQ(p.PersonNumber, annPerson.PersonNumber);
    EXPECT_EQ(p.Organization, "Sales");
    Assignment a;
    a.AssignNumber = 1;
    ASSERT_TRUE(store().get("NUMBER_KEY", a).ok());
    // The assignment given to ANN now names ANNE.
    EXPECT_EQ(a.Person, "ANNE");
    EXPECT_EQ(assignRowsText(), (std::vector<std::string>{"ANNE>BOB", "BOB>ANNE"}));
    EXPECT_EQ(viewRowsText(), (std::vector<std::string>{"BOB>ANNE"}));
    UsGrpUser team{"TEAM", "ANNE"}, everyone{"All users", "ANNE"};
    EXPECT_TRUE(store().get("GROUP_KEY", team).ok());
    EXPECT_TRUE(store().get("GROUP_KEY", everyone).ok());
    UsGrpUser oldMember{"All users", "ANN"};
    // The old "All users" membership is gone, not left beside the new one.
    EXPECT_FALSE(store().get("GROUP_KEY", oldMember).ok());
    UserPref prefs;
    prefs.UserName = "ANNE";
    EXPECT_TRUE(store().get("USERNAME_KEY", prefs).ok());
}

TEST_F(UserFormTest, OnChangeEmptyPasswordEntriesKeepThePasswordAndTypedOnesReplaceIt) {
    addThroughForm("ANN", "first1");
    {
        auto f = changing("ANN");
        // A change opens with both password entries empty; the stored hash is never shown.
        EXPECT_TRUE(f->password().empty());
        EXPECT_TRUE(f->confirmation().empty());
        f->setLastName("Other");
        ASSERT_EQ(f->ok(), WindowResult::Completed);
    }
    EXPECT_TRUE(store::verifyPassword(storedUser("ANN")->Password, "first1"));
    {
        auto f = changing("ANN");
        // Only the password is typed, so the empty confirmation fails to match it.
        f->setPassword("second2");
        EXPECT_EQ(f->ok(), WindowResult::None);
        EXPECT_EQ(shown().back().text, "Password entries do not match. Please try again");
        f->setConfirmation("second2");
        ASSERT_EQ(f->ok(), WindowResult::Completed);
    }
    EXPECT_TRUE(store::verifyPassword(storedUser("ANN")->Password, "second2"));
}

// Unsuspending is clearing the flag; the next log-in is counted afresh.
TEST_F(UserFormTest, ClearingTheSuspensionLetsTheUserLogInAtOnce) {
    addThroughForm("ANN", "first1");
    {
        auto f = changing("ANN");
        // Suspending is stored as FailFlag 1.
        f->setSuspended(true);
        ASSERT_EQ(f->ok(), WindowResult::Completed);
    }
    EXPECT_EQ(storedUser("ANN")->FailFlag, 1);
    auto f = changing("ANN");
    f->setSuspended(false);
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(storedUser("ANN")->FailFlag, 0);
}

// ---- The last System Administrator ----

TEST_F(UserFormTest, TheLastSystemAdministratorCannotBeDemotedSuspendedOrDeleted) {
    addThroughForm("ANN");
    logIn("ANN", 2);  // another station's administrator edits the first user
    for (const bool suspend : {false, true}) {
        SCOPED_TRACE(suspend);
        // kAdmin is the only access-2 user, since ANN was added with level 0.
        auto f = changing(kAdmin);
        if (suspend)
            f->setSuspended(true);
        else
            f->setAccessLevel(0);
        EXPECT_EQ(f->ok(), WindowResult::None);
        EXPECT_EQ(shown().back().text,
                  "The last System Administrator cannot be demoted or suspended.");
        EXPECT_EQ(storedUser(kAdmin)->AccessLevel, 2);
        EXPECT_EQ(storedUser(kAdmin)->FailFlag, 0);
        // Each refusal leaves no store transaction open.
        EXPECT_FALSE(store().inTransaction());
    }
    {
        User probe;
        probe.UserName = kAdmin;
        putInBuffer("USERNAME_KEY", probe);
        // Both questions are answered yes, yet the delete is refused before anything is concluded.
        answers() = {kYes, kOk};
        auto f = form(RequestedAction::Delete);
        // A delete runs entirely inside open, which returns false whether or not it deleted.
        EXPECT_FALSE(f->open());
        EXPECT_EQ(f->result(), WindowResult::Cancelled);
        EXPECT_EQ(shown().back().text, "The last System Administrator cannot be deleted.");
        EXPECT_TRUE(storedUser(kAdmin));
    }
    // With a second administrator the first may go.
    auto f = changing("ANN");
    // Promoting ANN makes two administrators, so demoting kAdmin becomes allowed.
    f->setAccessLevel(2);
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    logIn("ANN", 2);
    auto demote = changing(kAdmin);
    demote->setAccessLevel(0);
    EXPECT_EQ(demote->ok(), WindowResult::Completed);
}

TEST_F(UserFormTest, AnAdministratorCannotSuspendOrDeleteTheUserLoggedInAtThisStation) {
    // ANN is an administrator here, so the refusals below come from kAdmin being logged in at this
    // station, not from being the last one.
    addThroughForm("ANN", "secret", 2);
    {
        auto f = changing(kAdmin);
        f->setSuspended(true);
        EXPECT_EQ(f->ok(), WindowResult::None);
        EXPECT_EQ(shown().back().text, "You cannot suspend the user logged in at this station.");
    }
    User probe;
    probe.UserName = kAdmin;
    putInBuffer("USERNAME_KEY", probe);
    auto f = form(RequestedAction::Delete);
    EXPECT_FALSE(f->open());
    EXPECT_EQ(shown().back().text, "You cannot delete the user logged in at this station.");
    // The refused suspension was not written.
    EXPECT_EQ(storedUser(kAdmin)->FailFlag, 0);
}

// ---- Delete ----

TEST_F(UserFormTest, DeleteConcludesAndDeletesOnlyAfterBothAnswersAreYes) {
    struct Case {
        std::deque<int> answers;
        bool deleted;
    };
    // No to the first question; Yes then Cancel to the second; only Yes then OK deletes.
    const Case cases[] = {{{kNo}, false}, {{kYes, kCancel}, false}, {{kYes, kOk}, true}};
    for (const Case& c : cases) {
        // Each case starts from a fresh store, so ANN and the two assignments are new each time.
        fresh();
        addThroughForm("ANN");
        Person p;
        p.ShortName = "ANN";
        ASSERT_TRUE(store().get("SHORT_KEY", p).ok());
        for (Long n : {1, 2}) {
            Assignment a;
            a.AssignNumber = n;
            a.Person = "ANN";
            a.PersonNumber = p.PersonNumber;
            // Assignment 1 is open; assignment 2 was closed 30 days ago.
            a.CloseDate = n == 2 ? shell::test::kToday - 30 : 0;
            ASSERT_TRUE(store().add(a).ok());
        }
        User probe;
        probe.UserName = "ANN";
        putInBuffer("USERNAME_KEY", probe);
        answers() = c.answers;
        auto f = form(RequestedAction::Delete);
        EXPECT_FALSE(f->open());
        EXPECT_EQ(shown().front().text,
                  "All assignments for this User will be concluded. Continue?");
        EXPECT_EQ(f->result(), c.deleted ? WindowResult::Completed : WindowResult::Cancelled);
        EXPECT_EQ(storedUser("ANN").has_value(), !c.deleted);
        Assignment a;
        a.AssignNumber = 1;
        ASSERT_TRUE(store().get("NUMBER_KEY", a).ok());  // assignments stay, concluded or not
        // Only on deletion is the open assignment concluded with today's date.
        EXPECT_EQ(a.CloseDate, c.deleted ? shell::test::kToday : 0);
        a.AssignNumber = 2;
        ASSERT_TRUE(store().get("NUMBER_KEY", a).ok());
        // An assignment that was already closed keeps its original date.
        EXPECT_EQ(a.CloseDate, shell::test::kToday - 30);
        Person gone;
        gone.ShortName = "ANN";
        EXPECT_EQ(store().get("SHORT_KEY", gone).ok(), !c.deleted);
        UserPref prefs;
        prefs.UserName = "ANN";
        EXPECT_EQ(store().get("USERNAME_KEY", prefs).ok(), !c.deleted);
    }
}

TEST_F(UserFormTest, CancelAfterAnyChangeAsksBeforeDiscarding) {
    addThroughForm("ANN");
    addThroughForm("BOB");
    auto f = changing("ANN");
    // Without any change, cancel closes the form without asking.
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_TRUE(shown().empty());
    auto g = changing("ANN");
    chosenUsers = {"BOB"};
    // A rights-list change counts as a change for cancel.
    g->insertUsers(RightsList::ViewsOf);
    answers() = {kNo};
    EXPECT_EQ(g->cancel(), WindowResult::None);
    EXPECT_EQ(shown().back().text, "Are you sure you want to cancel?");
    answers() = {kYes};
    EXPECT_EQ(g->cancel(), WindowResult::Cancelled);
    // Nothing was saved, so no view rows exist.
    EXPECT_TRUE(viewRowsText().empty());
}

}  // namespace
}  // namespace tp::users

namespace tp::users {
namespace {

// The people list needs a dialler; this one answers every dial with NoHandler.
class NoDialler final : public people::Dialler {
  public:
    people::DialReport dial(const people::DialRequest&) override {
        return people::DialReport::NoHandler;
    }
};

std::vector<std::string> listedNames(views::ListPresenter& list) {
    std::vector<std::string> names;
    // Each stored row is decoded as a Person to get its short name.
    for (const store::StoredRow& r : list.model().rows())
        names.push_back(store::fromRow<Person>(r.row).ShortName);
    return names;
}

// The multiple selection tags and clears users by Enter or double-click and hands them back in
// the order tagged; the user being edited in the USERS buffer is left as it is.
TEST_F(UserFormTest, TheMultipleSelectionTagsUsersAndLeavesTheUserBeingEditedAlone) {
    addThroughForm("ANN");
    addThroughForm("BOB");
    auto& b = session().buffers.of<User>();
    b.clear();
    // A name held in the User buffer lets the test check that the selection leaves it alone.
    b.record.UserName = "NEWCOMER";
    session().selectedUsers.clear();
    auto list = makeUserSelection(session(), windows);
    list->model().setPageSize(10);
    ASSERT_TRUE(list->open());
    const auto rowOf = [&list](const char* name) {  // the highlight counts from 1
        const auto& rows = list->model().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (store::fromRow<User>(rows[i].row).UserName == name) return static_cast<int>(i) + 1;
        return -1;
    };
    for (const char* name : {"BOB", "ANN", "BOB", "BOB"}) {  // the second BOB clears him
        list->setHighlight(rowOf(name));
        list->activate();
    }
    // BOB was tagged, ANN tagged, BOB cleared, then BOB tagged again, so the order is ANN, BOB.
    EXPECT_EQ(session().selectedUsers, (std::vector<std::string>{"ANN", "BOB"}));  // as tagged
    EXPECT_TRUE(list->triggerKind(views::ActionKind::Select));
    EXPECT_EQ(list->result(), WindowResult::Completed);
    EXPECT_EQ(b.record.UserName, "NEWCOMER");
}

// A right given through the form at one station is seen by the user at the other station at his
// list's next refresh, without logging in again.
TEST_F(UserFormTest, ChangedRightsAreSeenAtTheNextRefreshOfAList) {
    for (const char* n : {"ANN", "BOB"})
        addThroughForm(n);
    // A second station with its own session, logged in as ANN with access 0.
    shell::test::Station annStation(folder->path());
    annStation.session.GlobalUser = "ANN";
    annStation.session.GlobalUserAccess = 0;
    shell::WindowTable none;
    NoDialler dialler;
    auto list = people::makePeopleList(people::PeopleListKind::Assignable, annStation.session, none,
                                       dialler, {});
    ASSERT_TRUE(list->open());
    // Before any rights are given, ANN can assign only to herself.
    EXPECT_EQ(listedNames(*list), (std::vector<std::string>{"ANN"}));

    auto f = changing("ANN");
    chosenUsers = {"BOB"};
    f->insertUsers(RightsList::GivesTo);
    // Giving ANN the right to give to BOB writes the row BOB>ANN.
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    // The refresh rereads rights from the store, so BOB appears without ANN logging in again.
    list->refresh();
    EXPECT_EQ(listedNames(*list), (std::vector<std::string>{"ANN", "BOB"}));
    list->close();
}

}  // namespace
}  // namespace tp::users
