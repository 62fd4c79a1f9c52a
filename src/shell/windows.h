// Opening one window from another. A presenter never creates widgets: it asks Windows to run a
// nested window (a form, a selection list, the calendar, a report) for the request it has put into
// the Session, and reads the result back. The desktop program registers the real windows; tests
// register scripted ones. A window nobody registered is reported as not available and cancelled.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "shell/session.h"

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
};

class Windows {
  public:
    virtual ~Windows() = default;
    // Runs the window modally with Session::requestedAction as set by the caller and returns how it
    // ended (also left in Session::windowResult).
    virtual WindowResult run(WindowId id, Session& session) = 0;
    // True when a window is registered under the id (callers disable what would open nothing).
    virtual bool available(WindowId id) const = 0;
};

// Windows as a table of functions, one per id. Running an id with no function cancels.
class WindowTable final : public Windows {
  public:
    using Runner = std::function<WindowResult(Session&)>;
    void set(WindowId id, Runner runner) { runners_[id] = std::move(runner); }
    WindowResult run(WindowId id, Session& session) override;
    bool available(WindowId id) const override { return runners_.contains(id); }

  private:
    std::map<WindowId, Runner> runners_;
};

// The look-up calendar (WindowId::Calendar) run as Session::lookUpDate runs it: the date chosen
// there, nothing when it was cancelled. The caller's request is not put back.
std::optional<Long> lookUpDate(Session& session, Windows& windows);

}  // namespace tp::shell
