// Nothing is read from the user's record when the window opens: the entries start empty and are
// handed to the presenter only on OK.
#include "shell/ui/change_password_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

namespace {

// Each entry is limited to kEntryChars characters and carries the presenter's tip for that field.
QLineEdit* passwordEntry(const char* name, const std::string& tip, QWidget* parent) {
    QLineEdit* entry = hiddenEntry(name, parent);
    entry->setMaxLength(ChangePasswordPresenter::kEntryChars);
    entry->setToolTip(toQString(tip));
    return entry;
}

}  // namespace

ChangePasswordDialog::ChangePasswordDialog(Session& session, QWidget* parent)
    : QDialog(parent), presenter_(session) {
    const ChangePasswordTexts& texts = presenter_.texts();
    setObjectName(QStringLiteral("ChangePasswordDialog"));
    setHelpKey(*this, ChangePasswordPresenter::kHelpKey);
    setWindowTitle(toQString(texts.title));

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(toQString(texts.heading), this);
    // Plain text keeps the translated heading from being read as markup.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    auto* form = new QFormLayout;
    first_ = passwordEntry("first", texts.firstTip, this);
    second_ = passwordEntry("second", texts.secondTip, this);
    addLabelledRow(form, texts.firstLabel, first_, this);
    addLabelledRow(form, texts.secondLabel, second_, this);
    layout->addLayout(form);

    const OkCancel row = addOkCancel(this, layout, texts.ok, texts.cancel);
    ok_ = row.ok;
    cancel_ = row.cancel;

    // Tab runs first entry, second entry, OK, Cancel.
    setTabChain({first_, second_, ok_, cancel_});
    first_->setFocus();
}

void ChangePasswordDialog::accept() {
    presenter_.setFirst(toStdString(first_->text()));
    presenter_.setSecond(toStdString(second_->text()));
    // When the presenter neither completed nor cancelled, the window stays open. The entry the
    // presenter names gets focus, with its text selected for retyping.
    if (finish(this, presenter_.ok())) return;
    QLineEdit* focus = presenter_.focus() == PasswordField::Second ? second_ : first_;
    focus->setFocus();
    focus->selectAll();
}

void ChangePasswordDialog::reject() {
    // The presenter hears of the cancel before the window closes.
    presenter_.cancel();
    QDialog::reject();
}

}  // namespace tp::shell::ui
