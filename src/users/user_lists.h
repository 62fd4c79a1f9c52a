// "Browse Users" and "Browse User Groups": list windows over USERS and USERGROUPS that open the
// user form and the group form. Delete runs the form with the Delete request, which asks its own
// questions; the lists only reload the highlighted record for it.
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::users {

// Browse Users with its four sort tabs (user name, last name, department, access level).
std::unique_ptr<views::ListPresenter> makeUsersList(shell::Session& session,
                                                    shell::Windows& windows,
                                                    const shell::WindowRequest& request);

// Browse User Groups; the request Select hands the chosen group back in the USERGROUPS buffer.
std::unique_ptr<views::ListPresenter> makeUserGroupsList(shell::Session& session,
                                                         shell::Windows& windows,
                                                         const shell::WindowRequest& request);

// "Browse Users - Multiple Select": every user in user-name order with a tag mark. A double-click,
// Enter or Tag/Clear tags or clears the highlighted user in Session::selectedUsers (in the order
// tagged); Clear All empties it; OK completes, Cancel cancels.
std::unique_ptr<views::ListPresenter> makeUserSelection(shell::Session& session,
                                                        shell::Windows& windows);

}  // namespace tp::users
