// The assignment form on a real data folder: opening by request, the defaults of a new
// assignment, numbering when stations compete for a number, what each kind of user may do, the
// Seen flag and the activity log, and saving and deleting through referential integrity with
// change detection.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

#include "assign/assignment_form_fixture.h"

namespace tp::assign::test {
namespace {

// ---- Insert ----------------------------------------------------------------------------------

TEST_F(AssignmentFormTest, InsertAddsTheNumberedRecordWithTheUsersDefaultsAtOnce) {
    // One assignment is stored first and takes number 1, so the Insert below is expected to number
    // its record 2, the next after the highest stored number.
    addAssignment(sample());
    buffer().clear();
    // Both fields are primed in the buffer before opening: the expectations check that a primed
    // person is kept while leftover comments from another record are cleared.
    buffer().record.Person = "bob";  // primed by the caller
    buffer().record.GeneralMemo = "left from another record";
    auto f = form(RequestedAction::Insert);
    ASSERT_TRUE(f->open());

    const Assignment& a = f->record();
    EXPECT_EQ(f->mode(), FormMode::Insert);
    EXPECT_EQ(a.AssignNumber, 2);
    EXPECT_EQ(a.Person, "bob");
    // Priority 3 and AssigneeConclude 1 come from Ann's preferences written in prepare(); the two
    // dates below come from the station clock set to kToday.
    EXPECT_EQ(a.Priority, 3);
    EXPECT_EQ(a.AssigneeConclude, 1);
    EXPECT_EQ(a.DueDate, kToday);
    EXPECT_EQ(a.AssignedDate, kToday);
    EXPECT_EQ(a.UserName, "ann");
    EXPECT_EQ(a.RepeatType, "No Repeats");
    EXPECT_EQ(a.GeneralMemo, "");
    // Other stations see it already, with an empty name.
    ASSERT_TRUE(stored(2));
    EXPECT_EQ(stored(2)->Name, "");
    EXPECT_TRUE(shown().empty());
}

TEST_F(AssignmentFormTest, WithoutAPreferredPriorityANewAssignmentHasTheLowest) {
    // Bob's preferences row exists but sets neither priority nor conclude, so the expected
    // defaults are priority 9 and AssigneeConclude 0.
    logIn("bob");
    auto f = openInsert();
    EXPECT_EQ(f->record().Priority, 9);
    EXPECT_EQ(f->record().AssigneeConclude, 0);
}

TEST_F(AssignmentFormTest, MissingPreferencesAreAStopAndTheProgramDefaultsFollow) {
    // No preferences row has the user name "dora", so one message naming the USERPREF table is
    // expected, and the form still opens with the priority-9 default.
    logIn("dora");
    auto f = openInsert();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].text.find("USERPREF"), std::string::npos);
    EXPECT_EQ(f->record().Priority, 9);
}

