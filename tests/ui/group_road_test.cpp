// A group's road through the desktop program's own windows: a group list of three people made in
// Group Lists, one assignment with a reminder given to all three through "Add Assignment (Group)",
// the three seen in Look Forward (Group), one concluded there and found in History (Person). Only
// keyboard and mouse events drive the windows; each modal window is driven from inside its event
// loop once it is active.
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/desktop_windows.h"
#include "assign/ui/group_assignment_dialog.h"
#include "assign/ui/reminder_dialog.h"
#include "people/ui/group_list_dialog.h"
#include "shell/startup.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "ui_fixture.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::app::ui {
namespace {

using test::onNextModal;
using test::pressKey;
using test::typeText;
namespace frame = shell::ui::frame;

QString isoDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return QDate(d.year, d.month, d.day).toString(Qt::ISODate);
}

class GroupRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Long number = 2;
        for (const char* name : {"Ada", "Ben", "Cleo"}) {
            Person p;
            p.ShortName = name;
            p.PersonNumber = number++;
            p.Type = "Open";
            p.User = std::string(shell::kFirstUserName);
            ASSERT_TRUE(ui.store->add(p).ok());
        }
    }
    void TearDown() override { frame.mdiArea()->closeAllSubWindows(); }

    void logIn() {
        ASSERT_TRUE(test::showActive(frame));
        shell::ui::LoginDialog login(*ui.session, &frame);
        ASSERT_TRUE(test::showActive(login));
        typeText(QString::fromLatin1(shell::kFirstUserName.data()));
        pressKey(Qt::Key_Tab);
        typeText(QString::fromLatin1(shell::kFirstUserPassword.data()));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(login.result(), QDialog::Accepted);
        shell::ui::showLoggedIn(frame, *ui.session);
        ASSERT_TRUE(test::showActive(frame));
    }
    views::ui::ListWindow* activeList() {
        QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
        if (!sub) sub = frame.mdiArea()->subWindowList().value(0);
        return sub ? qobject_cast<views::ui::ListWindow*>(sub->widget()) : nullptr;
    }
    static QStringList names(views::ui::ListWindow& list) {
        QStringList out;
        for (int row = 0; row < list.pageModel()->rowCount(); ++row)
            out << list.pageModel()->index(row, 0).data().toString();
        return out;
    }
    static QStringList column(views::ui::ListWindow& list, int col) {
        QStringList out;
        for (int row = 0; row < list.pageModel()->rowCount(); ++row)
            out << list.pageModel()->index(row, col).data().toString();
        return out;
    }

    test::UiSession ui;
    shell::ui::MainFrame frame{ui.translator};
    DesktopWindows desktop{*ui.session, frame, assign::RuleTexts{}};
};

// The multiple selection: tag the three people one after the other, then OK.
void tagThree(QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Browse People - Multiple Select");
    auto* tag = dialog.findChild<QPushButton*>(QStringLiteral("Tag/Clear"));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("list"));
    ASSERT_TRUE(tag && table);
    // The first row is the logged-in user's own entry; the three follow it by short name.
    for (int i = 0; i < 4; ++i) {
        const QString name = table->model()->index(i, 1).data().toString();
        if (name == "Ada" || name == "Ben" || name == "Cleo") {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(i, 1)).center());
            QTest::mouseClick(tag, Qt::LeftButton);
        }
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
}

