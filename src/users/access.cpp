// The access rules, each written the way it is stated: a list of conditions tested in order. A
// rights row is looked up only when the rule reaches the step that needs it, so a list window
// filtering many people reads as few rows as the rule allows.
#include "users/access.h"

#include "shell/session.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::users {

namespace {

using store::trimRight;

// translated-texts begin
constexpr std::string_view kNoAuthorityToAdd = "You do not have authority to add people to system";
// Refusals and questions below are built from several of these pieces. RuleText::translated
// translates each piece on its own and joins the results with one blank, so a piece must make
// sense when translated alone.
constexpr std::string_view kUsersOnlyBySysAdmin =
    "Users can only be deleted by System Administrators.";
constexpr std::string_view kUseUsersMenu = "Use File>Users menu";
constexpr std::string_view kOpenOnlyBySysAdmin =
    "Only System Administrators can delete an Open person";
constexpr std::string_view kLimitedOnlyBySysAdmin =
    "Only System Administrators can delete a Limited person";
// Together with kContinue this forms the two-piece question asked before a person is deleted.
constexpr std::string_view kAssignmentsConcluded =
    "All assignments for this person will be concluded.";
constexpr std::string_view kContinue = "Continue?";
constexpr std::string_view kProjectOnlyBySysAdmin =
    "Only System Administrator can delete open or limited project";
// translated-texts end

Verdict yes() {
    return {true, {}};
}
Verdict no() {
    return {false, {}};
}
// The answer is yes only when the row was found and the read succeeded. A failed read gives no,
// and the error travels with it so the caller can report it instead of silently refusing.
Verdict fromLookup(const Found& found) {
    return {found.found && found.error.ok(), found.error};
}

// The row is there when the get finds it; "no record" is a plain no, anything else an error.
template <class T>
Found lookUp(store::Store& store, const char* key, T probe) {
    // The probe is taken by value, so whatever get writes into it is dropped when this returns.
    // Only whether the row exists matters here.
    const store::Error e = store.get(key, probe);
    if (e.ok()) return {true, {}};
    // A missing row is an ordinary refusal, so its error is left empty. Any other code is passed
    // back as a real error.
    if (e.code == store::kNoRecord) return {false, {}};
    return {false, e};
}

// The steps shared by the assignable and viewable lists; `right` is the USERASSGN or USERVIEW
// test of a User-type person.
template <class Right>
Verdict listedForAssignments(const Viewer& viewer, const Person& person, RightsLookup& lookup,
                             Right right) {
    // The cheap checks come first: the view-all switch, system administrator, then the viewer's
    // own person. Only if all three fail does a type-dependent row lookup happen. For example,
    // with viewAll set, no rights row is ever read.
    if (viewer.switches.viewAll != 0) return yes();
    if (viewer.isSystemAdministrator()) return yes();
    if (viewer.is(person.ShortName)) return yes();
    switch (personType(person.Type)) {
        case PersonType::Private:
            // A Private person is listed only for its owner. Administrators have already returned
            // yes above.
            return {viewer.is(person.User), {}};
        case PersonType::User:
            // The trimmed short name is the first key part and the viewer's user name the second.
            // `right` chooses whether this reads USERASSGN or USERVIEW.
            return fromLookup(right(trimRight(person.ShortName), viewer.user));
        case PersonType::Limited:
            return fromLookup(lookup.limitedPersonUser(person.PersonNumber, viewer.user));
        case PersonType::Open:
            break;
    }
    return yes();
}

}  // namespace

// Trailing blanks are trimmed and the text is compared exactly, with case mattering. "Limited   "
// gives Limited, while "limited" or an empty field falls through to Open.
PersonType personType(std::string_view stored) {
    const std::string text = trimRight(stored);
    if (text == "User") return PersonType::User;
    if (text == "Private") return PersonType::Private;
    if (text == "Limited") return PersonType::Limited;
    return PersonType::Open;
}

