// The Prompter of the desktop program: each MessageBox is a QMessageBox over the window the user is
// working in; a halt shows its last text and then ends every running event loop, so the program
// ends even when the halt comes from inside a modal window.
#pragma once

#include "shell/prompter.h"

namespace tp::shell::ui {

class QtPrompter final : public Prompter {
  public:
    int show(const MessageBox& box) override;
    void endProgram(const std::string& text) override;
    void beep() override;
    // True once endProgram was called: callers stop their sequence (before the event loop runs,
    // ending it has no effect of its own).
    bool ended() const { return ended_; }

  private:
    bool ended_ = false;
};

}  // namespace tp::shell::ui
