// The assignment form's window as a person uses it: a new assignment typed with the keyboard
// (reaching the Person field opens the person list, Enter saves), OK disabled until the
// assignment is complete, tab captions turning red, tabs hidden and buttons disabled as the
// presenter says, Esc asking before it throws typed work away, the reminder buttons working on the
// highlighted row, and the Text File button writing what is on the screen; the group form names
// what its OK waits for as this form does.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "assign/ui/assignment_form_dialog.h"
#include "assign/ui/group_assignment_dialog.h"
#include "shell/startup.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"
#include "support/form_outcome.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

namespace tp::assign::ui {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;

// A file chooser for the Text File button: every save question gets whatever `answer` holds, and
// with nothing set it gives no path.
class ScriptedFiles final : public shell::FileChooser {
  public:
    std::optional<std::filesystem::path> answer;
    std::optional<std::filesystem::path> chooseSaveFile(const shell::SaveFileQuestion&) override {
        return answer;
    }
};

// The first user (a System Administrator, person number 1) gives the assignments.
class AssignmentFormDialogTest : public ::testing::Test {
  protected:
    // Each test runs as the first user with access level 2. The person list window is scripted: it
    // counts how often it is opened, puts person 1 with the first user's short name into the
    // Person buffer and reports Completed, as if that person had been chosen.
    void SetUp() override {
        ui.session->GlobalUser = std::string(shell::kFirstUserName);
        ui.session->GlobalUserAccess = 2;
        windows.set(
            WindowId::PeopleAssignable, [this](shell::Session& s, const shell::WindowRequest&) {
                ++personLists;
                s.buffers.of<Person>().record.ShortName = std::string(shell::kFirstUserName);
                s.buffers.of<Person>().record.PersonNumber = 1;
                return WindowResult::Completed;
            });
    }

    // The request carries the action and the position of the Assignment buffer's record, so a
    // Change works on whatever the test loaded into that buffer. Dates are formatted as the long
    // date text; the two optional services are left out. A failing start() fails the test, but the
    // dialog is still returned.
    std::unique_ptr<AssignmentFormDialog> form(RequestedAction action) {
        auto dialog = std::make_unique<AssignmentFormDialog>(
            *ui.session,
            shell::WindowRequest{action, ui.session->buffers.of<Assignment>().stamp.pos},
            FormServices{
                windows, files,
                [](Long day) { return shell::ui::toStdString(shell::ui::longDateText(day)); },
                std::nullopt, std::nullopt});
        EXPECT_TRUE(dialog->start());
        return dialog;
    }
    std::unique_ptr<AssignmentFormDialog> insert() {
        // Clearing the buffer first means each new assignment starts from an empty record, not
        // from one left by an earlier step.
        ui.session->buffers.of<Assignment>().clear();
        return form(RequestedAction::Insert);
    }

    std::optional<Assignment> stored(Long number) {
        Assignment a;
        a.AssignNumber = number;
        // get is read here as failing when its result is true, and then no assignment is given
        // back.
        if (ui.store->get("NUMBER_KEY", a)) return std::nullopt;
        return a;
    }

