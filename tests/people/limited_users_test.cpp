// The "Users for Limited Person" presenter: the list of the person's PEOUSER rows, Insert from the
// users chosen (a user already listed stays single), a failed look-up reported as a stop, and
// Delete of the highlighted row.
#include "people/limited_users.h"

#include <gtest/gtest.h>

#include "people_fixture.h"

namespace tp::people {
namespace {

using shell::WindowId;
using shell::WindowResult;
using store::TableId;

// Fixture for the Users for Limited Person presenter. Person 5, "erik", is a Limited person owned
// by "me" and sits in the PEOPLE buffer. Two PEOUSER rows, bob and carl, list users for him.
class LimitedUsers : public test::PeopleTest {
  protected:
    void SetUp() override {
        PeopleTest::SetUp();
        addPerson(5, "erik", "Limited", "me");
        putInBuffer(5);
        for (const char* user : {"bob", "carl"}) {
            PeoUser row{5, user};
            ASSERT_TRUE(store().add(row).ok());
        }
        // Person 6 also lists bob. Because of this row the PEOUSER counts below prove that only
        // person 5's rows are added or removed.
        PeoUser otherPerson{6, "bob"};
        ASSERT_TRUE(store().add(otherPerson).ok());
        // The scripted user-selection window copies `chosen` into the session's selected users. An
        // empty choice reports Cancelled, which is how the tests cancel an Insert.
        windows.set(WindowId::UserSelection,
                    [this](shell::Session& s, const shell::WindowRequest& request) {
                        EXPECT_EQ(request.action, shell::RequestedAction::Select);
                        s.selectedUsers = chosen;
                        return chosen.empty() ? WindowResult::Cancelled : WindowResult::Completed;
                    });
    }
    // Gives the user names of the presenter's rows in their displayed order.
    std::vector<std::string> users(const LimitedUsersPresenter& p) {
        std::vector<std::string> names;
        for (const LimitedUserRow& row : p.rows())
            names.push_back(row.user);
        return names;
    }
    std::vector<std::string> chosen;
};

TEST_F(LimitedUsers, ListsThePersonsUsers) {
    LimitedUsersPresenter p(session(), windows, limitedSubject(session(), LimitedKind::Person));
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.subject().name, "erik");
    EXPECT_EQ(users(p), (std::vector<std::string>{"bob", "carl"}));
    EXPECT_EQ(p.current(), 0);
}

TEST_F(LimitedUsers, InsertAddsOnlyTheMissingUsers) {
    LimitedUsersPresenter p(session(), windows, limitedSubject(session(), LimitedKind::Person));
    ASSERT_TRUE(p.open());
    // "bob" is already listed and "dora" comes twice. Only one "dora" should be added, giving
    // person 5 three rows and the table four with person 6's row.
    chosen = {"dora", "bob", "dora"};
    p.insert();
    EXPECT_EQ(users(p), (std::vector<std::string>{"bob", "carl", "dora"}));
    EXPECT_EQ(p.current(), 2);  // the user added last
    EXPECT_EQ(count(TableId::PeoUser), 4);
    EXPECT_TRUE(prompter().shown.empty());

    // An empty choice makes the window report Cancelled, so nothing is written and the count stays
    // at 4.
    chosen.clear();  // the selection list cancelled
    p.insert();
    EXPECT_EQ(count(TableId::PeoUser), 4);
}

TEST_F(LimitedUsers, AFailedLookUpIsAStopAndTheNextUserIsTried) {
    LimitedUsersPresenter p(session(), windows, limitedSubject(session(), LimitedKind::Person));
    ASSERT_TRUE(p.open());
    // Once the table is dropped, every PEOUSER look-up fails, so each chosen user produces a stop.
    ASSERT_TRUE(store().execRaw("DROP TABLE PEOUSER").ok());
    chosen = {"dora", "emil"};
    // Answering No to each stop lets the presenter go on to the next user. Two users give two
    // stops, and the refill of the list then fails as the third box.
    prompter().answers = {kNo, kNo};
    p.insert();
    ASSERT_EQ(prompter().shown.size(), 3u);  // two stops and the failed refill
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(prompter().shown[i].caption, "Stop");
        EXPECT_NE(prompter().shown[i].text.find(" Getting PEOUSER"), std::string::npos);
    }
    EXPECT_FALSE(p.programEnded());

    // Answering Yes to the stop ends the program, and exactly one ending is recorded.
    prompter().answers = {kYes};
    p.insert();
    EXPECT_TRUE(p.programEnded());
    EXPECT_EQ(prompter().endings.size(), 1u);
}

TEST_F(LimitedUsers, DeleteRemovesTheHighlightedRow) {
    LimitedUsersPresenter p(session(), windows, limitedSubject(session(), LimitedKind::Person));
    ASSERT_TRUE(p.open());
    // Row 1 is "carl", because rows count from zero and the list opens on "bob" at 0. After the
    // removal the highlight falls back to the remaining row 0.
    p.select(1);
    p.remove();
    EXPECT_EQ(users(p), std::vector<std::string>{"bob"});
    EXPECT_EQ(p.current(), 0);
    p.remove();
    EXPECT_TRUE(p.rows().empty());
    EXPECT_FALSE(p.deleteEnabled());
    // The one row left is person 6's "bob".
    EXPECT_EQ(count(TableId::PeoUser), 1);  // the other person's row stays
    EXPECT_EQ(p.close(), WindowResult::Completed);
}

}  // namespace
}  // namespace tp::people
