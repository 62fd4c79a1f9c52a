// The "Anniversary Information" window as a person uses it: a date typed in the locale's short
// format is shown as the long date and stored with its day of the year, a text that is no date
// keeps the window open, and "Cal" puts the date chosen in the calendar into the entry.
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "people/anniversaries.h"
#include "people/ui/anniversary_dialog.h"
#include "shell/startup.h"
#include "ui_fixture.h"

namespace tp::people::ui {
namespace {

using shell::RequestedAction;
using shell::WindowResult;

class AnniversaryDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.session->GlobalUser = std::string(shell::kFirstUserName);
        auto& a = ui.session->buffers.of<Anniversary>();
        a.clear();
        a.record.Number = 1;
        a.record.ShortName = std::string(shell::kFirstUserName);
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(test::showActive(dialog));
    }

    test::UiSession ui;
    shell::WindowTable windows;
    AnniversaryDialog dialog{*ui.session, {RequestedAction::Insert}, windows};
};

TEST_F(AnniversaryDialogTest, ATypedDateAndNoteAreStored) {
    ASSERT_EQ(QApplication::focusWidget(), dialog.dateEntry());
    EXPECT_EQ(dialog.personField()->text().toStdString(), std::string(shell::kFirstUserName));
    const QDate date(1990, 6, 1);
    test::typeText(QLocale().toString(date, QLocale::ShortFormat));
    dialog.noteEntry()->setFocus();  // leaving the entry hands the date over
    EXPECT_EQ(dialog.dateEntry()->text(), QLocale().toString(date, QLocale::LongFormat));
    test::typeText("birthday");
    test::pressKey(Qt::Key_Return);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.presenter().result(), WindowResult::Completed);
    Anniversary stored;
    stored.Number = 1;
    stored.DayOfYear = dayOfYear(dayNumber(1990, 6, 1));
    ASSERT_TRUE(ui.store->get("DATEKEY", stored).ok());
    EXPECT_EQ(stored.Date, dayNumber(1990, 6, 1));
    EXPECT_EQ(stored.Note, "birthday");
}

// Leaving the entry or pressing OK tells the user; the entry keeps the focus and what was typed.
TEST_F(AnniversaryDialogTest, TextThatIsNoDateIsToldAndKept) {
    test::typeText("30/02/1990");
    test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_TRUE(ui.prompter.shown[0].text.starts_with("\"30/02/1990\" is not a date."))
        << ui.prompter.shown[0].text;
    EXPECT_EQ(dialog.dateEntry()->text(), "30/02/1990");
    EXPECT_EQ(QApplication::focusWidget(), dialog.dateEntry());
    EXPECT_EQ(dialog.dateEntry()->selectedText(), "30/02/1990");

    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.prompter.shown.size(), 2u);
    EXPECT_EQ(dialog.dateEntry()->text(), "30/02/1990");
    EXPECT_EQ(QApplication::focusWidget(), dialog.dateEntry());
    ui.prompter.answers = {kYes};
    dialog.reject();
}

TEST_F(AnniversaryDialogTest, CalPutsTheChosenDateIntoTheEntry) {
    windows.set(shell::WindowId::Calendar, [](shell::Session& s, const shell::WindowRequest&) {
        s.reportOptions.CalendarDate = dayNumber(1975, 11, 2);
        return WindowResult::Completed;
    });
    QTest::mouseClick(dialog.calendarButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.dateEntry()->text(),
              QLocale().toString(QDate(1975, 11, 2), QLocale::LongFormat));
    EXPECT_EQ(dialog.presenter().anniversary().Date, dayNumber(1975, 11, 2));
}

}  // namespace
}  // namespace tp::people::ui