    test::UiSession ui;
    shell::WindowTable windows;
    ScriptedFiles files;
    // The number of times the scripted person list has been opened.
    int personLists = 0;
};

TEST_F(AssignmentFormDialogTest, ANewAssignmentTypedWithTheKeyboard) {
    auto dialog = insert();
    ASSERT_TRUE(test::showActive(*dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog->nameEdit());
    EXPECT_FALSE(dialog->okButton()->isEnabled()) << "no name, no person";
    // What OK waits for is told: the field's label in red, the hint beside OK and OK's tip.
    const auto red = [&](FormField field) {
        return dialog->fieldLabel(field)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    };
    EXPECT_EQ(dialog->missingHint()->text(), "Type a name for the assignment.");
    EXPECT_TRUE(dialog->missingHint()->isVisible());
    EXPECT_EQ(dialog->okButton()->toolTip(), "Type a name for the assignment.");
    EXPECT_TRUE(red(FormField::Name));
    EXPECT_FALSE(red(FormField::Person));
    // Once the name is typed, the hint and the red label move on to the Person field.
    test::typeText("Budget");
    EXPECT_EQ(dialog->missingHint()->text(), "Choose the person who receives the assignment.");
    EXPECT_FALSE(red(FormField::Name));
    EXPECT_TRUE(red(FormField::Person));
    // Tabbing into Person opens the list; the wait lets this happen through the event loop and not
    // only at once.
    test::pressKey(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return personLists == 1; }));
    EXPECT_EQ(dialog->personEdit()->text(), QString::fromLatin1(shell::kFirstUserName.data()));
    // After the list closes, the focus moves on to the due date, and the count then shows the
    // focus coming back did not open the list a second time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog->dueEdit(); }));
    EXPECT_EQ(personLists, 1) << "the focus coming back does not open the list again";
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(dialog->missingHint()->text(), "");
    EXPECT_FALSE(red(FormField::Person));
    // Return presses OK, which saves the assignment and closes the window as accepted.
    test::pressKey(Qt::Key_Return);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const Long number = dialog->presenter().record().AssignNumber;
    const auto a = stored(number);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, "Budget");
    EXPECT_EQ(a->PersonNumber, 1);
    // The due date defaults to the fixture's fixed today, and the log starts with the creation
    // time.
    EXPECT_EQ(a->DueDate, test::fixedToday());
    EXPECT_TRUE(a->Log.starts_with("Created 10:00 "));
}

TEST_F(AssignmentFormDialogTest, ControlsFollowThePresenter) {
    // With Confidential at 0 the Confidential tab is hidden, while the Reminders tab stays shown.
    ui.session->buffers.of<SystemPref>().record.Confidential = 0;
    auto dialog = insert();
    EXPECT_FALSE(dialog->tabs()->isTabVisible(AssignmentFormDialog::ConfidentialTab));
    EXPECT_TRUE(dialog->tabs()->isTabVisible(AssignmentFormDialog::RemindersTab));
    // Windows this program does not have yet: visible, but disabled.
    for (QPushButton* b :
         {dialog->calendarButton(), dialog->repeatingButton(), dialog->insertReminderButton(),
          dialog->addProjectButton(), dialog->printButton()}) {
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_FALSE(dialog->assignedDate()->isVisibleTo(dialog.get())) << "shown in a Change only";
    EXPECT_FALSE(dialog->repeatLabel()->isVisibleTo(dialog.get())) << "no repeats";
    // Defaults and limits of the controls: priority 9, a name of at most 50 characters, and the
    // form's help key on the name field for F1.
    EXPECT_EQ(dialog->priorityBox()->value(), 9);
    EXPECT_FALSE(dialog->nameEdit()->toolTip().isEmpty());
    EXPECT_EQ(dialog->nameEdit()->maxLength(), 50);
    EXPECT_EQ(shell::ui::helpKeyOf(dialog->nameEdit()), AssignmentForm::kHelpKey) << "F1";

    // The caption colour is taken before any edit, so clearing the memo can be checked against it.
    const QColor black = dialog->tabs()->tabBar()->tabTextColor(AssignmentFormDialog::CommentsTab);
    dialog->generalMemo()->setPlainText("Figures by Friday");
    EXPECT_EQ(dialog->tabs()->tabBar()->tabTextColor(AssignmentFormDialog::CommentsTab),
              QColor(Qt::red));
    dialog->generalMemo()->clear();
    EXPECT_EQ(dialog->tabs()->tabBar()->tabTextColor(AssignmentFormDialog::CommentsTab), black);

    // The scripted person list fills in the person. setText does not emit textEdited in Qt, so the
    // signal is emitted by hand to make the form react as it does to typing.
    dialog->choosePersonButton()->click();
    dialog->nameEdit()->setText("Budget");
    Q_EMIT dialog->nameEdit()->textEdited(dialog->nameEdit()->text());
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->duplicateButton()->isEnabled());
    EXPECT_FALSE(dialog->textFileButton()->isEnabled()) << "a new assignment is not written out";
    // A priority of 0 makes the assignment incomplete again, so OK is disabled.
    dialog->priorityBox()->setValue(0);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // Yes is scripted in case rejecting asks before throwing the typed work away.
    ui.prompter.answers = {kYes};
    dialog->reject();
}

