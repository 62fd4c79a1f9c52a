// "Export to Calendar (iCalendar)": three choices (whose assignments, tasks or all-day events,
// reminders as alarms or events of their own) and OK, which asks for the file and writes it
// through the presenter. The window stays open when the file question is cancelled.
#pragma once

#include <QDialog>

#include "export/calendar_export.h"

class QRadioButton;

namespace tp::exporting::ui {

class CalendarDialog final : public QDialog {
    Q_OBJECT

  public:
    CalendarDialog(CalendarExportWindow& presenter, QWidget* parent);

    // The radio buttons, in the order of the choices' values.
    QRadioButton* assignmentsButton(users::OwnAssignments which) const;
    QRadioButton* formButton(AssignmentForm form) const;
    QRadioButton* reminderButton(ReminderForm form) const;

    void accept() override;  // OK: the presenter asks for the file and writes it

  private:
    CalendarExportWindow& presenter_;
    QRadioButton* assignments_[3] = {};
    QRadioButton* forms_[2] = {};
    QRadioButton* reminders_[2] = {};
};

// The whole window as the frame's item runs it.
void runCalendarExport(shell::Session& session, const assign::RuleTexts& texts, QWidget* parent);

}  // namespace tp::exporting::ui
