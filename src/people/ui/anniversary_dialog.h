// The "Anniversary Information" window over AnniversaryFormPresenter: the person, the initial date
// (long date, blank when none) with "Cal", the note, and Cancel, OK, Help.
#pragma once

#include <QDialog>

#include "people/anniversary_form.h"

class QLineEdit;
class QPushButton;

namespace tp::people::ui {

class AnniversaryDialog final : public QDialog {
    Q_OBJECT

  public:
    AnniversaryDialog(shell::Session& session, const shell::WindowRequest& request,
                      shell::Windows& windows, QWidget* parent = nullptr);

    // Runs the presenter's opening; false when the form ended without a window (Delete).
    bool start();

    AnniversaryFormPresenter& presenter() { return presenter_; }
    QLineEdit* personField() const { return person_; }
    QLineEdit* dateEntry() const { return date_; }
    QPushButton* calendarButton() const { return calendar_; }
    QLineEdit* noteEntry() const { return note_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    // Hands the typed date to the presenter; false (with a beep) when it is no date.
    bool takeDate();
    void load();

    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    AnniversaryFormPresenter presenter_;
    QLineEdit* person_ = nullptr;
    QLineEdit* date_ = nullptr;
    QPushButton* calendar_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Runs the form for the request and ANNIVERS buffer of the session; the desktop program registers
// it as WindowId::AnniversaryForm.
shell::WindowOutcome runAnniversaryForm(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent);

}  // namespace tp::people::ui
