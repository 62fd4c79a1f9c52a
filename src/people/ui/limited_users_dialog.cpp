// The list is rebuilt from the presenter after every button; the highlighted row follows the
// presenter's current row. Closing the window in any way is Close.
#include "people/ui/limited_users_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::people::ui {

using shell::ui::helpButton;
using shell::ui::toQString;

// The subject is moved into the presenter, and the help key comes from the subject, so the same
// class serves each kind of limited record.
LimitedUsersDialog::LimitedUsersDialog(shell::Session& session, shell::Windows& windows,
                                       LimitedSubject subject, QWidget* parent)
    : QDialog(parent), presenter_(session, windows, std::move(subject)) {
    const LimitedUsersTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "LimitedUsersDialog", presenter_.subject().helpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    subject_ = new QLineEdit(this);
    subject_->setObjectName(QStringLiteral("subject"));
    subject_->setReadOnly(true);
    subject_->setToolTip(toQString(t.subjectTip));
    shell::ui::addLabelledRow(form, t.subjectLabel, subject_, this);
    layout->addLayout(form);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("users"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({toQString(t.userColumn), toQString(t.detailColumn)});
    layout->addWidget(list_);
    // Unlike the group list, a selection change is followed by refresh, so Delete's enabled state
    // follows the new row; the setCurrentItem inside refresh runs under loading_ and does not loop
    // back here.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        if (loading_) return;
        presenter_.select(list_->indexOfTopLevelItem(list_->currentItem()));
        refresh();
    });

    auto* buttons = new QHBoxLayout;
    // autoDefault is off on every button; no button is made the default, so Return presses none of
    // them.
    const auto button = [&](const std::string& text, const char* name) {
        auto* b = new QPushButton(toQString(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    insert_ = button(t.insert, "insert");
    delete_ = button(t.remove, "delete");
    buttons->addStretch();
    close_ = button(t.close, "close");
    QPushButton* help = helpButton(t.help, this);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(insert_, &QPushButton::clicked, this, [this] {
        presenter_.insert();
        refresh();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        presenter_.remove();
        refresh();
    });
    // Close goes through reject, the same slot that Escape and the window's close box call.
    connect(close_, &QPushButton::clicked, this, &LimitedUsersDialog::reject);
    shell::ui::setTabChain({list_, insert_, delete_, close_, help});
}

bool LimitedUsersDialog::start() {
    // When open fails, the list is never filled and runLimitedUsers returns Cancelled without
    // exec.
    if (!presenter_.open()) return false;
    subject_->setText(toQString(presenter_.subject().name));
    refresh();
    list_->setFocus();
    return true;
}

// Rebuilds the rows with loading_ raised, then sets Delete from the presenter and closes the
// window when the presenter reports the program ended.
void LimitedUsersDialog::refresh() {
    loading_ = true;
    list_->clear();
    for (const LimitedUserRow& row : presenter_.rows())
        list_->addTopLevelItem(new QTreeWidgetItem({toQString(row.user), toQString(row.detail)}));
    if (presenter_.current() >= 0) list_->setCurrentItem(list_->topLevelItem(presenter_.current()));
    loading_ = false;
    delete_->setEnabled(presenter_.deleteEnabled());
    // The base QDialog::reject is called here, not the override, so presenter_.close() is not run
    // for a program that has already ended.
    if (presenter_.programEnded()) QDialog::reject();
}

void LimitedUsersDialog::reject() {
    // presenter_.close() runs before the window closes, on every way of closing that reaches this
    // slot.
    presenter_.close();
    QDialog::reject();
}

shell::WindowResult runLimitedUsers(shell::Session& session, shell::Windows& windows,
                                    LimitedSubject subject, QWidget* parent) {
    LimitedUsersDialog dialog(session, windows, std::move(subject), parent);
    if (!dialog.start()) return shell::WindowResult::Cancelled;
    dialog.exec();
    // An ended program maps to Cancelled; any other close, including Close itself, maps to
    // Completed.
    return dialog.presenter().programEnded() ? shell::WindowResult::Cancelled
                                             : shell::WindowResult::Completed;
}

}  // namespace tp::people::ui
