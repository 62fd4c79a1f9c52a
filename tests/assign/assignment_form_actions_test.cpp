// The assignment form's buttons and nested windows: the person list, the calendar, the repeat
// window, reminders, projects, Print, the text file, Duplicate and Conclude, and the activity log
// when it is full.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "assign/assignment_form_fixture.h"

namespace tp::assign::test {
namespace {

// ---- Nested windows --------------------------------------------------------------------------

TEST_F(AssignmentFormTest, ThePersonComesFromTheListOfAssignablePeople) {
    // The person list is arranged to answer with bob and his number; after the pick the focus
    // moves on to the due date.
    personList("bob", kPersonBob);
    auto f = openInsert();
    f->choosePerson();
    EXPECT_EQ(requests, std::vector{RequestedAction::Select});
    EXPECT_EQ(f->mode(), FormMode::Insert);
    EXPECT_EQ(f->record().Person, "bob");
    EXPECT_EQ(f->record().PersonNumber, kPersonBob);
    EXPECT_EQ(f->focus(), FormField::DueDate);

    // With the list answering an empty name, the person chosen before is kept and the focus lands
    // on Name rather than DueDate.
    personList("", 0);
    f->choosePerson();
    EXPECT_EQ(f->record().Person, "bob");
    EXPECT_EQ(f->focus(), FormField::Name);
}

TEST_F(AssignmentFormTest, TheCalendarGivesTheDueDate) {
    const Long picked = dayNumber(2026, 4, 2);
    windows.set(WindowId::Calendar, [&](shell::Session& s, const shell::WindowRequest& request) {
        requests.push_back(request.action);
        s.reportOptions.CalendarDate = picked;
        return WindowResult::Completed;
    });
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    f->pickDueDate();
    EXPECT_EQ(requests, std::vector{RequestedAction::Select});
    EXPECT_EQ(f->mode(), FormMode::Change);
    EXPECT_EQ(f->record().DueDate, picked);
    // The date that was replaced goes to PrevDue, here the sample's own due date.
    EXPECT_EQ(f->record().PrevDue, sample().DueDate);

    // A cancelled calendar leaves the date picked before in place.
    windows.set(WindowId::Calendar, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    f->pickDueDate();
    EXPECT_EQ(f->record().DueDate, picked);
}

TEST_F(AssignmentFormTest, TheRepeatWindowEditsTheRuleOtherWindowsLeaveTheAssignmentAlone) {
    windows.set(WindowId::RepeatRules, [](shell::Session& s, const shell::WindowRequest&) {
        Assignment& a = s.buffers.of<Assignment>().record;
        a.RepeatType = "Weeks after Last Due";
        a.RepNumber = 2;
        return WindowResult::Completed;
    });
    windows.set(WindowId::ReminderForm, [](shell::Session& s, const shell::WindowRequest&) {
        s.buffers.of<Assignment>().record.Name = "changed by the reminder form";
        return WindowResult::Completed;
    });
    auto f = filledInsert();
    // The repeat part shows only once a rule is set. The rule the window wrote into the session's
    // assignment buffer is read back as "every 2 week(s) after previous due date".
    EXPECT_FALSE(f->controls().repeatVisible);
    f->editRepeat();
    EXPECT_TRUE(f->controls().repeatVisible);
    EXPECT_EQ(f->repeatDescription(), "Due every 2 week(s) after previous due date.");
    // The reminder form writes into the same assignment buffer, but the form's record keeps the
    // name filledInsert gave it.
    f->insertReminder();
    EXPECT_EQ(f->record().Name, "Budget");
}

TEST_F(AssignmentFormTest, TheReminderFormGetsItsRequestAndTheReminderReadWithWatch) {
    std::vector<std::pair<RequestedAction, Reminder>> calls;
    std::vector<bool> watched;
    windows.set(WindowId::ReminderForm,
                [&](shell::Session& s, const shell::WindowRequest& request) {
                    auto& r = s.buffers.of<Reminder>();
                    calls.emplace_back(request.action, r.record);
                    watched.push_back(r.stamp.watched);
                    // Only the Insert adds a reminder to the store, so the Change and Delete that
                    // follow have one to work on.
                    if (request.action == RequestedAction::Insert) {
                        Reminder added;
                        added.AssignNumber = s.buffers.of<Assignment>().record.AssignNumber;
                        added.RemindNumber = 7;
                        added.Note = "follow up";
                        s.store.add(added);
                    }
                    return WindowResult::Completed;
                });
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    EXPECT_FALSE(f->controls().remindersRed);
    f->insertReminder();
    // After the nested window the form reads its reminders again, which turns the reminders tab
    // red and enables Change.
    ASSERT_EQ(f->reminders().size(), 1u);
    EXPECT_TRUE(f->controls().remindersRed);
    EXPECT_TRUE(f->controls().changeReminder);
    f->changeReminder();
    f->deleteReminder();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, RequestedAction::Insert);
    EXPECT_EQ(calls[0].second, Reminder{}) << "an Insert starts from a cleared reminder";
    EXPECT_EQ(calls[1].first, RequestedAction::Change);
    EXPECT_EQ(calls[1].second.Note, "follow up");
    // The Change gets the stored reminder, read with its watch flag set.
    EXPECT_TRUE(watched[1]);
    EXPECT_EQ(calls[2].first, RequestedAction::Delete);
    // None of the three nested calls takes the form out of Change mode.
    EXPECT_EQ(f->mode(), FormMode::Change);
}

TEST_F(AssignmentFormTest, ProjectsAreListedByNameAndDeletedThroughTheHighlightedLink) {
    const Long number = addAssignment(sample());
    // Two links of this assignment, added with zeta first, and one of the next assignment number
    // that must not be listed.
    addLink(number, 2, "zeta");
    addLink(number, 1, "Alpha");
    addLink(number + 1, 3, "Other");
    std::vector<ProjAssgn> deleted;
    windows.set(WindowId::AssignmentProjects,
                [&](shell::Session& s, const shell::WindowRequest& request) {
                    if (request.action == RequestedAction::Delete)
                        deleted.push_back(s.buffers.of<ProjAssgn>().record);
                    return WindowResult::Completed;
                });
    auto f = openChange(number);
    ASSERT_EQ(f->projects().size(), 2u);
    EXPECT_EQ(f->projects()[0].Name, "Alpha");
    EXPECT_EQ(f->projects()[1].Name, "zeta");
    EXPECT_TRUE(f->controls().projectsRed);
    // Index 1 is zeta, project number 2; that link is the record the Delete window finds in its
    // buffer.
    f->selectProject(1);
    f->deleteFromProject();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].ProjNumber, 2);
}