TEST_F(AssignmentFormTest, AnIncompleteAssignmentCannotBeSaved) {
    // Each case starts from a complete Insert, spoils one field, then checks that every action
    // needing a valid record goes off and that the first missing field and its message are
    // reported.
    struct Case {
        const char* what;
        std::function<void(AssignmentForm&)> spoil;
        FormField missing;
        std::string told;
    };
    const Case cases[] = {
        {"no name", [](AssignmentForm& f) { f.setName(""); }, FormField::Name,
         "Type a name for the assignment."},
        {"a blank name", [](AssignmentForm& f) { f.setName("   "); }, FormField::Name,
         "Type a name for the assignment."},
        {"priority 0", [](AssignmentForm& f) { f.acceptPriority(0); }, FormField::Priority,
         "Choose a priority from 1 to 9."},
        {"no due date", [](AssignmentForm& f) { f.acceptDueDate(0); }, FormField::DueDate,
         "Type the date the assignment is due."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // filledInsert gives the record a name and, through the scripted person list, Bob, so the
        // form starts out valid and only the spoiled field can be missing.
        auto f = filledInsert();
        ASSERT_TRUE(f->controls().ok);
        EXPECT_FALSE(f->controls().missing);
        EXPECT_EQ(f->controls().missingText, "");
        c.spoil(*f);
        const FormControls controls = f->controls();
        EXPECT_FALSE(controls.ok || controls.print || controls.textFile || controls.duplicate ||
                     controls.conclude);
        EXPECT_EQ(controls.missing, c.missing) << "the field OK waits for is named";
        EXPECT_EQ(controls.missingText, c.told);
        // OK on an incomplete record returns None and leaves the form open rather than saving.
        EXPECT_EQ(f->ok(), WindowResult::None);
        // After edits, cancelling asks for confirmation; the scripted Yes closes the form and
        // drops this case's inserted record.
        answers() = {kYes};
        EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    }
    // With an empty person the scripted list cancels, so no person is ever chosen and Person
    // becomes the field OK waits for.
    personList("", 0);
    auto f = openInsert();
    f->setName("Budget");
    EXPECT_FALSE(f->controls().ok) << "no person";
    EXPECT_EQ(f->controls().missing, FormField::Person);
    EXPECT_EQ(f->controls().missingText, "Choose the person who receives the assignment.");
}

TEST_F(AssignmentFormTest, AValidNewAssignmentOffersDuplicateButNeitherPrintNorTextFile) {
    // Naming a report window and scripting it makes printing possible in principle, yet a new
    // assignment is still expected to offer neither print nor text file.
    report = WindowId::PersonReport;
    windows.set(WindowId::PersonReport, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Completed;
    });
    auto f = filledInsert();
    const FormControls c = f->controls();
    EXPECT_TRUE(c.ok && c.duplicate && c.conclude);
    EXPECT_FALSE(c.print || c.textFile);
}

TEST_F(AssignmentFormTest, OkSavesTheNewAssignmentWithItsCreatedEntry) {
    auto f = filledInsert();
    f->setGeneralMemo("Figures by Friday");
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    // The outcome reports completion, no navigation, and the buffer's position, so the caller can
    // find the saved record.
    EXPECT_EQ(f->outcome(), shell::WindowOutcome(WindowResult::Completed, shell::Navigation::None,
                                                 buffer().stamp.pos));
    const auto a = stored(f->record().AssignNumber);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, "Budget");
    EXPECT_EQ(a->Person, "bob");
    EXPECT_EQ(a->PersonNumber, kPersonBob);
    EXPECT_EQ(a->GeneralMemo, "Figures by Friday");
    // A log entry is "Created HH:MM YYYY-MM-DD By " and the user padded to 15 characters, ended by
    // a carriage return; "ann" takes 12 blanks and the clock reads 09:30 on kToday.
    EXPECT_EQ(a->Log, "Created 09:30 2026-03-10 By ann            \r");
}

TEST_F(AssignmentFormTest, CancellingAnInsertLeavesNothingWithItsNumber) {
    auto f = filledInsert();
    const Long number = f->record().AssignNumber;
    // A reminder and a project link made while the form was open.
    addReminder(number, 1, "call");
    addLink(number, 4, "Finance");

    // No to the confirmation keeps the form open, returns None, leaves an "Update Cancelled"
    // message and puts focus back on Name.
    answers() = {kNo};
    EXPECT_EQ(f->cancel(), WindowResult::None) << "No to 'Are you sure' keeps the form";
    EXPECT_EQ(shown().back().caption, "Update Cancelled");
    EXPECT_EQ(f->focus(), FormField::Name);
    answers() = {kYes};
    // Yes this time: the assignment, its reminders and its links all disappear.
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_FALSE(stored(number));
    EXPECT_TRUE(remindersOf(number).empty());
    EXPECT_TRUE(linksOf(number).empty());
}

TEST_F(AssignmentFormTest, CancellingAnUntouchedFormAsksNothing) {
    // An Insert with no edits cancels without any question, and the record added at open is gone,
    // so the count is 0.
    auto f = openInsert();
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(assignmentCount(), 0);
}

// ---- Numbering -------------------------------------------------------------------------------

