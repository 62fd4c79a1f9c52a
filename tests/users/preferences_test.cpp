// The preferences form and the System Wide Settings form against a real store: the insert and
// change paths, the priority's range, the default person, change detection against another
// station, Cancel, the administrators-only rule, and the log-in limit set through the form.
#include "users/preferences_form.h"

#include <gtest/gtest.h>

#include "shell/login.h"
#include "users/system_settings_form.h"
#include "users_fixture.h"

namespace tp::users {
namespace {

using test::kAdmin;
using test::UsersTest;

class Preferences : public UsersTest {
  protected:
    void prepare() override {
        UsersTest::prepare();
        addUser("ann", "secret1");
        addUser("bob", "secret2");
        addPerson(2, "ann", "User");
        addPerson(3, "bob", "User");
        addPerson(4, "carl", "Open");
        // Logs in as ann with access 0, so every preferences form in these tests reads and writes
        // ann's record as an ordinary user.
        logIn("ann", 0);
    }
    // Person.User is set to the short name itself; carl gets no addUser call, so he is an Open
    // person without a log-in.
    void addPerson(Long number, const char* name, const char* type) {
        Person p;
        p.PersonNumber = number;
        p.ShortName = name;
        p.Type = type;
        p.User = name;
        // A fatal ASSERT inside this void helper returns only from the helper, and the calling
        // test goes on.
        ASSERT_TRUE(store().add(p).ok());
    }
    std::optional<UserPref> storedPrefs(const char* name) {
        UserPref p;
        p.UserName = name;
        // get's result is truthy when the read fails (its ok() marks success elsewhere), so a
        // missing record gives nullopt.
        if (store().get("USERNAME_KEY", p)) return std::nullopt;
        return p;
    }
    // Runs "User Preferences" of the frame with a form the test drives through `drive`.
    template <class Drive>
    shell::WindowOutcome runPreferences(Drive drive) {
        // The frame's runUserPreferences reaches the form only through this window table, so the
        // test sees which action the frame asked for. The lambda captures drive by reference and
        // is registered anew on each call.
        windows.set(WindowId::UserPreferences,
                    [&](shell::Session& s, const shell::WindowRequest& r) {
                        // The request is Insert when ann has no preferences record and Change when
                        // one exists.
                        lastRequest = r.action;
                        PreferencesForm f(s, r, windows);
                        // A form that fails to open returns at once and drive never runs.
                        if (!f.open()) return f.outcome();
                        drive(f);
                        return f.outcome();
                    });
        return runUserPreferences(session(), windows);
    }
    RequestedAction lastRequest = RequestedAction::None;
};

TEST_F(Preferences, AUserWithoutPreferencesGetsTheDefaultsAndOkCreatesHisRecord) {
    UserPref seen;
    const auto outcome = runPreferences([&](PreferencesForm& f) {
        // Taken before ok, so it shows the defaults the form offered, not a reread.
        seen = f.preferences();
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    EXPECT_EQ(lastRequest, RequestedAction::Insert);
    EXPECT_EQ(seen.UserName, "ann");
    EXPECT_EQ(seen.Priority, 9);
    EXPECT_EQ(seen.Port, "com2");
    EXPECT_EQ(seen.Alarm, 1);
    EXPECT_EQ(seen.Delay, 5);
    EXPECT_TRUE(outcome.completed());
    ASSERT_TRUE(storedPrefs("ann"));
    // On the Insert path even an untouched OK writes the record, unlike the Change path below.
    EXPECT_EQ(*storedPrefs("ann"), defaultPreferences("ann"));
}

TEST_F(Preferences, APriorityOutsideOneToNineIsRefusedWithWarningTenAndNothingIsWritten) {
    // 0 and 10 are just outside the range; 1 and 9 check that both edges are accepted.
    for (const int priority : {0, 10, 1, 9}) {
        SCOPED_TRACE(priority);
        // All passes share one station prompter, so earlier messages are cleared first.
        station->prompter.shown.clear();
        runPreferences([&](PreferencesForm& f) {
            f.setPriority(priority);
            const bool inRange = priority >= 1 && priority <= 9;
            EXPECT_EQ(f.leavePriority(), inRange);
            if (inRange) {
                EXPECT_TRUE(shown().empty());
                // In-range passes return without OK, so no record is ever written and every pass
                // starts again on the Insert path.
                return;
            }
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].text, "The value of USP:Priority must be between 1 and 9.");
            // OK is refused while the priority is out of range, leaving the form open with focus
            // back on the field.
            EXPECT_EQ(f.ok(), WindowResult::None);
            EXPECT_EQ(f.focus(), PreferenceField::Priority);
            EXPECT_FALSE(storedPrefs("ann"));
        });
    }
}

TEST_F(Preferences, OkWithoutAChangeWritesNothingAndAChangeIsWritten) {
    UserPref mine = defaultPreferences("ann");
    ASSERT_TRUE(store().add(mine).ok());
    store::Stamp before;
    UserPref probe;
    probe.UserName = "ann";
    ASSERT_TRUE(store().get("USERNAME_KEY", probe, &before).ok());

    // With a record already present the frame asks for Change, and an OK with nothing changed must
    // not bump the stored version.
    runPreferences([&](PreferencesForm& f) { EXPECT_EQ(f.ok(), WindowResult::Completed); });
    EXPECT_EQ(lastRequest, RequestedAction::Change);
    store::Stamp after;
    ASSERT_TRUE(store().get("USERNAME_KEY", probe, &after).ok());
    EXPECT_EQ(after.version, before.version);

    runPreferences([&](PreferencesForm& f) {
        f.setPriority(2);
        // setPort takes an index; index 3 is stored as "com4".
        f.setPort(3);
        f.setAlarm(false);
        f.setAssigneeConclude(true);
        f.setDelay(40000);  // more than the field holds: kept at its highest
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    const UserPref p = *storedPrefs("ann");
    EXPECT_EQ(p.Priority, 2);
    EXPECT_EQ(p.Port, "com4");
    EXPECT_EQ(p.Alarm, 0);
    EXPECT_EQ(p.AssigneeConclude, 1);
    // 32767 is the largest signed 16-bit value, so 40000 is held at that.
    EXPECT_EQ(p.Delay, 32767);
}

TEST_F(Preferences, AnotherStationsChangeIsShownAndKeptUntilOkAgain) {
    UserPref mine = defaultPreferences("ann");
    ASSERT_TRUE(store().add(mine).ok());
    shell::test::Station other(folder->path());
    runPreferences([&](PreferencesForm& f) {
        UserPref theirs;
        theirs.UserName = "ann";
        store::Stamp at;
        ASSERT_TRUE(other.store->get("USERNAME_KEY", theirs, &at, true).ok());
        theirs.Delay = 77;
        // The other station writes Delay 77, leaving the stamp ann's form read from out of date.
        ASSERT_TRUE(other.store->put(theirs, at).ok());

        f.setPriority(4);
        // The stale OK shows a message and reloads the form with the other station's record; the
        // priority typed here is dropped.
        EXPECT_EQ(f.ok(), WindowResult::None);
        EXPECT_FALSE(shown().empty());
        EXPECT_EQ(f.preferences().Delay, 77);
        // The first OK wrote nothing, so the file still holds the default priority.
        EXPECT_EQ(storedPrefs("ann")->Priority, 9);
        // The priority must be typed again because the reload replaced it.
        f.setPriority(4);
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    // The second OK keeps both the other station's delay and this station's priority.
    EXPECT_EQ(storedPrefs("ann")->Priority, 4);
    EXPECT_EQ(storedPrefs("ann")->Delay, 77);
}

TEST_F(Preferences, CancelAfterAChangeAsksAndNoKeepsTheFormOpen) {
    runPreferences([&](PreferencesForm& f) {
        f.setAlarm(false);
        // The first cancel uses the No and keeps the form open; the second uses the Yes.
        answers() = {kNo, kYes};
        EXPECT_EQ(f.cancel(), WindowResult::None);
        EXPECT_EQ(shown().back().text, "Are you sure you want to cancel?");
        EXPECT_EQ(f.cancel(), WindowResult::Cancelled);
    });
    // OK was never pressed on the Insert path, so nothing reaches the file.
    EXPECT_FALSE(storedPrefs("ann"));
}

TEST_F(Preferences, TheDefaultPersonIsChosenAmongTheAssignableAndCheckedWhenTyped) {
    tp::test::openTables(store(), {TableId::SystemPref});
    windows.set(WindowId::PeopleAssignable, [&](shell::Session& s, const shell::WindowRequest& r) {
        EXPECT_EQ(r.action, RequestedAction::Select);
        s.buffers.of<Person>().record.ShortName = "carl";
        return WindowResult::Completed;
    });
    runPreferences([&](PreferencesForm& f) {
        EXPECT_TRUE(f.lookUpEnabled());
        f.lookUpPerson();
        EXPECT_EQ(f.preferences().Person, "carl");
        // Bob is a user who gave Ann no right to assign to him.
        f.setPerson("bob");
        // A typed person is checked at OK; bob has no UserAssgn row naming ann, so OK is refused
        // with focus on the field.
        EXPECT_EQ(f.ok(), WindowResult::None);
        EXPECT_EQ(f.focus(), PreferenceField::Person);
        EXPECT_EQ(shown().back().text,
                  "You cannot give assignments to this person. Choose one from the list of "
                  "people who can be assigned.");
        // A row with bob first and ann second lets ann give assignments to bob.
        UserAssgn right{"bob", "ann"};
        ASSERT_TRUE(store().add(right).ok());
        // The check reads the store at OK time, so the new row counts without reopening the form.
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    });
    // The typed name is stored as typed, in small letters.
    EXPECT_EQ(storedPrefs("ann")->Person, "bob");
}

// ---- System Wide Settings ----

class Settings : public UsersTest {
  protected:
    // Reads the record freshly from the store into a new buffer, so it shows the file's copy and
    // not the session's.
    SystemPref stored() {
        shell::RecordBuffer<SystemPref> b;
        EXPECT_TRUE(shell::readSettingsRecord(store(), b).ok());
        return b.record;
    }
};

TEST_F(Settings, OnlySystemAdministratorsOpenItAndInsertOrDeleteAreRefused) {
    struct Case {
        Byte access;
        RequestedAction action;
        bool opens;
        const char* text;
    };
    // Access 0 and 1 are refused without a message; access 2 opens for Change, but Insert and
    // Delete are refused with a message.
    const Case cases[] = {
        {0, RequestedAction::Change, false, nullptr},
        {1, RequestedAction::Change, false, nullptr},
        {2, RequestedAction::Change, true, nullptr},
        {2, RequestedAction::Insert, false,
         "This procedure was called to insert a record. Inserts are not allowed for this "
         "procedure."},
        {2, RequestedAction::Delete, false,
         "This procedure was called to delete a record Deletions are not allowed for this "
         "procedure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.access));
        station->prompter.shown.clear();
        // Logging in again on each pass sets the access level that open checks.
        logIn(kAdmin, c.access);
        SystemSettingsForm f(session(), {c.action});
        EXPECT_EQ(f.open(), c.opens);
        if (c.text) {
            ASSERT_EQ(shown().size(), 1u);
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(shown()[0].text.rfind(c.text, 0), 0u) << shown()[0].text;
        } else {
            EXPECT_TRUE(shown().empty());
        }
    }
}

TEST_F(Settings, ChangesAreWrittenZeroIsValidAndCancelRestoresTheStationsCopy) {
    const SystemPref before = stored();
    {
        SystemSettingsForm f(session(), {RequestedAction::Change});
        ASSERT_TRUE(f.open());
        f.setViewAll(true);
        // Cancel puts the session's SystemPref buffer back to the copy read at open, dropping the
        // ViewAll change.
        EXPECT_EQ(f.cancel(), WindowResult::Cancelled);
        EXPECT_EQ(session().buffers.of<SystemPref>().record, before);
    }
    EXPECT_EQ(stored(), before);
    SystemSettingsForm f(session(), {RequestedAction::Change});
    ASSERT_TRUE(f.open());
    // Zero is accepted for both the log-in limit and the backup hours.
    f.setAccessTries(0);
    f.setBackupHours(0);
    f.setPrivatePeople(false);
    f.setConfidential(false);
    f.setViewAll(true);
    EXPECT_EQ(f.ok(), WindowResult::Completed);
    const SystemPref after = stored();
    EXPECT_EQ(after.AccessTries, 0);
    EXPECT_EQ(after.BackupHours, 0);
    EXPECT_EQ(after.PrivatePeople, 0);
    EXPECT_EQ(after.Confidential, 0);
    EXPECT_EQ(after.ViewAll, 1);
    // TCF was not touched in the form and must come through the write unchanged.
    EXPECT_EQ(after.TCF, before.TCF);
    // After OK the session buffer holds exactly what was written.
    EXPECT_EQ(session().buffers.of<SystemPref>().record, after);
}

TEST_F(Settings, AnotherAdministratorsChangeIsShownAndNotOverwritten) {
    shell::test::Station other(folder->path());
    SystemSettingsForm f(session(), {RequestedAction::Change});
    ASSERT_TRUE(f.open());
    shell::RecordBuffer<SystemPref> theirs;
    ASSERT_TRUE(shell::readSettingsRecord(*other.store, theirs).ok());
    theirs.record.BackupHours = 5;
    // Another station writes BackupHours 5 after this form opened, so this form's stamp is stale.
    ASSERT_TRUE(other.store->put(theirs.record, theirs.stamp).ok());

    f.setAccessTries(3);
    // OK is refused and the form reloads, showing the other administrator's value.
    EXPECT_EQ(f.ok(), WindowResult::None);
    EXPECT_EQ(f.settings().BackupHours, 5);
    EXPECT_EQ(stored().AccessTries, 0);
    // The reload dropped the typed 3, so it is typed again before the second OK.
    f.setAccessTries(3);
    EXPECT_EQ(f.ok(), WindowResult::Completed);
    EXPECT_EQ(stored().AccessTries, 3);
    EXPECT_EQ(stored().BackupHours, 5);
}

// The limit set in the form suspends the user whose wrong password crosses it.
TEST_F(Settings, TheLogInLimitSetHereSuspendsAfterThatManyFailures) {
    addUser("ann", "right-one");
    SystemSettingsForm f(session(), {RequestedAction::Change});
    ASSERT_TRUE(f.open());
    // With a limit of 2, two wrong passwords are tolerated and the third crosses it.
    f.setAccessTries(2);
    ASSERT_EQ(f.ok(), WindowResult::Completed);

    shell::LoginPresenter login(session());
    login.setUserName("ann");
    login.setPassword("wrong");
    EXPECT_EQ(login.ok(), WindowResult::None);
    EXPECT_EQ(login.ok(), WindowResult::None);
    // Two failures leave the user still unsuspended.
    EXPECT_EQ(user("ann").FailFlag, 0);
    // The third failure closes the log-in with Cancelled and sets FailFlag to 1.
    EXPECT_EQ(login.ok(), WindowResult::Cancelled);
    EXPECT_EQ(user("ann").FailFlag, 1);
    EXPECT_EQ(shown().back().text, "Too many password failures, See your System Administrator.");
}

}  // namespace
}  // namespace tp::users
