// The Current Reminders window on the offscreen platform: two-line rows ("Note" over "Assignment",
// "Person" over "Alarm Flag") drawn from the reminder and its assignment, the buttons and the
// popup, and the frame's toolbar, which offers Change (as View) but neither Insert nor Delete here.
#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "shell/ui/main_frame.h"
#include "shell/windows.h"
#include "ui_fixture.h"
#include "views/current_reminders.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::views::ui {
namespace {

using shell::WindowId;
using shell::WindowResult;
using shell::ui::NavigationButton;

// The buttons, left to right.
enum Button { kView, kDelete, kAlert, kPrint };

// The fixture logs in ann and stores assignment 7, "Call the bank", for BOB. It replaces the
// AssignmentForm window with one that records the assignment number in the session's buffer and
// returns Cancelled. Each opening of a reminder's assignment is then counted without a form
// appearing.
class CurrentRemindersWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.session->GlobalUser = "ann";
        Assignment a;
        a.AssignNumber = 7;
        a.Name = "Call the bank";
        a.Person = "BOB";
        a.UserName = "ann";
        ASSERT_TRUE(ui.store->add(a).ok());
        windows.set(WindowId::AssignmentForm,
                    [this](shell::Session& s, const shell::WindowRequest&) {
                        opened.push_back(s.buffers.of<Assignment>().record.AssignNumber);
                        return WindowResult::Cancelled;
                    });
    }
    // Reminders belong to ann and assignment 7, and are numbered 1, 2, … in the order they are
    // added.
    void addReminder(const char* note, Long date) {
        Reminder r;
        r.Note = note;
        r.User = "ann";
        r.Date = date;
        r.AssignNumber = 7;
        r.RemindNumber = ++reminders;
        ASSERT_TRUE(ui.store->add(r).ok());
    }
    // show builds the list with the patched window table, opens it to load its rows and shows it
    // active. The window is kept in the fixture so it outlives the call.
    ListWindow& show() {
        window = std::make_unique<ListWindow>(makeCurrentRemindersList(*ui.session, windows));
        EXPECT_TRUE(window->open());
        EXPECT_TRUE(test::showActive(*window));
        return *window;
    }
    // cell returns the display text of the page model at the given row and column.
    QString cell(int row, int column) {
        return window->pageModel()->index(row, column).data().toString();
    }

    test::UiSession ui;
    shell::WindowTable windows;
    std::vector<Long> opened;
    Long reminders = 0;
    std::unique_ptr<ListWindow> window;
};

TEST_F(CurrentRemindersWindowTest, RowsShowTheReminderOverItsAssignment) {
    addReminder("Ask about the loan", test::fixedToday());
    show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Current Reminders"));
    EXPECT_EQ(window->table()->toolTip(), QStringLiteral("Current reminders"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ask about the loan\nCall the bank"));
    // The second line of column 2 is the alarm flag, which reads 0 until it is set.
    EXPECT_EQ(cell(0, 2), QStringLiteral("BOB\n0"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("7"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("7"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("ann"));
    PageTableModel* model = window->pageModel();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Note\nAssignment"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Person\nAlarm Flag"));
    // Each row is two lines high, and the page counts rows of that height.
    const int rowHeight = window->table()->verticalHeader()->defaultSectionSize();
    // The row height must fit two font lines, and the page size is the viewport height divided by
    // it, rounded down. For example, a 300-pixel viewport with 40-pixel rows holds 7 rows.
    EXPECT_GE(rowHeight, 2 * window->table()->fontMetrics().height());
    EXPECT_EQ(window->presenter().model().pageSize(),
              window->table()->viewport()->height() / rowHeight);
}

TEST_F(CurrentRemindersWindowTest, ButtonsActOnTheHighlightedReminder) {
    addReminder("first", test::fixedToday() - 1);
    addReminder("second", test::fixedToday());
    show();
    EXPECT_FALSE(window->button(kPrint)->isEnabled());  // no report registered

    // Alert toggles the flag of the highlighted row, which starts as row 0, so the flag goes 0, 1,
    // 0.
    window->button(kAlert)->click();
    EXPECT_EQ(cell(0, 2), QStringLiteral("BOB\n1"));
    window->button(kAlert)->click();
    EXPECT_EQ(cell(0, 2), QStringLiteral("BOB\n0"));

    // Down highlights row 1. Of Ctrl+Return, the click and the double click, two must open the
    // assignment form. Both reminders belong to assignment 7, so each opening records 7.
    QTest::keyClick(window->table(), Qt::Key_Down);
    QTest::keyClick(window->table(), Qt::Key_Return, Qt::ControlModifier);
    const QRect row = window->table()->visualRect(window->pageModel()->index(1, 0));
    QTest::mouseClick(window->table()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(window->table()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(opened, (std::vector<Long>{7, 7}));

    // The popup holds a single View item, enabled only while a row is highlighted.
    std::unique_ptr<QMenu> menu = window->popupMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("View"));
    EXPECT_TRUE(menu->actions()[0]->isEnabled());

    // Two Deletes remove both reminders without asking anything, as the empty prompter record
    // shows. With no rows left, View, Delete and the popup item are all disabled.
    window->button(kDelete)->click();
    window->button(kDelete)->click();
    EXPECT_EQ(window->pageModel()->rowCount(), 0);
    EXPECT_FALSE(window->button(kView)->isEnabled());
    EXPECT_FALSE(window->button(kDelete)->isEnabled());
    EXPECT_FALSE(window->popupMenu()->actions()[0]->isEnabled());
    EXPECT_TRUE(ui.prompter.shown.empty());
}

// The list is put in an MDI sub-window of the main frame and made active. processEvents lets the
// frame update its toolbar for it. Change then acts as View on the highlighted reminder.
TEST_F(CurrentRemindersWindowTest, TheFrameToolbarOffersChangeButNeitherInsertNorDelete) {
    addReminder("first", test::fixedToday());
    shell::ui::MainFrame frame{ui.translator};
    ASSERT_TRUE(test::showActive(frame));
    ASSERT_NE(showListWindow(frame, makeCurrentRemindersList(*ui.session, windows)), nullptr);
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().front());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.navigationAction(NavigationButton::Insert)->isEnabled());
    EXPECT_FALSE(frame.navigationAction(NavigationButton::Delete)->isEnabled());
    ASSERT_TRUE(frame.navigationAction(NavigationButton::Change)->isEnabled());
    frame.navigationAction(NavigationButton::Change)->trigger();
    EXPECT_EQ(opened, std::vector<Long>{7});
}

}  // namespace
}  // namespace tp::views::ui
