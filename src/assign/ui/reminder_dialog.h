// The "Reminder Information" window over ReminderForm: the date (long date, blank when none) with
// "Cal", the note, "Flag at Start Up", the assignment it is for, OK, Cancel and Help, and the
// list navigation buttons, since the reminder list of the assignment form can move it on to the
// next or previous reminder.
#pragma once

#include <QDialog>

#include "assign/reminder_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tp::views::ui {
class FormNavigation;
}

namespace tp::assign::ui {

class ReminderDialog final : public QDialog {
    Q_OBJECT

  public:
    ReminderDialog(shell::Session& session, const shell::WindowRequest& request,
                   shell::Windows& windows, QWidget* parent = nullptr,
                   ReminderFormOptions options = {});

    // Runs the presenter's opening; false when the form ended without a window (a Delete, or an
    // Insert that could not be numbered).
    bool start();

    ReminderForm& presenter() { return presenter_; }
    QLineEdit* dateEntry() const { return date_; }
    QPushButton* calendarButton() const { return calendar_; }
    QLineEdit* noteEntry() const { return note_; }
    QCheckBox* alarmBox() const { return alarm_; }
    QLineEdit* assignmentField() const { return assignment_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* dittoButton() const { return ditto_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    views::ui::FormNavigation* navigation() const { return navigation_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    // OK, for the navigation button it was pressed for (None: the OK button itself).
    void leave(shell::Navigation then);
    // Hands the typed date to the presenter; false (with a beep) when it is no date. The entry
    // then shows the date the presenter holds.
    bool takeDate();
    void load();
    // The window stays open: the focus goes back to the date.
    void stay();

    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    ReminderForm presenter_;
    QLineEdit* date_ = nullptr;
    QPushButton* calendar_ = nullptr;
    QLineEdit* note_ = nullptr;
    QCheckBox* alarm_ = nullptr;
    QLineEdit* assignment_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* ditto_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    views::ui::FormNavigation* navigation_ = nullptr;
};

// Runs the form for the request on the REMINDER and ASSIGNMENT buffers of the session; the
// desktop program registers it as WindowId::ReminderForm.
shell::WindowOutcome runReminderForm(shell::Session& session, const shell::WindowRequest& request,
                                     shell::Windows& windows, QWidget* parent);

}  // namespace tp::assign::ui
