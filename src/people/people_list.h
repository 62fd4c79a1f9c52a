// The three lists of the address book over PEOPLE: "Browse People (Edit)" (look up, add, change,
// delete, dial), "Browse People Who Can Be Assigned" and "Browse People Who Can Be Viewed" (the
// lists a person is chosen from). They share one layout and differ in the access rule each record
// must pass and in their buttons; the rules themselves live in the access module.
#pragma once

#include <memory>

#include "people/dialler.h"
#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::people {

enum class PeopleListKind {
    Edit,        // the address book
    Assignable,  // people the user may give assignments to
    Viewable,    // people whose assignments the user may view
};

// The English title of each list.
const char* peopleListTitle(PeopleListKind kind);

// The presenter of a people list, opened with the request (Select runs it in select mode).
// Opening reads the settings record the rules depend on (the program ends without it).
// The Delete and Dial buttons are actions of the presenter; the dialler must outlive it.
std::unique_ptr<views::ListPresenter> makePeopleList(PeopleListKind kind, shell::Session& session,
                                                     shell::Windows& windows, Dialler& dialler,
                                                     const shell::WindowRequest& request);

}  // namespace tp::people
