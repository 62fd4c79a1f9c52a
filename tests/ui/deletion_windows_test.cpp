// The three deletion windows on the offscreen platform, driven as a person would: Delete Concluded
// Assignments with its progress dialog, whose Cancel (pressed once two assignments went) stops the
// run between assignments; Delete All Assignments for a Person found by a typed short name; and
// Delete Individual Assignments, which opens the assignable people first and deletes the
// highlighted assignment after its question. Modal windows are driven from inside their loop.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/ui/desktop_windows.h"
#include "assign/ui/delete_dialogs.h"
#include "shell/startup.h"
#include "shell/ui/main_frame.h"
#include "support/store_fixture.h"
#include "ui_fixture.h"

namespace tp::app::ui {
namespace {

using store::TableId;
using test::onNextModal;

// These are the person numbers of bob and ann; the assignments refer to them.
constexpr Long kBob = 12;
constexpr Long kAnn = 13;

class DeletionWindowsTest : public ::testing::Test {
  protected:
    // SetUp logs in the first user with access 2, opens the four tables, adds bob and ann, and
    // then adds eight assignments.
    void SetUp() override {
        ui.session->GlobalUser = std::string(shell::kFirstUserName);
        ui.session->GlobalUserAccess = 2;
        tp::test::openTables(*ui.store, {TableId::People, TableId::Assignment, TableId::Reminder,
                                         TableId::ProjAssgn});
        // Structured bindings unpack each tuple into short name, person number and last name.
        for (const auto& [name, number, last] :
             {std::tuple{"bob", kBob, "Builder"}, std::tuple{"ann", kAnn, "Archer"}}) {
            Person p;
            p.ShortName = name;
            p.PersonNumber = number;
            p.User = std::string(shell::kFirstUserName);
            p.Type = "Open";
            p.LastName = last;
            ASSERT_TRUE(ui.store->add(p).ok());
        }
        // Bob: six concluded assignments, the oldest first, and an open one; Ann: one concluded.
        for (int i = 0; i < 6; ++i)
            add(kBob, "bob", test::fixedToday() - 20 + i);
        add(kBob, "bob", 0);
        add(kAnn, "ann", test::fixedToday() - 30);
    }

    // An assignment with a reminder.
    void add(Long person, const char* name, Long closed) {
        Assignment a;
        // Assignment numbers run from 1, so bob owns 1 to 7 and ann owns 8. The due date grows
        // with the number: assignment 1 is due 24 days before the fixed day.
        a.AssignNumber = ++last_;
        a.PersonNumber = person;
        a.Person = name;
        a.UserName = std::string(shell::kFirstUserName);
        a.Name = "Task " + std::to_string(last_);
        a.DueDate = test::fixedToday() - 25 + static_cast<Long>(last_);
        a.AssignedDate = a.DueDate - 5;
        a.CloseDate = closed;
        a.RepeatType = "No Repeats";
        ASSERT_TRUE(ui.store->add(a).ok());
        Reminder r;
        r.AssignNumber = a.AssignNumber;
        // Each reminder takes its assignment's number as its own number and is dated on the due
        // day.
        r.RemindNumber = a.AssignNumber;
        r.Date = a.DueDate;
        ASSERT_TRUE(ui.store->add(r).ok());
    }

    // count starts at -1, so a failed store call both records a failure and returns -1.
    std::int64_t count(TableId table) {
        std::int64_t n = -1;
        EXPECT_TRUE(ui.store->count(table, n).ok());
        return n;
    }

    // button finds a push button by its exact text, records a failure and returns null if there is
    // none.
    QPushButton* button(QWidget& window, const char* text) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text)) return b;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }

    test::UiSession ui;
    shell::ui::MainFrame frame{ui.translator};
    // DesktopWindows is built over the session and the frame, both declared before it.
    DesktopWindows desktop{*ui.session, frame, assign::RuleTexts{}};
    Long last_ = 0;
};

TEST_F(DeletionWindowsTest, DeleteConcludedShowsItsCountAndCancelStopsBetweenAssignments) {
    assign::ui::DeleteConcludedDialog dialog(*ui.session, {});
    ASSERT_TRUE(dialog.start());
    ASSERT_TRUE(test::showActive(dialog));
    // A zero time limit and one assignment per transaction give the progress dialog a turn after
    // each deletion.
    dialog.presenter().setLimits({std::chrono::milliseconds(0), 1});  // one per transaction

    // Between transactions the progress dialog shows the count; Cancel once two went.
    std::vector<QString> counts;
    QTimer canceller;
    canceller.setInterval(0);
    // The zero-interval timer fires whenever the event loop runs, including inside the deletion's
    // own loop. Each firing reads the progress label, keeps it if it changed, and cancels at "2
    // assignments deleted".
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto* progress = dialog.findChild<QProgressDialog*>(QStringLiteral("deletionProgress"));
        // Firings before the progress dialog exists, or after it was cancelled, do nothing, so
        // cancel is sent only once.
        if (!progress || progress->wasCanceled()) return;
        const QString shown = progress->labelText();
        // Only changed labels are kept, so repeated firings during one count add no duplicates.
        if (counts.empty() || counts.back() != shown) counts.push_back(shown);
        if (shown.endsWith(QStringLiteral("2 assignments deleted"))) progress->cancel();
    });
    canceller.start();

    dialog.dateEntry()->setFocus();
    test::typeText(QStringLiteral("2024-03-15"));
    // The answers are Yes to the first question and OK to the closing message. The whole run,
    // timer firings included, happens inside the Return key press.
    ui.prompter.answers = {kYes, kOk};
    test::pressKey(Qt::Key_Return);
    canceller.stop();

    ASSERT_GE(ui.prompter.shown.size(), 2u);
    EXPECT_EQ(ui.prompter.shown.front().text, "Are you ABSOLUTELY sure?");
    EXPECT_EQ(ui.prompter.shown.back().text,
              "Deleting was cancelled. 2 assignments were deleted; the others are unchanged.");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], QStringLiteral("Deleting assignments...\n1 assignments deleted"));
    EXPECT_EQ(counts[1], QStringLiteral("Deleting assignments...\n2 assignments deleted"));
    EXPECT_FALSE(dialog.isVisible());
    // Bob's two oldest went with their reminders; everything else is there.
    EXPECT_EQ(count(TableId::Assignment), 6);
    EXPECT_EQ(count(TableId::Reminder), 6);
    Assignment oldest;
    oldest.AssignNumber = 1;
    EXPECT_EQ(ui.store->get("NUMBER_KEY", oldest).code, store::kNoRecord);
}

