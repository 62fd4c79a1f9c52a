// "View Unseen or Changed Assignments": the open assignments other users gave to the logged-in
// user that he has not opened since they were made or last changed. Opening one with View marks
// it seen (the assignment form does that), so it drops out when the list is read again. Which
// assignments are listed is the rule of the start-up notice (shell::isUnseenBy) as record check,
// so the notice and the list always agree, even when the store refuses the filter.
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::views {

std::unique_ptr<ListPresenter> makeUnseenList(shell::Session& session, shell::Windows& windows);

}  // namespace tp::views
