// Maps the program's buttons and icons onto QMessageBox's.
#include "qt_prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace tp::app {

namespace {

// Pairs each of the program's button flags with its QMessageBox button; show walks this table both
// ways, so a button missing here can be neither offered nor reported back.
struct ButtonPair {
    int ours;
    QMessageBox::StandardButton qt;
};
constexpr ButtonPair kButtons[] = {{kOk, QMessageBox::Ok},
                                   {kYes, QMessageBox::Yes},
                                   {kNo, QMessageBox::No},
                                   {kRetry, QMessageBox::Retry},
                                   {kCancel, QMessageBox::Cancel}};

}  // namespace

int QtPrompter::show(const MessageBox& box) {
    QMessageBox m;
    m.setWindowTitle(QString::fromStdString(box.caption));
    m.setText(QString::fromStdString(box.text));
    // Any icon other than Question or Information, Icon::Warning included, is shown as a warning.
    m.setIcon(box.icon == Icon::Question      ? QMessageBox::Question
              : box.icon == Icon::Information ? QMessageBox::Information
                                              : QMessageBox::Warning);
    QMessageBox::StandardButtons buttons;
    // box.buttons is treated as a bit set: kYes|kNo offers Yes and No.
    for (const auto& b : kButtons)
        if (box.buttons & b.ours) buttons |= b.qt;
    m.setStandardButtons(buttons);
    for (const auto& b : kButtons)
        if (box.defaultButton == b.ours) m.setDefaultButton(b.qt);
    const int pressed = m.exec();
    for (const auto& b : kButtons)
        if (pressed == b.qt) return b.ours;
    // Reached when exec returns none of the listed buttons; the default button then counts as
    // pressed.
    return box.defaultButton;
}

void QtPrompter::endProgram(const std::string& text) {
    // Set before the message, so ended() already reports the halt to callers.
    ended_ = true;
    QMessageBox::critical(nullptr, QStringLiteral("TASKPILOT"), QString::fromStdString(text));
    QApplication::exit(1);
}

void QtPrompter::beep() {
    QApplication::beep();
}

}  // namespace tp::app