TEST_F(DeletionWindowsTest, DeleteForPersonFindsTheTypedNameAndDeletesAllOfItsAssignments) {
    assign::ui::DeleteForPersonDialog dialog(*ui.session, {}, desktop.windows());
    ASSERT_TRUE(dialog.start());
    ASSERT_TRUE(test::showActive(dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.personEntry());
    test::typeText(QStringLiteral("BOB"));
    // Typed BOB is shown as the stored short name bob after the focus leaves, and the label shows
    // his last name.
    test::pressKey(Qt::Key_Tab);  // the entry takes the name as it loses the focus
    EXPECT_EQ(dialog.personEntry()->text(), QStringLiteral("bob"));
    bool shown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        shown = shown || label->text() == QStringLiteral("Builder");
    EXPECT_TRUE(shown) << "the person's last name is shown";

    // Answering Cancel to the question leaves the dialog open and all 8 assignments stored.
    ui.prompter.answers = {kCancel};
    button(dialog, "OK")->click();
    EXPECT_EQ(ui.prompter.shown.back().text, "Are you sure you want to delete?");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(count(TableId::Assignment), 8);

    // Yes then OK deletes all 7 of bob's assignments, the open one too, along with their
    // reminders.
    ui.prompter.answers = {kYes, kOk};
    button(dialog, "OK")->click();
    EXPECT_EQ(ui.prompter.shown.back().text, "7 assignments were deleted.");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(count(TableId::Assignment), 1);  // Ann's
    EXPECT_EQ(count(TableId::Reminder), 1);
}

TEST_F(DeletionWindowsTest, DeleteIndividualChoosesThePersonFirstAndDeletesAfterItsQuestion) {
    ASSERT_TRUE(test::showActive(frame));
    bool chosen = false;
    // The callback runs once the people list opens modally, inside its own loop. It clicks the
    // first cell reading "bob" and presses Return on the table to select.
    onNextModal([&chosen](QDialog& people) {
        auto* table = people.findChild<QTableView*>(QStringLiteral("list"));
        ASSERT_NE(table, nullptr);
        const QAbstractItemModel* m = table->model();
        // The row loop stops once a match is found, and break leaves the column loop.
        for (int row = 0; row < m->rowCount() && !chosen; ++row)
            for (int column = 0; column < m->columnCount(); ++column)
                if (m->index(row, column).data().toString() == QStringLiteral("bob")) {
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                      table->visualRect(m->index(row, column)).center());
                    chosen = true;
                    break;
                }
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);  // Select
    });
    assign::ui::showDeleteIndividual(frame, *ui.session, desktop.windows());
    // qWaitFor processes events until the condition holds or its timeout passes, so the modal list
    // gets its turn.
    ASSERT_TRUE(QTest::qWaitFor([&chosen] { return chosen; }));
    QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* person = sub->findChild<QLineEdit*>(QStringLiteral("person"));
    ASSERT_NE(person, nullptr);
    // The active sub-window shows bob in its person field and then fills its list with his 7
    // assignments.
    ASSERT_TRUE(QTest::qWaitFor([person] { return person->text() == QStringLiteral("bob"); }))
        << person->text().toStdString();
    auto* table = sub->findChild<QTableView*>(QStringLiteral("list"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->model()->rowCount() == 7; }))
        << table->model()->rowCount();

    // The Delete button is found by its object name, not its text.
    auto* deleteButton = sub->findChild<QPushButton*>(QStringLiteral("Delete"));
    ASSERT_NE(deleteButton, nullptr);
    // Answering No keeps all 8 assignments. Answering Yes deletes the highlighted one and its
    // reminder, and the list shrinks to 6.
    ui.prompter.answers = {kNo};
    deleteButton->click();
    EXPECT_EQ(ui.prompter.shown.back().text, "Are you sure you want to delete this assignment");
    EXPECT_EQ(count(TableId::Assignment), 8);

    ui.prompter.answers = {kYes};
    deleteButton->click();
    EXPECT_TRUE(QTest::qWaitFor([table] { return table->model()->rowCount() == 6; }));
    EXPECT_EQ(count(TableId::Assignment), 7);
    EXPECT_EQ(count(TableId::Reminder), 7);
    // The sub-window is closed before the fixture's frame is destroyed.
    sub->close();
}

}  // namespace
}  // namespace tp::app::ui
