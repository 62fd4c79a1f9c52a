// History gives the store the period as a filter besides the record check, so records outside it
// are left out by the database instead of being read one by one; with a period date missing each
// tab reads a range that holds nothing. The tabs by date assigned and by date concluded read the
// period through access paths (non-repeating records from its first day on, repeating ones apart),
// so a page never walks the concluded assignments before the period. In the Person window every
// tab is a person-first key read over the chosen person's records only.
#include "views/history.h"

#include "assign/repeat.h"
#include "store/casefold.h"
#include "users/access.h"
#include "views/due_now.h"
#include "views/list_settings.h"

namespace tp::views {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kGeneralTitle = "History (General)";
// Window titles returned by historyTitle, then tab and column texts. The tab text kByConcluded is
// also how the code recognises the by-conclusion order.
constexpr const char* kPersonTitle = "History (Person)";
constexpr const char* kGroupTitle = "History (Group)";
constexpr const char* kByAssigned = "By Date Assigned";
constexpr const char* kByPriority = "By Priority";
constexpr const char* kByPeople = "By People";
constexpr const char* kByConcluded = "By Date Concluded";
constexpr const char* kByName = "By Assignment Name";
constexpr const char* kByPersonAssigned = "By Person/Date Assigned";
constexpr const char* kByAssignedTip = "Sort assignments by date assigned";
constexpr const char* kByPriorityTip = "Sort assignments by priority";
constexpr const char* kByPeopleTip = "Sort assignments by person";
constexpr const char* kByConcludedTip = "Sort assignments by date concluded";
constexpr const char* kByNameTip = "Sort assignments alphabetically";
constexpr const char* kByPersonAssignedTip = "Sort assignments by person then by date assigned";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kPerson = "Person";
constexpr const char* kPriority = "Priority";
constexpr const char* kAssigned = "Assigned";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kConcluded = "Concluded";
constexpr const char* kSecondary = "Secondary";
constexpr const char* kAssignNumber = "Assign Number";
// translated-texts end

// Bound to a value no record holds in the first field of a key: a range that lists nothing.
constexpr const char* kNoDay = "HistNoDay";
// The text counterpart of kNoDay, used when a tab key's first field is a string; chooseReads binds
// it to a one-character string.
constexpr const char* kNoText = "HistNoText";

int field(const char* name) {
    return store::tableDef(TableId::Assignment).findField(name);
}

const char* helpKey(ViewScope scope) {
    switch (scope) {
        case ViewScope::Person:
            return "~History_Window_Person";
        case ViewScope::Group:
            return "~History_Window_Group";
        case ViewScope::General:
            break;
    }
    return "~History_Window_General";
}

// Every Person tab uses a person-first key, which is what lets chooseReads narrow it with the
// LocalPerson range. Group adds a fifth tab by person then date assigned, and General calls its
// person tab By People.
std::vector<SortOrder> ordersOf(ViewScope scope) {
    switch (scope) {
        case ViewScope::Person:
            // "By Assignment Name" has no order of its own: it lists by date assigned.
            return {
                {kByAssigned, "PEOPLEASSIGN_KEY", {}, -1, false, kByAssignedTip},
                {kByPriority, "PERSPRASSIGN_KEY", {}, -1, false, kByPriorityTip},
                {kByConcluded, "PERSCONCLPRIORITY_KEY", {}, -1, false, kByConcludedTip},
                {kByName, "PEOPLEASSIGN_KEY", {}, -1, false, kByNameTip},
            };
        case ViewScope::Group:
            return {
                {kByAssigned, "ASSIGNEDDATE_KEY", {}, -1, false, kByAssignedTip},
                {kByPriority, "PRIORASSIGN_KEY", {}, -1, false, kByPriorityTip},
                {kByConcluded, "CONCLPRIORITY_KEY", {}, -1, false, kByConcludedTip},
                {kByName, "NAMENUMBER_KEY", {}, -1, false, kByNameTip},
                {kByPersonAssigned, "PEOPLEASSIGN_KEY", {}, -1, false, kByPersonAssignedTip},
            };
        case ViewScope::General:
            break;
    }
    return {
        {kByAssigned, "ASSIGNEDDATE_KEY", {}, -1, false, kByAssignedTip},
        {kByPriority, "PRIORASSIGN_KEY", {}, -1, false, kByPriorityTip},
        {kByPeople, "PEOPLEASSIGN_KEY", {}, -1, false, kByPeopleTip},
        {kByConcluded, "CONCLPRIORITY_KEY", {}, -1, false, kByConcludedTip},
        {kByName, "NAME_KEY", {}, -1, false, kByNameTip},
    };
}

// col binds a heading to an Assignment field with a format and width, and width() returns a copy
// with a new width. The scopes share one set of columns: Person drops the person column, and Group
// puts number before secondary.
std::vector<ListColumn> columnsOf(ViewScope scope) {
    const auto col = [](const char* heading, const char* name, ColumnFormat format, int width) {
        return ListColumn{heading, field(name), {}, format, width, true};
    };
    const ListColumn name = col(kAssignment, "Name", ColumnFormat::Text, 127);
    const ListColumn person = col(kPerson, "Person", ColumnFormat::Text, 67);
    const ListColumn priority = col(kPriority, "Priority", ColumnFormat::Integer, 25);
    const ListColumn assigned = col(kAssigned, "AssignedDate", ColumnFormat::ShortDate, 46);
    const ListColumn due = col(kDueDate, "DueDate", ColumnFormat::ShortDate, 44);
    const ListColumn closed = col(kConcluded, "CloseDate", ColumnFormat::ShortDate, 80);
    const ListColumn secondary = col(kSecondary, "Secondary", ColumnFormat::Integer, 12);
    const ListColumn number = col(kAssignNumber, "AssignNumber", ColumnFormat::Integer, 52);
    const auto width = [](ListColumn c, int w) {
        c.width = w;
        return c;
    };
    switch (scope) {
        case ViewScope::Person:
            return {width(name, 149),
                    width(priority, 24),
                    width(assigned, 44),
                    due,
                    closed,
                    secondary,
                    number};
        case ViewScope::Group:
            return {width(name, 115),
                    width(person, 59),
                    width(priority, 24),
                    width(assigned, 44),
                    due,
                    closed,
                    number,
                    secondary};
        case ViewScope::General:
            break;
    }
    return {name, person, priority, assigned, due, closed, secondary, number};
}

// Says whether a no-match range needs the text binding or the day binding, judged by the type of
// the key's first component. The key must be one the Assignment table defines, since the result of
// findKey is dereferenced.
bool isTextField(const std::string& key) {
    const store::TableDef& def = store::tableDef(TableId::Assignment);
    const store::KeyDef* k = def.findKey(key);
    return def.fields[static_cast<std::size_t>(k->components[0].field)].type ==
           store::FieldType::String;
}

// Above this many members the Group window of a user who sees everyone reads everyone's records
// of the period and leaves the others' to the record check: the store searches each member's two
// slices one by one, and at 500 members those searches made the first page cost 3.7 times the
// period read (a page down then cost a tenth of it).
constexpr std::size_t kMostMemberSlices = 240;

// The slices of a tab: the user's own records, the members' or everyone's.
std::vector<Slice> tabSlices(PageModel& m, const HistoryState& s, const SortOrder& order,
                             bool everyone) {
    // A restricted viewer gets slices bound to GlobalUser as both person and user. Per-member
    // slices come only in the Group window at or under kMostMemberSlices members. With 300
    // members, or in the General window, members stays empty and periodSlices returns the unnamed
    // ONCE and REPEATING slices.
    const bool byConclusion = order.tab == kByConcluded;
    if (!everyone) return periodSlices(order.key, byConclusion, {"GlobalUser"}, "GlobalUser");
    std::vector<std::string> members;
    if (s.scope == ViewScope::Group && s.selector.members.size() <= kMostMemberSlices) {
        ViewSelector chosen = s.selector;
        // An empty selection is passed on as one empty name. The first name of each slice that
        // memberSlices returns becomes one person for periodSlices.
        if (chosen.members.empty()) chosen.members = {std::string()};
        for (const Slice& member : memberSlices(m, "", chosen))
            members.push_back(member.names.front());
    }
    return periodSlices(order.key, byConclusion, members, "");
}

// Sets every tab's filter, range and slices from the current state. The four bindings are set
// before the loop because the filters and ranges refer to them by name.
void chooseReads(ListPresenter& l, const HistoryState& s) {
    const bool everyone = users::seesEveryAssignmentListed(users::viewerOf(l.session()));
    // A zero start or end means the period is unset. In that case the record check refuses every
    // row, and the reads below are pointed at an empty range.
    const bool periodSet = s.start != 0 && s.end != 0;
    PageModel& m = l.model();
    m.bindings().set("HistStart", std::int64_t{s.start});
    m.bindings().set("HistEnd", std::int64_t{s.end});
    m.bindings().set(kNoDay, std::int64_t{-1});
    m.bindings().set(kNoText, std::string("\x01"));
    const auto& orders = l.config().definition.orders;
    for (int i = 0; i < static_cast<int>(orders.size()); ++i) {
        const SortOrder& order = orders[static_cast<std::size_t>(i)];
        std::string filter = periodFilter(order.tab == kByConcluded, "HistStart", "HistEnd");
        // The record check's option, so a page of the database holds no record it refuses.
        if (s.secondary == 0) filter += " AND ASS:Secondary <> 1";
        std::vector<std::string> range;
        std::vector<Slice> slices;
        // The Person window matches names case-insensitively in the filter and narrows the
        // person-first key with the LocalPerson range; it uses no slices.
        if (s.scope == ViewScope::Person) {
            filter = "UPPER(ASS:Person) = UPPER(LocalPerson) AND " + filter;
            range = {"LocalPerson"};
        } else {
            if (!everyone) filter += " AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
            if (periodSet) slices = tabSlices(m, s, order, everyone);
        }
        // Without a period this replaces any range, the Person window's LocalPerson range
        // included, with a binding that no record's first key field holds: -1 for a day, the
        // one-character string for text.
        if (!periodSet) range = {isTextField(order.key) ? kNoText : kNoDay};
        m.setFilter(i, filter);
        m.setRange(i, std::move(range));
        m.setSlices(i, std::move(slices));
    }
}

}  // namespace

