// "Browse People - Multiple Select": the people a user may put into a group list, in three orders,
// each tagged or cleared one at a time; OK hands the tagged ones back in the session's selection
// of people. Tags live in that selection, so they survive a change of tab or a refill.
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::people {

// The presenter of the window. Opening clears the selection; OK completes, Cancel cancels.
std::unique_ptr<views::ListPresenter> makePeopleMultipleList(shell::Session& session,
                                                             shell::Windows& windows);

// Tags the highlighted person, or clears his tag when he is tagged.
void toggleTag(views::ListPresenter& list);
// Clears every tag.
void clearTags(views::ListPresenter& list);
// Whether the person with that number is tagged.
bool tagged(const shell::Session& session, Long personNumber);

}  // namespace tp::people
