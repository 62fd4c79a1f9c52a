// The reminder form on a real data folder: numbering a new reminder when stations compete for a
// number, its defaults, the edits and what counts as a change, OK, Cancel and Delete, a change
// made at another station while the form is open, and the assignment form's Reminders tab
// running the form end to end (insert, change, delete, the highlighted row and the list
// navigation the form hands back).
#include "assign/reminder_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "assign/assignment_form_fixture.h"

namespace tp::assign::test {
namespace {

using shell::Navigation;

// Ann's assignment to Bob is in the ASSIGNMENT buffer, as the assignment form holds it.
class ReminderFormTest : public AssignmentFormTest {
  protected:
    void prepare() override {
        AssignmentFormTest::prepare();
        assignment = addAssignment(sample());
        readWatched(assignment);
    }

    shell::RecordBuffer<Reminder>& reminderBuffer() { return session().buffers.of<Reminder>(); }

    std::unique_ptr<ReminderForm> reminderForm(RequestedAction request,
                                               ReminderFormOptions options = {}) {
        return std::make_unique<ReminderForm>(
            session(), shell::WindowRequest{request, reminderBuffer().stamp.pos}, windows,
            std::move(options));
    }
    // The REMINDER buffer cleared, as the Reminders tab hands it over for an Insert.
    std::unique_ptr<ReminderForm> inserting(ReminderFormOptions options = {}) {
        reminderBuffer().clear();
        auto f = reminderForm(RequestedAction::Insert, std::move(options));
        EXPECT_TRUE(f->open());
        return f;
    }
    // The stored reminder read again with watch, as the Reminders tab hands it over.
    void select(Long remindNumber) {
        auto& b = reminderBuffer();
        b.clear();
        b.record.RemindNumber = remindNumber;
        ASSERT_TRUE(store().get("REMINDERNUMBER_KEY", b.record, &b.stamp, true).ok());
    }
    std::unique_ptr<ReminderForm> changing(Long remindNumber) {
        select(remindNumber);
        auto f = reminderForm(RequestedAction::Change);
        EXPECT_TRUE(f->open());
        return f;
    }
    std::optional<Reminder> storedReminder(Long remindNumber, store::Store* from = nullptr) {
        Reminder r;
        r.RemindNumber = remindNumber;
        if ((from ? *from : store()).get("REMINDERNUMBER_KEY", r)) return std::nullopt;
        return r;
    }
    std::int64_t reminderCount() {
        std::int64_t n = 0;
        EXPECT_TRUE(store().count(TableId::Reminder, n).ok());
        return n;
    }

