// The "Assignment Information" window over AssignmentForm: the tabs General, Comments, Log,
// Projects, Reminders, Assignee and Confidential, and OK, Cancel, Help, Duplicate, Print, Text
// File and Conclude. Every edit goes to the presenter and the window is redrawn from it, so what
// is enabled, hidden or red always follows the presenter's rules. The Person field cannot be
// typed into: reaching it opens the list of people who can be assigned.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "assign/assignment_form.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tp::assign::ui {

class AssignmentFormDialog final : public QDialog {
    Q_OBJECT

  public:
    AssignmentFormDialog(shell::Session& session, const shell::WindowRequest& request,
                         FormServices services, QWidget* parent = nullptr);

    // Runs the presenter's opening (with the busy cursor); false when the form ended without a
    // window (a Delete, or an Insert that could not be numbered).
    bool start();

    AssignmentForm& presenter() { return presenter_; }

    // Tab indexes, in the order the tabs are built.
    enum Tab {
        GeneralTab,
        CommentsTab,
        LogTab,
        ProjectsTab,
        RemindersTab,
        AssigneeTab,
        ConfidentialTab,
        kTabCount
    };
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* personEdit() const { return person_; }
    QToolButton* choosePersonButton() const { return choosePerson_; }
    QCheckBox* assigneeConcludeBox() const { return assigneeConclude_; }
    QSpinBox* priorityBox() const { return priority_; }
    QCheckBox* secondaryBox() const { return secondary_; }
    QLineEdit* dueEdit() const { return due_; }
    QPushButton* calendarButton() const { return calendar_; }
    QPushButton* repeatingButton() const { return repeating_; }
    QLabel* repeatLabel() const { return repeat_; }
    QLabel* assignedDate() const { return assigned_; }
    QLabel* concludedDate() const { return concluded_; }
    QLabel* previousDueDate() const { return previousDue_; }
    QLabel* ownerName() const { return owner_; }
    QPlainTextEdit* generalMemo() const { return generalMemo_; }
    QPlainTextEdit* logView() const { return log_; }
    QTreeWidget* projectList() const { return projects_; }
    QPushButton* addProjectButton() const { return addProject_; }
    QPushButton* deleteProjectButton() const { return deleteProject_; }
    QTreeWidget* reminderList() const { return reminders_; }
    QPushButton* insertReminderButton() const { return insertReminder_; }
    QPushButton* changeReminderButton() const { return changeReminder_; }
    QPushButton* deleteReminderButton() const { return deleteReminder_; }
    QPlainTextEdit* assignMemo() const { return assignMemo_; }
    QPlainTextEdit* confMemo() const { return confMemo_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* dittoButton() const { return ditto_; }
    QLabel* fieldLabel(FormField field) const {
        return fieldLabels_[static_cast<std::size_t>(field)];
    }
    QLabel* missingHint() const { return missingHint_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* duplicateButton() const { return duplicate_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* textFileButton() const { return textFile_; }
    QPushButton* concludeButton() const { return conclude_; }

  public slots:
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // OK, for the navigation button it was pressed for (None: the OK button itself).
    void leave(shell::Navigation then);
    QWidget* buildGeneral();
    QWidget* buildProjects();
    QWidget* buildReminders();
    QPlainTextEdit* memo(const std::string& tip, QWidget* parent);
    QLabel* fieldLabel(FormField field, const std::string& text, QWidget* buddy, QWidget* parent);
    void buildButtons(QBoxLayout* layout);
    void connectEdits();
    // Runs a presenter action, then closes the window when the form ended, or redraws it from
    // the record (which the action may have replaced) and puts the focus where the form says.
    void act(const std::function<void()>& action);
    void load();
    void loadLists();
    void refresh();
    void applyFocus();
    std::optional<EntryField> entryOf(const QWidget* widget) const;
    void acceptDueText();
    int currentRow(QTreeWidget* list) const;

    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    AssignmentForm presenter_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* person_ = nullptr;
    QToolButton* choosePerson_ = nullptr;
    QCheckBox* assigneeConclude_ = nullptr;
    QSpinBox* priority_ = nullptr;
    QCheckBox* secondary_ = nullptr;
    QLineEdit* due_ = nullptr;
    QPushButton* calendar_ = nullptr;
    QPushButton* repeating_ = nullptr;
    QLabel* repeat_ = nullptr;
    QLabel* assignedLabel_ = nullptr;
    QLabel* assigned_ = nullptr;
    QLabel* concludedLabel_ = nullptr;
    QLabel* concluded_ = nullptr;
    QLabel* previousDueLabel_ = nullptr;
    QLabel* previousDue_ = nullptr;
    QLabel* owner_ = nullptr;
    QPlainTextEdit* generalMemo_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QTreeWidget* projects_ = nullptr;
    QPushButton* addProject_ = nullptr;
    QPushButton* deleteProject_ = nullptr;
    QTreeWidget* reminders_ = nullptr;
    QPushButton* insertReminder_ = nullptr;
    QPushButton* changeReminder_ = nullptr;
    QPushButton* deleteReminder_ = nullptr;
    QPlainTextEdit* assignMemo_ = nullptr;
    QPlainTextEdit* confMemo_ = nullptr;
    std::array<QLabel*, 4> fieldLabels_{};  // indexed by FormField
    QLabel* missingHint_ = nullptr;
    QPushButton* ditto_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* textFile_ = nullptr;
    QPushButton* conclude_ = nullptr;
    bool loading_ = false;
    bool validatingPriority_ = false;
};

// What the program tells the form beyond the session and its windows.
struct AssignmentFormSetup {
    std::optional<shell::WindowId> report;  // the single-assignment report, once there is one
    std::optional<RuleTexts> rules;         // the languages of stored repeat rules
};

// Runs the assignment form for the request on the ASSIGNMENT buffer of the session; the desktop
// program registers it as WindowId::AssignmentForm. Dates are shown and logged in the locale's
// formats, and the text file's name is asked with the save-file dialog.
shell::WindowOutcome runAssignmentForm(shell::Session& session, const shell::WindowRequest& request,
                                       shell::Windows& windows, QWidget* parent,
                                       const AssignmentFormSetup& setup = {});

}  // namespace tp::assign::ui
