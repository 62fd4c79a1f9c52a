// "Delete Individual Assignments" on the list mechanism: the assignments of one chosen person,
// open and concluded, by due date, read as the person's range of ASS:PERSNUMDUEDATE_KEY. Delete
// asks first and then runs the assignment form's Delete request (the cascade with its retry);
// View opens the assignment form. The person is chosen from the assignable people.
#pragma once

#include <memory>
#include <string>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::assign {

class DeleteIndividualWindow {
  public:
    static constexpr const char* kHelpKey = "~Delete_Assignment_Window";

    DeleteIndividualWindow(shell::Session& session, shell::Windows& windows);

    views::ListPresenter& list() { return *list_; }
    // Hands the list over to the window that shows it; the person stays with this object, which
    // must outlive the list.
    std::unique_ptr<views::ListPresenter> takeList() { return std::move(list_); }

    // The person entry got the focus, or "..." was pressed: the assignable people with the request
    // Select. A chosen person fills the displays and the list; a cancelled choice changes nothing.
    bool choosePerson(views::ListPresenter& list);
    bool hasPerson() const { return chosen_; }
    const Person& person() const { return person_; }
    std::string typeText() const;  // the person's type, translated

    struct Texts {
        std::string person;  // "Person:"
        std::string personTip;
        std::string type;    // "Type:"
        std::string user;    // "User:"
        std::string choose;  // "..."
    };
    const Texts& texts() const { return texts_; }

  private:
    void deleteHighlighted(views::ListPresenter& list);

    shell::Session& s_;
    shell::Windows& windows_;
    std::unique_ptr<views::ListPresenter> list_;
    Person person_;
    bool chosen_ = false;
    Texts texts_;
};

}  // namespace tp::assign
