// The log-in window's OK rule on a real data folder: the lock-out limit and its edges, the one
// failure counter shared by every name tried, suspension shown before any password is compared,
// letter case and blanks in names and passwords, entry widths, and the stops of the rule.
#include "shell/login.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/crypto.h"
#include "support/station_harness.h"

namespace tp::shell {
namespace {

using test::Station;

// These are the exact texts the presenter shows; message boxes are compared against them by
// equality.
constexpr const char* kWrongPassword = "Incorrect password. Try again";
constexpr const char* kWrongName = "Incorrect User Name";
constexpr const char* kTooMany = "Too many password failures, See your System Administrator.";
constexpr const char* kSuspended = "Suspended. Password failures. See your System Administrator";

// A first start with two more users.
class LoginTest : public test::StartedStationTest {
  protected:
    // The third argument of addUser is ann's access level once logged in, as the letter-case test
    // checks with GlobalUserAccess 1.
    void prepare() override {
        addUser("ann", "Secret1", 1);
        addUser("bob", "Bobpass", 0);
    }
    // The record is read by user name with its stamp, and the same stamp goes back with the put,
    // so the store writes over the version just read.
    void setUser(const char* name, Byte failFlag) {
        User u;
        u.UserName = name;
        store::Stamp st;
        ASSERT_TRUE(station->store->get("USERNAME_KEY", u, &st).ok());
        u.FailFlag = failFlag;
        ASSERT_TRUE(station->store->put(u, st).ok());
    }
    void setAccessTries(Short tries) {
        // The limit is changed in the session's buffered record and written with that record's
        // stamp, so a presenter made afterwards sees it.
        auto& settings = station->session.buffers.of<SystemPref>();
        settings.record.AccessTries = tries;
        ASSERT_TRUE(station->store->put(settings.record, settings.stamp).ok());
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const MessageBox& b : station->prompter.shown)
            out.push_back(b.text);
        return out;
    }
};

TEST_F(LoginTest, LockOutCountsEveryWrongPasswordTypedInTheWindow) {
    struct Try {
        const char* name;
        const char* password;
        const char* message;  // nullptr: the window ends without one
    };
    struct Case {
        const char* what;
        Short accessTries;
        std::vector<const char*> suspendedBefore;
        std::vector<Try> tries;
        WindowResult result;
        std::vector<const char*> suspendedAfter;
    };
    // The failure count belongs to one window and is shared by all names typed in it. The try that
    // pushes the count past the limit shows kTooMany, suspends the name used in that try and
    // cancels the window. With a limit of 3, the fourth wrong password is the first past it. An
    // unknown name adds nothing to the count. A user who is already suspended is refused even with
    // the right password or a limit of 0.
    const Case cases[] = {
        {"three tries: the fourth wrong password suspends",
         3,
         {},
         {{"ann", "x", kWrongPassword},
          {"ann", "y", kWrongPassword},
          {"ann", "z", kWrongPassword},
          {"ann", "w", kTooMany}},
         WindowResult::Cancelled,
         {"ann"}},
        {"the limit reached but not passed still lets the right password in",
         2,
         {},
         {{"ann", "x", kWrongPassword}, {"ann", "y", kWrongPassword}, {"ann", "Secret1", nullptr}},
         WindowResult::Completed,
         {}},
        {"0 sets no limit",
         0,
         {},
         {{"ann", "1", kWrongPassword},
          {"ann", "2", kWrongPassword},
          {"bob", "3", kWrongPassword},
          {"ann", "4", kWrongPassword},
          {"ann", "5", kWrongPassword},
          {"ann", "Secret1", nullptr}},
         WindowResult::Completed,
         {}},
        {"two names add up; the one crossing the limit is suspended",
         3,
         {},
         {{"ann", "x", kWrongPassword},
          {"ann", "y", kWrongPassword},
          {"bob", "x", kWrongPassword},
          {"bob", "y", kTooMany}},
         WindowResult::Cancelled,
         {"bob"}},
        {"an unknown name counts nothing",
         1,
         {},
         {{"ann", "x", kWrongPassword},
          {"nobody", "x", kWrongName},
          {"nobody", "Secret1", kWrongName},
          {"ann", "y", kTooMany}},
         WindowResult::Cancelled,
         {"ann"}},
        {"a suspended user is refused before the password is compared",
         0,
         {"ann"},
         {{"ann", "Secret1", kSuspended}},
         WindowResult::Cancelled,
         {"ann"}},
        {"a suspended user is refused even with the limit not reached",
         3,
         {"bob"},
         {{"ann", "x", kWrongPassword}, {"bob", "wrong", kSuspended}},
         WindowResult::Cancelled,
         {"bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh() and sets its own limit and suspensions, so no case
        // inherits the last one's state.
        fresh();
        setAccessTries(c.accessTries);
        for (const char* name : c.suspendedBefore)
            setUser(name, 1);
        LoginPresenter login(station->session);
        std::vector<std::string> expected;
        for (const Try& t : c.tries) {
            // Each try requires the window to be still open. A try after the window has ended
            // would show no message and fail the comparison below.
            ASSERT_EQ(login.result(), WindowResult::None);
            login.setUserName(t.name);
            login.setPassword(t.password);
            login.ok();
            if (t.message) expected.push_back(t.message);
            const std::string_view shown = t.message ? t.message : "";
            // After a wrong name the focus returns to the name field, and after a wrong password
            // to the password field.
            if (shown == kWrongName || shown == kWrongPassword) {
                EXPECT_EQ(login.focus(),
                          shown == kWrongName ? LoginField::UserName : LoginField::Password);
            }
        }
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(login.result(), c.result);
        for (const char* name : {"ann", "bob"}) {
            const bool suspended = std::ranges::any_of(
                c.suspendedAfter, [&](std::string_view s) { return s == name; });
            // FailFlag is 1 exactly for the names the case expects suspended and 0 for the other
            // user.
            EXPECT_EQ(user(name).FailFlag, suspended ? 1 : 0) << name;
        }
        // GlobalUser is set only when the window completes, and only ann ever completes in these
        // cases.
        EXPECT_EQ(station->session.GlobalUser, c.result == WindowResult::Completed ? "ann" : "");
        for (const MessageBox& box : station->prompter.shown)
            EXPECT_EQ(box.buttons, kOk);
    }
}

TEST_F(LoginTest, NamesIgnoreLetterCaseAndPasswordsOnlyTrailingBlanks) {
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    };
    // Names ignore letter case and trailing blanks. Passwords keep letter case and leading blanks,
    // so only trailing blanks are ignored, and a prefix of the password is refused.
    const Case cases[] = {
        {"ANN", "Secret1", true},   {"ann", "Secret1   ", true}, {"ann", "secret1", false},
        {"ann", " Secret1", false}, {"Ann  ", "Secret1", true},  {"ann", "Secret", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        LoginPresenter login(station->session);
        login.setUserName(c.name);
        login.setPassword(c.password);
        EXPECT_EQ(login.ok(), c.accepted ? WindowResult::Completed : WindowResult::None);
        if (c.accepted) {
            // The session takes the name as stored, not as typed. It is cleared so the next case
            // starts with no user logged in.
            EXPECT_EQ(station->session.GlobalUser, "ann");  // as stored
            EXPECT_EQ(station->session.GlobalUserAccess, 1);
            station->session.GlobalUser.clear();
        }
    }
}

TEST_F(LoginTest, EntriesHoldTheirWidthAndTheWindowShowsItsTexts) {
    LoginPresenter login(station->session);
    EXPECT_EQ(login.texts().platform, "Windows® 95\\98\\NT");
    EXPECT_EQ(login.texts().version, "2.1h");
    // The name entry keeps 15 characters and the password entry 10. The cut values are what ok()
    // compares, and that pair logs in with access 2.
    login.setUserName("AAAAAAAAAAAAAAAAAAAA");
    login.setPassword("4729305816 and more");
    EXPECT_EQ(login.userName(), "AAAAAAAAAAAAAAA");
    EXPECT_EQ(login.password(), "4729305816");
    EXPECT_EQ(login.ok(), WindowResult::Completed);
    EXPECT_EQ(station->session.GlobalUser, "AAAAAAAAAAAAAAA");
    EXPECT_EQ(station->session.GlobalUserAccess, 2);
}

TEST_F(LoginTest, CancelEndsCancelledWithoutAMessage) {
    LoginPresenter login(station->session);
    // Cancel ends the window with no question asked.
    login.cancel();
    EXPECT_EQ(login.result(), WindowResult::Cancelled);
    EXPECT_TRUE(station->prompter.shown.empty());
}

TEST_F(LoginTest, AMissingSettingsRecordIsAStop) {
    auto& settings = station->session.buffers.of<SystemPref>();
    ASSERT_TRUE(station->store->remove(store::TableId::SystemPref, settings.stamp).ok());
    // The settings record is removed from the store. ok() then shows a Stop box, and each pass
    // answers it differently: Yes ends the program and cancels the window, while No goes on and
    // completes the log-in.
    for (int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer == kYes ? "end" : "go on");
        // The prompter is reset on each pass, so shown[0] is this pass's first box and the queued
        // answer is used by it.
        station->prompter = {};
        station->prompter.answers = {answer};
        LoginPresenter login(station->session);
        login.setUserName("ann");
        login.setPassword("Secret1");
        login.ok();
        ASSERT_FALSE(station->prompter.shown.empty());
        EXPECT_EQ(station->prompter.shown[0].caption, "Stop");
        EXPECT_EQ(login.programEnded(), answer == kYes);
        EXPECT_EQ(login.result(),
                  answer == kYes ? WindowResult::Cancelled : WindowResult::Completed);
    }
}

TEST_F(LoginTest, AFailedWriteOfTheSuspensionIsAStop) {
    setAccessTries(1);
    // The trigger aborts every update of the USERS table, so writing a suspension fails while the
    // password checks still run.
    ASSERT_TRUE(station->store
                    ->execRaw("CREATE TRIGGER users.refuse BEFORE UPDATE ON \"USERS\" BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
    LoginPresenter login(station->session);
    login.setUserName("bob");
    for (const char* pw : {"a", "b"}) {
        login.setPassword(pw);
        login.ok();
    }
    // The boxes are the wrong-password message, kTooMany, and then the Stop for the failed write.
    // The window is cancelled but the program goes on, and the stored FailFlag stays 0.
    ASSERT_EQ(station->prompter.shown.size(), 3u);
    EXPECT_EQ(station->prompter.shown[1].text, kTooMany);
    EXPECT_EQ(station->prompter.shown[2].caption, "Stop");
    EXPECT_EQ(login.result(), WindowResult::Cancelled);
    EXPECT_FALSE(login.programEnded());
    EXPECT_EQ(user("bob").FailFlag, 0);
}

}  // namespace
}  // namespace tp::shell
