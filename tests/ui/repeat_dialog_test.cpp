// The Repeat window as a person uses it: choosing a type shows its group, Enter in the number goes
// to OK and a second Enter confirms, a missing number keeps the window open on the number, the
// occurrence and weekday options and "Stop Repeating" reach the assignment buffer, and Help asks
// for the window's topic.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "assign/ui/repeat_dialog.h"
#include "shell/ui/help_keys.h"
#include "ui_fixture.h"

namespace tp::assign::ui {
namespace {

// buffer() is the session's Assignment record. The dialog reads it when it is built and writes to
// it only on OK, so each test sets the repeat rule before constructing the dialog.
class RepeatDialogTest : public ::testing::Test {
  protected:
    // Returns a reference into the session, so checks after the dialog closes see what it wrote.
    Assignment& buffer() { return ui.session->buffers.of<Assignment>().record; }

    test::UiSession ui;
    RuleTexts texts;
};

TEST_F(RepeatDialogTest, ChoosingATypeShowsOnlyItsGroup) {
    buffer().RepeatType = "No Repeats";
    RepeatDialog dialog(*ui.session, texts);
    ASSERT_TRUE(test::showActive(dialog));
    // "No Repeats" checks its own button and hides the number group.
    EXPECT_TRUE(dialog.typeButton(RepeatType::NoRepeats)->isChecked());
    EXPECT_FALSE(dialog.numberGroup()->isVisible());

    // A type counted after the last concluded date shows only the number group, with "Week(s)" and
    // "after last concluded" around the number.
    QTest::mouseClick(dialog.typeButton(RepeatType::WeeksAfterConcluded), Qt::LeftButton);
    EXPECT_TRUE(dialog.numberGroup()->isVisible());
    EXPECT_FALSE(dialog.weekdaysGroup()->isVisible());
    EXPECT_FALSE(dialog.occurrenceGroup()->isVisible());
    EXPECT_EQ(dialog.unitLabel()->text(), "Week(s)");
    EXPECT_EQ(dialog.afterLabel()->text(), "after last concluded");

    // Set weekdays swaps the number group for the weekday boxes. dayBox(1) is the Monday box.
    QTest::mouseClick(dialog.typeButton(RepeatType::SetWeekdays), Qt::LeftButton);
    EXPECT_TRUE(dialog.weekdaysGroup()->isVisible());
    EXPECT_FALSE(dialog.numberGroup()->isVisible());
    EXPECT_EQ(dialog.dayBox(1)->toolTip(), "Repeat every Monday");
}

TEST_F(RepeatDialogTest, EnterInTheNumberGoesToOkAndASecondEnterConfirms) {
    buffer().RepeatType = "Days after Last Due";
    buffer().RepNumber = 1;
    RepeatDialog dialog(*ui.session, texts);
    ASSERT_TRUE(test::showActive(dialog));
    dialog.numberBox()->setFocus();
    // Selecting all first makes the typed 45 replace the 1, instead of being added to it.
    dialog.numberBox()->selectAll();
    test::typeText("45");
    // The first Return only moves the focus to OK; the window stays open.
    test::pressKey(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.okButton());
    // The second Return presses OK, which accepts and writes RepNumber 45.
    test::pressKey(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(buffer().RepeatType, "Days after Last Due");
    EXPECT_EQ(buffer().RepNumber, 45);
}

TEST_F(RepeatDialogTest, AMissingNumberKeepsTheWindowOpenOnTheNumber) {
    buffer().RepeatType = "No Repeats";
    RepeatDialog dialog(*ui.session, texts);
    ASSERT_TRUE(test::showActive(dialog));
    // A months-after-due type needs a number, and none was given, so OK shows "Missing number of
    // Month(s)". It puts the focus on the number box and leaves RepeatType unchanged.
    QTest::mouseClick(dialog.typeButton(RepeatType::MonthsAfterDue), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Missing number of Month(s)");
    EXPECT_EQ(QApplication::focusWidget(), dialog.numberBox());
    EXPECT_EQ(buffer().RepeatType, "No Repeats");
}

TEST_F(RepeatDialogTest, OccurrenceWeekdayAndStopRepeatingReachTheBuffer) {
    buffer().RepeatType = "Specific Weekday";
    buffer().WeekInMonth = "2nd";
    buffer().WeekDay = "Tuesday";
    // DayNo 2 goes with Tuesday, so weekdayButton(2) is expected checked, and Friday later pairs
    // with 5.
    buffer().DayNo = 2;
    RepeatDialog dialog(*ui.session, texts);
    ASSERT_TRUE(test::showActive(dialog));
    EXPECT_TRUE(dialog.occurrenceGroup()->isVisible());
    EXPECT_TRUE(dialog.occurrenceButton(Occurrence::Second)->isChecked());
    EXPECT_TRUE(dialog.weekdayButton(2)->isChecked());

    // On its box: a check box stretched across the window does not react to a click beside it.
    QTest::mouseClick(dialog.stopBox(), Qt::LeftButton, {},
                      QPoint(6, dialog.stopBox()->height() / 2));
    // Ticking Stop Repeating sets CloseDate to today at once, before OK is pressed.
    EXPECT_EQ(buffer().CloseDate, test::fixedToday());
    QTest::mouseClick(dialog.occurrenceButton(Occurrence::Last), Qt::LeftButton);
    QTest::mouseClick(dialog.weekdayButton(5), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(buffer().WeekInMonth, "Last");
    EXPECT_EQ(buffer().WeekDay, "Friday");
    EXPECT_EQ(buffer().DayNo, 5);
    EXPECT_EQ(buffer().CloseDate, test::fixedToday());
}

TEST_F(RepeatDialogTest, EscapeCancelsAndLeavesTheRule) {
    buffer().RepeatType = "Weeks after Last Due";
    buffer().RepNumber = 2;
    // A whole-record copy, so the check after Esc covers every field and not just the rule.
    const Assignment before = buffer();
    // runRepeatDialog blocks in its own modal loop, so Esc is sent from a zero-delay timer that
    // fires inside that loop. The ASSERT only leaves the lambda.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(runRepeatDialog(*ui.session, texts), shell::WindowResult::Cancelled);
    EXPECT_EQ(buffer(), before);
}

TEST_F(RepeatDialogTest, HelpAsksForTheWindowsTopic) {
    std::string asked;
    // The filter records the help key it sees. It is installed on the application before the
    // dialog exists and removed right after the click, so no other test's events reach it.
    shell::ui::HelpKeyFilter filter([&](const std::string& key) { asked = key; });
    qApp->installEventFilter(&filter);
    RepeatDialog dialog(*ui.session, texts);
    ASSERT_TRUE(test::showActive(dialog));
    QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(asked, RepeatWindow::kHelpKey);
    // Help does not close the window.
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace tp::assign::ui