TEST_F(AssignmentFormDialogTest, EscAsksBeforeThrowingTypedWorkAway) {
    auto dialog = insert();
    // The number is taken right after opening, because an Insert adds the record then; it is used
    // below to check that cancelling removes it.
    const Long number = dialog->presenter().record().AssignNumber;
    ASSERT_TRUE(test::showActive(*dialog));
    test::typeText("Budget");
    // No to the cancel question keeps the window open and gives the focus back to the name field.
    ui.prompter.answers = {kNo};
    test::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Are you sure you want to cancel?");
    EXPECT_EQ(QApplication::focusWidget(), dialog->nameEdit());

    ui.prompter.answers = {kYes};
    test::pressKey(Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(stored(number)) << "the record added at opening is gone";
}

TEST_F(AssignmentFormDialogTest, TheReminderButtonsWorkOnTheHighlightedRow) {
    // Each run of the reminder window is logged as its action with the reminder number it ended
    // on.
    std::vector<std::pair<RequestedAction, Long>> runs;
    windows.set(WindowId::ReminderForm,
                [&](shell::Session& s, const shell::WindowRequest& request) {
                    auto& r = s.buffers.of<Reminder>();
                    // On an Insert the scripted window numbers reminders 1, 2 and so on by how
                    // many runs came before, ties each one to the open assignment and stores it.
                    // formOutcome reports Completed, ending on the stored record.
                    if (request.action == RequestedAction::Insert) {
                        r.record.RemindNumber = static_cast<Long>(runs.size()) + 1;
                        r.record.AssignNumber = s.buffers.of<Assignment>().record.AssignNumber;
                        r.record.Note = "note " + std::to_string(r.record.RemindNumber);
                        EXPECT_TRUE(s.store.add(r.record, &r.stamp).ok());
                    }
                    runs.emplace_back(request.action, r.record.RemindNumber);
                    return tp::test::formOutcome(request, WindowResult::Completed, r.stamp.pos);
                });
    auto dialog = insert();
    ASSERT_TRUE(test::showActive(*dialog));
    QTreeWidget* list = dialog->reminderList();
    EXPECT_FALSE(dialog->changeReminderButton()->isEnabled()) << "no reminder yet";
    // After two inserts the list has two rows, and the one just added is highlighted.
    dialog->insertReminderButton()->click();
    dialog->insertReminderButton()->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "the reminder just added";
    EXPECT_EQ(dialog->tabs()->tabBar()->tabTextColor(AssignmentFormDialog::RemindersTab),
              QColor(Qt::red));

    // Highlighting the first row and pressing Change must open reminder 1, and the highlight stays
    // on that row afterwards.
    list->setCurrentItem(list->topLevelItem(0));
    dialog->changeReminderButton()->click();
    EXPECT_EQ(runs.back(), std::make_pair(RequestedAction::Change, Long{1}));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
}

TEST_F(AssignmentFormDialogTest, TheTextFileButtonWritesWhatIsShown) {
    Assignment a;
    a.AssignNumber = 5;
    a.Name = "Budget";
    a.Person = "bob";
    a.UserName = std::string(shell::kFirstUserName);
    a.Priority = 2;
    a.DueDate = test::fixedToday();
    a.RepeatType = "No Repeats";
    // Assignment 5 is stored first and then read into the buffer, so the Change form opens on it,
    // showing its assigned date and its owner's name.
    ASSERT_TRUE(ui.store->add(a).ok());
    auto& buffer = ui.session->buffers.of<Assignment>();
    buffer.clear();
    buffer.record.AssignNumber = 5;
    ASSERT_TRUE(ui.store->get("NUMBER_KEY", buffer.record, &buffer.stamp, true).ok());
    auto dialog = form(RequestedAction::Change);
    EXPECT_TRUE(dialog->assignedDate()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->ownerName()->text(), QString::fromLatin1(shell::kFirstUserName.data()));

    // The name is changed only on the screen; the file must hold the edited text, not the stored
    // name.
    dialog->nameEdit()->setText("Budget 2026");
    Q_EMIT dialog->nameEdit()->textEdited(dialog->nameEdit()->text());
    test::TempFolder out;
    // The path lies in a temporary folder that is removed when the test ends.
    files.answer = out.path() / "budget.txt";
    QTest::mouseClick(dialog->textFileButton(), Qt::LeftButton);
    std::ifstream in(out.path() / "budget.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Assignment: Budget 2026\n"), std::string::npos);
    ui.prompter.answers = {kYes};
    dialog->reject();
}

