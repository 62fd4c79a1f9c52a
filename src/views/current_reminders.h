// "Current Reminders": the logged-in user's reminders dated today or earlier, oldest first, each
// shown with its assignment, which the list looks up by number when the row enters the page. View
// opens the assignment form on the reminder's assignment, Delete removes the reminder without
// asking, Alert switches its alarm and Print runs the user's current-reminders report. Which
// reminders are listed is the rule of the start-up notice (shell::isCurrentFor) as record check.
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::views {

// What the list looks up for each reminder, in this order (ListColumn::joined): the assignment's
// name, person and number; nothing when the reminder's assignment is missing.
enum ReminderJoin { kJoinedName, kJoinedPerson, kJoinedNumber };

// The presenter of the window. Print stays disabled while no window is registered under
// WindowId::CurrentRemindersReport.
std::unique_ptr<ListPresenter> makeCurrentRemindersList(shell::Session& session,
                                                        shell::Windows& windows);

// The actions of the window (also its buttons).
// Deletes the highlighted reminder at once; a reminder that cannot be read first is a stop.
void deleteHighlightedReminder(ListPresenter& list);
// Switches the highlighted reminder's alarm between 1 and 0 and shows it again with the new flag.
void toggleAlert(ListPresenter& list);
// Runs the report in summary format, then reads the list again.
void printCurrentReminders(ListPresenter& list, shell::Windows& windows);

}  // namespace tp::views
