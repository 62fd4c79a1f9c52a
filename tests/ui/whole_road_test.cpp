// One working morning through the desktop program's own windows, as main() registers them: log in,
// add a person from the frame, give that person an assignment due today that repeats on the 2nd
// Tuesday of every month (person chosen from the "..." list by keyboard, rule set in the Repeat
// window), then conclude it in Assignments Due Now. Only keyboard and mouse events drive the
// windows; each modal window is driven from inside the event loop it runs, once it is active.
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/ui/desktop_windows.h"
#include "assign/ui/assignment_form_dialog.h"
#include "assign/ui/repeat_dialog.h"
#include "people/ui/person_form_dialog.h"
#include "shell/startup.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "ui_fixture.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::app::ui {
namespace {

using people::PersonField;
using test::onNextModal;
using test::pressKey;
using test::typeText;
namespace frame = shell::ui::frame;

// Presses Tab (or Shift+Tab) until `target` has the focus; false when it is not reached.
bool tabTo(QWidget* target, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
    return QApplication::focusWidget() == target;
}

// Replaces the text of the focused entry as a person does: select all, then type.
void retype(const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(text);
}

// The 2nd Tuesday of the month after the one `day` falls in, counted from that month's first day.
Long secondTuesdayOfNextMonth(Long day) {
    const YearMonthDay date = fromDayNumber(day);
    const Long first = dayNumber(date.year, date.month + 1, 1);
    const int toTuesday = (2 - weekday(first) + 7) % 7;
    return first + toTuesday + 7;
}

class WholeRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Another assignment due today, so that Due Now has more than one row to choose from.
        Assignment other;
        other.AssignNumber = 1;
        other.Name = "Water the plants";
        other.Person = std::string(shell::kFirstUserName);
        other.PersonNumber = 1;
        other.UserName = std::string(shell::kFirstUserName);
        other.Priority = 5;
        other.DueDate = test::fixedToday();
        other.AssignedDate = test::fixedToday();
        other.RepeatType = "No Repeats";
        ASSERT_TRUE(ui.store->add(other).ok());
        // Someone else in the address book, listed before the new person.
        Person marta;
        marta.ShortName = "Marta";
        marta.PersonNumber = 2;
        marta.Type = "Open";
        marta.User = std::string(shell::kFirstUserName);
        ASSERT_TRUE(ui.store->add(marta).ok());
    }

    void TearDown() override { frame.mdiArea()->closeAllSubWindows(); }

    std::optional<Person> storedPerson(const char* shortName) {
        Person p;
        p.ShortName = shortName;
        if (ui.store->get("SHORT_KEY", p)) return std::nullopt;
        return p;
    }
    std::optional<Assignment> storedAssignment(Long number) {
        Assignment a;
        a.AssignNumber = number;
        if (ui.store->get("NUMBER_KEY", a)) return std::nullopt;
        return a;
    }

    test::UiSession ui;
    shell::ui::MainFrame frame{ui.translator};
    DesktopWindows desktop{*ui.session, frame, assign::RuleTexts{}};
};

// The person form by keyboard: short name, then Tab on to the names, Enter for OK.
void fillPersonForm(QDialog& dialog) {
    auto* form = qobject_cast<people::ui::PersonFormDialog*>(&dialog);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form->entry(PersonField::ShortName));
    typeText("Rosa");
    ASSERT_TRUE(tabTo(form->entry(PersonField::LastName)));
    typeText("Lindqvist");
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->entry(PersonField::FirstName));
    typeText("Rosa");
    pressKey(Qt::Key_Return);  // OK is the default button
}

// The people list in select mode: the locator finds the person, Enter selects.
void choosePersonInList(QDialog& dialog) {
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("list"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Browse People Who Can Be Assigned");
    ASSERT_EQ(QApplication::focusWidget(), table);
    pressKey(Qt::Key_R);
    ASSERT_EQ(table->model()->index(table->currentIndex().row(), 0).data().toString().toStdString(),
              "Rosa");
    pressKey(Qt::Key_Return);  // Select is the default button
}

// The Repeat window: "Specific Weekday", 2nd, Tuesday, OK.
void chooseSecondTuesday(QDialog& dialog) {
    auto* window = qobject_cast<assign::ui::RepeatDialog*>(&dialog);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->typeButton(assign::RepeatType::SpecificWeekday), Qt::LeftButton);
    ASSERT_TRUE(window->occurrenceGroup()->isVisible());
    QTest::mouseClick(window->occurrenceButton(assign::Occurrence::Second), Qt::LeftButton);
    QTest::mouseClick(window->weekdayButton(2), Qt::LeftButton);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
}