// The owner is asked only while confidential comments are switched on, as the tab and the report
// options follow that switch: with it off the comments are never printed from the form.
TEST_F(AssignmentFormTest, PrintOffersTheConfidentialCommentsToTheOwnerOnly) {
    report = WindowId::PersonReport;
    std::vector<std::pair<Long, Byte>> printed;
    windows.set(WindowId::PersonReport, [&](shell::Session& s, const shell::WindowRequest&) {
        printed.emplace_back(s.buffers.of<Assignment>().record.AssignNumber,
                             s.reportOptions.ConfComms);
        // The report clears the assignment buffer; the form must put its own record back
        // afterwards.
        s.buffers.of<Assignment>().clear();
        return WindowResult::Completed;
    });
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    f->setName("not saved yet");
    // A yes to the confidential question, so this first print carries ConfComms 1.
    answers() = {kYes};
    f->print();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Include Confidential Comments?");
    EXPECT_EQ(shown()[0].defaultButton, kNo);
    EXPECT_EQ(f->record().Name, "not saved yet") << "the form's buffer is put back";
    answers() = {kYes};
    // A yes is queued for whatever cancel asks, leaving the edited name unsaved; the prompts are
    // then cleared so the later checks count only their own.
    f->cancel();
    station->prompter.shown.clear();

    logIn("root", 2);
    openChange(number)->print();
    EXPECT_TRUE(shown().empty()) << "no question for an administrator";

    logIn("ann");
    confidentialComments(false);
    answers() = {kYes};
    openChange(number)->print();
    EXPECT_TRUE(shown().empty()) << "no question while confidential comments are off";
    // Three prints: ann's first one with yes gives 1, root's and the one with the switch off give
    // 0.
    EXPECT_EQ(printed, (std::vector<std::pair<Long, Byte>>{{number, 1}, {number, 0}, {number, 0}}));
}

