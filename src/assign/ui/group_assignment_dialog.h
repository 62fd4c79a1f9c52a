// The "Assignment Information Group" window over GroupAssignmentForm: the General tab (name, group
// with "...", "Assignees can conclude", secondary, priority, due date with "Cal", Repeating),
// Comments, Projects, Reminders and Confidential, with OK, Cancel and Help. Every edit goes to the
// presenter and the window is redrawn from it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "assign/group_assignment_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace tp::assign::ui {

class GroupAssignmentDialog final : public QDialog {
    Q_OBJECT

  public:
    GroupAssignmentDialog(shell::Session& session, FormServices services,
                          QWidget* parent = nullptr);

    // Reserves the number; false when the form ended without a window.
    bool start();

    GroupAssignmentForm& presenter() { return presenter_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* groupEdit() const { return group_; }
    QPushButton* chooseGroupButton() const { return chooseGroup_; }
    QSpinBox* priorityBox() const { return priority_; }
    QLineEdit* dueEdit() const { return due_; }
    QTreeWidget* reminderList() const { return reminders_; }
    QPushButton* insertReminderButton() const { return insertReminder_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* missingHint() const { return missingHint_; }
    QLabel* fieldLabel(GroupAssignmentForm::Field field) const {
        return fieldLabels_[static_cast<std::size_t>(field)];
    }
    QTabWidget* tabs() const { return tabs_; }

  public slots:
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildGeneral();
    QWidget* buildLists();
    void act(const std::function<void()>& action);
    void load();
    void refresh();
    void acceptDueText();

    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    GroupAssignmentForm presenter_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* group_ = nullptr;
    QPushButton* chooseGroup_ = nullptr;
    QCheckBox* assigneesConclude_ = nullptr;
    QCheckBox* secondary_ = nullptr;
    QSpinBox* priority_ = nullptr;
    QLineEdit* due_ = nullptr;
    QPushButton* calendar_ = nullptr;
    QPushButton* repeating_ = nullptr;
    QLabel* repeat_ = nullptr;
    QPlainTextEdit* generalMemo_ = nullptr;
    QPlainTextEdit* confMemo_ = nullptr;
    QTreeWidget* projects_ = nullptr;
    QPushButton* addProject_ = nullptr;
    QPushButton* deleteProject_ = nullptr;
    QTreeWidget* reminders_ = nullptr;
    QPushButton* insertReminder_ = nullptr;
    QPushButton* changeReminder_ = nullptr;
    QPushButton* deleteReminder_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<QLabel*, 4> fieldLabels_{};  // indexed by GroupAssignmentForm::Field
    QLabel* missingHint_ = nullptr;
    bool loading_ = false;
    bool choosing_ = false;
};

// Runs the window; the desktop program opens it from "Add Assignment (Group)".
shell::WindowOutcome runGroupAssignmentForm(shell::Session& session, shell::Windows& windows,
                                            QWidget* parent);

}  // namespace tp::assign::ui
