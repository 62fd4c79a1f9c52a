// The windows of the desktop program, registered once at start: every nested window a presenter
// may ask for (forms, selection lists, the calendar, the repeat rules) in one table of windows, and
// the frame's menu and toolbar items that open the windows built so far. Items whose window does
// not exist yet stay disabled in the frame; nested windows not registered are disabled where they
// are offered.
#pragma once

#include <memory>

#include "assign/conclude.h"
#include "assign/repeat.h"
#include "shell/session.h"
#include "shell/ui/main_frame.h"
#include "shell/windows.h"

namespace tp::app::ui {

class DesktopWindows {
  public:
    // `ruleTexts` are the languages a stored repeat rule may be written in.
    DesktopWindows(shell::Session& session, shell::ui::MainFrame& frame,
                   assign::RuleTexts ruleTexts);
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    shell::Windows& windows();
    // Connects the frame's items to the windows (after log-in, when the session has its user).
    void connectFrame();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tp::app::ui
