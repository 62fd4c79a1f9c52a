// Maps the program's buttons and icons onto QMessageBox's; the box is parented to the active modal
// window, else the active window, so that it is centred over what the user was looking at. A box
// without a caption carries the program's name.
#include "shell/ui/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>

#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

namespace {

struct ButtonPair {
    int ours;
    QMessageBox::StandardButton qt;
};
constexpr ButtonPair kButtons[] = {{kOk, QMessageBox::Ok},
                                   {kYes, QMessageBox::Yes},
                                   {kNo, QMessageBox::No},
                                   {kRetry, QMessageBox::Retry},
                                   {kCancel, QMessageBox::Cancel}};

QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            break;
    }
    return QMessageBox::Warning;
}

}  // namespace

int QtPrompter::show(const MessageBox& box) {
    QMessageBox m(ownerWindow());
    m.setWindowTitle(box.caption.empty() ? QApplication::applicationName()
                                         : toQString(box.caption));
    m.setText(toQString(box.text));
    m.setIcon(qtIcon(box.icon));
    QMessageBox::StandardButtons buttons;
    for (const auto& b : kButtons)
        if (box.buttons & b.ours) buttons |= b.qt;
    m.setStandardButtons(buttons);
    for (const auto& b : kButtons)
        if (box.defaultButton == b.ours) m.setDefaultButton(b.qt);
    const int pressed = m.exec();
    for (const auto& b : kButtons)
        if (pressed == b.qt) return b.ours;
    return box.defaultButton;
}

void QtPrompter::endProgram(const std::string& text) {
    ended_ = true;
    QMessageBox::critical(ownerWindow(), QStringLiteral("TASKPILOT"), toQString(text));
    QApplication::exit(1);
}

void QtPrompter::beep() {
    QApplication::beep();
}

}  // namespace tp::shell::ui
