// The "Owner Password" window of System Administrators: the new owner password typed twice. OK
// hands both entries to setOwnerPassword; the window stays open (with what was typed) until the
// password is changed or the user cancels.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "shell/session.h"

namespace tp::users::ui {

class OwnerPasswordDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit OwnerPasswordDialog(shell::Session& session, QWidget* parent = nullptr);
    QLineEdit* firstEntry() const { return first_; }
    QLineEdit* secondEntry() const { return second_; }

  public slots:
    void accept() override;

  private:
    shell::Session& session_;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
};

}  // namespace tp::users::ui
