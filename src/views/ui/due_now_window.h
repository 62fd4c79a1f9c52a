// The "Assignments Due Now" window: the list window of the view with its "Include secondary" check
// box above the tabs. Ticking the box only changes the record check, so the list is read again at
// the highlighted assignment without reopening anything.
#pragma once

#include "assign/conclude.h"
#include "shell/ui/main_frame.h"
#include "shell/windows.h"
#include "views/ui/list_window.h"

namespace tp::views::ui {

// Opens the window as a child of the frame; null when it could not open.
ListWindow* showDueNowWindow(shell::ui::MainFrame& frame, shell::Session& session,
                             shell::Windows& windows, const assign::RuleTexts& texts,
                             assign::LongDateFormat longDate);

}  // namespace tp::views::ui
