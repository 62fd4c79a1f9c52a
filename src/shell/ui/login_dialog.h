// The log-in window over LoginPresenter: the product name with its trademark mark, the edition, the
// version and the platform line beside the logo, then the user name (15 characters) and password
// (10 characters, hidden) entries and OK / Cancel. OK hands the entries to the presenter and
// follows its verdict: the window ends completed or cancelled, or stays with the focus where the
// presenter puts it.
#pragma once

#include <QDialog>

#include "shell/login.h"

class QLineEdit;
class QPushButton;

namespace tp::shell::ui {

class LoginDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit LoginDialog(Session& session, QWidget* parent = nullptr);

    const LoginPresenter& presenter() const { return presenter_; }
    QLineEdit* userNameEdit() const { return userName_; }
    QLineEdit* passwordEdit() const { return password_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    LoginPresenter presenter_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tp::shell::ui
