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
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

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

using test::columnOf;
using test::onNextModal;
using Texts = std::vector<std::string>;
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
    test::logInFirstUser(frame, *ui.session);
    ASSERT_FALSE(HasFatalFailure());
    desktop.connectFrame();
    const Long today = test::fixedToday();

    // Group Lists: Insert a group list of three.
    frame.action(frame::kGroupLists)->trigger();
    views::ui::ListWindow* groups = test::activeList(frame);
    ASSERT_NE(groups, nullptr);
    onNextModal([&](QDialog& dialog) {
        auto* form = qobject_cast<people::ui::GroupListDialog*>(&dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), form->nameField());
        EXPECT_FALSE(form->insertButton()->isEnabled());
        typeText("Stocktaking");
        ASSERT_TRUE(form->insertButton()->isEnabled());
        onNextModal(tagThree);
        QTest::mouseClick(form->insertButton(), Qt::LeftButton);
        EXPECT_EQ(form->presenter().members().size(), 3u);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(groups->findChild<QPushButton*>(QStringLiteral("Insert")), Qt::LeftButton);
    EXPECT_EQ(columnOf(*groups), Texts{"Stocktaking"});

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
        ASSERT_TRUE(test::showActive(*form));  // back from the list
        form->dueEdit()->setFocus();
        QTest::keyClick(form->dueEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->dueEdit(), isoDate(today + 1));
        QTest::keyClick(form->dueEdit(), Qt::Key_Tab);
        EXPECT_EQ(form->presenter().assignment().record().DueDate, today + 1);

        form->tabs()->setCurrentWidget(form->reminderList()->parentWidget());
        onNextModal([&](QDialog& reminder) {
            auto* r = qobject_cast<assign::ui::ReminderDialog*>(&reminder);
            ASSERT_NE(r, nullptr);
            r->dateEntry()->setFocus();
            QTest::keyClick(r->dateEntry(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(r->dateEntry(), isoDate(today + 1));
            r->noteEntry()->setFocus();
            QTest::keyClicks(r->noteEntry(), QStringLiteral("Bring the list"));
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
    onNextModal([](QDialog&) { pressKey(Qt::Key_Return); });
    frame.action(frame::kLookForwardGroup)->trigger();
    views::ui::ListWindow* coming = test::activeList(frame);
    ASSERT_NE(coming, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return columnOf(*coming).size() == 3; }, 5000));
    EXPECT_EQ(columnOf(*coming), Texts(3, "Count the shelves"));
    Texts people = columnOf(*coming, 1);
    std::ranges::sort(people);
    EXPECT_EQ(people, (Texts{"Ada", "Ben", "Cleo"}));

    // Conclude Ben's.
    const Texts shown = columnOf(*coming, 1);
    const int row = static_cast<int>(std::ranges::find(shown, "Ben") - shown.begin());
    QTableView* table = coming->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(coming->pageModel()->index(row, 0)).center());
    QTest::mouseClick(coming->findChild<QPushButton*>(QStringLiteral("Conclude")), Qt::LeftButton);
    const Texts left = columnOf(*coming, 1);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(std::ranges::count(left, "Ben"), 0);

    // History (Person): Ben chosen as the window opens, the period set to today.
    onNextModal([](QDialog& people) {
        EXPECT_EQ(people.windowTitle().toStdString(), "Browse People Who Can Be Viewed");
        pressKey(Qt::Key_B);
        pressKey(Qt::Key_Return);
    });
    frame.action(frame::kHistoryPerson)->trigger();
    views::ui::ListWindow* past = test::activeList(frame);
    ASSERT_NE(past, nullptr);
    auto* person = past->findChild<QLineEdit*>(QStringLiteral("selector"));
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([person] { return person->text() == QStringLiteral("Ben"); }));
    for (const char* name : {"periodStart", "periodEnd"}) {
        auto* entry = past->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, isoDate(today));
        QTest::keyClick(entry, Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return columnOf(*past).size() == 1; }, 5000));
    EXPECT_EQ(columnOf(*past), Texts{"Count the shelves"});
    EXPECT_FALSE(columnOf(*past, 4).at(0).empty()) << "listed with its date concluded";
    EXPECT_TRUE(ui.prompter.shown.empty());
}

}  // namespace
}  // namespace tp::app::ui