TEST_F(AssignmentFormTest, TheTextFileHoldsTheEditsNotYetSaved) {
    tp::test::TempFolder out;
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    f->setName("Edited name");
    // The file dialog answers with a path in the temporary folder.
    files.answer = out.path() / "assignment.txt";
    f->writeTextFile();
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "Save Assignment as Text File");
    std::ifstream in(out.path() / "assignment.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Assignment: Edited name\n"), std::string::npos);
    // The file carries the typed name while the store still holds the sample's name.
    EXPECT_EQ(stored(number)->Name, "Quarterly report");

    // A folder that does not exist makes the write fail; the failure is reported in a message, not
    // thrown.
    files.answer = out.path() / "missing" / "assignment.txt";
    f->writeTextFile();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].text.find("could not be written"), std::string::npos);
}

// ---- Duplicate and Conclude ------------------------------------------------------------------

TEST_F(AssignmentFormTest, DuplicateGivesTheSameAssignmentToTheNextPerson) {
    // This reminder belongs to assignment 0 and is not copied. The copies are numbered on from the
    // highest number in the store, 43, as 44 to 46.
    addReminder(0, 40, "unrelated, highest number");
    auto f = filledInsert();
    const Long first = f->record().AssignNumber;
    for (Long r : {41, 42, 43})
        addReminder(first, r, "step");
    addLink(first, 1, "Alpha");
    addLink(first, 2, "Beta");

    // Duplicate saves the first assignment as bob's, then starts an Insert of a copy under a new
    // number with no person and the focus on Person.
    f->duplicate();
    const Long copy = f->record().AssignNumber;
    EXPECT_NE(copy, first);
    EXPECT_EQ(f->mode(), FormMode::Insert);
    EXPECT_EQ(f->result(), WindowResult::None);
    EXPECT_EQ(f->record().Person, "");
    EXPECT_EQ(f->record().Name, "Budget");
    EXPECT_EQ(f->focus(), FormField::Person);
    EXPECT_EQ(stored(first)->Log, "Created 09:30 2026-03-10 By ann            \r");
    EXPECT_EQ(stored(first)->Person, "bob");

    const std::vector<Reminder> copied = remindersOf(copy);
    ASSERT_EQ(copied.size(), 3u);
    std::set<Long> numbers;
    for (const Reminder& r : copied)
        numbers.insert(r.RemindNumber);
    EXPECT_EQ(numbers, (std::set<Long>{44, 45, 46}));
    EXPECT_EQ(linksOf(copy).size(), 2u);
    // The copy gets its own reminders and project links, stored and listed by the form.
    EXPECT_EQ(f->reminders().size(), 3u);
    EXPECT_EQ(f->projects().size(), 2u);

    // Saving the copy for ann leaves the first assignment's three reminders in place.
    personList("ann", kPersonAnn);
    f->choosePerson();
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(copy)->Person, "ann");
    EXPECT_EQ(remindersOf(first).size(), 3u);
}

