// A message box as a value: caption, text, icon and the buttons offered. The store builds the boxes
// of its standard warnings as values; only the shell (through its Prompter) ever shows one.
#pragma once

#include <string>

namespace tp {

// Button values; a box offers an OR of them and showing it returns the one pressed.
enum Button : int { kOk = 1, kYes = 2, kNo = 4, kRetry = 16, kCancel = 64 };

enum class Icon { Warning, Question, Information };

struct MessageBox {
    std::string caption;
    std::string text;
    Icon icon = Icon::Warning;
    int buttons = kOk;  // OR of Button values
    int defaultButton = kOk;

    bool operator==(const MessageBox&) const = default;
};

}  // namespace tp
