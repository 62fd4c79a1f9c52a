// The calendar export of a logged-in user on a real data folder: which assignments it writes for
// each choice (his own open ones only), their reminders as alarms or events of their own, their
// projects, UIDs that stay the same from one export to the next and on another station, and a file
// that cannot be written reported as such with nothing left behind. Read back with
// python3-icalendar.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "export/calendar_export.h"
#include "export/export_fixture.h"
#include "export/ics_text.h"
#include "support/station_harness.h"

namespace tp::exporting {
namespace {

using shell::test::Station;
using store::TableId;

// Answers the save question with a fixed file, or cancels when none is set.
class ScriptedFiles final : public shell::FileChooser {
  public:
    // An empty optional makes `chooseSaveFile` act as a cancel. `asked` counts each call.
    std::optional<std::filesystem::path> answer;
    int asked = 0;
    std::optional<std::filesystem::path> chooseSaveFile(const shell::SaveFileQuestion&) override {
        ++asked;
        return answer;
    }
};

// The station runs on a fresh data folder with ANNE logged in. The output goes to a separate
// folder, so the tests can check that folder is empty when nothing is written.
class CalendarExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        station = std::make_unique<Station>(data.path());
        station->start();
        station->session.GlobalUser = "ANNE";
        tp::test::openTables(*station->store,
                             {TableId::Assignment, TableId::Reminder, TableId::ProjAssgn});
        // The arguments are number, name, person and owner. Assignment 3 is neither given to nor
        // by ANNE. Assignment 4 is hers but concluded. Assignment 5 is both given to and by her,
        // so every choice includes it.
        add(1, "For Anne", "ANNE", "BOB");
        add(2, "By Anne", "CARL", "ANNE");
        add(3, "Not hers", "CARL", "BOB");
        add(4, "Concluded", "ANNE", "BOB", /*closed=*/true);
        add(5, "Her own", "ANNE", "ANNE");
        addReminder(10, 1, dayNumber(2026, 3, 8), "Call the bank");
        // Reminder 11 has no date and no note. Reminder 12 belongs to assignment 3, which is not
        // ANNE's, so it must never appear.
        addReminder(11, 1, 0, "");
        addReminder(12, 3, dayNumber(2026, 3, 8), "not exported");
        addLink(1, "Office move");
        addLink(1, "Budget 2026");
        files.answer = out.path() / "anne.ics";
    }

    // The due date is 10 March 2026 plus the number, so assignment 1 is due 2026-03-11 and
    // assignment 5 is due 2026-03-15. The priority equals the number. Only closed assignments get
    // a close date (1 March); open ones keep 0.
    void add(Long number, const char* name, const char* person, const char* owner,
             bool closed = false) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = name;
        a.Person = person;
        a.UserName = owner;
        a.DueDate = dayNumber(2026, 3, 10) + static_cast<Long>(number);
        a.Priority = static_cast<Byte>(number);
        a.CloseDate = closed ? dayNumber(2026, 3, 1) : 0;
        a.RepeatType = "No Repeats";
        a.GeneralMemo = std::string("Comments of ") + name;
        ASSERT_TRUE(station->store->add(a).ok());
    }
    void addReminder(Long number, Long assignment, Long date, const char* note) {
        Reminder r;
        r.RemindNumber = number;
        r.AssignNumber = assignment;
        r.Date = date;
        r.Note = note;
        r.User = "ANNE";
        ASSERT_TRUE(station->store->add(r).ok());
    }
    void addLink(Long assignment, const char* project) {
        ProjAssgn p;
        p.AssignNumber = assignment;
        p.Name = project;
        // The project number is taken from the first character of the name. The two projects
        // linked to assignment 1 start with 'O' and 'B', so their numbers differ.
        p.ProjNumber = static_cast<Long>(project[0]);
        ASSERT_TRUE(station->store->add(p).ok());
    }

    // Runs the window with a choice; the facts of the file written.
    std::map<std::string, std::string> exportWith(CalendarChoice choice) {
        // Each call builds a new window over the same session and chooser, so later calls
        // overwrite anne.ics. `ok()` runs the export. The facts are read back with a 60-day
        // horizon.
        CalendarExportWindow window(station->session, files, texts);
        window.choice = choice;
        EXPECT_TRUE(window.ok());
        return test::icsFacts(*files.answer, 60);
    }

    // Builds the UID an assignment should have, from its number and the identity stored in the
    // data folder.
    std::string uid(Long number) {
        std::string identity;
        EXPECT_TRUE(dataFolderIdentity(*station->store, identity).ok());
        return assignmentUid(number, identity);
    }

    tp::test::TempFolder data;
    tp::test::TempFolder out;
    std::unique_ptr<Station> station;
    ScriptedFiles files;
    assign::RuleTexts texts;
};

// Every written component has a "<uid>|kind" fact. The text before the first '|' in those keys
// gives the set of UIDs written, and keys such as "calendar|version" are skipped.
std::set<std::string> uidsOf(const std::map<std::string, std::string>& facts) {
    std::set<std::string> uids;
    for (const auto& [key, value] : facts)
        if (key.ends_with("|kind")) uids.insert(key.substr(0, key.find('|')));
    return uids;
}