// This is the inverse of personType. For every kind, personType(typeText(t)) returns t.
std::string_view typeText(PersonType type) {
    switch (type) {
        case PersonType::User:
            return "User";
        case PersonType::Limited:
            return "Limited";
        case PersonType::Private:
            return "Private";
        case PersonType::Open:
            break;
    }
    return "Open";
}

// Projects have no User kind, so a stored "User" is read as Open.
ProjectType projectType(std::string_view stored) {
    const std::string text = trimRight(stored);
    if (text == "Private") return ProjectType::Private;
    if (text == "Limited") return ProjectType::Limited;
    return ProjectType::Open;
}

std::string_view typeText(ProjectType type) {
    switch (type) {
        case ProjectType::Limited:
            return "Limited";
        case ProjectType::Private:
            return "Private";
        case ProjectType::Open:
            break;
    }
    return "Open";
}

// The three switches are set positionally from PrivatePeople, Confidential and ViewAll.
Switches Switches::of(const SystemPref& prefs) {
    return {prefs.PrivatePeople, prefs.Confidential, prefs.ViewAll};
}

bool Viewer::isSystemAdministrator() const {
    return access == static_cast<Byte>(AccessLevel::SystemAdministrator);
}

// A system administrator also counts as an administrator here.
bool Viewer::isAdministrator() const {
    return access == static_cast<Byte>(AccessLevel::PeopleAdministrator) || isSystemAdministrator();
}

bool Viewer::is(std::string_view name) const {
    return trimRight(name) == trimRight(user);
}

// The viewer is built from the session's global user, its access byte and the SystemPref record
// currently held in the session's buffers.
Viewer viewerOf(const shell::Session& session) {
    return {session.GlobalUser, session.GlobalUserAccess,
            Switches::of(session.buffers.of<SystemPref>().record)};
}

Found StoreRightsLookup::limitedPersonUser(Long personNumber, std::string_view user) {
    return lookUp(store_, store::keys::peo_user::kPersonNumber,
                  PeoUser{personNumber, std::string(user)});
}

Found StoreRightsLookup::mayAssign(std::string_view userName, std::string_view userName2) {
    return lookUp(store_, store::keys::user_assgn::kPrimary,
                  UserAssgn{std::string(userName), std::string(userName2)});
}

Found StoreRightsLookup::mayView(std::string_view userName, std::string_view userName2) {
    return lookUp(store_, store::keys::user_view::kPrimary,
                  UserView{std::string(userName), std::string(userName2)});
}

// The probe is filled field by field before the NumberUser key is read.
Found StoreRightsLookup::limitedProjectUser(Long projNumber, std::string_view user) {
    ProjUser probe;
    probe.ProjNumber = projNumber;
    probe.User = std::string(user);
    return lookUp(store_, store::keys::proj_user::kNumberUser, probe);
}

// Building stops at the first empty piece, and each translation has its trailing blanks trimmed
// before joining. For example, the two User-deletion pieces become "Users can only be deleted by
// System Administrators. Use File>Users menu".
std::string RuleText::translated(const Translator& translator) const {
    std::string text;
    for (const std::string_view piece : pieces) {
        if (piece.empty()) break;
        if (!text.empty()) text += ' ';
        text += trimRight(translator.translate(piece));
    }
    return text;
}

// User and Open people are always visible. Private people are visible only to their owner or a
// system administrator, and no row is read for them. Limited people need a PEOUSER row only when
// the viewer is neither of those.
Verdict seesInAddressBook(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    switch (personType(person.Type)) {
        case PersonType::Private:
            return {viewer.is(person.User) || viewer.isSystemAdministrator(), {}};
        case PersonType::Limited:
            if (viewer.is(person.User) || viewer.isSystemAdministrator()) return yes();
            return fromLookup(lookup.limitedPersonUser(person.PersonNumber, viewer.user));
        case PersonType::User:
        case PersonType::Open:
            break;
    }
    return yes();
}

// This has the same steps as listedAsViewable. Only the rights table read for a User-type person
// differs.
Verdict listedAsAssignable(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    return listedForAssignments(
        viewer, person, lookup,
        [&](std::string_view name, std::string_view user) { return lookup.mayAssign(name, user); });
}