    Long assignment = 0;
};

// ---- Opening ---------------------------------------------------------------------------------

TEST_F(ReminderFormTest, ANewReminderTakesTheNumberAfterTheHighestAndIsStoredAtOnce) {
    struct Case {
        const char* what;
        std::vector<Long> existing;  // numbers of reminders of other assignments
        Long expected;
    };
    const Case cases[] = {
        {"the first reminder ever", {}, 1},
        {"after the highest", {1, 2, 3}, 4},
        {"after the highest, not after the last added", {1, 7, 3}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        for (const Long n : c.existing)
            addReminder(assignment + 1, n, "another assignment's");
        auto f = inserting();
        const Reminder& r = f->reminder();
        EXPECT_EQ(r.RemindNumber, c.expected);
        // The defaults of a new reminder.
        EXPECT_EQ(r.AssignNumber, assignment);
        EXPECT_EQ(r.User, "ann");
        EXPECT_EQ(r.AlarmFlag, 1);
        EXPECT_EQ(r.Date, 0);
        EXPECT_EQ(r.Note, "");
        EXPECT_EQ(r.Person, "");
        EXPECT_EQ(storedReminder(c.expected), r) << "added before the user types anything";
        EXPECT_EQ(f->assignmentName(), "Quarterly report");
        EXPECT_FALSE(f->changed());
        EXPECT_TRUE(shown().empty());
    }
}

TEST_F(ReminderFormTest, ANumberTakenAtAnotherStationIsRetriedThenTheUserIsAsked) {
    shell::test::Station other(folder->path());
    int stolen = 0;
    int toSteal = 1;
    ReminderFormOptions options;
    options.beforeNumberTaken = [&](Long number) {
        if (stolen == toSteal) return;
        ++stolen;
        Reminder rival;
        rival.RemindNumber = number;
        rival.AssignNumber = assignment + 1;
        rival.Note = "rival";
        ASSERT_TRUE(other.store->add(rival).ok());
    };
    auto f = inserting(options);
    EXPECT_EQ(f->reminder().RemindNumber, 2);
    EXPECT_EQ(storedReminder(1)->Note, "rival");
    EXPECT_TRUE(shown().empty());
    f->cancel();

    // Three numbers lost in a row ask whether to go on: Retry tries three more.
    stolen = 0;
    toSteal = 3;
    answers() = {kRetry};
    auto retried = inserting(options);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Auto Increment Error");
    EXPECT_EQ(retried->reminder().RemindNumber, 5);
    retried->cancel();

    // Cancel gives up: nothing of this station's is left.
    stolen = 0;
    answers() = {kCancel};
    reminderBuffer().clear();
    auto refused = reminderForm(RequestedAction::Insert, options);
    EXPECT_FALSE(refused->open());
    EXPECT_EQ(refused->result(), WindowResult::Cancelled);
    EXPECT_EQ(reminderCount(), 7);  // the other station's 1, 2-4 and 6-8
}

// ---- Edits, OK and Cancel --------------------------------------------------------------------

TEST_F(ReminderFormTest, EditsAreStoredAsTheStoreKeepsThem) {
    const std::string longNote = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "é";
        return s;
    }();
    struct Case {
        const char* what;
        Long date;
        std::string note;
        bool alarm;
        bool changed;
        Long storedDate;
        std::string storedNote;
        Byte storedAlarm;
    };
    const Case cases[] = {
        {"nothing typed", 0, "", true, false, 0, "", 1},
        {"a date and a note", kToday + 3, "Call the printer", true, true, kToday + 3,
         "Call the printer", 1},
        {"blanks alone are no change", 0, "   ", true, false, 0, "", 1},
        {"a long note is cut to 50 characters", 0, longNote, true, true, 0, longNote.substr(0, 100),
         1},
        {"the start-up flag off", 0, "", false, true, 0, "", 0},
        {"a negative day is no date and is refused", -5, "", true, false, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = inserting();
        EXPECT_EQ(f->setDate(c.date), c.date >= 0);
        f->setNote(c.note);
        f->setAlarm(c.alarm);
        EXPECT_EQ(f->changed(), c.changed);
        EXPECT_EQ(f->ok(), WindowResult::Completed);
        const std::optional<Reminder> r = storedReminder(f->reminder().RemindNumber);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Date, c.storedDate);
        EXPECT_EQ(r->Note, c.storedNote);
        EXPECT_EQ(r->AlarmFlag, c.storedAlarm);
    }
    EXPECT_TRUE(shown().empty());
}

TEST_F(ReminderFormTest, CancelAsksOnlyAboutChangesAndACancelledInsertLeavesNothing) {
    struct Case {
        const char* what;
        RequestedAction request;
        bool edit;
        int answer;  // to "Are you sure you want to cancel?"; 0 when it must not be asked
        WindowResult result;
        bool reminderLeft;
    };
    const Case cases[] = {
        {"a new reminder untouched", RequestedAction::Insert, false, 0, WindowResult::Cancelled,
         false},
        {"a new reminder, given up", RequestedAction::Insert, true, kYes, WindowResult::Cancelled,
         false},
        {"a new reminder, kept on", RequestedAction::Insert, true, kNo, WindowResult::None, true},
        {"a change untouched", RequestedAction::Change, false, 0, WindowResult::Cancelled, true},
        {"a change, given up", RequestedAction::Change, true, kYes, WindowResult::Cancelled, true},
        {"a change, kept on", RequestedAction::Change, true, kNo, WindowResult::None, true},
    };
    Long next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        station->prompter.shown.clear();
        std::unique_ptr<ReminderForm> f;
        if (c.request == RequestedAction::Insert) {
            f = inserting();
        } else {
            addReminder(assignment, ++next, "call");
            f = changing(next);
        }
        const Long number = f->reminder().RemindNumber;
        if (c.edit) f->setNote("typed");
        if (c.answer != 0) answers() = {c.answer};
        EXPECT_EQ(f->cancel(), c.result);
        if (c.answer == 0) {
            EXPECT_TRUE(shown().empty());
        } else {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].text, "Are you sure you want to cancel?");
        }
        const std::optional<Reminder> r = storedReminder(number);
        EXPECT_EQ(r.has_value(), c.reminderLeft);
        if (r) {
            EXPECT_NE(r->Note, "typed") << "nothing typed is saved by Cancel";
        }
    }
}

