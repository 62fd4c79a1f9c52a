// The calendar window returns the day the user picked: by a click and OK, by a double click, by
// keyboard, after choosing another month from the month list; Cancel and Esc return nothing.
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "shell/ui/calendar_dialog.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

// The cell that shows `day` in the month on display.
int cellOf(const CalendarDialog& dialog, int day) {
    // cellOf scans every cell of the presenter's grid and returns the first index whose day
    // matches. A day not on display records a failure but still returns 0, so the test goes on
    // against the first cell instead of crashing.
    const auto& cells = dialog.presenter().cells();
    for (int i = 0; i < CalendarPresenter::kCellCount; ++i)
        if (cells[static_cast<std::size_t>(i)].day == day) return i;
    ADD_FAILURE() << "no cell shows day " << day;
    return 0;
}

// Each test gets a new dialog over a recording prompter, an identity translator and a clock fixed
// at test::fixedToday(). The dialog is declared last because members are built in declaration
// order, and it takes the three members above it.
class CalendarDialogTest : public ::testing::Test {
  protected:
    test::RecordingPrompter prompter;
    IdentityTranslator translator;
    FixedClock clock{LocalMoment{test::fixedToday(), 0}};
    CalendarDialog dialog{translator, prompter, clock};
};

// The checks pin the fixed day to 15 March 2024: the year box, the month button and the
// blue-styled cell of the 15th all come from that clock.
TEST_F(CalendarDialogTest, OpensAtTodayWithTheGridOfItsMonth) {
    EXPECT_EQ(dialog.yearBox()->value(), 2024);
    EXPECT_EQ(dialog.monthButton()->text(), "Mar");
    const int first = cellOf(dialog, 1);  // 1 March 2024 is a Friday
    // A Friday at index 5 means each grid row starts on Sunday (Sun 0 … Fri 5), so cells 0 to 4
    // hold no day and are disabled.
    EXPECT_EQ(first, 5);
    EXPECT_EQ(dialog.dayButton(first)->text(), "1");
    EXPECT_FALSE(dialog.dayButton(0)->isEnabled()) << "cells before the 1st are empty";
    EXPECT_TRUE(dialog.dayButton(cellOf(dialog, 15))->styleSheet().contains("blue"));
}

TEST_F(CalendarDialogTest, ClickedDayThenOkIsReturned) {
    ASSERT_TRUE(test::showActive(dialog));
    // A single click only selects the day; the date is taken when OK is pressed.
    QTest::mouseClick(dialog.dayButton(cellOf(dialog, 20)), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenDate(), dayNumber(2024, 3, 20));
}

TEST_F(CalendarDialogTest, DoubleClickedDayIsReturnedAtOnce) {
    ASSERT_TRUE(test::showActive(dialog));
    // A double click accepts the dialog by itself, with no OK needed.
    QTest::mouseDClick(dialog.dayButton(cellOf(dialog, 7)), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenDate(), dayNumber(2024, 3, 7));
}

// The trace starts from the selected day, the 15th: Down moves one week and Right one day.
TEST_F(CalendarDialogTest, ArrowKeysMoveTheDayAndEnterConfirms) {
    ASSERT_TRUE(test::showActive(dialog));
    test::pressKey(Qt::Key_Down);   // the 22nd
    test::pressKey(Qt::Key_Right);  // the 23rd
    test::pressKey(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenDate(), dayNumber(2024, 3, 23));
}

// Changing the month and then the year keeps the selected day number, 15, so the result is 15 June
// 2025.
TEST_F(CalendarDialogTest, MonthListAndYearChangeTheShownDate) {
    ASSERT_TRUE(test::showActive(dialog));
    QTest::mouseClick(dialog.monthButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.monthList()->isVisible());
    QListWidget* list = dialog.monthList();
    // Item indexes are zero-based, so item 5 is June; the click lands at the centre of its
    // rectangle in the list's viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(5)).center());  // "Jun"
    EXPECT_FALSE(dialog.monthList()->isVisible());
    EXPECT_EQ(dialog.monthButton()->text(), "Jun");
    dialog.yearBox()->setValue(2025);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenDate(), dayNumber(2025, 6, 15));
}

struct CancelCase {
    const char* name;
    bool byEscape;
};

class CalendarCancel : public CalendarDialogTest,
                       public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CalendarCancel, ReturnsNothing) {
    ASSERT_TRUE(test::showActive(dialog));
    // A day is selected first, so cancelling must also drop an existing selection.
    QTest::mouseClick(dialog.dayButton(cellOf(dialog, 20)), Qt::LeftButton);
    if (GetParam().byEscape)
        test::pressKey(Qt::Key_Escape);
    else
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.chosenDate(), std::nullopt);
    EXPECT_EQ(dialog.presenter().result(), CalendarResult::Cancelled);
}

// The name generator turns each case's name into the test suffix, giving ReturnsNothing/Button and
// ReturnsNothing/Escape.
INSTANTIATE_TEST_SUITE_P(Ways, CalendarCancel,
                         ::testing::Values(CancelCase{"Button", false}, CancelCase{"Escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tp::shell::ui
