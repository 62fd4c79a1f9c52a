// The date entry shows the long date and accepts the long or short date of the locale; a text
// that is no date is refused with a beep when the entry is left or OK is pressed, and the entry
// then shows the date the presenter holds again.
#include "people/ui/anniversary_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::people::ui {

using shell::ui::helpButton;
using shell::ui::longDateText;

using shell::ui::toQString;
using shell::ui::toStdString;

AnniversaryDialog::AnniversaryDialog(shell::Session& session, const shell::WindowRequest& request,
                                     shell::Windows& windows, QWidget* parent)
    : QDialog(parent), session_(session), presenter_(session, request, windows) {
    const AnniversaryFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "AnniversaryDialog", AnniversaryFormPresenter::kHelpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    person_ = new QLineEdit(this);
    person_->setObjectName(QStringLiteral("person"));
    person_->setReadOnly(true);
    person_->setFocusPolicy(Qt::NoFocus);
    person_->setToolTip(toQString(t.personTip));
    shell::ui::addLabelledRow(form, t.personLabel, person_, this);

    const shell::ui::DateEntry dateRow = shell::ui::dateEntry(t.dateTip, t.calendar, this);
    date_ = dateRow.entry;
    calendar_ = dateRow.calendar;
    // editingFinished fires when the entry loses focus or Return is pressed in it; the bool from
    // takeDate is dropped here, and only accept acts on it.
    connect(date_, &QLineEdit::editingFinished, this, [this] { takeDate(); });
    connect(calendar_, &QPushButton::clicked, this, [this] {
        // After the lookup the entry is rewritten from the presenter's date, whether or not the
        // lookup changed it, so the entry and the presenter show the same day.
        presenter_.lookUpDate();
        date_->setText(longDateText(presenter_.anniversary().Date));
    });
    shell::ui::addLabelledRow(form, t.dateLabel, dateRow.row, this, date_);

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("note"));
    // The entry's limit is the presenter's kNoteChars, so typing stops at that many characters.
    note_->setMaxLength(AnniversaryFormPresenter::kNoteChars);
    note_->setToolTip(toQString(t.noteTip));
    // textEdited fires only on user edits, not on setText, so load does not push the note back to
    // the presenter; every keystroke is handed over at once.
    connect(note_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.setNote(toStdString(text)); });
    shell::ui::addLabelledRow(form, t.noteLabel, note_, this);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(toQString(t.cancel), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    // Only OK is the default button, so Return in an entry presses OK even while Cancel has been
    // focused.
    cancel_->setAutoDefault(false);
    ok_ = new QPushButton(toQString(t.ok), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    QPushButton* help = helpButton(t.help, this);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &AnniversaryDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &AnniversaryDialog::reject);

    // The person field is left out of the chain because it takes no focus.
    shell::ui::setTabChain({date_, calendar_, note_, cancel_, ok_, help});
}

bool AnniversaryDialog::start() {
    // When the presenter's opening fails, the entries are never filled and runAnniversaryForm
    // skips exec.
    if (!presenter_.open()) return false;
    load();
    date_->setFocus();
    return true;
}

// Copies the presenter's record into the three entries; the date goes in its long form, the same
// form the calendar lookup writes.
void AnniversaryDialog::load() {
    const Anniversary& a = presenter_.anniversary();
    person_->setText(toQString(a.ShortName));
    date_->setText(longDateText(a.Date));
    note_->setText(toQString(a.Note));
}

// The setter handed to shell::ui::takeDate always returns true, so the presenter never refuses a
// day that parsed; the getter gives back the held date.
bool AnniversaryDialog::takeDate() {
    return shell::ui::takeDate(
        *date_, session_,
        [this](Long day) {
            presenter_.setDate(day);
            return true;
        },
        [this] { return presenter_.anniversary().Date; });
}

void AnniversaryDialog::accept() {
    // OK reads the date text itself rather than counting on editingFinished having run, so the
    // presenter holds the shown date before ok() judges the record.
    if (!takeDate()) {
        date_->setFocus();
        return;
    }
    // A true result from finish ends handling here; otherwise the window stays, and the record is
    // reloaded because ok() may have changed it.
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
    date_->setFocus();
}

void AnniversaryDialog::reject() {
    // Unlike accept, a Cancel that leaves the window open reloads nothing; only the focus goes
    // back to the date.
    if (shell::ui::finish(this, presenter_.cancel())) return;
    date_->setFocus();
}

shell::WindowOutcome runAnniversaryForm(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent) {
    // The outcome is read from the presenter even when start failed, so a form that ended during
    // its opening still reports what happened.
    AnniversaryDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::people::ui
