// Who may see and do what among people, projects, group lists and rights lists: every access rule
// of the program in one place, as plain functions of the logged-in user (name, access level, the
// system-wide switches) and the record concerned. Windows ask these functions and never test
// levels or owners themselves. Rules that depend on a rights row ask a RightsLookup, so that a
// failed read is returned to the caller (who reports it) instead of being taken for "no row".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/prompter.h"
#include "store/error.h"
#include "store/records.h"
#include "store/store.h"
#include "store/translator.h"

namespace tp::shell {
class Session;
}

namespace tp::users {

// USE:AccessLevel.
enum class AccessLevel : Byte { GeneralUser = 0, PeopleAdministrator = 1, SystemAdministrator = 2 };

// PEO:Type as the person form codes it (1 User, 2 Open, 3 Limited, 4 Private).
enum class PersonType : Byte { User = 1, Open = 2, Limited = 3, Private = 4 };

// The type of a stored PEO:Type text: any text other than "User", "Private" and "Limited" counts
// as Open.
PersonType personType(std::string_view stored);
// The stored text of a type: "User", "Open", "Limited", "Private".
std::string_view typeText(PersonType type);

// PRO:Type.
enum class ProjectType : Byte { Open, Limited, Private };
// Any text other than "Private" and "Limited" counts as Open.
ProjectType projectType(std::string_view stored);
std::string_view typeText(ProjectType type);

// The SYSTEMPREF switches the rules depend on.
struct Switches {
    Byte privatePeople = 0;  // not 0: General Users may add Private people
    Byte confidential = 0;   // 1: confidential comments are shown to their owner
    Byte viewAll = 0;        // not 0: every person is assignable and viewable
    static Switches of(const SystemPref& prefs);
};

// The logged-in user as the rules see him. Names compare as stored (letter case counts), trailing
// blanks aside.
struct Viewer {
    std::string user;  // GlobalUser
    Byte access = 0;   // GlobalUserAccess
    Switches switches;

    bool isSystemAdministrator() const;
    bool isAdministrator() const;  // People or System Administrator
    bool is(std::string_view name) const;
};

// GlobalUser, GlobalUserAccess and the settings record held in the session's SYSTEMPREF buffer.
Viewer viewerOf(const shell::Session& session);

// Whether a rights row exists. A failed read gives its error (found is then false).
struct Found {
    bool found = false;
    store::Error error;
};

class RightsLookup {
  public:
    virtual ~RightsLookup() = default;
    // PEOUSER (person number, user): the user may see the Limited person.
    virtual Found limitedPersonUser(Long personNumber, std::string_view user) = 0;
    // USERASSGN (userName, userName2): userName2 may give assignments to userName.
    virtual Found mayAssign(std::string_view userName, std::string_view userName2) = 0;
    // USERVIEW (userName, userName2): userName2 may view the assignments of userName.
    virtual Found mayView(std::string_view userName, std::string_view userName2) = 0;
    // PROJUSER (project number, user): the user may see the Limited project.
    virtual Found limitedProjectUser(Long projNumber, std::string_view user) = 0;
};

// The lookup over the store's keys. The tables must be open (or at least exist): a missing table
// is an error like any other.
class StoreRightsLookup final : public RightsLookup {
  public:
    explicit StoreRightsLookup(store::Store& store) : store_(store) {}
    Found limitedPersonUser(Long personNumber, std::string_view user) override;
    Found mayAssign(std::string_view userName, std::string_view userName2) override;
    Found mayView(std::string_view userName, std::string_view userName2) override;
    Found limitedProjectUser(Long projNumber, std::string_view user) override;