Verdict listedAsViewable(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    return listedForAssignments(
        viewer, person, lookup,
        [&](std::string_view name, std::string_view user) { return lookup.mayView(name, user); });
}

// Unlike the assignment lists, there is no administrator shortcut here. A Private person is shown
// only to its owner, even for a system administrator, and Limited people are always shown.
Verdict listedInAnniversaries(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    if (viewer.switches.viewAll != 0) return yes();
    switch (personType(person.Type)) {
        case PersonType::Private:
            return viewer.is(person.User) ? yes() : no();
        case PersonType::User:
            if (viewer.is(person.ShortName)) return yes();
            return fromLookup(lookup.mayAssign(trimRight(person.ShortName), viewer.user));
        case PersonType::Limited:
        case PersonType::Open:
            break;
    }
    return yes();
}

// With private people switched off, only administrators may add, and the new person is always
// Open. With the switch on, anyone may add a Private person, and only administrators may pick
// another type.
PersonAdding personAdding(const Viewer& viewer) {
    PersonAdding adding;
    if (viewer.switches.privatePeople == 0) {
        if (!viewer.isAdministrator()) {
            adding.refusal = {{kNoAuthorityToAdd}};
            return adding;
        }
        adding.allowed = true;
        adding.type = PersonType::Open;
        return adding;
    }
    adding.allowed = true;
    adding.type = PersonType::Private;
    adding.typeChoosable = viewer.isAdministrator();
    return adding;
}

// The User type is never offered. Such people are made through the users menu, not here.
bool typeSelectable(const PersonAdding& adding, PersonType type) {
    return adding.allowed && adding.typeChoosable && type != PersonType::User;
}

// User-type rows get a false first flag, with the other two following administrator status. A
// Private row gets the same all-true result as a new person.
PersonEditing personEditing(const Viewer& viewer, const Person& stored) {
    switch (personType(stored.Type)) {
        case PersonType::User:
            return {false, viewer.isAdministrator(), viewer.isAdministrator()};
        case PersonType::Open:
        case PersonType::Limited:
            if (viewer.isSystemAdministrator()) return newPersonEditing();
            // Without system administrator rights, only the owner named in User gets the second
            // and third flags.
            return {false, viewer.is(stored.User), viewer.is(stored.User)};
        case PersonType::Private:
            break;
    }
    return newPersonEditing();
}

PersonEditing newPersonEditing() {
    return {true, true, true};
}

// Confidential must equal 1 exactly, not merely be nonzero, and the person must be Private and
// owned by the viewer.
bool confidentialCommentsShown(const Viewer& viewer, PersonType type, std::string_view owner) {
    return viewer.switches.confidential == 1 && type == PersonType::Private && viewer.is(owner);
}

// A blank short name yields false even for the owner, so rights rows are never edited for an
// unnamed person.
bool limitedUsersEditable(const Viewer& viewer, PersonType type, std::string_view owner,
                          std::string_view shortName) {
    return type == PersonType::Limited && (viewer.is(owner) || viewer.isSystemAdministrator()) &&
           !trimRight(shortName).empty();
}

// User-type people are refused for every viewer, including system administrators. A Private person
// reaching this point is deletable by anyone, and the question about concluding assignments is
// always asked.
PersonDeletion personDeletion(const Viewer& viewer, PersonType type) {
    PersonDeletion deletion;
    switch (type) {
        case PersonType::User:
            deletion.refusal = {{kUsersOnlyBySysAdmin, kUseUsersMenu}};
            return deletion;
        case PersonType::Open:
            if (!viewer.isSystemAdministrator()) {
                deletion.refusal = {{kOpenOnlyBySysAdmin}};
                return deletion;
            }
            break;
        case PersonType::Limited:
            if (!viewer.isSystemAdministrator()) {
                deletion.refusal = {{kLimitedOnlyBySysAdmin}};
                return deletion;
            }
            break;
        case PersonType::Private:
            break;
    }
    deletion.allowed = true;
    deletion.question = {{kAssignmentsConcluded, kContinue}};
    return deletion;
}