TEST_F(AssignmentFormTest, CancellingTheCopyKeepsTheFirstAssignment) {
    auto f = filledInsert();
    const Long first = f->record().AssignNumber;
    addReminder(first, 1, "step");
    f->duplicate();
    const Long copy = f->record().AssignNumber;
    // Cancelling the copy still ends Completed, because the first assignment was saved; the buffer
    // goes back to it, and the copy is removed along with its reminders.
    EXPECT_EQ(f->cancel(), WindowResult::Completed);
    EXPECT_EQ(buffer().record.AssignNumber, first);
    EXPECT_TRUE(stored(first));
    EXPECT_FALSE(stored(copy));
    EXPECT_TRUE(remindersOf(copy).empty());
    EXPECT_EQ(remindersOf(first).size(), 1u);
}

TEST_F(AssignmentFormTest, ConcludeInAChangeClosesAndLogsTheStoredAssignment) {
    const Long number = addAssignment(sample());
    addReminder(number, 1, "call");
    auto f = openChange(number);
    // The memo is typed but not saved, so the stored record that conclude works on keeps it empty.
    f->setGeneralMemo("typed, not saved");
    EXPECT_EQ(f->conclude(), WindowResult::Completed);
    const Assignment a = *stored(number);
    EXPECT_EQ(a.CloseDate, kToday);
    EXPECT_EQ(a.GeneralMemo, "") << "the conclusion works on the stored record";
    EXPECT_EQ(a.Log, "\rConcluded 2026-03-10\rChanged 09:30 2026-03-10 By ann            \r");
    // Concluding sets Seen back to 0 and deletes the assignment's reminders.
    EXPECT_EQ(a.Seen, 0);
    EXPECT_TRUE(remindersOf(number).empty());
}

TEST_F(AssignmentFormTest, ConcludeInAnInsertSavesWhatWasTypedFirst) {
    auto f = filledInsert();
    const Long number = f->record().AssignNumber;
    EXPECT_EQ(f->conclude(), WindowResult::Completed);
    const Assignment a = *stored(number);
    EXPECT_EQ(a.Name, "Budget");
    EXPECT_EQ(a.Person, "bob");
    EXPECT_EQ(a.CloseDate, kToday);
    // In an insert the Created entry comes first and the conclusion line is appended after it with
    // no separator at its end.
    EXPECT_EQ(a.Log, "Created 09:30 2026-03-10 By ann            \r\rConcluded 2026-03-10");
}

TEST_F(AssignmentFormTest, TheAssigneeConcludesOnlyWhenAllowed) {
    Assignment a = sample();
    // AssigneeConclude 1 lets bob, the assignee, conclude an assignment that ann gave him.
    a.AssigneeConclude = 1;
    const Long number = addAssignment(a);
    logIn("bob");
    auto f = openChange(number);
    EXPECT_EQ(f->conclude(), WindowResult::Completed);
    EXPECT_EQ(stored(number)->CloseDate, kToday);
    EXPECT_EQ(stored(number)->Seen, 1) << "the assignee's own change";
}

TEST_F(AssignmentFormTest, AVeryLongLogDropsItsOldestEntries) {
    Assignment a = sample();
    for (int i = 0; i < 60; ++i)
        a.Log += "Changed 08:00 2026-03-09 By ann            entry " + std::to_string(i) + "\r";
    ASSERT_GT(a.Log.size(), 2000u);
    // The stored log is cut to exactly 2000 characters before the change, so the next entry cannot
    // fit without dropping older text.
    a.Log.resize(2000);
    const Long number = addAssignment(a);
    auto f = openChange(number);
    f->setName("Annual");
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    const std::string log = stored(number)->Log;
    // After the save the log still fits in 2000 characters and ends with the new entry, so the
    // space was taken from the oldest entries.
    EXPECT_LE(log.size(), 2000u);
    EXPECT_TRUE(log.ends_with("Changed 09:30 2026-03-10 By ann            \r"));
}

}  // namespace
}  // namespace tp::assign::test
