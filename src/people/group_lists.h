// "Group Lists": the group lists the user created (every one for a System Administrator) in name
// order, with Insert, Change/View and Delete through the group list form, and Select when another
// window opens it to choose a group list (left in the GROUPNAME buffer).
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::people {

std::unique_ptr<views::ListPresenter> makeGroupListsList(shell::Session& session,
                                                         shell::Windows& windows,
                                                         const shell::WindowRequest& request);

}  // namespace tp::people