TEST_F(AssignmentFormDialogTest, RuleAndLogShowWithoutPadding) {
    Assignment a;
    a.AssignNumber = 6;
    a.Name = "Budget";
    a.Person = "bob";
    a.Priority = 2;
    a.DueDate = test::fixedToday();
    a.RepeatType = "Specific Weekday";
    a.WeekInMonth = "2nd";
    a.WeekDay = "Tuesday";
    // The log has trailing spaces and a doubled carriage return between its entries; the form must
    // show them as one line break with no padding.
    a.Log = "Created 08:00 2026-03-09 By bob            \r\rRepeat Concluded 2026-04-14";
    ASSERT_TRUE(ui.store->add(a).ok());
    auto& buffer = ui.session->buffers.of<Assignment>();
    buffer.clear();
    buffer.record.AssignNumber = 6;
    ASSERT_TRUE(ui.store->get("NUMBER_KEY", buffer.record, &buffer.stamp, true).ok());
    auto dialog = form(RequestedAction::Change);
    // The Specific Weekday repeat type, with its week in the month and its weekday, is turned into
    // a sentence.
    EXPECT_EQ(dialog->repeatLabel()->text(), "Due the 2nd Tuesday of every month.");
    EXPECT_EQ(dialog->logView()->toPlainText(),
              "Created 08:00 2026-03-09 By bob\nRepeat Concluded 2026-04-14");
    dialog->reject();
}

TEST_F(AssignmentFormDialogTest, TheGroupFormSaysWhatOkWaitsFor) {
    GroupAssignmentDialog dialog(
        *ui.session,
        FormServices{windows, files,
                     [](Long day) { return shell::ui::toStdString(shell::ui::longDateText(day)); },
                     std::nullopt, std::nullopt});
    ASSERT_TRUE(dialog.start());
    using Field = GroupAssignmentForm::Field;
    const auto red = [&](Field field) {
        return dialog.fieldLabel(field)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    };
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.missingHint()->text(), "Type a name for the assignment.");
    EXPECT_TRUE(red(Field::Name));
    dialog.nameEdit()->setText("Budget");
    Q_EMIT dialog.nameEdit()->textEdited(dialog.nameEdit()->text());
    // Once the name is typed, the group form's hint moves on to the group list, and OK's tip
    // repeats the hint.
    EXPECT_EQ(dialog.missingHint()->text(), "Choose the group list that receives the assignment.");
    EXPECT_EQ(dialog.okButton()->toolTip(), dialog.missingHint()->text());
    EXPECT_FALSE(red(Field::Name));
    EXPECT_TRUE(red(Field::Group));
    dialog.reject();
}

TEST_F(AssignmentFormDialogTest, FrenchTexts) {
    // A second session in the French locale; its date formatter returns empty text, since only the
    // translated captions are checked.
    test::UiSession french("fr_FR.UTF-8");
    french.session->GlobalUser = std::string(shell::kFirstUserName);
    AssignmentFormDialog dialog(
        *french.session, {RequestedAction::Insert},
        FormServices{windows, files, [](Long) { return std::string(); }, {}, {}});
    ASSERT_TRUE(dialog.start());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informations sur la tâche"));
    EXPECT_EQ(dialog.tabs()->tabText(AssignmentFormDialog::LogTab), QStringLiteral("Journal"));
    EXPECT_EQ(dialog.duplicateButton()->text(), QStringLiteral("Dupliquer"));
    dialog.reject();
}

}  // namespace
}  // namespace tp::assign::ui