// Another station adds the number this station read as free, just before this station's add,
// `times` times over.
void takeNumbersFirst(store::Store& s, int times) {
    // The temporary trigger runs before each insert into ASSIGNME while the counter is above zero:
    // it lowers the counter, stores a row with the same number as another station would, then
    // fails the form's insert. With times = 2 the first two adds fail and the third succeeds.
    const store::Error e =
        s.execRaw("CREATE TEMP TABLE taken(n INTEGER); INSERT INTO temp.taken VALUES(" +
                  std::to_string(times) +
                  "); CREATE TEMP TRIGGER take BEFORE INSERT ON main.ASSIGNME "
                  "WHEN (SELECT n FROM temp.taken) > 0 BEGIN "
                  "UPDATE taken SET n = n - 1; "
                  "INSERT INTO ASSIGNME(AssignNumber, Name) VALUES (NEW.AssignNumber, 'x'); "
                  "SELECT RAISE(FAIL, 'number taken'); END");
    ASSERT_TRUE(e.ok()) << e.describe();
}

TEST_F(AssignmentFormTest, ANumberTakenMeanwhileIsSkipped) {
    // Numbers 1 and 2 are taken by the trigger's rows, so the form's third try gets number 3, and
    // fewer than three failures show no message.
    takeNumbersFirst(store(), 2);
    auto f = openInsert();
    EXPECT_EQ(f->record().AssignNumber, 3);
    EXPECT_TRUE(shown().empty());
}