TEST_F(ReminderFormTest, DeleteAsksFirstAndHasNoWindow) {
    struct Case {
        int answer;
        WindowResult result;
        bool deleted;
    };
    Long number = 0;
    for (const Case& c : {Case{kCancel, WindowResult::Cancelled, false},
                          Case{kOk, WindowResult::Completed, true}}) {
        station->prompter.shown.clear();
        addReminder(assignment, ++number, "call");
        select(number);
        answers() = {c.answer};
        auto f = reminderForm(RequestedAction::Delete);
        EXPECT_FALSE(f->open());
        EXPECT_EQ(f->result(), c.result);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, "Confirm Delete");
        EXPECT_EQ(storedReminder(number).has_value(), !c.deleted);
    }
}

TEST_F(ReminderFormTest, AChangeIsWrittenOnlyWhenThereIsOne) {
    addReminder(assignment, 1, "call");
    refuse("UPDATE", "REMINDER");
    auto untouched = changing(1);
    EXPECT_EQ(untouched->ok(), WindowResult::Completed) << "nothing written, nothing refused";
    EXPECT_TRUE(shown().empty());
    allow("UPDATE", "REMINDER");

    auto f = changing(1);
    f->setNote("call back");
    f->setDate(kToday + 1);
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(storedReminder(1)->Note, "call back");
    EXPECT_EQ(storedReminder(1)->Date, kToday + 1);
}

TEST_F(ReminderFormTest, AFailedWriteKeepsTheFormOrMayBeTriedAgain) {
    // A new reminder: the record insert error, and the form stays.
    auto f = inserting();
    f->setNote("call");
    refuse("UPDATE", "REMINDER");
    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Record Insert Error");
    allow("UPDATE", "REMINDER");
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    const Long number = f->reminder().RemindNumber;

    // A change: the write error, then Yes tries again, Cancel goes back to the form, No gives up.
    auto g = changing(number);
    g->setNote("call again");
    refuse("UPDATE", "REMINDER");
    answers() = {kOk, kYes, kOk, kCancel};
    EXPECT_EQ(g->ok(), WindowResult::None);
    ASSERT_EQ(shown().size(), 5u);
    EXPECT_EQ(shown()[2].caption, "Record Update Error");
    answers() = {kOk, kNo};
    EXPECT_EQ(g->ok(), WindowResult::Cancelled);
    EXPECT_EQ(storedReminder(number)->Note, "call");
}

TEST_F(ReminderFormTest, CalPutsTheChosenDateIntoTheReminder) {
    const Long chosen = dayNumber(2026, 4, 1);
    WindowResult answer = WindowResult::Completed;
    windows.set(WindowId::Calendar, [&](shell::Session& s, const shell::WindowRequest& request) {
        EXPECT_EQ(request.action, RequestedAction::Select);
        if (answer == WindowResult::Completed) s.reportOptions.CalendarDate = chosen;
        return answer;
    });
    auto f = inserting();
    f->lookUpDate();
    EXPECT_EQ(f->reminder().Date, chosen);
    EXPECT_EQ(f->request(), RequestedAction::Insert);
    answer = WindowResult::Cancelled;
    f->lookUpDate();
    EXPECT_EQ(f->reminder().Date, chosen);
}