// A refusal keeps the MessageBox defaults for icon and buttons and only sets the text. A question
// gets Yes and No buttons, with No as the default.
MessageBox deletionBox(const PersonDeletion& deletion, const Translator& translator) {
    MessageBox box;
    if (!deletion.allowed) {
        box.text = deletion.refusal.translated(translator);
        return box;
    }
    box.text = deletion.question.translated(translator);
    box.icon = Icon::Question;
    box.buttons = kYes | kNo;
    box.defaultButton = kNo;
    return box;
}

// A new assignment shows its confidential part to any viewer. Printing, below, always requires
// ownership.
bool assignmentConfidentialShown(const Viewer& viewer, std::string_view owner, bool isNew) {
    return viewer.switches.confidential == 1 && (isNew || viewer.is(owner));
}

bool assignmentConfidentialPrintable(const Viewer& viewer, std::string_view owner) {
    return viewer.switches.confidential == 1 && viewer.is(owner);
}

AssignmentRights assignmentRights(const Viewer& viewer, const Assignment& assignment, bool isNew) {
    const bool owner = viewer.is(assignment.UserName);
    const bool administrator = viewer.isSystemAdministrator();
    AssignmentRights r;
    r.full = isNew || owner || administrator;
    r.assigneeNotes = viewer.is(assignment.Person) || administrator;
    r.confidentialShown = assignmentConfidentialShown(viewer, assignment.UserName, isNew);
    r.confidentialPrintable = assignmentConfidentialPrintable(viewer, assignment.UserName);
    // Reminders are hidden only in one case: confidential is 1, the assignment exists, and the
    // viewer is a system administrator but not its owner. For example, with isNew false, owner
    // false and administrator true, remindersShown is false.
    r.remindersShown = !(viewer.switches.confidential == 1 && !isNew && !owner && administrator);
    r.conclude = mayConclude(viewer, assignment);
    return r;
}

// The assignee may conclude only when the assignment's AssigneeConclude is 1. The owner and system
// administrators may always conclude.
bool mayConclude(const Viewer& viewer, const Assignment& assignment) {
    return viewer.is(assignment.UserName) || viewer.isSystemAdministrator() ||
           (viewer.is(assignment.Person) && assignment.AssigneeConclude == 1);
}

// This needs viewAll to equal 1, whereas seesEveryAssignmentListed accepts any nonzero value. With
// viewAll 2, assignments are listed but not all are due-visible.
bool seesEveryAssignmentDue(const Viewer& viewer) {
    return viewer.switches.viewAll == 1 || viewer.isSystemAdministrator();
}

bool administratorItemsEnabled(const Viewer& viewer) {
    return viewer.isSystemAdministrator();
}

// A Limited project always needs a PROJUSER row, even for its owner. Only system administrators
// skip the lookup.
Verdict seesProject(const Viewer& viewer, const Project& project, RightsLookup& lookup) {
    if (viewer.isSystemAdministrator()) return yes();
    switch (projectType(project.Type)) {
        case ProjectType::Private:
            return viewer.is(project.User) ? yes() : no();
        case ProjectType::Limited:
            return fromLookup(lookup.limitedProjectUser(project.ProjNumber, viewer.user));
        case ProjectType::Open:
            break;
    }
    return yes();
}

// An empty filter means the system administrator sees every project. The type texts come from
// typeText so the filter matches what is stored, and GlobalUser appears by name in the text rather
// than as the viewer's value.
std::string projectListFilter(const Viewer& viewer) {
    if (viewer.isSystemAdministrator()) return {};
    const std::string privateType = "'" + std::string(typeText(ProjectType::Private)) + "'";
    const std::string limitedType = "'" + std::string(typeText(ProjectType::Limited)) + "'";
    return "(PRO:Type <> " + privateType + " AND PRO:Type <> " + limitedType +
           ") OR (PRO:Type = " + privateType +
           " AND PRO:User = GlobalUser) OR (PRO:Type = " + limitedType +
           " AND EXISTS PRU:" + store::keys::proj_user::kNumberUser +
           "(PRO:ProjNumber, GlobalUser))";
}