TEST_F(AssignmentFormTest, ThreeFailedNumbersAskWhetherToTryAgain) {
    struct Case {
        const char* what;
        int taken;
        std::deque<int> answers;
        int warnings;
        Long number;  // 0: the Insert was cancelled
    };
    // Retry with four taken: three losses on 1, 2 and 3, one prompt, then 4 is lost and 5
    // succeeds. With three taken, Cancel, or no scripted answer, ends the Insert after the prompt.
    const Case cases[] = {
        {"Retry gives three more tries", 4, {kRetry}, 1, 5},
        {"Cancel ends the Insert", 3, {kCancel}, 1, 0},
        {"no answer is Cancel", 3, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // fresh() is called before each case; the count check below relies on only this case's
        // rows being stored.
        fresh();
        takeNumbersFirst(store(), c.taken);
        answers() = c.answers;
        buffer().clear();
        auto f = form(RequestedAction::Insert);
        // open() returns true only when a number was obtained; a cancelled numbering leaves no
        // window.
        EXPECT_EQ(f->open(), c.number != 0);
        ASSERT_EQ(static_cast<int>(shown().size()), c.warnings);
        EXPECT_EQ(shown()[0].caption, "Auto Increment Error");
        if (c.number != 0) {
            EXPECT_EQ(f->record().AssignNumber, c.number);
        } else {
            EXPECT_EQ(f->result(), WindowResult::Cancelled);
            // Only the trigger's rows remain, since the form's own add never succeeded.
            EXPECT_EQ(assignmentCount(), c.taken) << "only the other station's records";
        }
    }
}

TEST_F(AssignmentFormTest, TwoStationsAddingAtOnceNeverShareANumber) {
    constexpr int kEach = 15;
    // Every table the form opens exists before the race, as after a first start: creating one
    // takes the file's write lock, which the other station holds between its adds.
    for (TableId t : {TableId::People, TableId::Project, TableId::ProjAssgn, TableId::Reminder,
                      TableId::UserPref, TableId::UserAssgn, TableId::PeoUser})
        ASSERT_TRUE(store().create(t).ok()) << store::tableDef(t).label;
    // A second Station on the same folder plays the competing station with its own connection, run
    // on its own thread below.
    Station other(folder->path());
    std::vector<Long> mine, theirs;
    const auto insertMany = [](Station& st, std::vector<Long>& numbers) {
        st.session.GlobalUser = "ann";
        // Losing the race three times running asks whether to try again: yes, as often as the
        // other station wins (a loaded machine can let it win many times in a row).
        st.prompter.answers.assign(100 * kEach, kRetry);
        shell::WindowTable none;
        ScriptedFiles noFiles;
        for (int i = 0; i < kEach; ++i) {
            st.session.buffers.of<Assignment>().clear();
            AssignmentForm f(st.session, {RequestedAction::Insert},
                             FormServices{none, noFiles, isoDate, {}, {}});
            // A number is recorded only when open() succeeded in adding the record.
            if (f.open()) numbers.push_back(f.record().AssignNumber);
        }
    };
    std::thread first([&] { insertMany(*station, mine); });
    std::thread second([&] { insertMany(other, theirs); });
    first.join();
    second.join();

    std::set<Long> all(mine.begin(), mine.end());
    all.insert(theirs.begin(), theirs.end());
    // The set is as large as both lists together only if no number was handed out twice.
    EXPECT_EQ(all.size(), mine.size() + theirs.size());
    // The stored count equals the distinct numbers, so no failed add left a row behind.
    EXPECT_EQ(assignmentCount(), static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(mine.size() + theirs.size(), 2u * kEach) << "no station gave up numbering";
}

// ---- Rights ----------------------------------------------------------------------------------

TEST_F(AssignmentFormTest, WhatEachUserMayDoInAChange) {
    // Scripted nested windows exist so that their buttons can be judged by rights alone; each one
    // simply cancels.
    windows.set(WindowId::ReminderForm, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    windows.set(WindowId::AssignmentProjects, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    windows.set(WindowId::PeopleAssignable, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    struct Case {
        const char* what;
        const char* user;
        Byte access;
        bool confidential;
        Byte assigneeConclude;
        bool general, confidentialTab, remindersShown, remindersEnabled, assigneeNotes, concludes;
    };
    // Columns after the setup values: general fields editable, confidential tab shown, reminders
    // shown and enabled, assignee notes writable, may conclude.
    const Case cases[] = {
        {"the owner", "ann", 0, true, 0, true, true, true, true, false, true},
        {"the owner, confidential comments off", "ann", 0, false, 0, true, false, true, true, false,
         true},
        {"the assignee who may conclude", "bob", 0, true, 1, false, false, true, false, true, true},
        {"the assignee who may not conclude", "bob", 0, true, 0, false, false, true, false, true,
         false},
        {"another user", "carl", 0, true, 1, false, false, true, false, false, false},
        {"an administrator, confidential comments on", "root", 2, true, 0, true, false, false, true,
         true, true},
        {"an administrator, confidential comments off", "root", 2, false, 0, true, false, true,
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assignment a = sample();
        // AssigneeConclude on the stored record decides whether the assignee may conclude it.
        a.AssigneeConclude = c.assigneeConclude;
        const Long number = addAssignment(a);
        // Root logs in with access 2 as the administrator; all other cases use 0.
        logIn(c.user, c.access);
        confidentialComments(c.confidential);
        auto f = openChange(number);
        const FormControls k = f->controls();
        // Choosing a person and adding to a project follow the general fields, and the general
        // memo is read-only exactly when those fields are not editable.
        EXPECT_EQ(k.generalEditable, c.general);
        EXPECT_EQ(k.choosePerson, c.general);
        EXPECT_EQ(k.generalMemoReadOnly, !c.general);
        EXPECT_EQ(k.addToProject, c.general);
        EXPECT_EQ(k.confidentialVisible, c.confidentialTab);
        EXPECT_EQ(k.remindersVisible, c.remindersShown);
        EXPECT_EQ(k.remindersEnabled, c.remindersEnabled);
        EXPECT_EQ(k.insertReminder, c.remindersEnabled);
        EXPECT_EQ(k.assignMemoReadOnly, !c.assigneeNotes);
        EXPECT_EQ(k.conclude, c.concludes);
        // In a Change, every user gets OK and text file, nobody gets Duplicate, and the assigned
        // section is always visible.
        EXPECT_TRUE(k.ok && k.textFile);
        EXPECT_FALSE(k.duplicate);
        EXPECT_TRUE(k.assignedVisible);
        // Cancelling closes this case's form before the next case opens another one.
        f->cancel();
    }
}

TEST_F(AssignmentFormTest, ANewAssignmentShowsItsConfidentialComments) {
    confidentialComments(true);
    // For an Insert the confidential tab follows only the system switch, since the user creating
    // it is its owner.
    EXPECT_TRUE(openInsert()->controls().confidentialVisible);
    confidentialComments(false);
    EXPECT_FALSE(openInsert()->controls().confidentialVisible);
}

TEST_F(AssignmentFormTest, WindowsTheProgramDoesNotHaveYetStayDisabled) {
    const Long number = addAssignment(sample());
    {
        // With no nested windows scripted, the buttons that would open them stay off, while the
        // form's own editing, OK and text file stay on.
        auto f = openChange(number);
        const FormControls c = f->controls();
        EXPECT_FALSE(c.choosePerson || c.calendar || c.repeating || c.addToProject ||
                     c.insertReminder || c.print);
        EXPECT_TRUE(c.generalEditable && c.ok && c.textFile);
    }
    const auto cancelled = [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    };
    for (WindowId id :
         {WindowId::PeopleAssignable, WindowId::Calendar, WindowId::RepeatRules,
          WindowId::AssignmentProjects, WindowId::ReminderForm, WindowId::PersonReport})
        windows.set(id, cancelled);
    // Once each nested window is scripted and a report is named, their buttons come on.
    report = WindowId::PersonReport;
    auto f = openChange(number);
    const FormControls c = f->controls();
    EXPECT_TRUE(c.choosePerson && c.calendar && c.repeating && c.addToProject && c.insertReminder &&
                c.print);
    // Changing a reminder or removing a project link stays off because this assignment has
    // neither.
    EXPECT_FALSE(c.changeReminder || c.deleteFromProject) << "their lists are empty";
}

// ---- Change: Seen, log and saving ------------------------------------------------------------

TEST_F(AssignmentFormTest, TheAssigneeOpeningAnUnseenAssignmentMarksItSeenAtOnce) {
    Assignment a = sample();
    a.Seen = 0;
    const Long number = addAssignment(a);

    // Carl is not the assignee, so opening the unseen assignment leaves Seen at 0.
    logIn("carl");
    openChange(number)->cancel();
    EXPECT_EQ(stored(number)->Seen, 0) << "only the assignee marks it seen";

    logIn("bob");
    // Bob is the assignee: Seen is set and stored on opening, with no log entry and no question on
    // cancel.
    auto f = openChange(number);
    EXPECT_EQ(f->record().Seen, 1);
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled) << "nothing to confirm";
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(stored(number)->Seen, 1);
    EXPECT_EQ(stored(number)->Log, "");
}

TEST_F(AssignmentFormTest, ChangesAreLoggedAndMarkTheAssignmentUnseenUnlessTheAssigneeMadeThem) {
    struct Case {
        const char* what;
        const char* user;
        std::function<void(AssignmentForm&)> edit;
        bool logged;
        Byte seen;
    };
    const Case cases[] = {
        {"the owner changes the name", "ann", [](AssignmentForm& f) { f.setName("Annual"); }, true,
         0},
        {"the owner changes the comments", "ann",
         [](AssignmentForm& f) { f.setGeneralMemo("more"); }, true, 0},
        {"the owner changes only the confidential comments", "ann",
         [](AssignmentForm& f) { f.setConfMemo("secret"); }, false, 1},
        {"the assignee writes notes", "bob", [](AssignmentForm& f) { f.setAssignMemo("done"); },
         true, 1},
        {"trailing blanks are no change", "ann",
         [](AssignmentForm& f) { f.setName("Quarterly report  "); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assignment a = sample();
        // The existing log ends in blanks after its entry; a logged change is expected to drop
        // that padding before appending, while an unlogged case leaves the log exactly as stored.
        a.Log = "Created 08:00 2026-03-09 By ann            \r   ";
        const Long number = addAssignment(a);
        logIn(c.user);
        auto f = openChange(number);
        c.edit(*f);
        EXPECT_EQ(f->ok(), WindowResult::Completed);
        const Assignment s = *stored(number);
        // A logged change by anyone but the assignee marks the assignment unseen; the assignee's
        // own notes and unlogged edits keep Seen at 1.
        EXPECT_EQ(s.Seen, c.seen);
        // The expected entry pads the user to 15 characters, so "bob" and "ann" each take 12
        // blanks, as in the Created entry.
        const std::string entry = std::string("Changed 09:30 2026-03-10 By ") + c.user +
                                  std::string(15 - std::strlen(c.user), ' ') + "\r";
        EXPECT_EQ(s.Log,
                  c.logged ? "Created 08:00 2026-03-09 By ann            \r" + entry : a.Log);
    }
}

// The store keeps the padded occurrence and weekday and the carriage returns of the log; the form
// shows the rule in one plain line and the log one entry per line.
TEST_F(AssignmentFormTest, TheFormShowsRuleAndLogWithoutTheirPadding) {
    Assignment a = sample();
    // The stored occurrence, weekday and log carry padding and carriage returns, including an
    // empty entry between "\r\r", that the form must not show.
    a.RepeatType = "Specific Weekday";
    a.WeekInMonth = "2nd";
    a.WeekDay = "Tuesday";
    a.Log =
        "Created 08:00 2026-03-09 By ann            \rChanged 09:00 2026-03-09 By ann   "
        "         \r\rRepeat Concluded 2026-04-14   ";
    const Long number = addAssignment(a);
    auto f = openChange(number);
    // The description is built from WeekInMonth and WeekDay without their padding.
    EXPECT_EQ(f->repeatDescription(), "Due the 2nd Tuesday of every month.");
    // Log entries are split at carriage returns, trimmed, the empty one dropped, and joined with
    // newlines.
    EXPECT_EQ(f->logShown(),
              "Created 08:00 2026-03-09 By ann\nChanged 09:00 2026-03-09 By ann\n"
              "Repeat Concluded 2026-04-14");
    // Showing the rule changes nothing in the stored record.
    EXPECT_EQ(stored(number)->WeekInMonth, "2nd");
}

TEST_F(AssignmentFormTest, NothingChangedWritesNothing) {
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    // The version is read after open; had OK written the unchanged record, reading it again would
    // give a new version.
    const std::int64_t version = buffer().stamp.version;
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    readWatched(number);
    EXPECT_EQ(buffer().stamp.version, version);
}

TEST_F(AssignmentFormTest, MovingTheDueDateKeepsTheDateItHadAtOpening) {
    const Long march10 = dayNumber(2026, 3, 10);
    const Long march17 = dayNumber(2026, 3, 17);
    Assignment a = sample();
    a.DueDate = march10;
    const Long number = addAssignment(a);
    auto f = openChange(number);
    // The previous due date is hidden until the due date is moved.
    EXPECT_FALSE(f->controls().previousDueVisible);
    f->acceptDueDate(march17);
    EXPECT_EQ(f->record().PrevDue, march10);
    EXPECT_TRUE(f->controls().previousDueVisible);
    // Moving the date back keeps PrevDue at the date from opening, not at the date just replaced.
    f->acceptDueDate(march10);
    EXPECT_EQ(f->record().PrevDue, march10);
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(number)->PrevDue, march10);
    EXPECT_EQ(stored(number)->DueDate, march10);

    auto insert = openInsert();
    insert->acceptDueDate(march17);
    // An Insert has no date from opening, so PrevDue stays 0 however the due date moves.
    EXPECT_EQ(insert->record().PrevDue, 0) << "a new assignment has no previous due date";
}

TEST_F(AssignmentFormTest, APriorityOutsideOneToNineIsARangeError) {
    auto f = openInsert();
    // A priority of 1 is accepted without a message; 0 is refused with a Range Error and focus
    // goes back to Priority.
    EXPECT_TRUE(f->acceptPriority(1));
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(f->acceptPriority(0));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Range Error");
    EXPECT_EQ(shown()[0].text, "The value of Importance of Assignment must be between 1 and 9.");
    EXPECT_EQ(f->focus(), FormField::Priority);
}

// Another station changes the stored assignment.
void changeElsewhere(const std::filesystem::path& folder, Long number,
                     const std::function<void(Assignment&)>& edit) {
    // The other station has its own connection to the folder; its read and write with a stamp
    // advance the stored version, leaving this station's stamp stale.
    Station other(folder);
    tp::test::openTables(*other.store, {TableId::Assignment});
    Assignment theirs;
    theirs.AssignNumber = number;
    store::Stamp stamp;
    ASSERT_TRUE(other.store->get("NUMBER_KEY", theirs, &stamp).ok());
    edit(theirs);
    ASSERT_TRUE(other.store->put(theirs, stamp).ok());
}

TEST_F(AssignmentFormTest, AChangeAnotherStationSavedFirstIsShownNotOverwritten) {
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    f->setName("Mine");

    changeElsewhere(folder->path(), number, [](Assignment& a) { a.Name = "Theirs"; });

    // Change detection refuses the stale save: OK returns None, warns once, loads the other
    // station's version and puts focus on Name.
    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Record Was Not Updated");
    EXPECT_EQ(f->record().Name, "Theirs");
    EXPECT_EQ(f->focus(), FormField::Name);
    // After the reload nothing differs from the store, so OK completes without writing, and the
    // log stays empty.
    EXPECT_EQ(f->ok(), WindowResult::Completed) << "nothing left to save";
    EXPECT_EQ(stored(number)->Name, "Theirs");
    EXPECT_EQ(stored(number)->Log, "");
}

// What the warning promises: Ctrl+' puts back one entry, Ditto every field the user had changed;
// the next OK saves over the version shown, with change detection as usual.
TEST_F(AssignmentFormTest, TheUsersChangesAreRecalledOverTheOtherVersion) {
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    // Nothing can be recalled until a save has been refused.
    EXPECT_FALSE(f->recallAvailable());
    f->setName("Mine");
    f->acceptPriority(3);
    f->setGeneralMemo("my notes");

    changeElsewhere(folder->path(), number, [](Assignment& a) {
        a.Name = "Theirs";
        a.Secondary = 1;
    });

    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_TRUE(f->recallAvailable());
    // Secondary was changed only by the other station, so recalling it keeps their value.
    f->recall(EntryField::Secondary);  // not touched by the user: theirs stays
    EXPECT_EQ(f->record().Secondary, 1);
    f->recall(EntryField::Name);
    EXPECT_EQ(f->record().Name, "Mine");
    // Recalling Name alone leaves the priority at the other station's value until recallAll.
    EXPECT_EQ(f->record().Priority, sample().Priority);
    EXPECT_EQ(stored(number)->Name, "Theirs") << "a recall writes nothing";
    f->recallAll();
    EXPECT_EQ(f->record().Priority, 3);
    EXPECT_EQ(f->record().GeneralMemo, "my notes");
    EXPECT_EQ(f->record().Secondary, 1);
    // The save after recalling goes through, because the reloaded record carries the current
    // stamp.
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    const Assignment saved = *stored(number);
    EXPECT_EQ(saved.Name, "Mine");
    EXPECT_EQ(saved.Priority, 3);
    EXPECT_EQ(saved.GeneralMemo, "my notes");
    EXPECT_EQ(saved.Secondary, 1);
    EXPECT_TRUE(saved.Log.starts_with("Changed ")) << saved.Log;
}

TEST_F(AssignmentFormTest, AFailedSaveMayBeTriedAgainOrGivenUp) {
    const Long number = addAssignment(sample());
    auto f = openChange(number);
    f->setName("Annual");
    refuse("UPDATE");
    // Each failure shows the write error, then asks whether to try again.
    answers() = {kOk, kYes, kOk, kCancel};
    EXPECT_EQ(f->ok(), WindowResult::None) << "Cancel keeps the form";
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[0].caption, "Update Operation Error");
    EXPECT_EQ(shown()[1].caption, "Record Update Error");
    allow("UPDATE");
    // With the trigger dropped the same edit saves, and the log holds one entry for all the
    // attempts.
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    const std::string log = stored(number)->Log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 1) << "one entry for all the tries";

    auto g = openChange(number);
    g->setName("Biennial");
    refuse("UPDATE");
    // No to the retry question gives up the change: OK returns Cancelled and the stored name stays
    // "Annual".
    answers() = {kOk, kNo};
    EXPECT_EQ(g->ok(), WindowResult::Cancelled);
    EXPECT_EQ(stored(number)->Name, "Annual");
}

// ---- Delete ----------------------------------------------------------------------------------

TEST_F(AssignmentFormTest, DeleteRemovesTheAssignmentWithItsRemindersAndLinksWithoutAWindow) {
    const Long number = addAssignment(sample());
    const Long kept = addAssignment(sample());
    // A second assignment with its own reminder shows that Delete removes only rows linked to the
    // deleted number.
    addReminder(number, 1, "call");
    addReminder(kept, 2, "write");
    addLink(number, 4, "Finance");
    readWatched(number);
    auto f = form(RequestedAction::Delete);
    // A Delete opens no window: open() returns false and the result tells whether the record was
    // deleted.
    EXPECT_FALSE(f->open());
    EXPECT_EQ(f->result(), WindowResult::Completed);
    EXPECT_FALSE(stored(number));
    EXPECT_TRUE(remindersOf(number).empty());
    EXPECT_TRUE(linksOf(number).empty());
    EXPECT_EQ(remindersOf(kept).size(), 1u);
}

TEST_F(AssignmentFormTest, AFailedDeleteMayBeTriedAgain) {
    const Long number = addAssignment(sample());
    refuse("DELETE");
    readWatched(number);
    // Two refused deletes: the second No ends the Delete with Cancelled and leaves the record
    // stored.
    answers() = {kOk, kYes, kOk, kNo};
    auto f = form(RequestedAction::Delete);
    EXPECT_FALSE(f->open());
    EXPECT_EQ(f->result(), WindowResult::Cancelled);
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[1].caption, "Record Update Error");
    EXPECT_TRUE(stored(number));
}

// The preferences' default person starts a new assignment only while the user may still give him
// assignments; a person the caller primed always wins.
TEST_F(AssignmentFormTest, ANewAssignmentStartsWithThePreferredPersonWhileStillAssignable) {
    UserPref prefs;
    prefs.UserName = "ann";
    store::Stamp stamp;
    // Ann's preferences are read with change detection and written back with Bob as her default
    // person.
    ASSERT_TRUE(store().get("USERNAME_KEY", prefs, &stamp, true).ok());
    prefs.Person = "bob";
    ASSERT_TRUE(store().put(prefs, stamp).ok());
    tp::test::openTables(store(), {TableId::UserAssgn});
    struct Case {
        bool right;
        const char* primed;
        const char* expected;
        Long number;
    };
    const Case cases[] = {
        {false, "", "", 0}, {true, "", "bob", kPersonBob}, {true, "ann", "ann", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right ? "with" : "without") + " right, primed '" + c.primed +
                     "'");
        // The UserAssgn row pairing bob and ann is stored only for the with-right cases.
        UserAssgn right{"bob", "ann"};
        if (c.right) {
            ASSERT_TRUE(store().add(right).ok());
        }
        buffer().clear();
        buffer().record.Person = c.primed;
        auto f = form(RequestedAction::Insert);
        ASSERT_TRUE(f->open());
        EXPECT_EQ(f->record().Person, c.expected);
        EXPECT_EQ(f->record().PersonNumber, c.number);
        EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
        if (c.right) {
            store::Stamp at;
            // The row is looked up for its stamp and removed, so the next case starts without it.
            ASSERT_TRUE(store().get("PRIMARY_KEY", right, &at).ok());
            ASSERT_TRUE(store().remove(store::TableId::UserAssgn, at).ok());
        }
    }
}

}  // namespace
}  // namespace tp::assign::test
