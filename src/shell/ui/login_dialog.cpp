// The entries are handed to the presenter only on OK, which cuts them to width and drops trailing
// blanks; the user name entry then shows the name as the presenter kept it.
#include "shell/ui/login_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

LoginDialog::LoginDialog(Session& session, QWidget* parent) : QDialog(parent), presenter_(session) {
    const LoginTexts& texts = presenter_.texts();
    setObjectName(QStringLiteral("LoginDialog"));
    // F1 while the dialog has the focus opens the login topic.
    setHelpKey(*this, LoginPresenter::kHelpKey);
    setWindowTitle(toQString(texts.product + " " + texts.edition));

    auto* layout = new QVBoxLayout(this);
    auto* banner = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setPixmap(icon(IconId::Logo).pixmap(56, 56));
    logo->setAlignment(Qt::AlignTop);
    banner->addWidget(logo);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // Rich text so the mark can be raised as superscript; the mark is escaped so its characters
    // show literally.
    auto* product = new QLabel(toQString(texts.product) + QStringLiteral("<sup>") +
                                   toQString(texts.mark).toHtmlEscaped() + QStringLiteral("</sup>"),
                               this);
    product->setObjectName(QStringLiteral("productName"));
    product->setTextFormat(Qt::RichText);
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    names->addWidget(product);
    for (const std::string* line : {&texts.edition, &texts.version, &texts.platform}) {
        auto* label = new QLabel(toQString(*line), this);
        // Edition, version and platform are plain text, so markup characters in them show as
        // written.
        label->setTextFormat(Qt::PlainText);
        names->addWidget(label);
    }
    banner->addLayout(names);
    banner->addStretch();
    layout->addLayout(banner);
    layout->addSpacing(8);

    auto* form = new QFormLayout;
    userName_ = new QLineEdit(this);
    userName_->setObjectName(QStringLiteral("userName"));
    // The presenter's limits cap what can be typed in each entry.
    userName_->setMaxLength(LoginPresenter::kUserNameChars);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setMaxLength(LoginPresenter::kPasswordChars);
    password_->setEchoMode(QLineEdit::Password);
    addLabelledRow(form, texts.userNameLabel, userName_, this);
    addLabelledRow(form, texts.passwordLabel, password_, this);
    layout->addLayout(form);

    const OkCancel row = addOkCancel(this, layout, texts.ok, texts.cancel);
    ok_ = row.ok;
    cancel_ = row.cancel;

    // Tab runs user name, password, OK, Cancel, then back to the user name.
    setTabChain({userName_, password_, ok_, cancel_});
    userName_->setFocus();
}

// OK does not close the dialog by itself: both entries go to the presenter, and its ok() result
// goes to finish().
void LoginDialog::accept() {
    presenter_.setUserName(toStdString(userName_->text()));
    presenter_.setPassword(toStdString(password_->text()));
    if (finish(this, presenter_.ok())) return;
    // The dialog stays open: the entry shows the name as the presenter now holds it, and the field
    // the presenter names gets the focus with its text selected for retyping.
    userName_->setText(toQString(presenter_.userName()));
    QLineEdit* focus = presenter_.focus() == LoginField::Password ? password_ : userName_;
    focus->setFocus();
    focus->selectAll();
}

void LoginDialog::reject() {
    // The presenter hears of the cancel before the dialog closes.
    presenter_.cancel();
    QDialog::reject();
}

}  // namespace tp::shell::ui