TEST_F(GroupRoadTest, GroupListGroupAssignmentLookForwardConcludeHistory) {
    logIn();
    ASSERT_FALSE(HasFatalFailure());
    desktop.connectFrame();
    const Long today = test::fixedToday();

    // Group Lists: Insert a group list of three.
    frame.action(frame::kGroupLists)->trigger();
    views::ui::ListWindow* groups = activeList();
    ASSERT_NE(groups, nullptr);
    onNextModal([&](QDialog& dialog) {
        auto* form = qobject_cast<people::ui::GroupListDialog*>(&dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), form->nameField());
        EXPECT_FALSE(form->insertButton()->isEnabled());
        typeText("Stocktaking");
        ASSERT_TRUE(form->insertButton()->isEnabled());
        EXPECT_FALSE(form->printButton()->isEnabled());  // until the report exists
        onNextModal(tagThree);
        QTest::mouseClick(form->insertButton(), Qt::LeftButton);
        EXPECT_EQ(form->presenter().members().size(), 3u);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(groups->findChild<QPushButton*>(QStringLiteral("Insert")), Qt::LeftButton);
    EXPECT_EQ(names(*groups), QStringList{"Stocktaking"});

    // Add Assignment (Group): name, group chosen in Group Lists, due tomorrow, one reminder.
    onNextModal([&](QDialog& dialog) {
        auto* form = qobject_cast<assign::ui::GroupAssignmentDialog*>(&dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), form->nameEdit());
        typeText("Count the shelves");
        onNextModal([](QDialog& list) {
            EXPECT_EQ(list.windowTitle().toStdString(), "Group Lists");
            pressKey(Qt::Key_Return);  // Select is the default button
        });
        QTest::mouseClick(form->chooseGroupButton(), Qt::LeftButton);
        EXPECT_EQ(form->groupEdit()->text().toStdString(), "Stocktaking");
        form->dueEdit()->setFocus();
        QTest::keyClick(form->dueEdit(), Qt::Key_A, Qt::ControlModifier);
        typeText(isoDate(today + 1));
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(form->presenter().assignment().record().DueDate, today + 1);

        form->tabs()->setCurrentWidget(form->reminderList()->parentWidget());
        onNextModal([&](QDialog& reminder) {
            auto* r = qobject_cast<assign::ui::ReminderDialog*>(&reminder);
            ASSERT_NE(r, nullptr);
            r->dateEntry()->setFocus();
            QTest::keyClick(r->dateEntry(), Qt::Key_A, Qt::ControlModifier);
            typeText(isoDate(today + 1));
            r->noteEntry()->setFocus();
            typeText("Bring the list");
            QTest::mouseClick(r->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(form->insertReminderButton(), Qt::LeftButton);
        EXPECT_EQ(form->reminderList()->topLevelItemCount(), 1);
        ASSERT_TRUE(form->okButton()->isEnabled());
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    frame.action(frame::kAddAssignmentGroup)->trigger();
    std::int64_t reminders = 0;
    ASSERT_TRUE(ui.store->count(store::TableId::Reminder, reminders).ok());
    EXPECT_EQ(reminders, 3);

    // Look Forward (Group): the group is asked for as the window opens.
    onNextModal([](QDialog& list) { pressKey(Qt::Key_Return); });
    frame.action(frame::kLookForwardGroup)->trigger();
    views::ui::ListWindow* coming = activeList();
    ASSERT_NE(coming, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(*coming).size() == 3; }, 5000));
    EXPECT_EQ(names(*coming),
              (QStringList{"Count the shelves", "Count the shelves", "Count the shelves"}));
    const QStringList people = column(*coming, 1);
    EXPECT_TRUE(people.contains("Ada") && people.contains("Ben") && people.contains("Cleo"));

    // Conclude Ben's.
    const int row = static_cast<int>(people.indexOf("Ben"));
    QTableView* table = coming->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(coming->pageModel()->index(row, 0)).center());
    QTest::mouseClick(coming->findChild<QPushButton*>(QStringLiteral("Conclude")), Qt::LeftButton);
    EXPECT_EQ(column(*coming, 1).size(), 2);
    EXPECT_FALSE(column(*coming, 1).contains("Ben"));

    // History (Person): Ben chosen as the window opens, the period set to today.
    onNextModal([](QDialog& list) {
        pressKey(Qt::Key_B);
        pressKey(Qt::Key_Return);
    });
    frame.action(frame::kHistoryPerson)->trigger();
    views::ui::ListWindow* past = activeList();
    ASSERT_NE(past, nullptr);
    for (const char* name : {"periodStart", "periodEnd"}) {
        auto* entry = past->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        typeText(isoDate(today));
        pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(*past).size() == 1; }, 5000));
    EXPECT_EQ(names(*past), QStringList{"Count the shelves"});
    EXPECT_FALSE(column(*past, 4).value(0).isEmpty()) << "listed with its date concluded";
    EXPECT_TRUE(ui.prompter.shown.empty());
}

}  // namespace
}  // namespace tp::app::ui