// ---- Two stations ----------------------------------------------------------------------------

TEST_F(ReminderFormTest, AReminderChangedAtAnotherStationIsShownNotOverwritten) {
    addReminder(assignment, 1, "call");
    auto f = changing(1);
    f->setNote("mine");

    // The other station has the same reminder open and saves first.
    shell::test::Station other(folder->path());
    other.session.GlobalUser = "bob";
    other.session.buffers.of<Assignment>().record = buffer().record;
    auto& theirs = other.session.buffers.of<Reminder>();
    theirs.record.RemindNumber = 1;
    ASSERT_TRUE(other.store->get("REMINDERNUMBER_KEY", theirs.record, &theirs.stamp, true).ok());
    shell::WindowTable otherWindows;
    ReminderForm otherForm(other.session, {RequestedAction::Change, theirs.stamp.pos},
                           otherWindows);
    ASSERT_TRUE(otherForm.open());
    otherForm.setNote("theirs");
    otherForm.setDate(kToday + 5);
    ASSERT_EQ(otherForm.ok(), WindowResult::Completed);

    EXPECT_EQ(f->ok(), WindowResult::None) << "the window stays open";
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Record Was Not Updated");
    EXPECT_TRUE(shown()[0].text.starts_with("This record was changed by another station."));
    // The form shows the other station's version, which stays stored.
    EXPECT_EQ(f->reminder().Note, "theirs");
    EXPECT_EQ(f->reminder().Date, kToday + 5);
    EXPECT_EQ(storedReminder(1, other.store.get())->Note, "theirs");
    EXPECT_FALSE(f->changed()) << "what is shown is what is stored";
    ASSERT_TRUE(f->recallAvailable());
    f->recall(ReminderForm::Entry::Date);  // not typed in: theirs stays
    EXPECT_EQ(f->reminder().Date, kToday + 5);
    f->recall(ReminderForm::Entry::Note);
    EXPECT_EQ(f->reminder().Note, "mine");
    f->recallAll();
    EXPECT_EQ(f->reminder().Note, "mine");
    EXPECT_EQ(f->reminder().Date, kToday + 5);
    EXPECT_EQ(storedReminder(1, other.store.get())->Note, "theirs") << "a recall writes nothing";
    f->setNote("theirs");
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_EQ(shown().size(), 1u) << "no question about the other station's values";

    // Typed over the version shown, the change is saved.
    auto again = changing(1);
    again->setNote("mine after all");
    EXPECT_EQ(again->ok(), WindowResult::Completed);
    EXPECT_EQ(storedReminder(1, other.store.get())->Note, "mine after all");
    EXPECT_EQ(storedReminder(1)->Date, kToday + 5);
}

// ---- The Reminders tab of the assignment form ------------------------------------------------

// The tab runs the real reminder form; what the user does in each form shown is scripted, and a
// form the script leaves open is cancelled.
class RemindersTab : public ReminderFormTest {
  protected:
    void prepare() override {
        ReminderFormTest::prepare();
        windows.set(WindowId::ReminderForm,
                    [this](shell::Session& s, const shell::WindowRequest& request) {
                        ReminderForm form(s, request, windows);
                        if (!form.open()) return form.outcome();
                        shownForms.emplace_back(form.request(), form.reminder().RemindNumber);
                        offeredNavigation.push_back(request.fromList);
                        if (!script.empty()) {
                            const auto step = std::move(script.front());
                            script.pop_front();
                            step(form);
                        }
                        if (form.result() == WindowResult::None) form.cancel();
                        return form.outcome();
                    });
    }
    // OK pressed with a note typed.
    static std::function<void(ReminderForm&)> typeAndOk(const char* note) {
        return [note](ReminderForm& f) {
            f.setNote(note);
            f.ok();
        };
    }
    // A navigation button of the form: it hands the movement back and leaves as OK does.
    std::function<void(ReminderForm&)> navigate(Navigation navigation) {
        return [navigation](ReminderForm& f) { f.ok(navigation); };
    }
    std::vector<std::string> notes(const AssignmentForm& f) {
        std::vector<std::string> out;
        for (const Reminder& r : f.reminders())
            out.push_back(r.Note);
        return out;
    }

