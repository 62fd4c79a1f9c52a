// The entries are handed to the presenter only on OK, which cuts them to width and drops trailing
// blanks; the user name entry then shows the name as the presenter kept it.
#include "shell/ui/login_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/help_keys.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

LoginDialog::LoginDialog(Session& session, QWidget* parent) : QDialog(parent), presenter_(session) {
    const LoginTexts& texts = presenter_.texts();
    setObjectName(QStringLiteral("LoginDialog"));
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
    userName_->setMaxLength(LoginPresenter::kUserNameChars);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setMaxLength(LoginPresenter::kPasswordChars);
    password_->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(toQString(texts.userNameLabel), this);
    userLabel->setBuddy(userName_);
    auto* passwordLabel = new QLabel(toQString(texts.passwordLabel), this);
    passwordLabel->setBuddy(password_);
    form->addRow(userLabel, userName_);
    form->addRow(passwordLabel, password_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(toQString(texts.ok), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(toQString(texts.cancel), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &LoginDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &LoginDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(userName_, password_);
    setTabOrder(password_, ok_);
    setTabOrder(ok_, cancel_);
    userName_->setFocus();
}

void LoginDialog::accept() {
    presenter_.setUserName(toStdString(userName_->text()));
    presenter_.setPassword(toStdString(password_->text()));
    switch (presenter_.ok()) {
        case WindowResult::Completed:
            QDialog::accept();
            return;
        case WindowResult::Cancelled:
            QDialog::reject();
            return;
        case WindowResult::None:
            break;
    }
    userName_->setText(toQString(presenter_.userName()));
    QLineEdit* focus = presenter_.focus() == LoginField::Password ? password_ : userName_;
    focus->setFocus();
    focus->selectAll();
}

void LoginDialog::reject() {
    presenter_.cancel();
    QDialog::reject();
}

}  // namespace tp::shell::ui
