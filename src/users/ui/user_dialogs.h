// The "Update User Information" and "Update User Group" windows over their presenters. The lists
// of names are QListViews over QStringListModels that are filled again from the presenter after
// every button.
#pragma once

#include <QDialog>
#include <array>

#include "users/user_form.h"
#include "users/user_group_form.h"

// Forward declarations are enough because the dialogs hold only pointers. The widgets are children
// of the dialog, and Qt deletes them with it.
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTabWidget;

namespace tp::users::ui {

// A Qt dialog over a UserForm. The constructor builds the widgets and wires every edit straight to
// the presenter, start() runs the request and fills the widgets, and OK and Cancel pass through
// accept() and reject().
class UserDialog final : public QDialog {
    Q_OBJECT

  public:
    UserDialog(shell::Session& session, const shell::WindowRequest& request,
               shell::Windows& windows, QWidget* parent = nullptr);
    // Must be called before exec(); false means the request ended without the window being shown.
    bool start();

    // These accessors expose the presenter and the widgets; the pointers stay owned by the dialog.
    UserForm& presenter() { return presenter_; }
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* userNameEntry() const { return name_; }
    QLineEdit* lastNameEntry() const { return last_; }
    QLineEdit* firstNameEntry() const { return first_; }
    QLineEdit* departmentEntry() const { return department_; }
    QLineEdit* passwordEntry() const { return password_; }
    QLineEdit* confirmationEntry() const { return confirmation_; }
    QCheckBox* suspendedBox() const { return suspended_; }
    // level must be 0 to 2; the array index is not checked.
    QRadioButton* levelRadio(int level) const { return levels_[static_cast<std::size_t>(level)]; }
    QListView* listView(RightsList which) const { return views_[static_cast<std::size_t>(which)]; }
    // The list's buttons: 0 Insert User, 1 Delete User, 2 Add User Group, 3 Delete User Group.
    QPushButton* listButton(RightsList which, int button) const {
        return buttons_[static_cast<std::size_t>(which)][static_cast<std::size_t>(button)];
    }

  public slots:
    // Overridden so that OK and Cancel ask the presenter first, and the dialog closes only when
    // finish() accepts its result.
    void accept() override;
    void reject() override;

  private:
    QWidget* rightsPage(RightsList first, RightsList second);
    QWidget* listBox(RightsList which, QWidget* parent);
    void load();
    void loadList(RightsList which);
    void focusPresenterField();

    // Holds all form state; the widgets only mirror it and feed edits into it.
    UserForm presenter_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* last_ = nullptr;
    QLineEdit* first_ = nullptr;
    QLineEdit* department_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
    QCheckBox* suspended_ = nullptr;
    // One radio button for each access level from 0 to 2, in the order of UserFormTexts::levels.
    std::array<QRadioButton*, 3> levels_{};
    QLabel* lastChanged_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    // views_, models_ and buttons_ are indexed by the RightsList value; each list has four buttons
    // in the order listButton() documents.
    std::array<QListView*, kRightsListCount> views_{};
    std::array<QStringListModel*, kRightsListCount> models_{};
    std::array<std::array<QPushButton*, 4>, kRightsListCount> buttons_{};
};

// The same pattern for the group form: one name entry and a member list with Insert and Remove,
// all backed by a UserGroupForm.
class UserGroupDialog final : public QDialog {
    Q_OBJECT

  public:
    UserGroupDialog(shell::Session& session, const shell::WindowRequest& request,
                    shell::Windows& windows, QWidget* parent = nullptr);
    bool start();

    UserGroupForm& presenter() { return presenter_; }
    QLineEdit* groupEntry() const { return group_; }
    QListView* membersView() const { return members_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* removeButton() const { return remove_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    // Refills the member list from the presenter and selects its current row.
    void loadMembers();

    UserGroupForm presenter_;
    QLineEdit* group_ = nullptr;
    QListView* members_ = nullptr;
    QStringListModel* model_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* remove_ = nullptr;
};

// Run the forms for the request; the desktop program registers them as WindowId::UserForm and
// WindowId::UserGroupForm.
shell::WindowOutcome runUserForm(shell::Session& session, const shell::WindowRequest& request,
                                 shell::Windows& windows, QWidget* parent);
shell::WindowOutcome runUserGroupForm(shell::Session& session, const shell::WindowRequest& request,
                                      shell::Windows& windows, QWidget* parent);

}  // namespace tp::users::ui
