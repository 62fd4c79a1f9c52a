// The "Change User Password" window over ChangePasswordPresenter: the heading, two hidden entries
// of 10 characters with their tips, and OK / Cancel. OK hands both entries to the presenter and
// follows its verdict.
#pragma once

#include <QDialog>

#include "shell/change_password.h"

class QLineEdit;
class QPushButton;

namespace tp::shell::ui {

class ChangePasswordDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit ChangePasswordDialog(Session& session, QWidget* parent = nullptr);

    const ChangePasswordPresenter& presenter() const { return presenter_; }
    QLineEdit* firstEdit() const { return first_; }
    QLineEdit* secondEdit() const { return second_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    ChangePasswordPresenter presenter_;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tp::shell::ui
