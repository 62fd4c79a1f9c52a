// The small project windows without their widgets: "Project Notes" (the free text of the project
// in the PROJECT buffer, kept there until the project form's OK saves it), the Projects tab's
// "Add to a Project" and "Delete from Project" (WindowId::AssignmentProjects, no window of their
// own) and "Projects for Assignment".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"

namespace tp::projects {

class ProjectNotesPresenter {
  public:
    static constexpr const char* kHelpKey = "~Project_Notes_Window";
    static constexpr int kNoteChars = 1000;

    explicit ProjectNotesPresenter(shell::Session& session);
    const std::string& title() const { return title_; }
    const std::string& noteTip() const { return noteTip_; }
    std::string name() const;
    std::string note() const;
    // The text as typed, cut to 1000 characters, into the PROJECT buffer.
    void setNote(std::string_view typed);

  private:
    shell::Session& s_;
    std::string title_;
    std::string noteTip_;
};

// The Projects tab of an assignment form (the assignment in the ASSIGNMENT buffer): Insert chooses
// a project in "Browse Projects" and links the assignment to it unless it already is; Delete asks
// "Delete Assignment From <name>?" (No the default) and deletes the link in the PROJASSGN buffer.
// Table errors stop the program (or go on, as the user chooses) naming PROJASSGN.
shell::WindowOutcome runAssignmentProjects(shell::Session& session, shell::Windows& windows,
                                           const shell::WindowRequest& request);

// "Projects for Assignment": the projects the assignment in the ASSIGNMENT buffer belongs to (its
// PROJASSGN rows, read within its number through PRA:ASSIGNMENT_KEY), one column "Project" and
// Close; nothing can be changed.
std::unique_ptr<views::ListPresenter> makeAssignmentProjectList(shell::Session& session,
                                                                shell::Windows& windows);

}  // namespace tp::projects
