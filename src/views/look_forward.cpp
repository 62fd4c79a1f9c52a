// Look Forward reads open assignments only, so each tab reads a key through access paths that
// hold open assignments: the user's own records (given to or by him) for a user who does not see
// everyone, one slice per member of the group list in the Group window of a user who does, the
// chosen person's records in the Person window. "By Priority" reads CLOSE_KEY, whose open records
// come in the order of PRIORITY_KEY, so its first page starts at the first open assignment. With
// "due now" cleared the filter also keeps only assignments due after today, which a read of a
// due-date-first key seeks to.
#include "views/look_forward.h"

#include "users/access.h"
#include "views/due_now.h"
#include "views/list_settings.h"

namespace tp::views {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kGeneralTitle = "Look Forward (General)";
constexpr const char* kPersonTitle = "Look Forward (Person)";
constexpr const char* kGroupTitle = "Look Forward (Group)";
constexpr const char* kByDueDate = "By Due Date";
constexpr const char* kByPriority = "By Priority";
constexpr const char* kByName = "By Assignment Name";
constexpr const char* kByPersonDue = "By Person/Due";
constexpr const char* kByPersonPriority = "By Person/Priority";
constexpr const char* kByDueDateTip = "Sort assignments by due date";
constexpr const char* kByPriorityTip = "Sort assignments by priority";
constexpr const char* kByNameTip = "Sort assignments alphabetically";
constexpr const char* kByPersonDueTip = "Sort assignments by person then due date";
constexpr const char* kByPersonPriorityTip = "Sort assignments by person then priority";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kPerson = "Person";
constexpr const char* kPriority = "Priority";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kSecondary = "Secondary";
constexpr const char* kConcluded = "Concluded:";
constexpr const char* kUserName = "User Name";
constexpr const char* kAssignNumber = "Assign Number";
// translated-texts end

int field(const char* name) {
    // The position of a named field in the assignment table's definition. Columns read their
    // values from it, and the Person window's orders use it as well.
    return store::tableDef(TableId::Assignment).findField(name);
}

// General, and any scope not named in the switch, falls through to the General help key.
const char* helpKey(ViewScope scope) {
    switch (scope) {
        case ViewScope::Person:
            return "~Look_Forward_Window_Person";
        case ViewScope::Group:
            return "~Look_Forward_Window_Group";
        case ViewScope::General:
            break;
    }
    return "~Look_Forward_Window_General";
}

// Steps 1 to 3 of the record check: the end date and the two options.
bool passesOptions(const LookForwardState& s, const store::Row& row, Long today) {
    // Checks the record's slots directly, so it refuses the same records that the filter terms
    // built in chooseReads leave out.
    const AssignmentSlots& slots = AssignmentSlots::get();
    const std::int64_t due = slotNumber(row, slots.dueDate);
    // An end date of 0 sets no limit. Otherwise a record due after it is refused: an end date of
    // 500 keeps a record due at 500 and refuses one due at 501.
    if (s.endDate != 0 && due > s.endDate) return false;
    if (s.secondary == 0 && slotNumber(row, slots.secondary) == 1) return false;
    // With "due now" cleared, a record due today or earlier is refused. If today is 700, a record
    // due at 700 is refused and one due at 701 is kept.
    if (s.currentDue == 0 && due <= today) return false;
    return true;
}

std::vector<SortOrder> ordersOf(ViewScope scope) {
    // The position of each order in this list is the index that chooseReads later gives to
    // setFilter and setSlices. Reordering these entries therefore changes which filter each tab
    // gets.
    if (scope == ViewScope::Person)
        return {
            {kByDueDate, "PERSONDATE_KEY", {}, -1, false, kByDueDateTip, {"LocalPerson"}},
            {kByPriority,
             "PERSONPRIORITY_KEY",
             {},
             field("Priority"),
             false,
             kByPriorityTip,
             {"LocalPerson"}},
            {kByName, "NAME_KEY", {}, field("Name"), false, kByNameTip},
        };
    // General and Group share these five orders. "By Priority" reads CLOSE_KEY rather than
    // PRIORITY_KEY.
    return {
        {kByDueDate, "DUEDATE_KEY", {}, -1, false, kByDueDateTip},
        {kByPriority, "CLOSE_KEY", {}, -1, false, kByPriorityTip},
        {kByName, "NAME_KEY", {}, -1, false, kByNameTip},
        {kByPersonDue, "PERSONDATE_KEY", {}, -1, false, kByPersonDueTip},
        {kByPersonPriority, "PERSONPRIORITY_KEY", {}, -1, false, kByPersonPriorityTip},
    };
}

std::vector<ListColumn> columnsOf(ViewScope scope) {
    const ListColumn name{kAssignment, field("Name"), {}, ColumnFormat::Text, 131, true};
    const ListColumn person{kPerson, field("Person"), {}, ColumnFormat::Text, 70, true};
    const ListColumn priority{kPriority, field("Priority"), {}, ColumnFormat::Integer, 24, false};
    const ListColumn due{kDueDate, field("DueDate"), {}, ColumnFormat::ShortDate, 129, true};
    const ListColumn secondary{kSecondary, field("Secondary"), {}, ColumnFormat::Integer, 12,
                               false};
    const ListColumn closed{kConcluded, field("CloseDate"), {}, ColumnFormat::ShortDate, 52, true};
    const ListColumn user{kUserName, field("UserName"), {}, ColumnFormat::Text, 60, true};
    const ListColumn number{kAssignNumber, field("AssignNumber"), {}, ColumnFormat::Integer, 52,
                            false};
    // Takes the column by value, so a scope's narrower width changes only its copy and leaves the
    // shared column as declared.
    const auto widths = [](ListColumn c, int width) {
        c.width = width;
        return c;
    };
    // Person shows six columns, without Person and User Name. Group shows seven, without User
    // Name. General shows all eight.
    switch (scope) {
        case ViewScope::Person:
            return {widths(name, 150), priority, widths(due, 91), secondary, closed, number};
        case ViewScope::Group:
            return {widths(name, 133),    person, priority, widths(due, 72),
                    widths(secondary, 5), closed, number};
        case ViewScope::General:
            break;
    }
    return {name, person, priority, due, secondary, closed, user, number};
}

// The filter and slices of each tab, chosen again at every reopening from who is logged in, the
// options and the choice.
void chooseReads(ListPresenter& l, const LookForwardState& s) {
    // Decides between the own-records branch and the group-slices branch below, according to the
    // viewer of this session.
    const bool everyone = users::seesEveryAssignmentListed(users::viewerOf(l.session()));
    // The options of the record check, so a page of the database holds no record it refuses.
    std::string options = s.currentDue == 0 ? " AND ASS:DueDate > TODAY()" : "";
    if (s.endDate != 0) options += " AND ASS:DueDate <= " + std::to_string(s.endDate);
    if (s.secondary == 0) options += " AND ASS:Secondary <> 1";
    const auto& orders = l.config().definition.orders;
    for (int i = 0; i < static_cast<int>(orders.size()); ++i) {
        const std::string& key = orders[static_cast<std::size_t>(i)].key;
        // Every tab starts from open records only, meaning records with CloseDate 0, plus the
        // option terms.
        std::string filter = "ASS:CloseDate = 0" + options;
        std::vector<Slice> slices;
        if (s.scope == ViewScope::Person) {
            // Only NAME_KEY compares the person exactly and gets a slice bound to LocalPerson. The
            // other Person keys compare the person upper-cased on both sides.
            filter = key == "NAME_KEY"
                         ? "ASS:CloseDate = 0 AND ASS:Person = LocalPerson" + options
                         : "UPPER(ASS:Person) = UPPER(LocalPerson) AND ASS:CloseDate = 0" + options;
            if (key == "NAME_KEY") slices = {{"NAME_KEY/OPEN_PERSON", {"LocalPerson"}}};
        } else if (!everyone) {
            filter += " AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
            slices = ownSlices(key, "OPEN_PERSON", "OPEN_USER");
        } else if (s.scope == ViewScope::Group) {
            ViewSelector chosen = s.selector;
            // An empty member list becomes one empty name, so memberSlices is given one member
            // rather than none.
            if (chosen.members.empty()) chosen.members = {std::string()};
            slices = memberSlices(l.model(), key + "/OPEN_PERSON", chosen);
        }
        // Both calls run for every order on each reopening. A tab with no slices this time
        // therefore loses the slices set at an earlier reopening.
        l.model().setFilter(i, filter);
        l.model().setSlices(i, std::move(slices));
    }
}

}  // namespace

