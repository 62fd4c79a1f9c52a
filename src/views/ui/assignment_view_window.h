// The Look Forward and History windows: the list window of the view with its options above the
// tabs — the person or group entry with its "..." button (Person and Group windows), the check
// boxes and the date entries with their "Cal" buttons. Up, Down, Page Up and Page Down scroll the
// list from any of these entries too.
#pragma once

#include "assign/conclude.h"
#include "shell/ui/main_frame.h"
#include "shell/windows.h"
#include "views/assignment_views.h"
#include "views/ui/list_window.h"

namespace tp::views::ui {

// Open the windows as children of the frame; null when one could not open.
ListWindow* showLookForwardWindow(shell::ui::MainFrame& frame, shell::Session& session,
                                  shell::Windows& windows, const assign::RuleTexts& texts,
                                  assign::LongDateFormat longDate, ViewScope scope);
ListWindow* showHistoryWindow(shell::ui::MainFrame& frame, shell::Session& session,
                              shell::Windows& windows, const assign::RuleTexts& texts,
                              assign::LongDateFormat longDate, ViewScope scope);
// Look Forward (General) as a modal dialog in select mode: the assignment chosen is left in the
// ASSIGNMENT buffer.
shell::WindowOutcome runLookForwardSelect(shell::Session& session, shell::Windows& windows,
                                          const assign::RuleTexts& texts,
                                          assign::LongDateFormat longDate, QWidget* parent);

}  // namespace tp::views::ui
