// The conclude operation against a real data folder: closing a non-repeating assignment with its
// reminders, moving a repeating one, the log lines, who may conclude, a rule that cannot be read,
// two stations concluding the same assignment (one after the other and at the same moment), and
// failures that must leave nothing half-written.
#include "assign/conclude.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "shell/startup.h"
#include "shell/translation.h"
#include "support/station_harness.h"
#include "users/access.h"

namespace tp::assign {
namespace {

using shell::test::kToday;
using shell::test::Station;

// The owner of every assignment and reminder these tests add, and the user each test starts logged
// in as; the permission cases then switch to other users.
const std::string kOwner(shell::kFirstUserName);

// A long date anyone can read in a test: "10/3/2026".
std::string shortText(Long day) {
    // Passed to conclude as its date formatter, so every expected log text below depends on this
    // day/month/year order with no zero padding.
    const YearMonthDay d = fromDayNumber(day);
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

// Each test gets a started station on its own data folder; lastNumber and lastReminder hand out
// numbers from 1 in the order of adding, which the expected reminder lists rely on.
class ConcludeTest : public shell::test::StartedStationTest {
  protected:
    // Runs before each test, so conclude passes its permission check unless a test changes
    // GlobalUser.
    void prepare() override { station->session.GlobalUser = kOwner; }

    // Adds an assignment given by the first user to "PAT", due 10 March 2026.
    Assignment add(std::string_view repeatType, std::string_view log = "Created   ") {
        Assignment a;
        a.AssignNumber = ++lastNumber;
        a.Name = "Water the plants";
        a.Person = "PAT";
        a.UserName = kOwner;
        // The due date is kToday, so a rule of N days or weeks after the last due date moves it to
        // kToday plus N days or 7N days.
        a.DueDate = kToday;
        a.AssignedDate = kToday - 10;
        a.Priority = 5;
        a.RepeatType = std::string(repeatType);
        // The default log ends in blanks, yet the first test expects "Created\r..." after
        // concluding, so trailing blanks are dropped before the new entry.
        a.Log = std::string(log);
        // EXPECT rather than ASSERT: a failed add is recorded, but the copy is still returned and
        // used.
        EXPECT_TRUE(station->store->add(a).ok());
        return a;
    }
    void addReminder(Long assignNumber) {
        Reminder r;
        // Reminder numbers run 1, 2, 3... across all assignments in a test, so remindersOf can
        // find each one by scanning up to lastReminder.
        r.RemindNumber = ++lastReminder;
        r.AssignNumber = assignNumber;
        r.Note = "reminder " + std::to_string(lastReminder);
        r.User = kOwner;
        EXPECT_TRUE(station->store->add(r).ok());
    }
    std::vector<Long> remindersOf(Long assignNumber) {
        std::vector<Long> found;
        // Tries every number handed out; a reminder that was deleted fails the get and is skipped,
        // so the result lists only the survivors, in ascending order.
        for (Long n = 1; n <= lastReminder; ++n) {
            Reminder r;
            r.RemindNumber = n;
            if (station->store->get("REMINDERNUMBER_KEY", r).ok() && r.AssignNumber == assignNumber)
                found.push_back(n);
        }
        return found;
    }
    Assignment stored(Long number) {
        Assignment a;
        a.AssignNumber = number;
        // A fresh, unwatched read from the store, so tests compare what was written, not what a
        // buffer holds.
        EXPECT_TRUE(station->store->get("NUMBER_KEY", a).ok());
        return a;
    }
    // Reads the assignment into the station's buffer with change detection, as a list does.
    static void readWatched(Station& at, Long number) {
        auto& buffer = at.session.buffers.of<Assignment>();
        buffer.clear();
        buffer.record.AssignNumber = number;
        // The final true asks for change detection: the stamp lets a later put or conclude notice
        // a write by another station in between.
        ASSERT_TRUE(at.store->get("NUMBER_KEY", buffer.record, &buffer.stamp, true).ok());
    }
    // Changes the stored assignment as another form would, and returns it as stored.
    template <class Change>
    Assignment change(Long number, Change edit) {
        readWatched(*station, number);
        auto& buffer = station->session.buffers.of<Assignment>();
        // The buffer keeps the edited and written record, so a test can conclude right after
        // change without reading it again.
        edit(buffer.record);
        // Writes with the watched stamp from the read just before, as a form's save would.
        EXPECT_TRUE(station->store->put(buffer.record, buffer.stamp).ok());
        return buffer.record;
    }
    ConcludeResult concludeAt(Station& at, const RuleTexts& texts = {}) {
        // Concludes whatever the station's assignment buffer holds; with no RuleTexts given, no
        // translator is available for reading rule words.
        return conclude(at.session, texts, shortText);
    }

    Long lastNumber = 0;
    Long lastReminder = 0;
};

// Reminders 1 and 3 belong to a and reminder 2 to other, so only 2 may survive.
TEST_F(ConcludeTest, ClosesANonRepeatingAssignmentAndDeletesItsReminders) {
    const Assignment a = add("No Repeats");
    const Assignment other = add("No Repeats");
    addReminder(a.AssignNumber);
    addReminder(other.AssignNumber);
    addReminder(a.AssignNumber);
    readWatched(*station, a.AssignNumber);

    const ConcludeResult r = concludeAt(*station);
    EXPECT_EQ(r.outcome, ConcludeOutcome::Closed);
    EXPECT_TRUE(r.written());
    // On success none of the three reporting channels is filled.
    EXPECT_FALSE(r.warning || r.message || !r.stopText.empty());

    Assignment expected = a;
    expected.CloseDate = kToday;
    // A closed assignment logs "Concluded" without the "Repeat" prefix that a moved one gets.
    expected.Log = "Created\rConcluded 10/3/2026";
    EXPECT_EQ(stored(a.AssignNumber), expected);
    EXPECT_TRUE(remindersOf(a.AssignNumber).empty());
    EXPECT_EQ(remindersOf(other.AssignNumber), std::vector<Long>{2});
    // The buffer is refreshed to the record as stored.
    EXPECT_EQ(station->session.buffers.of<Assignment>().record, expected);
    // conclude itself shows nothing; showing is left to showConcludeResult.
    EXPECT_TRUE(station->prompter.shown.empty());
}

TEST_F(ConcludeTest, MovesARepeatingAssignmentAndKeepsItsReminders) {
    // change leaves the assignment read watched in the buffer, which is what concludeAt works on.
    const Assignment a = change(add("Weeks after Last Due", "Created 09:00\r").AssignNumber,
                                [](Assignment& r) { r.RepNumber = 2; });
    addReminder(a.AssignNumber);

    const ConcludeResult r = concludeAt(*station);
    EXPECT_EQ(r.outcome, ConcludeOutcome::Moved);

    Assignment expected = a;
    // RepNumber 2 weeks after a due date of kToday: 2 × 7 = 14 days.
    expected.DueDate = kToday + 14;
    expected.PrevClose = kToday;
    // The log already ends in "\r" and another "\r" is added before the entry, so the existing
    // line break is kept rather than trimmed.
    expected.Log = "Created 09:00\r\rRepeat Concluded 10/3/2026";
    EXPECT_EQ(stored(a.AssignNumber), expected);
    EXPECT_EQ(remindersOf(a.AssignNumber), std::vector<Long>{1});

    // The buffer holds the stored version: the form's following OK may write it back watched.
    auto& buffer = station->session.buffers.of<Assignment>();
    EXPECT_EQ(buffer.record, expected);
    EXPECT_TRUE(buffer.stamp.watched);
    // The put succeeds, so conclude left an up-to-date watched stamp in the buffer after its own
    // write.
    EXPECT_TRUE(station->store->put(buffer.record, buffer.stamp).ok());
}

TEST_F(ConcludeTest, AnUnknownRepeatTypeIsLoggedAndKeepsItsDate) {
    const Assignment a = add("Fortnightly");
    addReminder(a.AssignNumber);
    readWatched(*station, a.AssignNumber);
    // An unrecognised repeat type neither closes nor moves: the outcome is Logged.
    EXPECT_EQ(concludeAt(*station).outcome, ConcludeOutcome::Logged);
    const Assignment now = stored(a.AssignNumber);
    EXPECT_EQ(now.DueDate, a.DueDate);
    EXPECT_EQ(now.CloseDate, 0);
    // PrevClose and the log are still written, while the due date, close date and reminders stay
    // unchanged.
    EXPECT_EQ(now.PrevClose, kToday);
    EXPECT_EQ(now.Log, "Created\rRepeat Concluded 10/3/2026");
    EXPECT_EQ(remindersOf(a.AssignNumber).size(), 1u);
}

// Case by case: access 2 concludes even without the assignee flag; PAT concludes with the flag but
// not with access 1 alone; KIM is refused even with the flag.
TEST_F(ConcludeTest, OnlyTheOwnerAnAdministratorOrAPermittedAssigneeConcludes) {
    const struct {
        const char* user;
        Byte access;
        Byte assigneeConclude;
        bool allowed;
    } cases[] = {
        {"AAAAAAAAAAAAAAA", 0, 0, true},
        {"BOSS", 2, 0, true},
        {"PAT", 0, 1, true},
        {"PAT", 1, 0, false},
        {"KIM", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " access " + std::to_string(c.access));
        // A new assignment for each case, so an earlier close cannot affect a later one; change
        // also loads it into the buffer.
        const Assignment a = change(add("No Repeats").AssignNumber, [&](Assignment& r) {
            r.AssigneeConclude = c.assigneeConclude;
        });
        addReminder(a.AssignNumber);
        // The user is switched only after adding, so the assignment's owner stays kOwner.
        station->session.GlobalUser = c.user;
        station->session.GlobalUserAccess = c.access;

        const ConcludeResult r = concludeAt(*station);
        EXPECT_EQ(r.outcome, c.allowed ? ConcludeOutcome::Closed : ConcludeOutcome::NotAllowed);
        // conclude must agree with users::mayConclude for the same viewer.
        EXPECT_EQ(users::mayConclude(users::viewerOf(station->session), a), c.allowed);
        EXPECT_EQ(stored(a.AssignNumber).CloseDate, c.allowed ? kToday : 0);
        EXPECT_EQ(remindersOf(a.AssignNumber).empty(), c.allowed);
        EXPECT_FALSE(r.warning || r.message || !r.stopText.empty());
    }
    // A refusal reports nothing through the prompter or the result.
    EXPECT_TRUE(station->prompter.shown.empty());
}

TEST_F(ConcludeTest, AnOccurrenceKnownInNoLanguageIsReportedAndNothingIsWritten) {
    const Assignment a = change(add("Specific Weekday").AssignNumber, [](Assignment& r) {
        r.WeekInMonth = "Der.";  // "Last", written by a French station
        r.WeekDay = "Vendredi";
        r.DayNo = 5;
    });
    const auto& buffer = station->session.buffers.of<Assignment>();

    // Without a translator the French occurrence word cannot be matched.
    const ConcludeResult r = concludeAt(*station);
    EXPECT_EQ(r.outcome, ConcludeOutcome::RuleNotUsable);
    EXPECT_EQ(r.repeatError, RepeatError::UnknownOccurrence);
    ASSERT_TRUE(r.message);
    // The message quotes the word that could not be read.
    EXPECT_NE(r.message->text.find("\"Der.\""), std::string::npos) << r.message->text;
    // Neither the stored record nor the buffer is changed.
    EXPECT_EQ(stored(a.AssignNumber), a);
    EXPECT_EQ(buffer.record, a);

    // The station that knows the shipped French texts moves it to the last Friday of April.
    shell::FileTranslator french(
        std::filesystem::path(TP_SOURCE_DIR) / "resources" / "translations", "C");
    // The assertion takes a return of 0 as a loaded translator.
    ASSERT_EQ(french.initTranslator(shell::kFrenchTranslations, shell::FileChoice::AsNamed), 0);
    EXPECT_EQ(concludeAt(*station, RuleTexts{&french}).outcome, ConcludeOutcome::Moved);
    EXPECT_EQ(stored(a.AssignNumber).DueDate, dayNumber(2026, 4, 24));
}

TEST_F(ConcludeTest, TheSecondOfTwoStationsGetsChangedElsewhereAndTheDateMovesOnce) {
    const Assignment a =
        change(add("Days after Last Due").AssignNumber, [](Assignment& r) { r.RepNumber = 7; });
    // A second station on the same folder; both read the same version watched before either
    // concludes.
    Station second(folder->path());
    second.session.GlobalUser = kOwner;
    readWatched(*station, a.AssignNumber);
    readWatched(second, a.AssignNumber);

    EXPECT_EQ(concludeAt(*station).outcome, ConcludeOutcome::Moved);
    const ConcludeResult late = concludeAt(second);
    // The second station's stamp is stale after the first one's write, so its conclude is refused.
    EXPECT_EQ(late.outcome, ConcludeOutcome::ChangedElsewhere);
    EXPECT_EQ(late.error.code, store::kChangedElsewhere);
    ASSERT_TRUE(late.warning);
    // The same warning number as the changed-by-another-station request in the last test.
    EXPECT_EQ(late.warning->number, 15);

    const Assignment now = stored(a.AssignNumber);
    // Moved once by 7 days, not twice.
    EXPECT_EQ(now.DueDate, kToday + 7);
    EXPECT_EQ(now.Log, "Created\rRepeat Concluded 10/3/2026");
    // The late station now holds the first one's version, and may conclude again deliberately.
    EXPECT_EQ(second.session.buffers.of<Assignment>().record, now);
    EXPECT_EQ(concludeAt(second).outcome, ConcludeOutcome::Moved);
    // The deliberate second conclude moves again by 7 days: kToday + 14.
    EXPECT_EQ(stored(a.AssignNumber).DueDate, kToday + 14);
}

TEST_F(ConcludeTest, TwoStationsConcludingAtTheSameMomentMoveTheDateOnce) {
    const Assignment a =
        change(add("Days after Last Due").AssignNumber, [](Assignment& r) { r.RepNumber = 1; });
    Station second(folder->path());
    second.session.GlobalUser = kOwner;
    readWatched(*station, a.AssignNumber);
    readWatched(second, a.AssignNumber);

    // The barrier releases both threads together so the two concludes overlap; which one wins is
    // not fixed, so the results are counted rather than read by index.
    std::barrier start(2);
    ConcludeResult results[2];
    std::thread other([&] {
        start.arrive_and_wait();
        results[1] = concludeAt(second);
    });
    start.arrive_and_wait();
    results[0] = concludeAt(*station);
    other.join();

    int moved = 0;
    int refused = 0;
    for (const ConcludeResult& r : results) {
        moved += r.outcome == ConcludeOutcome::Moved;
        refused += r.outcome == ConcludeOutcome::ChangedElsewhere;
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(refused, 1);
    // RepNumber 1 moves the date one day, and only once.
    EXPECT_EQ(stored(a.AssignNumber).DueDate, kToday + 1);
}

TEST_F(ConcludeTest, AFailedWriteLeavesTheRecordAndItsRemindersAsTheyWere) {
    const Assignment a = add("No Repeats");
    addReminder(a.AssignNumber);
    addReminder(a.AssignNumber);
    // Every update of the stored assignments aborts, so the write that closes the record fails
    // after the reminders were already deleted in the same transaction.
    ASSERT_TRUE(station->store
                    ->execRaw("CREATE TRIGGER refuse BEFORE UPDATE ON ASSIGNME "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .ok());
    readWatched(*station, a.AssignNumber);

    const ConcludeResult r = concludeAt(*station);
    EXPECT_EQ(r.outcome, ConcludeOutcome::Failed);
    EXPECT_FALSE(r.written());
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->caption, "Information Safeguard");
    // The safeguard text is kept to at most 50 characters.
    EXPECT_LE(r.message->text.size(), 50u);
    // The failure leaves no transaction open.
    EXPECT_FALSE(station->store->inTransaction());
    EXPECT_EQ(stored(a.AssignNumber), a);
    EXPECT_EQ(remindersOf(a.AssignNumber).size(), 2u);  // deleted, then restored by the rollback
    ASSERT_TRUE(station->store->execRaw("DROP TRIGGER refuse").ok());
}

TEST_F(ConcludeTest, AnAssignmentGoneSinceItWasListedIsReportedNotConcluded) {
    const Assignment a = add("No Repeats");
    readWatched(*station, a.AssignNumber);
    auto& buffer = station->session.buffers.of<Assignment>();
    // Removes the row with the watched stamp, as another station deleting it would.
    ASSERT_TRUE(station->store->remove(store::TableId::Assignment, buffer.stamp).ok());

    const ConcludeResult watched = concludeAt(*station);
    EXPECT_EQ(watched.outcome, ConcludeOutcome::Failed);
    ASSERT_TRUE(watched.warning);
    // The watched caller and the caller with only a number get the same warning, 35.
    EXPECT_EQ(watched.warning->number, 35);

    // With an empty stamp, conclude must find the record by its number.
    buffer.stamp = {};  // a caller that knows only the number
    buffer.record.AssignNumber = a.AssignNumber;
    const ConcludeResult byNumber = concludeAt(*station);
    ASSERT_TRUE(byNumber.warning);
    EXPECT_EQ(byNumber.warning->number, 35);
}

TEST_F(ConcludeTest, ACallerWithOnlyTheNumberConcludesTheStoredRecord) {
    const Assignment a = add("No Repeats");
    auto& buffer = station->session.buffers.of<Assignment>();
    buffer.clear();
    buffer.record.AssignNumber = a.AssignNumber;
    buffer.record.Name = "edited in a form, not saved";
    // Concludes the stored record, not the unsaved edit in the buffer, and then reloads the buffer
    // with the result.
    EXPECT_EQ(concludeAt(*station).outcome, ConcludeOutcome::Closed);
    EXPECT_EQ(stored(a.AssignNumber).Name, a.Name);
    EXPECT_EQ(buffer.record.Name, a.Name);
    EXPECT_EQ(buffer.record.CloseDate, kToday);
}

TEST_F(ConcludeTest, ResultsAreShownThroughTheSessionsWarningsAndPrompter) {
    ConcludeResult changed;
    changed.warning = store::WarningRequest{
        15, "Record Changed by Another Station", {}, store::Error::of(store::kChangedElsewhere)};
    ConcludeResult safeguard;
    safeguard.message =
        MessageBox{"Information Safeguard", "Disk Error (90)", Icon::Warning, kOk, kOk};
    ConcludeResult unreadable;
    unreadable.stopText = "Locked (32) ASSIGNMENT";

    auto& prompter = station->prompter;
    ConcludeResult moved;
    moved.outcome = ConcludeOutcome::Moved;
    // A moved result shows nothing and returns false.
    EXPECT_FALSE(showConcludeResult(station->session, moved));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(showConcludeResult(station->session, changed));
    EXPECT_FALSE(showConcludeResult(station->session, safeguard));
    // The Stop prompt is answered Yes, and only that call returns true.
    prompter.answers = {kYes};
    EXPECT_TRUE(showConcludeResult(station->session, unreadable));
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].text, "This record was changed by another station.");
    EXPECT_EQ(prompter.shown[1], safeguard.message);
    EXPECT_EQ(prompter.shown[2].caption, "Stop");
    // The stop text is also recorded as an ending.
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Locked (32) ASSIGNMENT"});
}

}  // namespace
}  // namespace tp::assign
