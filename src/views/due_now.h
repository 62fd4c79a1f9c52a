// "Assignments Due Now": the open assignments due today or earlier that the user gave or was
// given (every user's, for System Administrators and when SYP:ViewAll is on), in four orders.
// The include-secondary option acts through the record check, so ticking it needs no new filter;
// it is remembered in TASKPIL.INI and held in the report options while the window is open.
#pragma once

#include <memory>
#include <string>

#include "assign/conclude.h"
#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::views {

// The filter the list reads with: everyone's assignments or only those the user gave or was
// given.
std::string dueNowFilter(bool everyone);
// The slices the filter of a user who does not see everyone keeps, in the order of a tab's key:
// open assignments given to the user, then open ones the user gave to others.
std::vector<Slice> dueNowSlices(const std::string& key);

// The presenter of the window. Opening reads the settings record (the program ends without it)
// and the remembered option; closing writes the option back and clears the report options.
// `texts` (the languages a stored repeat rule may be written in) must outlive the presenter;
// `longDate` writes the dates of the log lines Conclude adds.
std::unique_ptr<ListPresenter> makeDueNowList(shell::Session& session, shell::Windows& windows,
                                              const assign::RuleTexts& texts,
                                              assign::LongDateFormat longDate);

// The include-secondary option of the open window.
bool includeSecondary(const shell::Session& session);
// Ticks or clears the option and reads the list again at the highlighted record.
void setIncludeSecondary(ListPresenter& list, bool include);

// The actions of the window (also its buttons).
void concludeHighlighted(ListPresenter& list, const assign::RuleTexts& texts,
                         const assign::LongDateFormat& longDate);
void printDueNow(ListPresenter& list, shell::Windows& windows);
// The assignment lists' popup item "Projects" (no button): the projects of the highlighted
// assignment in "Projects for Assignment"; disabled while that window is not registered.
ListAction projectsAction(shell::Windows& windows);

}  // namespace tp::views
