// The password change on a real data folder: which entries are refused, how blanks and the entry
// width shape the stored password (proved by logging in), and that a user record another station
// changed or locked in the meantime is reported with nothing of either change lost.
#include "shell/change_password.h"

#include <gtest/gtest.h>

#include "shell/login.h"
#include "store/crypto.h"
#include "support/station_harness.h"

namespace tp::shell {
namespace {

using test::Station;

// Ann's password from the start, expected to still work after any refused or failed change.
constexpr const char* kOldPassword = "OldPass1";

// A first start with "ann" logged in.
class ChangePasswordTest : public test::StartedStationTest {
  protected:
    // Adds ann with the old password and makes her the session's user, the one whose password the
    // form changes.
    void prepare() override {
        addUser("ann", kOldPassword);
        station->session.GlobalUser = "ann";
    }
    User ann() { return user("ann"); }
    // The stored password is a hash (checked by looksLikePasswordHash below), so what was stored
    // is proved by logging in through the real login presenter.
    bool logsIn(std::string_view password) {
        LoginPresenter login(station->session);
        login.setUserName("ann");
        login.setPassword(password);
        return login.ok() == WindowResult::Completed;
    }
};

// Length counts characters, not bytes: "éèêë" is four characters and is refused. Leading blanks
// are stripped before storing, and trailing blanks are ignored in the match. Each entry keeps ten
// characters, so entries that differ only after the tenth match and store "abcdefghij".
TEST_F(ChangePasswordTest, EntriesAreTrimmedCutAndChecked) {
    constexpr const char* kTooShort = "Password must be at least 5 characters";
    constexpr const char* kNoMatch = "Entries do not match. Please try again";
    constexpr const char* kChanged = "Password Changed";
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* message;
        const char* loginAccepted;  // nullptr: the old password stays
        const char* loginRefused;
    };
    const Case cases[] = {
        {"three characters are too short", "abc", "abc", kTooShort, nullptr, "abc"},
        {"four characters are too short, whatever their bytes", "éèêë", "éèêë", kTooShort, nullptr,
         "éèêë"},
        {"blank entries are too short", "   ", "", kTooShort, nullptr, ""},
        {"five characters are enough", "abcde", "abcde", kChanged, "abcde", kOldPassword},
        {"five accented characters are enough", "éèêëà", "éèêëà", kChanged, "éèêëà", kOldPassword},
        {"different entries", "abcde", "abcdf", kNoMatch, nullptr, "abcde"},
        {"letter case counts in the match", "abcde", "ABCDE", kNoMatch, nullptr, "abcde"},
        {"leading blanks are stripped: typing them at log-in fails", "  abcde", "  abcde", kChanged,
         "abcde", "  abcde"},
        {"trailing blanks do not count in the match", "abcde  ", "abcde", kChanged, "abcde",
         kOldPassword},
        {"entries hold ten characters", "abcdefghijkl", "abcdefghijXY", kChanged, "abcdefghij",
         "abcdefghi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from fresh(), so a password stored by one case is not carried
        // into the next.
        fresh();
        ChangePasswordPresenter form(station->session);
        form.setFirst(c.first);
        form.setSecond(c.second);
        const WindowResult result = form.ok();
        // Every case shows exactly one message with an OK button, success included.
        ASSERT_EQ(station->prompter.shown.size(), 1u);
        EXPECT_EQ(station->prompter.shown[0].text, c.message);
        EXPECT_EQ(station->prompter.shown[0].buttons, kOk);
        if (c.loginAccepted) {
            EXPECT_EQ(result, WindowResult::Completed);
            EXPECT_TRUE(logsIn(c.loginAccepted));
        } else {
            EXPECT_EQ(result, WindowResult::None);  // the window stays open
            // After a refusal the focus goes back to the first entry.
            EXPECT_EQ(form.focus(), PasswordField::First);
            EXPECT_TRUE(logsIn(kOldPassword));
        }
        // After a successful change, the refused login is the old password or the form with
        // leading blanks.
        EXPECT_FALSE(logsIn(c.loginRefused));
        EXPECT_TRUE(store::looksLikePasswordHash(ann().Password));
    }
}

// Cancelling shows no message and leaves the old password working.
TEST_F(ChangePasswordTest, CancelWritesNothing) {
    ChangePasswordPresenter form(station->session);
    form.setFirst("abcdef");
    form.setSecond("abcdef");
    form.cancel();
    EXPECT_EQ(form.result(), WindowResult::Cancelled);
    EXPECT_TRUE(station->prompter.shown.empty());
    EXPECT_TRUE(logsIn(kOldPassword));
}

// GlobalUser names a user who is not stored. A Stop message offers to end the program: kYes ends
// it and kNo goes on. Either way the window ends Cancelled and the old password stays.
TEST_F(ChangePasswordTest, AMissingUserIsAStopAndTheWindowEndsCancelled) {
    for (int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer == kYes ? "end" : "go on");
        // The prompter is reset so that each answer is checked against a single message.
        station->prompter = {};
        station->prompter.answers = {answer};
        station->session.GlobalUser = "ghost";
        ChangePasswordPresenter form(station->session);
        form.setFirst("abcdef");
        form.setSecond("abcdef");
        EXPECT_EQ(form.ok(), WindowResult::Cancelled);
        ASSERT_EQ(station->prompter.shown.size(), 1u);
        EXPECT_EQ(station->prompter.shown[0].caption, "Stop");
        EXPECT_TRUE(station->prompter.shown[0].text.starts_with(
            "Error in USERS, old password retained\n\n"));
        EXPECT_EQ(form.programEnded(), answer == kYes);
    }
}

// Another station writes ann's record inside a transaction; `release` ends it.
struct OtherStation {
    // A second Station on the same folder reads ann with her stamp inside a Users transaction and
    // writes Department "Sales". The transaction stays open, holding its lock, until the test
    // commits it.
    explicit OtherStation(const std::filesystem::path& folder) : station(folder) {
        tp::test::openTables(*station.store, {store::TableId::Users});
        User u;
        u.UserName = "ann";
        store::Stamp st;
        EXPECT_TRUE(station.store->begin({store::TableId::Users}).ok());
        EXPECT_TRUE(station.store->get("USERNAME_KEY", u, &st).ok());
        u.Department = "Sales";
        EXPECT_TRUE(station.store->put(u, st).ok());
    }
    Station station;
};

// In the first case the other station commits during the first lock wait, so the stamp read
// earlier no longer matches. In the second case the lock outlasts the wait. The message ends with
// each case's code in parentheses.
TEST_F(ChangePasswordTest, AUserChangedByAnotherStationMeanwhileIsReportedAndKept) {
    struct Case {
        const char* what;
        bool commitWhileWaiting;  // else the other station holds its lock past the wait
        const char* errorEnd;
    };
    const Case cases[] = {
        {"changed after it was read", true, "(89)"},
        {"locked for longer than the wait", false, "(32)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        OtherStation other(folder->path());
        int waits = 0;
        // The observer runs on each lock wait. Only the first wait commits, and only in the first
        // case. `waits == 1` below shows that exactly one wait happens in both cases.
        station->store->setLockWaitObserver([&] {
            if (waits++ == 0 && c.commitWhileWaiting) {
                EXPECT_TRUE(other.station.store->commit().ok());
            }
        });
        ChangePasswordPresenter form(station->session);
        form.setFirst("NewPass1");
        form.setSecond("NewPass1");
        EXPECT_EQ(form.ok(), WindowResult::Cancelled);
        EXPECT_EQ(waits, 1);
        if (!c.commitWhileWaiting) {
            // Committing afterwards keeps the other station's change and frees the lock for the
            // reads below.
            EXPECT_TRUE(other.station.store->commit().ok());
        }

        ASSERT_EQ(station->prompter.shown.size(), 1u);
        const MessageBox& box = station->prompter.shown[0];
        EXPECT_EQ(box.caption, "Information Safeguard");
        EXPECT_TRUE(box.text.starts_with("Transaction cancelled - ")) << box.text;
        EXPECT_TRUE(box.text.ends_with(c.errorEnd)) << box.text;
        // After the failure the User buffer is cleared, the other station's Department stays, the
        // old password still verifies, and no transaction is left open.
        EXPECT_EQ(station->session.buffers.of<User>().record, User{});
        EXPECT_EQ(ann().Department, "Sales");
        EXPECT_TRUE(store::verifyPassword(ann().Password, kOldPassword));
        EXPECT_FALSE(station->store->inTransaction());
    }
}

}  // namespace
}  // namespace tp::shell
