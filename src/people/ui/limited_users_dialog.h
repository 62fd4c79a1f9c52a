// The "Users for Limited Person" and "Users for Limited Project" windows over
// LimitedUsersPresenter: the record's name, the list of users allowed to see it (User and the
// link's second column) and Insert, Delete, Close, Help.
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
    LimitedUsersDialog(shell::Session& session, shell::Windows& windows, LimitedSubject subject,
                       QWidget* parent = nullptr);

    // Opens the presenter; false when the program ended.
    bool start();

    LimitedUsersPresenter& presenter() { return presenter_; }
    QLineEdit* subjectField() const { return subject_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

  public slots:
    void reject() override;

  private:
    void refresh();

    LimitedUsersPresenter presenter_;
    QLineEdit* subject_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    bool loading_ = false;
};

// Runs the window for `subject`; the desktop program registers it as
// WindowId::UsersForLimitedPerson and WindowId::ProjectUsers.
shell::WindowResult runLimitedUsers(shell::Session& session, shell::Windows& windows,
                                    LimitedSubject subject, QWidget* parent);

}  // namespace tp::people::ui
