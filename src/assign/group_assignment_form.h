// The "Assignment Information Group" window without its widgets: one assignment filled in once and
// given to every member of a chosen group list. The assignment itself (its fields, comments,
// repeat rule, reminders and project links) is edited through an AssignmentForm opened for Insert,
// which reserves its number (N0) at once; this form adds the group, its own defaults (priority 9,
// the user's preferences not applied), its enable rule, and an OK that distributes the assignment
// (see group_distribution.h). A failed distribution is rolled back and reported, and the form
// stays open with everything the user typed.
#pragma once

#include <functional>
#include <string>

#include "assign/assignment_form.h"
#include "assign/group_distribution.h"

namespace tp::assign {

struct GroupFormTexts {
    std::string title;  // "Assignment Information Group"
    std::string groupLabel;
    std::string groupTip;
    std::string lookUpTip;
    std::string assigneesConclude;
    std::string projectsColumn;
    std::string numberColumn;
};

class GroupAssignmentForm {
  public:
    static constexpr const char* kHelpKey = "~Group_Assignment_Information_Window";
    static constexpr int kGroupChars = 20;

    // `shortDate` writes the date of the "Created" log entry.
    GroupAssignmentForm(shell::Session& session, FormServices services,
                        std::function<std::string(Long)> shortDate);

    // Reserves N0 and sets the defaults; false when the form has already ended.
    bool open();

    const GroupFormTexts& texts() const { return texts_; }
    // The assignment being filled in (fields, comments, repeat, reminders, projects).
    AssignmentForm& assignment() { return form_; }
    const AssignmentForm& assignment() const { return form_; }

    const std::string& groupName() const { return groupName_; }
    Long groupNumber() const { return groupNumber_; }
    // The group entry got the focus, or "..." was pressed: the group lists window chooses one.
    // True when a group list was chosen.
    bool chooseGroup();

    // OK works while the name and the group are set, the priority is not 0 and there is a due
    // date.
    bool okEnabled() const;
    // While OK is off for want of a field: the first such field in tab order, and what to do.
    enum class Field { Name, Group, Priority, DueDate };
    std::optional<Field> missingField() const;
    std::string missingText() const;
    // Distributes the assignment: Completed when given, Cancelled when the group list had nobody
    // to give it to (the reserved record is removed), None when it failed (reported; the form
    // stays open).
    shell::WindowResult ok();
    // No question: the reserved record goes with its reminders and project links.
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const;
    // What the last OK distributed (numbers in member order).
    const Distribution& distribution() const { return distribution_; }

  private:
    void forgetReservation();

    shell::Session& s_;
    shell::Windows& windows_;
    std::function<std::string(Long)> shortDate_;
    AssignmentForm form_;
    GroupFormTexts texts_;
    std::string groupName_;
    Long groupNumber_ = 0;
    Distribution distribution_;
    shell::FormRun run_;
};

}  // namespace tp::assign