// `GivenTo` means the person is ANNE and the assignment is open, which gives 1 and 5 (4 is
// closed). `GivenBy` means the owner is ANNE, which gives 2 and 5. `Both` is their union. The
// message checked after the loop comes from the last case, `Both`, so it counts 3.
TEST_F(CalendarExportTest, EachChoiceWritesOnlyTheUsersOwnOpenAssignments) {
    using users::OwnAssignments;
    const std::pair<OwnAssignments, std::set<Long>> cases[] = {
        {OwnAssignments::GivenTo, {1, 5}},
        {OwnAssignments::GivenBy, {2, 5}},
        {OwnAssignments::Both, {1, 2, 5}},
    };
    for (const auto& [which, numbers] : cases) {
        std::set<std::string> expected;
        for (const Long n : numbers)
            expected.insert(uid(n));
        EXPECT_EQ(uidsOf(exportWith({which, {}})), expected) << static_cast<int>(which);
    }
    const MessageBox& told = station->prompter.shown.back();
    EXPECT_EQ(told.icon, Icon::Information);
    EXPECT_EQ(told.text, "3 assignment(s) written to " + files.answer->string() + ".");
}

// With the default form, reminders become alarms inside the to-do. Dated reminder 10 becomes an
// absolute alarm at 09:00 on 2026-03-08 with its note as text. Undated reminder 11 becomes an
// alarm tied to the END at zero offset, with the assignment's name as text. Priority 1 comes from
// the number-based priority. The categories join the two project names with " / ".
TEST_F(CalendarExportTest, RemindersBecomeAlarmsOrEventsAndProjectsCategories) {
    auto facts = exportWith({users::OwnAssignments::Both, {}});
    const std::string first = uid(1);
    EXPECT_EQ(facts.at(first + "|summary"), "For Anne");
    EXPECT_EQ(facts.at(first + "|description"), "Comments of For Anne");
    EXPECT_EQ(facts.at(first + "|due"), "20260311");
    EXPECT_EQ(facts.at(first + "|priority"), "1");
    EXPECT_EQ(facts.at(first + "|categories"), "Office move / Budget 2026");
    EXPECT_EQ(facts.at(first + "|alarm0"), "at 20260308 09:00");
    EXPECT_EQ(facts.at(first + "|alarm0.text"), "Call the bank");
    EXPECT_EQ(facts.at(first + "|alarm1"), "related END 0:00:00");
    EXPECT_EQ(facts.at(first + "|alarm1.text"), "For Anne");
    EXPECT_EQ(facts.count(first + "|alarm2"), 0u);

    // As an all-day event, assignment 1 starts on its due date and ends the next day, and it has
    // no alarms. Each reminder becomes an event of its own that points to the assignment through
    // related-to. Undated reminder 11 falls on the due date. Reminder 12 still does not appear.
    facts = exportWith(
        {users::OwnAssignments::Both, {AssignmentForm::AllDayEvent, ReminderForm::OwnEvent}});
    EXPECT_EQ(facts.at(first + "|kind"), "VEVENT");
    EXPECT_EQ(facts.at(first + "|dtstart"), "20260311");
    EXPECT_EQ(facts.at(first + "|dtend"), "20260312");
    EXPECT_EQ(facts.count(first + "|alarm0"), 0u);
    std::string identity;
    ASSERT_TRUE(dataFolderIdentity(*station->store, identity).ok());
    const std::string dated = reminderUid(10, identity);
    EXPECT_EQ(facts.at(dated + "|summary"), "Call the bank");
    EXPECT_EQ(facts.at(dated + "|dtstart"), "20260308");
    EXPECT_EQ(facts.at(dated + "|related-to"), first);
    EXPECT_EQ(facts.at(reminderUid(11, identity) + "|dtstart"), "20260311");
    EXPECT_EQ(facts.count(reminderUid(12, identity) + "|kind"), 0u);
}

// A second export on the same station gives the same UIDs. So does a `Station` opened later on the
// same data folder, because the identity comes from the folder. A station on another folder gets a
// different identity, so its UIDs would differ.
TEST_F(CalendarExportTest, UidsStayTheSameForEveryExportAndStation) {
    const auto before = uidsOf(exportWith({users::OwnAssignments::Both, {}}));
    const auto again = uidsOf(exportWith({users::OwnAssignments::Both, {}}));
    EXPECT_EQ(before, again);
    Station other(data.path());
    std::string identity;
    ASSERT_TRUE(dataFolderIdentity(*other.store, identity).ok());
    EXPECT_TRUE(before.count(assignmentUid(1, identity)));

    tp::test::TempFolder elsewhere;
    Station another(elsewhere.path());
    std::string otherIdentity;
    ASSERT_TRUE(dataFolderIdentity(*another.store, otherIdentity).ok());
    EXPECT_NE(otherIdentity, identity);
}

// A cancelled question makes `ok()` return false, which keeps the window open, and no message is
// shown. The same window then tries a path inside a folder that does not exist. `ok()` returns
// true but shows one warning, and the output folder stays empty.
TEST_F(CalendarExportTest, CancelledQuestionKeepsTheWindowAndAFileThatCannotBeWrittenSaysSo) {
    files.answer.reset();
    CalendarExportWindow window(station->session, files, texts);
    EXPECT_FALSE(window.ok());
    EXPECT_TRUE(station->prompter.shown.empty());

    files.answer = out.path() / "missing-folder" / "anne.ics";
    EXPECT_TRUE(window.ok());
    ASSERT_EQ(station->prompter.shown.size(), 1u);
    EXPECT_EQ(station->prompter.shown[0].icon, Icon::Warning);
    EXPECT_TRUE(station->prompter.shown[0].text.starts_with("The calendar could not be written: "))
        << station->prompter.shown[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
}  // namespace tp::exporting