// A new project starts Private and is owned by the viewer. Administrators may change its type.
ProjectAdding projectAdding(const Viewer& viewer) {
    return {ProjectType::Private, viewer.user, viewer.isAdministrator()};
}

bool projectRenamable(const Viewer& viewer, const Project& project) {
    return viewer.isAdministrator() || viewer.is(project.User);
}

// A Private project may be deleted by any viewer, not only its owner. Every other type requires a
// system administrator.
ProjectDeletion projectDeletion(const Viewer& viewer, const Project& project) {
    if (projectType(project.Type) == ProjectType::Private || viewer.isSystemAdministrator())
        return {true, {}};
    return {false, {{kProjectOnlyBySysAdmin}}};
}

bool projectUsersEditable(const Viewer& viewer, ProjectType type, std::string_view owner,
                          std::string_view name) {
    return type == ProjectType::Limited && (viewer.is(owner) || viewer.isSystemAdministrator()) &&
           !trimRight(name).empty();
}

bool mayOpenFromProject(const Viewer& viewer, std::string_view person, std::string_view owner) {
    return viewer.is(person) || viewer.is(owner) || viewer.isSystemAdministrator();
}

bool mayRemoveFromProject(const Viewer& viewer, const ProjAssgn& link) {
    return viewer.isAdministrator() || viewer.is(link.User);
}

bool seesGroupList(const Viewer& viewer, const GroupList& list) {
    return viewer.is(list.User) || viewer.isSystemAdministrator();
}

// The owner is accepted first. After that, a Private person is never offered, even to
// administrators, and no administrator shortcut exists here.
Verdict offeredForGroupList(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    if (viewer.is(person.User)) return yes();
    switch (personType(person.Type)) {
        case PersonType::Private:
            return no();
        case PersonType::Open:
            return yes();
        case PersonType::User:
            if (viewer.is(person.ShortName)) return yes();
            return fromLookup(lookup.mayAssign(trimRight(person.ShortName), viewer.user));
        case PersonType::Limited:
            return fromLookup(lookup.limitedPersonUser(person.PersonNumber, viewer.user));
    }
    return yes();
}

// Only User-type members need a USERASSGN row. Everyone else receives group assignments without a
// lookup.
Verdict receivesGroupAssignment(const Viewer& viewer, const Person& member,
                                std::string_view memberShortName, RightsLookup& lookup) {
    if (personType(member.Type) != PersonType::User) return yes();
    if (viewer.is(memberShortName)) return yes();
    return fromLookup(lookup.mayAssign(trimRight(member.ShortName), viewer.user));
}

bool seesEveryAssignmentListed(const Viewer& viewer) {
    // Any nonzero view-all switch or an access byte of 2 or more lists every assignment.
    return viewer.switches.viewAll != 0 || viewer.access >= 2;
}

bool seesAssignmentListed(const Viewer& viewer, std::string_view person, std::string_view owner) {
    return seesEveryAssignmentListed(viewer) || viewer.is(person) || viewer.is(owner);
}

bool seesAssignmentsOfPerson(const Viewer& viewer, const Person& person) {
    return personType(person.Type) != PersonType::Private || viewer.is(person.User);
}

// Closed assignments, with a nonzero CloseDate, are never exported, whatever `which` asks for.
bool exportedToCalendar(const Viewer& viewer, const Assignment& assignment, OwnAssignments which) {
    if (assignment.CloseDate != 0) return false;
    const bool to = viewer.is(assignment.Person);
    const bool by = viewer.is(assignment.UserName);
    switch (which) {
        case OwnAssignments::GivenTo:
            return to;
        case OwnAssignments::GivenBy:
            return by;
        case OwnAssignments::Both:
            return to || by;
    }
    return false;
}

// The owner is left out of their own rights list unless the whole group is being entered. Names
// are compared after trimming trailing blanks.
bool entersRightsList(std::string_view owner, std::string_view candidate, bool wholeGroup) {
    return wholeGroup || trimRight(owner) != trimRight(candidate);
}

}  // namespace tp::users
