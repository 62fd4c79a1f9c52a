// Opening one window from another. A presenter never creates widgets: it asks Windows to run a
// nested window (a form, a selection list, the calendar, a report) with a request value and gets
// its outcome back. The desktop program registers the real windows; tests register scripted
// ones. A window nobody registered is reported as not available and cancelled.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::shell {

// The windows that other windows open.
enum class WindowId {
    PersonForm,              // the PEOPLE buffer holds the person; Insert, Change or Delete
    PeopleEdit,              // "Browse People (Edit)"
    PeopleAssignable,        // "Browse People Who Can Be Assigned"; Select leaves the person
    PeopleViewable,          // "Browse People Who Can Be Viewed"; Select leaves the person
    AnniversaryForm,         // the ANNIVERS buffer holds the anniversary
    UsersForLimitedPerson,   // PEOUSER rows of the person in the PEOPLE buffer
    UserSelection,           // several users chosen; they are left in Session::selectedUsers
    PersonReport,            // the person information report for the PEOPLE buffer
    AssignmentForm,          // the ASSIGNMENT buffer holds the assignment
    RepeatRules,             // the repeat rules of the assignment in the ASSIGNMENT buffer
    ReminderForm,            // the REMINDER buffer holds the reminder
    AssignmentProjects,      // the projects of the assignment in the ASSIGNMENT buffer
    Calendar,                // a chosen date is left in ReportOptions::CalendarDate
    AssignmentsDueReport,    // the assignments due now or earlier, as the report options say
    CurrentRemindersReport,  // the user's current reminders, as the report options say
    ProjectList,             // "Browse Projects"; Select leaves the project in the PROJECT buffer
    ProjectForm,             // the PROJECT buffer holds the project; Insert, Change or Delete
    ProjectNotes,            // the notes of the project in the PROJECT buffer
    ProjectUsers,            // PROJUSER rows of the Limited project in the PROJECT buffer
    AssignmentProjectList,   // "Projects for Assignment" of the assignment in the ASSIGNMENT buffer
    GroupLists,              // "Group Lists"; Select leaves the group list in the GROUPNAME buffer
    GroupListForm,           // the GROUPNAME buffer holds the group list
    PeopleMultipleSelect,    // several people tagged; left in Session::selectedPeople
    GroupListReport,         // the people of the group list in the GROUPNAME buffer
    LookForwardSelect,       // Look Forward (General) choosing an assignment (ASSIGNMENT buffer)
    UserPreferences,         // the USERPREF buffer holds the logged-in user's preferences
    SystemSettings,          // the SYSTEMPREF record; Change only
    UserForm,                // the USERS buffer holds the user; Insert, Change or Delete
    UserGroupForm,           // the USERGROUPS buffer holds the group; Insert, Change or Delete
    UserGroupSelection,      // "Browse User Groups"; Select leaves the group in its buffer
    AssignmentReport,        // the details of the assignment in the ASSIGNMENT buffer
};

class Windows {
  public:
    virtual ~Windows() = default;
    // Runs the window modally for the request and returns how it ended.
    virtual WindowOutcome run(WindowId id, Session& session, const WindowRequest& request) = 0;
    // True when a window is registered under the id (callers disable what would open nothing).
    virtual bool available(WindowId id) const = 0;
};

// Windows as a table of functions, one per id. Running an id with no function cancels.
class WindowTable final : public Windows {
  public:
    using Runner = std::function<WindowOutcome(Session&, const WindowRequest&)>;
    void set(WindowId id, Runner runner) { runners_[id] = std::move(runner); }
    WindowOutcome run(WindowId id, Session& session, const WindowRequest& request) override;
    bool available(WindowId id) const override { return runners_.contains(id); }

  private:
    std::map<WindowId, Runner> runners_;
};

// The look-up calendar (WindowId::Calendar) run with the request Select as Session::lookUpDate
// runs it: the date chosen there, nothing when it was cancelled.
std::optional<Long> lookUpDate(Session& session, Windows& windows);

// The list's side of running a form on its records with navigation (runFromList).
class ListedRecords {
  public:
    virtual ~ListedRecords() = default;
    // Readies the record the form is to run on: a cleared buffer for Insert, otherwise the
    // highlighted record re-read with change watching, its position put into the request.
    // False when there is none to open; the run then stops (the list has dealt with it).
    virtual bool ready(WindowRequest& request) = 0;
    // Told how each run of the form ended, before any movement.
    virtual void ran(const WindowRequest& /*request*/, const WindowOutcome& /*outcome*/) {}
    // Moves the highlight as a navigation button asks (never None or InsertRecord); false when
    // there is nothing to open any more.
    virtual bool move(Navigation navigation) = 0;
};

// How a run from a list ended: the outcome of the form's last run (Cancelled when it never ran),
// and whether the run stopped because a record could not be readied.
struct ListedRun {
    WindowOutcome outcome;
    bool stopped = false;
};

// Runs the form from a list: opens it with the request, and while it closes for a navigation
// button, moves as asked and opens it again — with Insert for "Insert Record" and for "Next
// Record" after an Insert, with Change on the record moved to otherwise.
ListedRun runFromList(Windows& windows, Session& session, WindowId form, RequestedAction action,
                      ListedRecords& records);

}  // namespace tp::shell