const char* lookForwardTitle(ViewScope scope) {
    switch (scope) {
        case ViewScope::Person:
            return kPersonTitle;
        case ViewScope::Group:
            return kGroupTitle;
        case ViewScope::General:
            break;
    }
    return kGeneralTitle;
}

void LookForwardView::setSecondary(bool include) {
    // The record check holds this same state, so the new value applies from the refresh on.
    state->secondary = include ? 1 : 0;
    presenter->refresh();
}

void LookForwardView::setCurrentDue(bool include) {
    state->currentDue = include ? 1 : 0;
    presenter->refresh();
}

// A day of 0 removes the end date.
void LookForwardView::setEndDate(Long day) {
    state->endDate = day;
    presenter->refresh();
}

bool LookForwardView::lookUpEndDate(shell::Windows& windows) {
    return lookUpDay(*presenter, windows, [this](Long day) { setEndDate(day); });
}

bool LookForwardView::choose(shell::Windows& windows, std::string_view typed, bool always) {
    return chooseSubject(*presenter, state->scope, state->selector, windows, typed, always);
}

LookForwardView makeLookForward(ViewScope scope, shell::Session& session, shell::Windows& windows,
                                const assign::RuleTexts& texts, assign::LongDateFormat longDate,
                                const shell::WindowRequest& request) {
    // Shared by the view and every callback below, so the options the view edits are the ones the
    // record check and closing read.
    auto state = std::make_shared<LookForwardState>();
    state->scope = scope;
    // Shared by the record check and reopening; reopening calls forget before the reads are chosen
    // again.
    auto rights = std::make_shared<ViewRights>(session, scope);
    ListConfig c = assignmentViewConfig(lookForwardTitle(scope), helpKey(scope), ordersOf(scope),
                                        columnsOf(scope), scope == ViewScope::General, windows,
                                        texts, longDate);
    // The checks run in order: options, then rights, then group membership. The session is
    // captured by reference and must outlive the window.
    c.definition.recordCheck = [state, rights, &session](const store::Row& row) {
        if (!passesOptions(*state, row, session.today())) return false;
        if (!rights->accepts(row)) return false;
        // Only in the Group window must the record's person be a member of the chosen group list.
        return state->scope != ViewScope::Group ||
               state->selector.hasMember(slotText(row, AssignmentSlots::get().person));
    };
    // The window opens only if both SYSTEMPREF and USERPREF are read. The USERPREF record is kept
    // in state so that closing writes back onto the same record.
    c.opening = [state, scope](ListPresenter& l) {
        shell::Session& s = l.session();
        if (!readListSettings(s)) return false;
        UserPref& prefs = state->opened;
        if (!readUserPrefs(s, prefs)) return false;
        state->secondary = prefs.Secondary;
        state->currentDue = prefs.CurrentDue;
        // Only General clears the report options at opening, while closing clears them for every
        // scope.
        if (scope == ViewScope::General) s.reportOptions.clear();
        return true;
    };
    c.reopening = [state, rights](ListPresenter& l) {
        rights->forget();
        // Bound before chooseReads runs, because bindSlices returns no slices at all when a name
        // it needs has no binding.
        l.model().bindings().set("LocalPerson", state->selector.person);
        chooseReads(l, *state);
    };
    c.closing = [state](ListPresenter& l) {
        shell::Session& s = l.session();
        // Only Secondary and CurrentDue are changed on the record read at opening. The end date is
        // not written.
        writeUserPrefs(s, state->opened, [&](UserPref& p) {
            p.Secondary = state->secondary;
            p.CurrentDue = state->currentDue;
        });
        s.reportOptions.clear();
    };
    LookForwardView view;
    view.state = state;
    view.list = std::make_unique<ListPresenter>(session, windows, std::move(c), request);
    // Points at the object that list owns. Handing list on moves only the pointer, so the option
    // setters still reach the same presenter.
    view.presenter = view.list.get();
    return view;
}

}  // namespace tp::views
