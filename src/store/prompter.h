// What the core needs of the screen to talk to the user: show a message box and get back the button
// pressed, or end the program with a last text. The desktop program implements it with Qt message
// boxes; tests implement it with scripted answers. Core code never shows anything itself.
#pragma once

#include <string>

namespace tp {

// Button values; a box offers an OR of them and show() returns the one pressed.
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

class Prompter {
  public:
    virtual ~Prompter();
    // Shows the box and returns the button pressed.
    virtual int show(const MessageBox& box) = 0;
    // Ends the program with this text (a halt): the desktop program shows the text and quits.
    virtual void endProgram(const std::string& text) = 0;
    virtual void beep() {}
};

}  // namespace tp
