// The choosers look a typed name up first and open the choosing list only when it names nobody;
// a group name is looked up among the group lists the user may see (two users may each have one
// of the same name, and the user's own comes first). Members are read by group number, so a group
// list shares no member with another user's group list of the same name.
#include "views/assignment_views.h"

#include <algorithm>

#include "people/key_range.h"
#include "store/casefold.h"
#include "users/access.h"
#include "views/due_now.h"
#include "views/list_presenter.h"

namespace tp::views {

namespace {

// translated-texts begin
constexpr const char* kChangeTip = "Change or view details of assignment";
constexpr const char* kInsertTip = "Add new assignment";
constexpr const char* kConclude = "Conclude";
constexpr const char* kConcludeTip = "Conclude assignment";
// translated-texts end

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;

// Finds the field by name in the assignment table definition and returns its value slot; `name`
// must be a field of that table.
std::size_t slotOf(const char* name) {
    const store::TableDef& def = store::tableDef(TableId::Assignment);
    return static_cast<std::size_t>(def.fields[static_cast<std::size_t>(def.findField(name))].slot);
}

// Takes the GROUPPEOPLE rows of this group number through GROUPNUMBER_KEY, trimming each short
// name. It then sorts them and drops exact repeats, which the binary search in hasMember needs.
// Sorting happens even when the read failed.
store::Error readMembers(store::Store& store, Long number, std::vector<std::string>& out) {
    out.clear();
    GroupPeople from;
    from.GroupNumber = number;
    const store::Error e = people::readRange(
        store, "GROUPNUMBER_KEY", from,
        [number](const GroupPeople& r) { return r.GroupNumber == number; },
        [&out](GroupPeople&& r, const store::Stamp&) {
            out.push_back(store::trimRight(r.ShortName));
        });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return e;
}

// The name and number are set before the members are read. On a read error a warning is shown, but
// the group is still taken with whatever members were read.
void takeGroup(shell::Session& session, const GroupList& group, ViewSelector& selector) {
    selector.groupName = store::trimRight(group.GroupName);
    selector.groupNumber = group.GroupNumber;
    if (const store::Error e = readMembers(session.store, group.GroupNumber, selector.members))
        session.warnings.show(store::warnings::kRecordRetrievalError, e,
                              store::tableDef(TableId::GroupPeople).label);
}

// The first group list of that name the user may see, his own before the others.
bool findGroup(shell::Session& session, std::string_view name, GroupList& found) {
    // Scans the GROUPNAME entries whose folded, trimmed name matches and skips lists the viewer
    // may not see. The first visible list is taken and is replaced only by a list of the viewer's
    // own while the current one is not his. For example, "Team" of user B followed by "Team" of
    // the viewer gives the viewer's list; a later "Team" of user C does not replace it. A read
    // error shows a warning and returns what was found so far.
    const users::Viewer viewer = users::viewerOf(session);
    GroupList from;
    from.GroupName = std::string(name);
    const std::string folded = store::foldCase(store::trimRight(name));
    bool any = false;
    const store::Error e = people::readRange(
        session.store, "GROUPNAME_KEY", from,
        [&](const GroupList& g) {
            return store::foldCase(store::trimRight(g.GroupName)) == folded;
        },
        [&](GroupList&& g, const store::Stamp&) {
            if (!users::seesGroupList(viewer, g)) return;
            if (!any || (viewer.is(g.User) && !viewer.is(found.User))) found = g;
            any = true;
        });
    if (e)
        session.warnings.show(store::warnings::kRecordRetrievalError, e,
                              store::tableDef(TableId::GroupName).label);
    return any;
}

}  // namespace

// Built once, on the first call, as a function-local static; the initializer order must match the
// member order of AssignmentSlots.
const AssignmentSlots& AssignmentSlots::get() {
    static const AssignmentSlots slots{
        slotOf("Person"),       slotOf("UserName"),  slotOf("PersonNumber"), slotOf("DueDate"),
        slotOf("AssignedDate"), slotOf("CloseDate"), slotOf("Secondary"),    slotOf("RepeatType")};
    return slots;
}

// std::get throws std::bad_variant_access when the slot holds another alternative, so the slot
// must hold a number.
std::int64_t slotNumber(const store::Row& row, std::size_t slot) {
    return std::get<std::int64_t>(row.values[slot]);
}

const std::string& slotText(const store::Row& row, std::size_t slot) {
    return std::get<std::string>(row.values[slot]);
}

// Compares case-sensitively against the sorted, trimmed short names from readMembers.
bool ViewSelector::hasMember(std::string_view shortName) const {
    return std::binary_search(members.begin(), members.end(), store::trimRight(shortName));
}

// Resets `out` so no field of an earlier value survives, then keys the read on the logged-in user.
bool readUserPrefs(shell::Session& session, UserPref& out) {
    out = UserPref{};
    out.UserName = session.GlobalUser;
    const store::Error e = session.store.get("USERNAME_KEY", out);
    if (!e) return true;
    session.prompter.endProgram(e.describe() + " USERPREF");
    return false;
}

// Compares whole row images before and after `apply`, so any changed field triggers a save. On a
// change the record is read again with its stamp, and only the values that differ between `before`
// and `after` are copied onto it before the put. For example, opened A=1, B=2 with B set to 3,
// while another window has stored A=5: the write gives A=5, B=3.
bool writeUserPrefs(shell::Session& session, const UserPref& opened,
                    const std::function<void(UserPref&)>& apply) {
    const store::Row before = store::toRow(opened);
    UserPref chosen = opened;
    apply(chosen);
    const store::Row after = store::toRow(chosen);
    if (after.values == before.values) return true;
    UserPref prefs;
    prefs.UserName = session.GlobalUser;
    store::Stamp stamp;
    store::Error e = session.store.get("USERNAME_KEY", prefs, &stamp, true);
    if (!e) {
        store::Row stored = store::toRow(prefs);
        for (std::size_t i = 0; i < after.values.size(); ++i)
            if (after.values[i] != before.values[i]) stored.values[i] = after.values[i];
        e = session.store.put(store::fromRow<UserPref>(stored), stamp);
    }
    if (!e) return true;
    session.prompter.endProgram(e.describe() + " USERPREF");
    return false;
}

bool choosePerson(shell::Session& session, shell::Windows& windows, std::string_view typed,
                  bool always, ViewSelector& selector) {
    // A blank entry, or `always`, goes straight to the people list. A name found through SHORT_KEY
    // is taken without opening any window. A cancelled list returns false and leaves the selector
    // unchanged.
    const std::string name = store::trimRight(typed);
    if (!always && !name.empty()) {
        Person p;
        p.ShortName = name;
        if (session.store.get("SHORT_KEY", p).ok()) {
            selector.person = name;
            return true;
        }
    }
    if (!windows.run(WindowId::PeopleViewable, session, {RequestedAction::Select}).completed())
        return false;
    selector.person = store::trimRight(session.buffers.of<Person>().record.ShortName);
    return true;
}

bool chooseGroup(shell::Session& session, shell::Windows& windows, std::string_view typed,
                 bool always, ViewSelector& selector) {
    const std::string name = store::trimRight(typed);
    GroupList found;
    if (!always && !name.empty() && findGroup(session, name, found)) {
        takeGroup(session, found, selector);
        return true;
    }
    if (!windows.run(WindowId::GroupLists, session, {RequestedAction::Select}).completed())
        return false;
    takeGroup(session, session.buffers.of<GroupList>().record, selector);
    return true;
}

// Rows the user sees through the listing rights pass in every scope; only the Person scope goes on
// to the private-person check. That result is cached per person number, including for persons that
// could not be read, until forget().
bool ViewRights::accepts(const store::Row& row) {
    const AssignmentSlots& s = AssignmentSlots::get();
    const users::Viewer viewer = users::viewerOf(session_);
    if (users::seesAssignmentListed(viewer, slotText(row, s.person), slotText(row, s.userName)))
        return true;
    if (scope_ != ViewScope::Person) return false;
    const std::int64_t number = slotNumber(row, s.personNumber);
    const auto known = persons_.find(number);
    if (known != persons_.end()) return known->second;
    Person p;
    p.PersonNumber = static_cast<Long>(number);
    const store::Error e = session_.store.get("PERSONNUMBER_KEY", p);
    // A person who is gone, or cannot be read, is no Private person of another user.
    const bool sees = e || users::seesAssignmentsOfPerson(viewer, p);
    persons_[number] = sees;
    return sees;
}

// Two slices, both bound to GlobalUser: the records given by the user (through the person path)
// and those given to the user (through the user path).
std::vector<Slice> ownSlices(const std::string& key, const std::string& personPath,
                             const std::string& userPath) {
    return {{key + "/" + personPath, {"GlobalUser"}}, {key + "/" + userPath, {"GlobalUser"}}};
}

// Members are bound as "Member1", "Member2", and so on, in the selector's sorted order. A group
// with no members yields no slices.
std::vector<Slice> memberSlices(PageModel& model, const std::string& personPath,
                                const ViewSelector& selector) {
    std::vector<Slice> slices;
    for (std::size_t i = 0; i < selector.members.size(); ++i) {
        const std::string name = "Member" + std::to_string(i + 1);
        model.bindings().set(name, selector.members[i]);
        slices.push_back({personPath, {name}});
    }
    return slices;
}

// The list is refreshed only after a successful choice; a cancelled chooser leaves both the list
// and the selector as they were.
bool chooseSubject(ListPresenter& list, ViewScope scope, ViewSelector& selector,
                   shell::Windows& windows, std::string_view typed, bool always) {
    shell::Session& s = list.session();
    const bool chosen = scope == ViewScope::Group
                            ? chooseGroup(s, windows, typed, always, selector)
                            : choosePerson(s, windows, typed, always, selector);
    if (chosen) list.refresh();
    return chosen;
}

bool lookUpDay(ListPresenter& list, shell::Windows& windows, const std::function<void(Long)>& set) {
    const std::optional<Long> day = shell::lookUpDate(list.session(), windows);
    if (day) set(*day);
    return day.has_value();
}

// Select is added first and only when `offersSelect` is set. The Conclude action's lambda captures
// `texts` by reference and `longDate` by value.
ListConfig assignmentViewConfig(const char* title, const char* helpKey,
                                std::vector<SortOrder> orders, std::vector<ListColumn> columns,
                                bool offersSelect, shell::Windows& windows,
                                const assign::RuleTexts& texts, assign::LongDateFormat longDate) {
    ListConfig c;
    c.title = title;
    c.helpKey = helpKey;
    c.definition.table = TableId::Assignment;
    c.definition.orders = std::move(orders);
    c.columns = std::move(columns);
    if (offersSelect) c.actions.push_back(selectAction());
    c.actions.push_back(changeAction(kChangeTip));
    c.actions.push_back(insertAction(kInsertTip));
    c.actions.push_back(customAction(kConclude, kConcludeTip, [&texts, longDate](ListPresenter& l) {
        concludeHighlighted(l, texts, longDate);
    }));
    c.actions.push_back(projectsAction(windows));
    c.actions.push_back(closeAction());
    c.actions.push_back(helpAction());
    c.record = bindRecord<Assignment>();
    c.form = WindowId::AssignmentForm;
    c.lookupTables = {TableId::Reminder, TableId::SystemPref, TableId::UserPref,
                      TableId::People,   TableId::GroupName,  TableId::GroupPeople};
    return c;
}

}  // namespace tp::views
