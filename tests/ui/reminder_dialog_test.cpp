// The "Reminder Information" window as a person uses it: a new reminder typed field after field
// in tab order and saved with Enter, Esc on a changed reminder asking before anything is thrown
// away, and the list navigation buttons leaving the window the way OK does.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "assign/ui/reminder_dialog.h"
#include "shell/startup.h"
#include "ui_fixture.h"
#include "views/ui/form_navigation.h"

namespace tp::assign::ui {
namespace {

using shell::RequestedAction;
using shell::WindowResult;
using store::TableId;

// The assignment number the buffer holds in SetUp. Stored reminders are created with it, and the
// saved new reminder must carry it back.
constexpr Long kAssignNumber = 7;

// Each test gets its own session, store and window table. The Assignment buffer is filled before
// any dialog opens, because the window shows that buffer's name ("Quarterly report") in its
// assignment field.
class ReminderDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The global user set here is what the saved reminder's User must equal in the first test.
        s().GlobalUser = std::string(shell::kFirstUserName);
        auto& a = s().buffers.of<Assignment>();
        a.clear();
        a.record.AssignNumber = kAssignNumber;
        a.record.Name = "Quarterly report";
        // The Reminder table must be open before the store can add or read reminders. A fatal
        // failure here stops the test before any window opens.
        ASSERT_TRUE(ui.opener->open(TableId::Reminder));
    }

    shell::Session& s() { return *ui.session; }

    // Opens the window for the request, over what the REMINDER buffer holds.
    void open(RequestedAction request, bool fromList = false) {
        // The request takes the REMINDER buffer's stamp position, so the buffer must be prepared
        // first: cleared for Insert, or read by storedReminderInBuffer for Change. fromList
        // decides whether the navigation toolbar shows.
        dialog = std::make_unique<ReminderDialog>(
            s(), shell::WindowRequest{request, s().buffers.of<Reminder>().stamp.pos, fromList},
            windows);
        // These ASSERTs only leave this helper on failure, so the calling test carries on and
        // reports any later failures too.
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(test::showActive(*dialog));
    }
    // A stored reminder of the assignment, read watched into the buffer as the list hands it over.
    void storedReminderInBuffer(const char* note) {
        Reminder r;
        // Number 1 is the reminder that stored(1) reads back in the Change tests.
        r.RemindNumber = 1;
        r.AssignNumber = kAssignNumber;
        r.Note = note;
        r.AlarmFlag = 1;
        ASSERT_TRUE(ui.store->add(r).ok());
        auto& b = s().buffers.of<Reminder>();
        b.clear();
        b.record.RemindNumber = 1;
        // The stamp filled by this read gives the position that open() passes in its Change
        // request.
        ASSERT_TRUE(ui.store->get("REMINDERNUMBER_KEY", b.record, &b.stamp, true).ok());
    }
    // Reads straight from the store rather than the buffer, so checks see only what was saved. It
    // uses EXPECT because a function returning a value cannot use ASSERT.
    Reminder stored(Long number) {
        Reminder r;
        r.RemindNumber = number;
        EXPECT_TRUE(ui.store->get("REMINDERNUMBER_KEY", r).ok());
        return r;
    }

    test::UiSession ui;
    shell::WindowTable windows;
    std::unique_ptr<ReminderDialog> dialog;
};

TEST_F(ReminderDialogTest, ANewReminderTypedInTabOrderIsSavedWithEnter) {
    // An Insert opens over an empty buffer, so the request's position comes from a cleared stamp.
    s().buffers.of<Reminder>().clear();
    open(RequestedAction::Insert);
    EXPECT_EQ(dialog->assignmentField()->text(), QStringLiteral("Quarterly report"));
    EXPECT_EQ(dialog->assignmentField()->toolTip(), QStringLiteral("Label/name for assignment"));
    EXPECT_EQ(dialog->dateEntry()->toolTip(), QStringLiteral("Date of reminder"));
    EXPECT_TRUE(dialog->alarmBox()->isChecked()) << "announced at start-up unless unticked";
    EXPECT_FALSE(dialog->navigation()->toolBar()->isVisible()) << "not opened from a list";

    ASSERT_EQ(QApplication::focusWidget(), dialog->dateEntry());
    const QDate date(2024, 3, 20);
    test::typeText(QLocale().toString(date, QLocale::ShortFormat));
    test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->calendarButton());
    EXPECT_EQ(dialog->dateEntry()->text(), QLocale().toString(date, QLocale::LongFormat));
    test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->noteEntry());
    test::typeText("Call the printer");
    test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->alarmBox());
    // Space unticks the alarm box that started ticked, so the saved AlarmFlag is 0.
    test::pressKey(Qt::Key_Space);
    // Return saves straight from the alarm box, with no need to reach OK first.
    test::pressKey(Qt::Key_Return);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->presenter().result(), WindowResult::Completed);
    const Reminder r = stored(1);
    EXPECT_EQ(r.Date, dayNumber(2024, 3, 20));
    EXPECT_EQ(r.Note, "Call the printer");
    EXPECT_EQ(r.AlarmFlag, 0);
    EXPECT_EQ(r.AssignNumber, kAssignNumber);
    EXPECT_EQ(r.User, std::string(shell::kFirstUserName));
}

TEST_F(ReminderDialogTest, EscOnAChangedReminderAsksBeforeThrowingItAway) {
    storedReminderInBuffer("call");
    open(RequestedAction::Change);
    dialog->noteEntry()->setFocus();
    test::typeText(" back");
    // The No answer is queued before Esc. It keeps the window open and puts the focus back on the
    // date entry.
    ui.prompter.answers = {kNo};
    test::pressKey(Qt::Key_Escape);
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Are you sure you want to cancel?");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->dateEntry());

    // With Yes the window closes as Cancelled, and the stored note is still "call" because nothing
    // was saved.
    ui.prompter.answers = {kYes};
    test::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->presenter().result(), WindowResult::Cancelled);
    EXPECT_EQ(stored(1).Note, "call");
}

TEST_F(ReminderDialogTest, ANavigationButtonSavesAndHandsTheMovementBack) {
    storedReminderInBuffer("call");
    // Opened as from a list, so the navigation toolbar is shown.
    open(RequestedAction::Change, true);
    ASSERT_TRUE(dialog->navigation()->toolBar()->isVisible());
    dialog->noteEntry()->setFocus();
    test::typeText(" back");
    // Alt+Down on the focused field asks for the next record. It saves the typed note ("call
    // back") and records NextRecord as the outcome.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->presenter().result(), WindowResult::Completed);
    EXPECT_EQ(dialog->presenter().outcome().navigation, shell::Navigation::NextRecord);
    EXPECT_EQ(stored(1).Note, "call back");
}

}  // namespace
}  // namespace tp::assign::ui