const char* historyTitle(ViewScope scope) {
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

// A repeating record counts while it runs during the period. With start 100 and end 200, one
// assigned on 50 and still open (closed 0) is in, while one closed on 90 is out. A non-repeating
// record is in when its assigned day, or its concluded day for the by-conclusion tab, lies within
// start..end inclusive.
bool inPeriod(std::int64_t start, std::int64_t end, bool repeating, std::int64_t assigned,
              std::int64_t closed, bool byConclusion) {
    if (repeating) return assigned <= end && (closed == 0 || closed >= start);
    const std::int64_t day = byConclusion ? closed : assigned;
    return day >= start && day <= end;
}

// If either date is zero, nothing is in the period.
bool inPeriod(const HistoryState& s, bool repeating, std::int64_t assigned, std::int64_t closed,
              bool byConclusion) {
    return s.start != 0 && s.end != 0 &&
           inPeriod(s.start, s.end, repeating, assigned, closed, byConclusion);
}

// The filter-text form of inPeriod. start and end are the names of bindings such as HistStart, and
// the two branches split on whether RepeatType equals 'No Repeats'.
std::string periodFilter(bool byConclusion, const std::string& start, const std::string& end) {
    const std::string repeating = "ASS:RepeatType <> 'No Repeats'";
    const std::string running = "(" + repeating + " AND ASS:AssignedDate <= " + end +
                                " AND (ASS:CloseDate = 0 OR ASS:CloseDate >= " + start + "))";
    const std::string field = byConclusion ? "ASS:CloseDate" : "ASS:AssignedDate";
    return "(" + running + " OR (ASS:RepeatType = 'No Repeats' AND " + field + " >= " + start +
           " AND " + field + " <= " + end + "))";
}

std::vector<Slice> periodSlices(const std::string& key, bool byConclusion,
                                const std::vector<std::string>& people, const std::string& user,
                                const std::string& start, const std::string& end) {
    const store::TableDef& def = store::tableDef(TableId::Assignment);
    // Keys without a /ONCE access path get no slices at all.
    if (!def.findPath(key + "/ONCE")) return {};
    std::vector<Slice> out;
    // Non-repeating slices come first, then repeating ones. With people {A, B} and no user, key K
    // yields K/ONCE_PERSON for A and B, then K/REPEATING_PERSON for A and B. With people
    // {GlobalUser} and user GlobalUser it yields ONCE_PERSON, ONCE_USER, REPEATING_PERSON and
    // REPEATING_USER.
    for (const bool repeating : {false, true}) {
        const std::string kind = key + (repeating ? "/REPEATING" : "/ONCE");
        // A repeating record assigned up to the period's end lies in it while it runs: by date
        // concluded that is any day from 0 (still running) on.
        const std::string from = repeating ? std::string() : start;
        const std::string to = repeating && byConclusion ? std::string() : end;
        // The unnamed slice is added only when neither people nor a user narrow the read, once for
        // each kind.
        if (people.empty() && user.empty()) out.push_back({kind, {}, from, to});
        for (const std::string& person : people)
            out.push_back({kind + "_PERSON", {person}, from, to});
        if (!user.empty()) out.push_back({kind + "_USER", {user}, from, to});
    }
    return out;
}

// Each setter changes the shared state that the record check reads, then refreshes so the list is
// read again under the new value.
void HistoryView::setSecondary(bool include) {
    state->secondary = include ? 1 : 0;
    presenter->refresh();
}

void HistoryView::setStart(Long day) {
    state->start = day;
    presenter->refresh();
}

void HistoryView::setEnd(Long day) {
    state->end = day;
    presenter->refresh();
}

// Opens the day lookup; a chosen day goes through setStart, so the list is refreshed too.
bool HistoryView::lookUpStart(shell::Windows& windows) {
    return lookUpDay(*presenter, windows, [this](Long day) { setStart(day); });
}

bool HistoryView::lookUpEnd(shell::Windows& windows) {
    return lookUpDay(*presenter, windows, [this](Long day) { setEnd(day); });
}

// The selector this updates is the one the record check and tabSlices read.
bool HistoryView::choose(shell::Windows& windows, std::string_view typed, bool always) {
    return chooseSubject(*presenter, state->scope, state->selector, windows, typed, always);
}

HistoryView makeHistory(ViewScope scope, shell::Session& session, shell::Windows& windows,
                        const assign::RuleTexts& texts, assign::LongDateFormat longDate,
                        const shell::WindowRequest& request) {
    // The state is shared by the record check, the opening, reopening and closing hooks and the
    // returned view, so it lives as long as the last of them.
    auto state = std::make_shared<HistoryState>();
    state->scope = scope;
    // Access rights are shared as well; reopening calls forget() on them before choosing new
    // reads.
    auto rights = std::make_shared<ViewRights>(session, scope);
    ListConfig c =
        assignmentViewConfig(historyTitle(scope), helpKey(scope), ordersOf(scope), columnsOf(scope),
                             scope != ViewScope::General, windows, texts, longDate);
    // The stored text for no repeats. The record check compares it with the row's RepeatType after
    // trimming trailing blanks.
    const std::string noRepeats(assign::storedTypeText(assign::RepeatType::NoRepeats));
    c.definition.recordCheck = [state, rights, noRepeats](const store::Row& row) {
        const AssignmentSlots& slots = AssignmentSlots::get();
        // The secondary option and an unset period refuse a row before rights and dates are looked
        // at.
        if (state->secondary == 0 && slotNumber(row, slots.secondary) == 1) return false;
        if (state->start == 0 || state->end == 0) return false;
        if (!rights->accepts(row)) return false;
        // state->model is set only after the presenter is built; until then the period is tested
        // by date assigned.
        const bool byConclusion =
            state->model && state->model->definition()
                                    .orders[static_cast<std::size_t>(state->model->order())]
                                    .tab == kByConcluded;
        if (!inPeriod(*state, store::trimRight(slotText(row, slots.repeatType)) != noRepeats,
                      slotNumber(row, slots.assignedDate), slotNumber(row, slots.closeDate),
                      byConclusion))
            return false;
        // In the Group window a row must also come from a selected member, as hasMember decides.
        return state->scope != ViewScope::Group ||
               state->selector.hasMember(slotText(row, slots.person));
    };
    c.opening = [state](ListPresenter& l) {
        shell::Session& s = l.session();
        if (!readListSettings(s)) return false;
        // The preferences read at opening are kept in state->opened and handed back to
        // writeUserPrefs at closing, whose callback sets only the three history fields.
        UserPref& prefs = state->opened;
        if (!readUserPrefs(s, prefs)) return false;
        state->secondary = prefs.HistSecondary;
        state->start = prefs.HistStartDate;
        state->end = prefs.HistEndDate;
        return true;
    };
    c.reopening = [state, rights](ListPresenter& l) {
        rights->forget();
        // LocalPerson is bound before chooseReads, so the Person window's filter and range see the
        // person just chosen.
        l.model().bindings().set("LocalPerson", state->selector.person);
        chooseReads(l, *state);
    };
    c.closing = [state](ListPresenter& l) {
        writeUserPrefs(l.session(), state->opened, [&](UserPref& p) {
            p.HistSecondary = state->secondary;
            p.HistStartDate = state->start;
            p.HistEndDate = state->end;
        });
    };
    HistoryView view;
    view.state = state;
    view.list = std::make_unique<ListPresenter>(session, windows, std::move(c), request);
    // presenter points at the list owned by the view, and state->model at that presenter's model.
    // Both stay valid only while view.list holds the presenter.
    view.presenter = view.list.get();
    state->model = &view.list->model();
    return view;
}

}  // namespace tp::views
