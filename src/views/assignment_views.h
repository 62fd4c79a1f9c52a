// What the Look Forward and History windows share: the three scopes (everything the user may see,
// one person, the members of one group list), the person and group choosers of the Person and
// Group windows, the rights step of their record checks, and the options they keep in the user's
// USERPREF record. Each window keeps its own options and choice while it is open, so two windows
// open at once never change each other's list; only the USERPREF fields a window edits are
// written back when it closes, over the record as it is then.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assign/conclude.h"
#include "shell/session.h"
#include "shell/windows.h"
#include "views/list_presenter.h"
#include "views/page_model.h"

namespace tp::views {

enum class ViewScope { General, Person, Group };

// The value slots of the assignment fields the record checks read (no record is built per row).
struct AssignmentSlots {
    std::size_t person, userName, personNumber, dueDate, assignedDate, closeDate, secondary,
        repeatType;
    static const AssignmentSlots& get();
};
std::int64_t slotNumber(const store::Row& row, std::size_t slot);
const std::string& slotText(const store::Row& row, std::size_t slot);

// The person or group list a Person or Group window is limited to.
struct ViewSelector {
    std::string person;  // LocalPerson: a short name; blank until chosen
    std::string groupName;
    Long groupNumber = 0;
    std::vector<std::string> members;  // the group list's members' short names, sorted
    bool hasMember(std::string_view shortName) const;
};

// Reads the logged-in user's USERPREF record; without it the program ends with the store's error
// text and " USERPREF" (false).
bool readUserPrefs(shell::Session& session, UserPref& out);
// Saves the options a window changed since it read `opened`: `apply` sets the window's options on
// a record. When it changes none of `opened`'s values nothing is read or written. Otherwise the
// record is read again and only the changed fields are set on it, so an option another window
// saved meanwhile and this one left as it found it is kept. A failure ends the program the same
// way as a failed read.
bool writeUserPrefs(shell::Session& session, const UserPref& opened,
                    const std::function<void(UserPref&)>& apply);

// The Person window's chooser: a typed short name (accepted or found on focus) is looked up in
// PEOPLE; when there is none, or `always` (the "..." button), the list of people the user may view
// opens to choose one. True when a person was taken into the selector.
bool choosePerson(shell::Session& session, shell::Windows& windows, std::string_view typed,
                  bool always, ViewSelector& selector);
// The Group window's chooser, the same with the group lists the user may see and the Group Lists
// window; the chosen group list's members are read into the selector.
bool chooseGroup(shell::Session& session, shell::Windows& windows, std::string_view typed,
                 bool always, ViewSelector& selector);

// The chooser of a Person or Group window (by `scope`), run for the entry accepted with `typed`,
// given the focus (`always` false) or for the "..." button (`always` true); the list is read again
// when the choice changed. True then.
bool chooseSubject(ListPresenter& list, ViewScope scope, ViewSelector& selector,
                   shell::Windows& windows, std::string_view typed, bool always);
// "Cal" beside a date option: the calendar's date is handed to `set` (which reads the list
// again); false when the calendar was cancelled.
bool lookUpDay(ListPresenter& list, shell::Windows& windows, const std::function<void(Long)>& set);

// The rights step of the views' record checks: accepted when the user sees the assignment
// (users::seesAssignmentListed); otherwise, in a Person window only, when the assignment's person
// is no other user's Private person (read from PEOPLE, remembered until forget()).
class ViewRights {
  public:
    ViewRights(shell::Session& session, ViewScope scope) : session_(session), scope_(scope) {}
    bool accepts(const store::Row& row);
    void forget() { persons_.clear(); }

  private:
    shell::Session& session_;
    ViewScope scope_;
    std::map<std::int64_t, bool> persons_;
};

// The slices of one user's records in a key, given to and by the user (Person and UserName
// paths of that key).
std::vector<Slice> ownSlices(const std::string& key, const std::string& personPath,
                             const std::string& userPath);
// One slice per member of the group list through the key's person path, binding the members'
// short names as "Member1", "Member2", ... in the model's bindings.
std::vector<Slice> memberSlices(PageModel& model, const std::string& personPath,
                                const ViewSelector& selector);

// The configuration the Look Forward and History windows share: the assignment table with
// `orders` and `columns`, the actions (Select where `offersSelect`, Change, Insert, Conclude,
// Projects, Close, Help), the assignment form and the tables their checks look up. Each window
// adds its record check, its options' opening and closing and its reads. `texts` must outlive
// the window; `longDate` writes the dates of the log lines Conclude adds.
ListConfig assignmentViewConfig(const char* title, const char* helpKey,
                                std::vector<SortOrder> orders, std::vector<ListColumn> columns,
                                bool offersSelect, shell::Windows& windows,
                                const assign::RuleTexts& texts, assign::LongDateFormat longDate);

}  // namespace tp::views
