// The Report Selection window offscreen, used as a person would: History (Person) chosen, the
// person's short name typed and accepted with Return, the start date typed, the end date taken
// from the calendar with "Cal", then Print: the report previewed is that person's History over
// that period. Also: the selectors and dates show only for the types that use them, and Print
// with nobody chosen says so and keeps the window open; a typed text that is no date is told and
// stays in its entry.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "reports/ui/selection_dialog.h"
#include "shell/ui/form_parts.h"
#include "support/store_fixture.h"
#include "ui_fixture.h"

namespace tp::reports::ui {
namespace {

// Returns the first radio button whose label matches exactly, or null when there is none.
QRadioButton* radio(QWidget& window, const QString& text) {
    for (QRadioButton* r : window.findChildren<QRadioButton*>())
        if (r->text() == text) return r;
    return nullptr;
}

class SelectionDialogTest : public ::testing::Test {
  protected:
    SelectionDialogTest() {
        // Opens every table the Person and History reports and their selectors read, before any
        // record is added.
        tp::test::openTables(*ui.store, {store::TableId::Assignment, store::TableId::People,
                                         store::TableId::ProjAssgn, store::TableId::GroupName,
                                         store::TableId::GroupPeople, store::TableId::UserView,
                                         store::TableId::Project, store::TableId::ProjUser});
        shell::Session& s = *ui.session;
        s.GlobalUser = "ANNE";
        s.buffers.of<SystemPref>().record.ViewAll = 1;
        Person carol;
        carol.ShortName = "CAROL";
        carol.PersonNumber = 103;
        carol.Type = "Open";
        EXPECT_FALSE(ui.store->add(carol));
        const Long today = tp::test::fixedToday();
        // Two assignments for CAROL, 10 and 90 days before today: with the period from today - 30
        // to today, only the first falls inside it.
        const std::pair<const char*, Long> made[] = {{"Inside the period", today - 10},
                                                     {"Before the period", today - 90}};
        Long number = 1;
        for (const auto& [name, assigned] : made) {
            Assignment a;
            a.AssignNumber = number++;
            a.Name = name;
            a.Person = "CAROL";
            a.PersonNumber = 103;
            a.UserName = "BOB";
            a.AssignedDate = assigned;
            // Each is due five days after it was assigned.
            a.DueDate = assigned + 5;
            a.RepeatType = "No Repeats";
            EXPECT_FALSE(ui.store->add(a));
        }
        // The Calendar entry of the window table opens no window: it writes today into the report
        // options and reports completion, so "Cal" always yields today.
        windows.set(shell::WindowId::Calendar, [today](shell::Session& s, const auto&) {
            s.reportOptions.CalendarDate = today;
            return shell::WindowResult::Completed;
        });
        // Keeps the text of the previewed pages and returns false, so nothing is printed.
        desk.preview = [this](const std::vector<Page>& pages, const PageSize&, QWidget*) {
            previewed = pagesText(pages);
            return false;
        };
    }

