// "Browse Projects": the projects the user may see (access rule R7 of users::) in name order, with
// Insert, Change/View and Delete through the project form; run with the request Select it is the
// list a project is chosen from (the assignment form's "Add to a Project").
#pragma once

#include <memory>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::projects {

std::unique_ptr<views::ListPresenter> makeProjectList(shell::Session& session,
                                                      shell::Windows& windows,
                                                      const shell::WindowRequest& request);

}  // namespace tp::projects
