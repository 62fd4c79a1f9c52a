// The "Update Group List" window over GroupListFormPresenter: the group name, the members (short
// name, person number), Insert, Delete, Print, OK, Cancel, Help and the creator below.
#pragma once

#include <QDialog>

#include "people/group_list_form.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tp::people::ui {

class GroupListDialog final : public QDialog {
    Q_OBJECT

  public:
    GroupListDialog(shell::Session& session, const shell::WindowRequest& request,
                    shell::Windows& windows, QWidget* parent = nullptr);

    // Runs the presenter's request; false when the form has already ended.
    bool start();

    GroupListFormPresenter& presenter() { return presenter_; }
    QLineEdit* nameField() const { return name_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* okButton() const { return ok_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void refresh();

    GroupListFormPresenter presenter_;
    QLineEdit* name_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* createdBy_ = nullptr;
    bool loading_ = false;
};

// Runs the form for the request on the session's GROUPNAME buffer; the desktop program registers
// it as WindowId::GroupListForm.
shell::WindowOutcome runGroupListForm(shell::Session& session, const shell::WindowRequest& request,
                                      shell::Windows& windows, QWidget* parent);

}  // namespace tp::people::ui