  private:
    store::Store& store_;
};

// A verdict that may have needed a lookup: when the lookup failed, `error` is set and `allowed`
// is false.
struct Verdict {
    bool allowed = false;
    store::Error error;
};

// A text of the rules: English pieces, each translated on its own and joined by one blank.
struct RuleText {
    std::array<std::string_view, 2> pieces{};
    bool empty() const { return pieces[0].empty(); }
    std::string translated(const Translator& translator) const;
};

// ---- People ----

// Who sees a person in the address book ("Browse People (Edit)").
Verdict seesInAddressBook(const Viewer& viewer, const Person& person, RightsLookup& lookup);
// Who is listed among the people who can be assigned.
Verdict listedAsAssignable(const Viewer& viewer, const Person& person, RightsLookup& lookup);
// Who is listed among the people whose assignments can be viewed.
Verdict listedAsViewable(const Viewer& viewer, const Person& person, RightsLookup& lookup);
// Whose anniversaries "Upcoming Anniversaries" lists: everyone's with SYP:ViewAll on; otherwise a
// Private person's only for its owner, a User-type person's only for that user and for those who
// may give him assignments (USERASSGN), every other type's for everyone.
Verdict listedInAnniversaries(const Viewer& viewer, const Person& person, RightsLookup& lookup);

// Adding a person through the person form.
struct PersonAdding {
    bool allowed = false;
    RuleText refusal;                       // shown when not allowed
    PersonType type = PersonType::Private;  // the type a new person starts with
    bool typeChoosable = false;             // Open, Private and Limited may be chosen
};
PersonAdding personAdding(const Viewer& viewer);
// The types that may be chosen for a new person (User never is).
bool typeSelectable(const PersonAdding& adding, PersonType type);

// What of an existing person may be changed in the person form. The type never may.
struct PersonEditing {
    bool names = false;    // Short Name, Last Name, First Name
    bool details = false;  // Position ... E-mail, mailing address, comments
    bool save = false;     // the OK button
};
PersonEditing personEditing(const Viewer& viewer, const Person& stored);
// A person being added: everything may be entered.
PersonEditing newPersonEditing();

// The confidential comments of a person of this type and owner are shown and printable.
bool confidentialCommentsShown(const Viewer& viewer, PersonType type, std::string_view owner);
// The "Users - Limited" button (maintaining PEOUSER) works.
bool limitedUsersEditable(const Viewer& viewer, PersonType type, std::string_view owner,
                          std::string_view shortName);

// Deleting a person from the address book: the refusal, or the question to answer Yes to.
struct PersonDeletion {
    bool allowed = false;
    RuleText refusal;
    RuleText question;
};
PersonDeletion personDeletion(const Viewer& viewer, PersonType type);
// The question as a Yes/No box (No the default) and the refusal as an OK box.
MessageBox deletionBox(const PersonDeletion& deletion, const Translator& translator);

// ---- Assignments ----

// The "Confidential" tab of an assignment owned by `owner` (new: an assignment being added).
bool assignmentConfidentialShown(const Viewer& viewer, std::string_view owner, bool isNew);
// Printing an assignment with its confidential comments is offered: only to its owner, and only
// while confidential comments are switched on (as for the tab and the report options).
bool assignmentConfidentialPrintable(const Viewer& viewer, std::string_view owner);

// What the user may do with an assignment in the assignment form (`isNew`: being added).
struct AssignmentRights {
    // The General tab, the projects, the reminders, the general comments and Duplicate: the
    // owner, a System Administrator, or whoever adds the assignment.
    bool full = false;
    // The assignee notes: its assignee or a System Administrator.
    bool assigneeNotes = false;
    bool confidentialShown = false;      // the "Confidential" tab
    bool confidentialPrintable = false;  // Print asks whether to include the confidential comments
    // The "Reminders" tab; hidden, like the confidential comments, from a System Administrator
    // changing another user's assignment while confidential comments are on.
    bool remindersShown = true;
    bool conclude = false;  // mayConclude
};
AssignmentRights assignmentRights(const Viewer& viewer, const Assignment& assignment, bool isNew);
// Whether the user may conclude the assignment: its owner, a System Administrator, or its assignee
// when "Assignee can conclude" is set.
bool mayConclude(const Viewer& viewer, const Assignment& assignment);
// Assignments Due Now lists every user's assignments (SYP:ViewAll 1, or a System Administrator);
// otherwise only those given to and by the user.
bool seesEveryAssignmentDue(const Viewer& viewer);

// ---- Main frame ----

// The menu items reserved to System Administrators are enabled.
bool administratorItemsEnabled(const Viewer& viewer);

// ---- Projects ----

Verdict seesProject(const Viewer& viewer, const Project& project, RightsLookup& lookup);
// The same rule as a filter of PROJECT, for a list whose GlobalUser is the viewer's: it accepts
// exactly the projects seesProject allows (the PROJUSER test as a keyed look-up of
// PRU:NUMBERUSER_KEY, letter case ignored as there), so a page holds only projects shown. Empty
// for a System Administrator.
std::string projectListFilter(const Viewer& viewer);

// A new project: its type and owner, and whether the type may be chosen.
struct ProjectAdding {
    ProjectType type = ProjectType::Private;
    std::string owner;  // GlobalUser
    bool typeChoosable = false;
};
ProjectAdding projectAdding(const Viewer& viewer);
bool projectRenamable(const Viewer& viewer, const Project& project);
struct ProjectDeletion {
    bool allowed = false;
    RuleText refusal;
};
ProjectDeletion projectDeletion(const Viewer& viewer, const Project& project);
// The "Users" button of the project form (PROJUSER of a Limited project) works: a Limited project
// with a name, for its owner or a System Administrator.
bool projectUsersEditable(const Viewer& viewer, ProjectType type, std::string_view owner,
                          std::string_view name);
// "Change/View" in a project's assignment list opens the assignment: its assignee, its owner or a
// System Administrator.
bool mayOpenFromProject(const Viewer& viewer, std::string_view person, std::string_view owner);
// "Remove" takes an assignment out of a project: administrators, and the user who added it.
bool mayRemoveFromProject(const Viewer& viewer, const ProjAssgn& link);

// ---- Group lists ----

bool seesGroupList(const Viewer& viewer, const GroupList& list);
// The same rule as a filter of the group-list view.
inline constexpr std::string_view kGroupListFilter =
    "(GRO:User = GlobalUser  OR GlobalUserAccess = 2)";

// Who the multiple selection of people offers (members of group lists): the user's own people,
// Open ones, Limited ones the user is listed for, his own user entry and the users he may give
// assignments to; never another user's Private people. Access level and View All play no part.
Verdict offeredForGroupList(const Viewer& viewer, const Person& person, RightsLookup& lookup);
// Whether a member of a group list receives a group assignment: a member of type User only when
// he is the user himself or the user may give him assignments; any other member always.
Verdict receivesGroupAssignment(const Viewer& viewer, const Person& member,
                                std::string_view memberShortName, RightsLookup& lookup);

// ---- Look Forward and History ----

// The views list every user's assignments: View All is on, or a System Administrator.
bool seesEveryAssignmentListed(const Viewer& viewer);
// An assignment given to (`person`) or by (`owner`) the user, or one the user sees anyway.
bool seesAssignmentListed(const Viewer& viewer, std::string_view person, std::string_view owner);
// The views of one person also list the other assignments of a person, unless he is another
// user's Private person.
bool seesAssignmentsOfPerson(const Viewer& viewer, const Person& person);

// ---- Calendar export ----

// Which of his own assignments a user exports to a calendar.
enum class OwnAssignments { GivenTo, GivenBy, Both };
// An open assignment given to (ASS:Person) or by (ASS:UserName) the user, as he chose; whatever
// else the user may see, the calendar holds only his own work.
bool exportedToCalendar(const Viewer& viewer, const Assignment& assignment, OwnAssignments which);

// ---- Rights lists ----

// Whether adding `candidate` to a rights list of user `owner` enters him: a user chosen on his own
// never enters his own lists; the members of a whole user group all enter.
bool entersRightsList(std::string_view owner, std::string_view candidate, bool wholeGroup);

}  // namespace tp::users