    tp::test::UiSession ui;
    shell::WindowTable windows;
    // showPrintDialog is the printer chooser; the preview hook is set in the constructor, because
    // it needs this.
    ReportDesk desk{showPrintDialog, nullptr};
    std::string previewed;
};

TEST_F(SelectionDialogTest, HistoryOfATypedPersonOverTypedAndCalendarDates) {
    const Long today = tp::test::fixedToday();
    // Registered before runReportSelection, which blocks in the dialog's own event loop until the
    // window closes.
    tp::test::onNextModal([&](QDialog& dialog) {
        auto* person = dialog.findChild<QLineEdit*>(QStringLiteral("person"));
        auto* start = dialog.findChild<QLineEdit*>(QStringLiteral("startDate"));
        auto* end = dialog.findChild<QLineEdit*>(QStringLiteral("endDate"));
        ASSERT_TRUE(person && start && end);
        // The person and date entries stay hidden until a report type that uses them is chosen.
        EXPECT_FALSE(person->isVisibleTo(&dialog));
        EXPECT_FALSE(start->isVisibleTo(&dialog));
        QRadioButton* history = radio(dialog, QStringLiteral("History (Person)"));
        ASSERT_TRUE(history);
        QTest::mouseClick(history, Qt::LeftButton);
        EXPECT_TRUE(person->isVisibleTo(&dialog));
        EXPECT_TRUE(start->isVisibleTo(&dialog));
        EXPECT_TRUE(end->isVisibleTo(&dialog));

        person->setFocus();
        tp::test::typeText(QStringLiteral("CAROL"));
        // Return accepts the typed short name; the entry must keep it unchanged.
        tp::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(person->text(), QStringLiteral("CAROL"));
        start->setFocus();
        // Selecting all first makes the typed date replace whatever the entry already shows.
        start->selectAll();
        tp::test::typeText(shell::ui::longDateText(today - 30));
        // Tab leaves the entry, which checks the text; a valid date stays as typed in the long
        // format.
        tp::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(start->text(), shell::ui::longDateText(today - 30));
        // The "Cal" button is taken as the first push button under the end entry's parent widget.
        auto* cal = end->parentWidget()->findChild<QPushButton*>();
        ASSERT_TRUE(cal);
        QTest::mouseClick(cal, Qt::LeftButton);
        // The end date comes from the Calendar entry set in the fixture, so it reads today.
        EXPECT_EQ(end->text(), shell::ui::longDateText(today));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("print")), Qt::LeftButton);
    });
    runReportSelection(*ui.session, windows, nullptr, desk);
    EXPECT_NE(previewed.find("History From"), std::string::npos) << previewed;
    EXPECT_NE(previewed.find("For CAROL"), std::string::npos) << previewed;
    EXPECT_NE(previewed.find("Inside the period"), std::string::npos) << previewed;
    // The assignment made 90 days back falls before the start date and must not be listed.
    EXPECT_EQ(previewed.find("Before the period"), std::string::npos) << previewed;
    // The window's options end with it.
    EXPECT_EQ(ui.session->reportOptions, shell::ReportOptions{});
}

TEST_F(SelectionDialogTest, PrintWithNobodyChosenSaysSoAndStaysOpen) {
    bool stillOpen = false;
    tp::test::onNextModal([&](QDialog& dialog) {
        QTest::mouseClick(radio(dialog, QStringLiteral("Look Forward (Person)")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("print")), Qt::LeftButton);
        // Visibility is read straight after Print, before the steps close the window themselves.
        stillOpen = dialog.isVisible();
        // Rejecting closes the window, so onNextModal does not report it as left open.
        dialog.reject();
    });
    runReportSelection(*ui.session, windows, nullptr, desk);
    EXPECT_TRUE(stillOpen);
    // Exactly one message is shown for the missing person, and the preview hook is never reached.
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Please choose the person to report on.");
    EXPECT_TRUE(previewed.empty());
}

TEST_F(SelectionDialogTest, ATypedTextThatIsNoDateIsToldAndKept) {
    std::string shown;
    // Starts at -1, so reading 0 later shows the options were not merely left untouched.
    Long start = -1;
    tp::test::onNextModal([&](QDialog& dialog) {
        QTest::mouseClick(radio(dialog, QStringLiteral("History (General)")), Qt::LeftButton);
        auto* entry = dialog.findChild<QLineEdit*>(QStringLiteral("startDate"));
        ASSERT_TRUE(entry);
        entry->setFocus();
        tp::test::typeText(QStringLiteral("soon"));
        // Tab leaves the entry, and the text is checked as a date there.
        tp::test::pressKey(Qt::Key_Tab);
        shown = entry->text().toStdString();
        // The start date is read while the window is still open, before its options end with it.
        start = ui.session->reportOptions.StartDate;
        dialog.reject();
    });
    runReportSelection(*ui.session, windows, nullptr, desk);
    EXPECT_EQ(shown, "soon");
    // A start date of 0 means the text that is no date was not taken.
    EXPECT_EQ(start, 0);
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_NE(ui.prompter.shown[0].text.find("\"soon\" is not a date"), std::string::npos)
        << ui.prompter.shown[0].text;
}

}  // namespace
}  // namespace tp::reports::ui