    std::deque<std::function<void(ReminderForm&)>> script;
    std::vector<std::pair<RequestedAction, Long>> shownForms;
    std::vector<bool> offeredNavigation;
};

TEST_F(RemindersTab, InsertChangeAndDeleteRefillTheListAndHighlightTheRow) {
    auto f = openChange(assignment);
    EXPECT_EQ(f->selectedReminder(), -1);
    script = {typeAndOk("first"), typeAndOk("second")};
    f->insertReminder();
    f->insertReminder();
    EXPECT_EQ(notes(*f), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(f->selectedReminder(), 1) << "the reminder just added";
    EXPECT_TRUE(f->controls().remindersRed);

    f->selectReminder(0);
    script = {typeAndOk("first, changed")};
    f->changeReminder();
    EXPECT_EQ(notes(*f), (std::vector<std::string>{"first, changed", "second"}));
    EXPECT_EQ(f->selectedReminder(), 0);

    answers() = {kOk};
    f->deleteReminder();
    EXPECT_EQ(notes(*f), std::vector<std::string>{"second"});
    EXPECT_EQ(f->selectedReminder(), 0);
    EXPECT_EQ(remindersOf(assignment).size(), 1u);

    // A new reminder given up leaves the list as it was.
    script = {[](ReminderForm& r) { r.cancel(); }};
    f->insertReminder();
    EXPECT_EQ(notes(*f), std::vector<std::string>{"second"});
    EXPECT_EQ(f->mode(), FormMode::Change);
}

TEST_F(RemindersTab, TheFormHandsBackMovementsAlongTheList) {
    addReminder(assignment, 1, "a");
    addReminder(assignment, 2, "b");
    addReminder(assignment, 3, "c");
    fromList = true;  // the assignment form itself came from a list
    auto f = openChange(assignment);
    f->selectReminder(0);
    script = {
        navigate(Navigation::NextRecord),  // on a: to b
        [this](ReminderForm& r) {          // on b: typed, then to c
            r.setNote("b, changed");
            navigate(Navigation::NextRecord)(r);
        },
        navigate(Navigation::NextRecord),  // on c, the last row: stays on c
        navigate(Navigation::FirstPage),   // to a
        navigate(Navigation::InsertRecord),
        typeAndOk("d"),  // the new reminder, then the form stays closed
    };
    f->changeReminder();
    const std::vector<std::pair<RequestedAction, Long>> expected = {
        {RequestedAction::Change, 1}, {RequestedAction::Change, 2}, {RequestedAction::Change, 3},
        {RequestedAction::Change, 3}, {RequestedAction::Change, 1}, {RequestedAction::Insert, 4},
    };
    EXPECT_EQ(shownForms, expected);
    EXPECT_EQ(offeredNavigation, std::vector<bool>(expected.size(), true));
    EXPECT_EQ(notes(*f), (std::vector<std::string>{"a", "b, changed", "c", "d"}));
    EXPECT_EQ(f->selectedReminder(), 3);
    // The movements were the tab's own: none reaches the list that opened the assignment form.
    EXPECT_EQ(f->outcome().navigation, Navigation::None);
    EXPECT_TRUE(f->request().fromList);
    EXPECT_EQ(f->result(), WindowResult::None);
}

}  // namespace
}  // namespace tp::assign::test
