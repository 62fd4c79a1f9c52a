// What the program needs of the screen to talk to the user: show a message box and get back the
// button pressed, or end the program with a last text. The desktop program implements it with Qt
// message boxes; tests implement it with scripted answers. The store never holds one.
#pragma once

#include <string>

#include "store/message_box.h"

namespace tp {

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
