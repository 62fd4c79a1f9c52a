// Builds the shared dialog pieces; accept() and reject() are called virtually, so each dialog's
// own override (which asks its presenter) runs.
#include "shell/ui/dialog_parts.h"

#include <QLabel>

#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

void nameWindow(QWidget& window, const char* objectName, std::string_view helpKey,
                const std::string& title) {
    window.setObjectName(QString::fromLatin1(objectName));
    setHelpKey(window, helpKey);
    window.setWindowTitle(toQString(title));
}

void addLabelledRow(QFormLayout* form, std::string_view label, QWidget* field, QWidget* parent,
                    QWidget* buddy) {
    auto* text = new QLabel(toQString(label), parent);
    // The label's mnemonic moves focus to its buddy, which is the explicit buddy when the field is
    // a container of several widgets.
    text->setBuddy(buddy ? buddy : field);
    form->addRow(text, field);
}

OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout, std::string_view ok,
                     std::string_view cancel) {
    OkCancel b;
    auto* row = new QHBoxLayout;
    b.ok = new QPushButton(toQString(ok), dialog);
    b.ok->setObjectName(QStringLiteral("ok"));
    // As the default button, OK is pressed by Enter in any entry. Cancel never becomes default,
    // even while it has focus.
    b.ok->setDefault(true);
    b.cancel = new QPushButton(toQString(cancel), dialog);
    b.cancel->setObjectName(QStringLiteral("cancel"));
    b.cancel->setAutoDefault(false);
    // With the dialog as context, these connections end when the dialog is destroyed.
    QObject::connect(b.ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    layout->addLayout(row);
    b.row = row;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return b;
}

// For example, {a, b, c} calls setTabOrder(a, b) and then setTabOrder(b, c). A list of one widget
// or none sets nothing.
void setTabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool finish(QDialog* dialog, WindowResult result) {
    switch (result) {
        case WindowResult::Completed:
            dialog->QDialog::accept();
            return true;
        case WindowResult::Cancelled:
            dialog->QDialog::reject();
            return true;
        // None means the presenter kept the window open, so the caller gets false and handles
        // focus itself.
        case WindowResult::None:
            break;
    }
    return false;
}

QLineEdit* hiddenEntry(const char* objectName, QWidget* parent) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(QString::fromLatin1(objectName));
    // Password echo mode shows placeholders instead of the typed characters.
    entry->setEchoMode(QLineEdit::Password);
    return entry;
}

}  // namespace tp::shell::ui
