// The Prompter of the desktop program: standard warnings as message boxes, a halt as a final
// message followed by the end of the event loop.
#pragma once

#include "store/prompter.h"

namespace tp::app {

class QtPrompter final : public Prompter {
  public:
    int show(const MessageBox& box) override;
    void endProgram(const std::string& text) override;
    void beep() override;
    bool ended() const { return ended_; }

  private:
    bool ended_ = false;
};

}  // namespace tp::app
