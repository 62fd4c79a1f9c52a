// The change itself may take a second or two (both files are sealed again), under a busy cursor;
// its outcome is shown in a message box either way.
#include "users/ui/owner_password_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "users/owner_password_form.h"

namespace tp::users::ui {

OwnerPasswordDialog::OwnerPasswordDialog(shell::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    const Translator& tr = session.translator;
    shell::ui::nameWindow(*this, "OwnerPasswordDialog", kOwnerPasswordHelpKey,
                          tr.translate("Owner Password"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        shell::ui::toQString(tr.translate(
            "The owner password protects the users and the settings in copies of the data "
            "files. Every station asks for a new one once.")),
        this);
    // Plain text keeps the translated sentence from being read as rich-text markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* form = new QFormLayout;
    first_ = shell::ui::hiddenEntry("first", this);
    second_ = shell::ui::hiddenEntry("second", this);
    shell::ui::addLabelledRow(form, tr.translate("New owner password:"), first_, this);
    shell::ui::addLabelledRow(form, tr.translate("Type it again:"), second_, this);
    layout->addLayout(form);
    const shell::ui::OkCancel row =
        shell::ui::addOkCancel(this, layout, tr.translate("OK"), tr.translate("Cancel"));
    // Only the two entries and the two buttons are in the tab chain, in that order.
    shell::ui::setTabChain({first_, second_, row.ok, row.cancel});
    first_->setFocus();
}

void OwnerPasswordDialog::accept() {
    OwnerPasswordOutcome outcome;
    {
        // The busy cursor lives in its own block, so the normal cursor is back before the message
        // box appears.
        shell::ui::BusyCursor busy;
        outcome = setOwnerPassword(session_, shell::ui::toStdString(first_->text()),
                                   shell::ui::toStdString(second_->text()));
    }
    // The message shows on success and on failure alike; only the icon depends on outcome.changed.
    session_.prompter.show({.caption = session_.translator.translate("Owner Password"),
                            .text = outcome.text,
                            .icon = outcome.changed ? Icon::Information : Icon::Warning,
                            .buttons = kOk,
                            .defaultButton = kOk});
    // Only a changed password closes the window through QDialog::accept. Any other outcome keeps
    // it open with both entries as typed.
    if (outcome.changed) {
        QDialog::accept();
        return;
    }
    // The first entry's text is selected so that typing replaces it. The second entry keeps its
    // text.
    first_->setFocus();
    first_->selectAll();
}

}  // namespace tp::users::ui
