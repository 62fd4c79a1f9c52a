// The choices are read from the radio buttons only when OK is pressed, so the presenter's choice
// is exactly what the window shows at that moment.
#include "export/ui/calendar_dialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_file_chooser.h"
#include "shell/ui/qt_text.h"

namespace tp::exporting::ui {

namespace {

using shell::ui::toQString;
namespace texts = calendar_texts;

// A group of radio buttons, the first one checked.
template <std::size_t N>
QGroupBox* group(const CalendarExportWindow& p, std::string_view title,
                 const std::string_view (&labels)[N], QRadioButton* (&buttons)[N],
                 QWidget* parent) {
    // The group box becomes the parent of its layout and buttons, so Qt deletes them with it; each
    // label goes through the presenter's text() before display. Checking the first button gives
    // each group a checked button from the start.
    auto* box = new QGroupBox(toQString(p.text(title)), parent);
    auto* layout = new QVBoxLayout(box);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(toQString(p.text(labels[i])), box);
        layout->addWidget(buttons[i]);
    }
    buttons[0]->setChecked(true);
    return box;
}

// Returns the position of the checked button, or 0 when none is checked, so such a group reads as
// its first choice.
template <std::size_t N>
int checkedIndex(QRadioButton* const (&buttons)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

// Its order must match the own labels built in the constructor: the index of the checked
// assignments button picks the value here, in accept() and in assignmentsButton().
constexpr users::OwnAssignments kOwn[3] = {
    users::OwnAssignments::Both, users::OwnAssignments::GivenTo, users::OwnAssignments::GivenBy};

}  // namespace

CalendarDialog::CalendarDialog(CalendarExportWindow& presenter, QWidget* parent)
    : QDialog(parent), presenter_(presenter) {
    shell::ui::nameWindow(*this, "calendarExportWindow", CalendarExportWindow::kHelpKey,
                          presenter.title());
    auto* layout = new QVBoxLayout(this);
    // The label order fixes what each index means: forms 0 is Task and 1 is Event, reminders 0 is
    // Alarm and 1 is Own event, as accept() and the button getters assume.
    const std::string_view own[3] = {texts::kBoth, texts::kGivenTo, texts::kGivenBy};
    const std::string_view forms[2] = {texts::kTask, texts::kEvent};
    const std::string_view reminders[2] = {texts::kAlarm, texts::kOwnEvent};
    layout->addWidget(group(presenter, texts::kAssignments, own, assignments_, this));
    layout->addWidget(group(presenter, texts::kWriteAs, forms, forms_, this));
    layout->addWidget(group(presenter, texts::kRemindersAs, reminders, reminders_, this));
    const shell::ui::OkCancel row = shell::ui::addOkCancel(this, layout, presenter.text(texts::kOk),
                                                           presenter.text(texts::kCancel));
    QPushButton* help = shell::ui::helpButton(presenter.text(texts::kHelp), this);
    row.row->addWidget(help);
    shell::ui::setTabChain({assignments_[0], assignments_[1], assignments_[2], forms_[0], forms_[1],
                            reminders_[0], reminders_[1], row.ok, row.cancel, help});
    assignments_[0]->setFocus();
    // Gives the presenter the Qt busy display to call while it works.
    presenter_.busy = shell::ui::showBusy;
}

// Returns nullptr for a value that is not one of the three in kOwn.
QRadioButton* CalendarDialog::assignmentsButton(users::OwnAssignments which) const {
    for (std::size_t i = 0; i < std::size(kOwn); ++i)
        if (kOwn[i] == which) return assignments_[i];
    return nullptr;
}

// Every form other than Task maps to the second button.
QRadioButton* CalendarDialog::formButton(AssignmentForm form) const {
    return forms_[form == AssignmentForm::Task ? 0 : 1];
}

QRadioButton* CalendarDialog::reminderButton(ReminderForm form) const {
    return reminders_[form == ReminderForm::Alarm ? 0 : 1];
}

// The presenter's choice is filled from the buttons before ok() runs; when ok() returns false the
// dialog stays open with the user's choices still set.
void CalendarDialog::accept() {
    presenter_.choice.assignments = kOwn[checkedIndex(assignments_)];
    presenter_.choice.layout.assignments =
        checkedIndex(forms_) == 0 ? AssignmentForm::Task : AssignmentForm::AllDayEvent;
    presenter_.choice.layout.reminders =
        checkedIndex(reminders_) == 0 ? ReminderForm::Alarm : ReminderForm::OwnEvent;
    if (presenter_.ok()) QDialog::accept();
}

// The file chooser and presenter are declared before the dialog, so they outlive it; exec() blocks
// in a modal loop until the dialog is accepted or cancelled.
void runCalendarExport(shell::Session& session, const assign::RuleTexts& texts, QWidget* parent) {
    shell::ui::QtFileChooser files(parent);
    CalendarExportWindow presenter(session, files, texts);
    CalendarDialog dialog(presenter, parent);
    dialog.exec();
}

}  // namespace tp::exporting::ui