TEST_F(WholeRoadTest, PersonAssignmentRepeatAndConclude) {
    test::logInFirstUser(frame, *ui.session);
    ASSERT_FALSE(HasFatalFailure());
    desktop.connectFrame();
    const Long today = test::fixedToday();

    // Add Person.
    onNextModal(fillPersonForm);
    frame.action(frame::kAddPerson)->trigger();
    const std::optional<Person> rosa = storedPerson("Rosa");
    ASSERT_TRUE(rosa);
    EXPECT_EQ(rosa->LastName, "Lindqvist");
    EXPECT_EQ(rosa->FirstName, "Rosa");
    EXPECT_EQ(rosa->User, std::string(shell::kFirstUserName));

    // Add Assignment (1 Person).
    Long number = 0;
    onNextModal([&](QDialog& dialog) {
        auto* form = qobject_cast<assign::ui::AssignmentFormDialog*>(&dialog);
        ASSERT_NE(form, nullptr);
        number = form->presenter().record().AssignNumber;
        ASSERT_EQ(QApplication::focusWidget(), form->nameEdit());
        typeText("Quarterly budget review");

        onNextModal(choosePersonInList);
        QTest::mouseClick(form->choosePersonButton(), Qt::LeftButton);
        ASSERT_EQ(form->personEdit()->text().toStdString(), "Rosa");
        form->activateWindow();  // what the window system does when the list is gone
        ASSERT_TRUE(QTest::qWaitFor([form] {
            return QApplication::focusWidget() == form->dueEdit();
        })) << "the form goes on to the date once it is active again";

        const YearMonthDay date = fromDayNumber(today);
        retype(QDate(date.year, date.month, date.day).toString(Qt::ISODate));
        ASSERT_TRUE(tabTo(form->priorityBox(), Qt::ShiftModifier));
        retype(QStringLiteral("3"));
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(form->presenter().record().Priority, 3);
        EXPECT_EQ(form->presenter().record().DueDate, today);

        onNextModal(chooseSecondTuesday);
        QTest::mouseClick(form->repeatingButton(), Qt::LeftButton);
        EXPECT_EQ(form->repeatLabel()->text().simplified().toStdString(),
                  "Due the 2nd Tuesday of every month.");
        ASSERT_TRUE(form->okButton()->isEnabled());
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    frame.action(frame::kAddAssignmentPerson)->trigger();
    ASSERT_NE(number, 0);
    const std::optional<Assignment> saved = storedAssignment(number);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Name, "Quarterly budget review");
    EXPECT_EQ(saved->Person, "Rosa");
    EXPECT_EQ(saved->PersonNumber, rosa->PersonNumber);
    EXPECT_EQ(saved->Priority, 3);
    EXPECT_EQ(saved->DueDate, today);
    EXPECT_EQ(saved->RepeatType, "Specific Weekday");
    EXPECT_EQ(saved->WeekInMonth, "2nd");
    EXPECT_EQ(saved->WeekDay, "Tuesday");
    EXPECT_EQ(saved->DayNo, 2);

    // Assignments Due Now: pick the row with the mouse, Conclude.
    frame.action(frame::kAssignmentsDueNow)->trigger();
    const QList<QMdiSubWindow*> children = frame.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    auto* list = qobject_cast<views::ui::ListWindow*>(children.front()->widget());
    ASSERT_NE(list, nullptr);
    const auto rowOf = [list](const QString& name) {
        for (int row = 0; row < list->pageModel()->rowCount(); ++row)
            if (list->pageModel()->index(row, 0).data().toString() == name) return row;
        return -1;
    };
    const int row = rowOf(QStringLiteral("Quarterly budget review"));
    ASSERT_GE(row, 0);
    ASSERT_GE(rowOf(QStringLiteral("Water the plants")), 0);
    QTableView* table = list->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(list->pageModel()->index(row, 0)).center());
    ASSERT_EQ(list->presenter().model().highlight(), row + 1);
    auto* conclude = list->findChild<QPushButton*>(QStringLiteral("Conclude"));
    ASSERT_NE(conclude, nullptr);
    ASSERT_TRUE(conclude->isEnabled());
    QTest::mouseClick(conclude, Qt::LeftButton);

    const Long expected = secondTuesdayOfNextMonth(today);
    EXPECT_EQ(weekday(expected), 2);
    EXPECT_GT(expected, today);
    const std::optional<Assignment> concluded = storedAssignment(number);
    ASSERT_TRUE(concluded);
    EXPECT_EQ(concluded->DueDate, expected);
    EXPECT_EQ(concluded->CloseDate, 0) << "a repeating assignment stays open";
    EXPECT_EQ(concluded->PrevClose, today);
    EXPECT_EQ(rowOf(QStringLiteral("Quarterly budget review")), -1) << "no longer due";
    EXPECT_GE(rowOf(QStringLiteral("Water the plants")), 0);
    EXPECT_TRUE(ui.prompter.shown.empty());
}

}  // namespace
}  // namespace tp::app::ui
