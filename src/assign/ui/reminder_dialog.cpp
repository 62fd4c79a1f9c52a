// The entries hand every edit to the presenter as it is made; the window is filled from the
// presenter when it opens and whenever the presenter's reminder may have changed (a date chosen
// in the calendar, another station's version after OK). A date that cannot be read is refused
// with a beep when the entry is left or OK is pressed.
#include "assign/ui/reminder_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"
#include "views/ui/form_navigation.h"

namespace tp::assign::ui {

using shell::ui::longDateText;
using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// Fills in the busy hook only when the caller left it empty, so a hook the caller set is kept. The
// options are taken by value and handed on to the presenter.
ReminderFormOptions withBusyCursor(ReminderFormOptions options) {
    if (!options.busy) options.busy = shell::ui::showBusy;
    return options;
}

}  // namespace

ReminderDialog::ReminderDialog(shell::Session& session, const shell::WindowRequest& request,
                               shell::Windows& windows, QWidget* parent,
                               ReminderFormOptions options)
    : QDialog(parent),
      session_(session),
      presenter_(session, request, windows, withBusyCursor(std::move(options))) {
    // The presenter is built before any widget, so every caption, tip and the title below come
    // from its texts.
    const ReminderFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "ReminderDialog", ReminderForm::kHelpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const shell::ui::DateEntry dateRow = shell::ui::dateEntry(t.dateTip, t.calendar, this);
    date_ = dateRow.entry;
    calendar_ = dateRow.calendar;
    calendar_->setToolTip(toQString(t.calendarTip));
    shell::ui::addLabelledRow(form, t.dateLabel, dateRow.row, this, date_);
    // The result of takeDate is ignored here. A refused date has already beeped and put the held
    // date back in the entry, and leave() checks the date again before OK.
    connect(date_, &QLineEdit::editingFinished, this, [this] { takeDate(); });
    // The entry is rewritten from the presenter after the lookup whether or not a date was picked.
    // Only the date is redrawn, not the whole window.
    connect(calendar_, &QPushButton::clicked, this, [this] {
        presenter_.lookUpDate();
        date_->setText(longDateText(presenter_.reminder().Date));
        date_->setFocus();
    });

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setMaxLength(ReminderForm::kNoteChars);
    note_->setToolTip(toQString(t.noteTip));
    // textEdited, unlike textChanged, does not fire for setText, so load() redrawing the note is
    // not sent back to the presenter as an edit.
    connect(note_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.setNote(toStdString(text)); });
    shell::ui::addLabelledRow(form, t.noteLabel, note_, this);

    alarm_ = new QCheckBox(toQString(t.alarm), this);
    alarm_->setObjectName(QStringLiteral("alarm"));
    // clicked fires only for the user, so setChecked in load() does not echo into the presenter.
    connect(alarm_, &QCheckBox::clicked, this, [this](bool on) { presenter_.setAlarm(on); });
    form->addRow(QString(), alarm_);

    // This field is display only. It cannot take focus and is left out of the tab chain below.
    assignment_ = new QLineEdit(this);
    assignment_->setObjectName(QStringLiteral("assignment"));
    assignment_->setReadOnly(true);
    assignment_->setFocusPolicy(Qt::NoFocus);
    assignment_->setToolTip(toQString(t.assignmentTip));
    shell::ui::addLabelledRow(form, t.assignmentLabel, assignment_, this);
    layout->addLayout(form);

    // Each list navigation button goes through leave(), the same path as OK, with the direction to
    // move on to afterwards.
    navigation_ = new views::ui::FormNavigation(*this, request, session.translator,
                                                [this](shell::Navigation n) { leave(n); });
    layout->addWidget(navigation_->toolBar());

    const shell::ui::OkCancel buttons = shell::ui::addOkCancel(this, layout, t.ok, t.cancel);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    help_ = shell::ui::helpButton(t.help, this);
    buttons.row->addWidget(help_);
    ditto_ = shell::ui::recallKeys(
        *this, session,
        [this](QWidget* focused) {
            // Only the focused entry is recalled. A focus on the calendar or a button matches none
            // of these, so nothing is recalled, but load() still redraws everything.
            const std::pair<const QWidget*, ReminderForm::Entry> entries[] = {
                {date_, ReminderForm::Entry::Date},
                {note_, ReminderForm::Entry::Note},
                {alarm_, ReminderForm::Entry::Alarm}};
            for (const auto& [entry, which] : entries)
                if (focused == entry) presenter_.recall(which);
            load();
        },
        [this] {
            // Recalls every entry at once, then redraws the window from the presenter.
            presenter_.recallAll();
            load();
        });
    buttons.row->addWidget(ditto_);

    shell::ui::setTabChain({date_, calendar_, note_, alarm_, ok_, cancel_, help_});
}

bool ReminderDialog::start() {
    // When opening fails, no entry is filled. runReminderForm then skips exec() and only reads the
    // outcome.
    if (!presenter_.open()) return false;
    load();
    date_->setFocus();
    return true;
}

void ReminderDialog::load() {
    const Reminder& r = presenter_.reminder();
    date_->setText(longDateText(r.Date));
    note_->setText(toQString(r.Note));
    // Only an AlarmFlag of exactly 1 shows as ticked; any other value shows unticked.
    alarm_->setChecked(r.AlarmFlag == 1);
    assignment_->setText(toQString(presenter_.assignmentName()));
    assignment_->setCursorPosition(0);
    // The ditto button is re-enabled or disabled on every load, following what the presenter can
    // recall.
    ditto_->setEnabled(presenter_.recallAvailable());
}

bool ReminderDialog::takeDate() {
    // The presenter's setter decides whether the day is accepted, and the getter supplies the date
    // the entry shows afterwards.
    return shell::ui::takeDate(
        *date_, session_, [this](Long day) { return presenter_.setDate(day); },
        [this] { return presenter_.reminder().Date; });
}

void ReminderDialog::stay() {
    date_->setFocus();
    date_->selectAll();
}

void ReminderDialog::accept() {
    leave(shell::Navigation::None);
}

void ReminderDialog::leave(shell::Navigation then) {
    // The date is checked before the presenter's OK runs, so an unreadable date keeps the window
    // open without asking the presenter anything.
    if (!takeDate()) return stay();
    if (shell::ui::finish(this, presenter_.ok(then))) return;
    // A refused OK may have changed the presenter's reminder, so the window is redrawn from it
    // before the focus returns to the date.
    load();
    stay();
}

void ReminderDialog::reject() {
    // The presenter may refuse the cancel; the window then stays open with the focus on the date.
    if (shell::ui::finish(this, presenter_.cancel())) return;
    stay();
}

shell::WindowOutcome runReminderForm(shell::Session& session, const shell::WindowRequest& request,
                                     shell::Windows& windows, QWidget* parent) {
    ReminderDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    // The outcome is read even when start() failed, so a form that ended without a window still
    // reports how it ended.
    return dialog.presenter().outcome();
}

}  // namespace tp::assign::ui
