// The "Users for Limited Person" window over LimitedUsersPresenter: the person's short name, the
// list of users allowed to see the person (User, Person Number) and Insert, Delete, Close, Help.
#pragma once

#include <QDialog>

#include "people/limited_users.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tp::people::ui {

class LimitedUsersDialog final : public QDialog {
    Q_OBJECT

  public:
    LimitedUsersDialog(shell::Session& session, shell::Windows& windows, QWidget* parent = nullptr);

    // Opens the presenter; false when the program ended.
    bool start();

    LimitedUsersPresenter& presenter() { return presenter_; }
    QLineEdit* personField() const { return person_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

  public slots:
    void reject() override;

  private:
    void refresh();

    LimitedUsersPresenter presenter_;
    QLineEdit* person_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    bool loading_ = false;
};

// Runs the window for the person in the session's PEOPLE buffer; the desktop program registers
// it as WindowId::UsersForLimitedPerson.
shell::WindowResult runLimitedUsers(shell::Session& session, shell::Windows& windows,
                                    QWidget* parent);

}  // namespace tp::people::ui
