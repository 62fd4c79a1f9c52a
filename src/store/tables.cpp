// The declared structure of every table: the single description from which the store builds its SQL
// tables, keys and the typed record conversion. Field order gives the fixed record layout.
#include <algorithm>
#include <array>
#include <string>

#include "store/key_names.h"
#include "store/row.h"
#include "store/schema_builder.h"

namespace tp::store {
namespace {

using namespace detail;

// Builds the assignment definition through one builder held in d, so the loop below can add the
// History paths before done() finishes it. Every key and path here becomes one CREATE INDEX from
// indexDdl, and checkStructure requires each statement word for word, so adding, removing or
// changing a key or path makes the next open report kInvalidKeyFile, which TableOpener turns into
// a request to rebuild keys.
TableDef describeAssignment() {
    using A = Assignment;
    // Key components name fields declared above by their name string. Each open-record path leads
    // with Person or UserName before its key's columns; e.g. CLOSE_KEY/OPEN_USER indexes UserName,
    // CloseDate, Priority, DueDate, limited by kClose's keep predicate and the CloseDate test with
    // 0 that pathCondition appends.
    auto d =
        Describe<A>(TableId::Assignment, "ASSIGNMENT", "ASS", "ASSIGNME", FileId::Data)
            .field<&A::AssignNumber>("AssignNumber")
            .field<&A::PersonNumber>("PersonNumber")
            .field<&A::Name>("Name", 50)
            .field<&A::DueDate>("DueDate")
            .field<&A::Person>("Person", 15)
            .field<&A::UserName>("UserName", 15)
            .field<&A::Seen>("Seen")
            .field<&A::AssignedDate>("AssignedDate")
            .field<&A::CloseDate>("CloseDate")
            .field<&A::PrevClose>("PrevClose")
            .field<&A::PrevDue>("PrevDue")
            .field<&A::Priority>("Priority")
            .field<&A::Secondary>("Secondary")
            .field<&A::AssigneeConclude>("AssigneeConclude")
            .field<&A::RepeatType>("RepeatType", 23)
            .field<&A::RepNumber>("RepNumber")
            .field<&A::SetDayRept>("SetDayRept")
            .field<&A::WeekDay>("WeekDay", 9)
            .field<&A::DayNo>("DayNo")
            .field<&A::WeekInMonth>("WeekInMonth", 4)
            .memo<&A::GeneralMemo>("GeneralMemo", 2000)
            .memo<&A::ConfMemo>("ConfMemo", 1000)
            .memo<&A::AssignMemo>("AssignMemo", 2000)
            .memo<&A::Log>("Log", 2000)
            .key(keys::assignment::kNumber, {"AssignNumber"}, Unique)
            .key(keys::assignment::kPersonNumber, {"PersonNumber"})
            .key(keys::assignment::kNameNumber, {"PersonNumber", "Person"})
            .key(keys::assignment::kName, {"Name", "DueDate", "Priority"})
            .key(keys::assignment::kDueDate, {"DueDate", "Priority"})
            .key(keys::assignment::kPriority, {"Priority", "DueDate"})
            .key(keys::assignment::kPersonDate, {"Person", "DueDate", "Priority"})
            .key(keys::assignment::kPersonPriority, {"Person", "Priority", "DueDate"})
            .key(keys::assignment::kCloseDueDate, {"-CloseDate", "DueDate"})
            .key(keys::assignment::kSeenPerson, {"Seen", "Person"})
            .key(keys::assignment::kClose, {"CloseDate", "Priority", "DueDate"}, KeepEmpty)
            .key(keys::assignment::kAssignedDate, {"AssignedDate", "Priority"})
            .key(keys::assignment::kPriorAssign, {"Priority", "AssignedDate"})
            .key(keys::assignment::kPeopleAssign, {"Person", "AssignedDate", "Priority"})
            .key(keys::assignment::kPersPrAssign, {"Person", "Priority", "AssignedDate"})
            .key(keys::assignment::kConclPriority, {"CloseDate", "Priority"})
            .key(keys::assignment::kPersConclPriority, {"Person", "CloseDate", "Priority"})
            .key(keys::assignment::kPersNumDueDate, {"PersonNumber", "DueDate", "Priority"})
            // Added by this program: finds the open assignments a user gave without a scan
            // (start-up notices, the views of what a user assigned).
            .key(keys::assignment::kUserClose, {"UserName", "CloseDate", "DueDate"}, CaseSensitive)
            // A user's open assignments, given to or by them, in each order of the due list: a
            // list limited to one user reads them without walking everybody else's.
            .path("CLOSE_KEY/OPEN_PERSON", keys::assignment::kClose, {"Person"}, {{"CloseDate", 0}})
            .path("CLOSE_KEY/OPEN_USER", keys::assignment::kClose, {"UserName"}, {{"CloseDate", 0}})
            .path("DUEDATE_KEY/OPEN_PERSON", keys::assignment::kDueDate, {"Person"},
                  {{"CloseDate", 0}})
            .path("DUEDATE_KEY/OPEN_USER", keys::assignment::kDueDate, {"UserName"},
                  {{"CloseDate", 0}})
            .path("PERSONPRIORITY_KEY/OPEN_PERSON", keys::assignment::kPersonPriority, {"Person"},
                  {{"CloseDate", 0}})
            .path("PERSONPRIORITY_KEY/OPEN_USER", keys::assignment::kPersonPriority, {"UserName"},
                  {{"CloseDate", 0}})
            .path("NAME_KEY/OPEN_PERSON", keys::assignment::kName, {"Person"}, {{"CloseDate", 0}})
            .path("NAME_KEY/OPEN_USER", keys::assignment::kName, {"UserName"}, {{"CloseDate", 0}})
            // The same for the person-then-due-date order of the Look Forward views.
            .path("PERSONDATE_KEY/OPEN_PERSON", keys::assignment::kPersonDate, {"Person"},
                  {{"CloseDate", 0}})
            .path("PERSONDATE_KEY/OPEN_USER", keys::assignment::kPersonDate, {"UserName"},
                  {{"CloseDate", 0}});
    // The History orders by date assigned and by date concluded, split into assignments that do
    // not repeat and those that do (stored repeat type other than "No Repeats", compared as the
    // period filter compares it), for everyone and for one person or user. A period then reads
    // the non-repeating records from its first day and only the repeating ones before it, instead
    // of every concluded assignment before the period.
    for (const char* key : {keys::assignment::kAssignedDate, keys::assignment::kConclPriority}) {
        // Copied into a std::string so the path names can be built with +.
        const std::string k = key;
        // Each key gets paths for records that do not repeat and for those that do, and each of
        // those for everyone, per Person and per UserName: six paths per key, twelve from the two
        // keys.
        for (const bool repeating : {false, true}) {
            // The base name is the key's text followed by /ONCE or /REPEATING; the person and user
            // variants add _PERSON and _USER, and each index name is then the stored name, an
            // underscore and this path name.
            const std::string kind = k + (repeating ? "/REPEATING" : "/ONCE");
            // The RepeatType test against No Repeats is written inline with COLLATE BINARY by
            // pathCondition, so the comparison is case-exact. kind and the names built with + are
            // destroyed at the end of the iteration or the statement, so the pointers passed here
            // are valid only during each call.
            d.path(kind.c_str(), key, {}, "RepeatType", "No Repeats", repeating)
                .path((kind + "_PERSON").c_str(), key, {"Person"}, "RepeatType", "No Repeats",
                      repeating)
                .path((kind + "_USER").c_str(), key, {"UserName"}, "RepeatType", "No Repeats",
                      repeating);
        }
    }
    // The finished definition is what the catalogue stores at the assignment's position.
    return d.done();
}

// The only path puts User before the date key's columns Date and AssignNumber, so within that
// index one user's reminders are ordered by date.
TableDef describeReminder() {
    using R = Reminder;
    return Describe<R>(TableId::Reminder, "REMINDER", "REM", "REMINDER", FileId::Data)
        .field<&R::Date>("Date")
        .field<&R::Note>("Note", 50)
        .field<&R::AssignNumber>("AssignNumber")
        .field<&R::Person>("Person", 15)
        .field<&R::AlarmFlag>("AlarmFlag")
        .field<&R::User>("User", 15)
        .field<&R::RemindNumber>("RemindNumber")
        .key(keys::reminder::kDate, {"Date", "AssignNumber"})
        .key(keys::reminder::kReminderNumber, {"RemindNumber"}, Unique)
        .key(keys::reminder::kUser, {"User"})
        .key(keys::reminder::kAssignNumber, {"AssignNumber"})
        // One user's reminders by date (the current reminders of the logged-in user).
        .path("DATE_KEY/USER", keys::reminder::kDate, {"User"})
        .done();
}

// Three of the four keys are declared Unique, so a stored duplicate of a name and user pair or of
// a project number makes their unique index fail to build, and with it the creation, upgrade or
// key rebuild that builds it is undone.
TableDef describeProject() {
    using P = Project;
    return Describe<P>(TableId::Project, "PROJECT", "PRO", "PROJECT", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::User>("User", 15)
        .field<&P::Type>("Type", 7)
        .memo<&P::Note>("Note", 1000)
        .key(keys::project::kName, {"Name"})
        .key(keys::project::kNameUser, {"Name", "User"}, Unique)
        .key(keys::project::kAutoNumber, {"ProjNumber"}, Unique | Primary)
        .key(keys::project::kNumberName, {"ProjNumber", "Name"}, Unique)
        .done();
}

// No key here is declared Unique, so every index is a plain CREATE INDEX and the same project and
// assignment pair can be stored more than once.
TableDef describeProjAssgn() {
    using P = ProjAssgn;
    return Describe<P>(TableId::ProjAssgn, "PROJASSGN", "PRA", "PROJASSG", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::AssignNumber>("AssignNumber")
        .field<&P::User>("User", 15)
        .key(keys::proj_assgn::kProject, {"Name"})
        .key(keys::proj_assgn::kNumberName, {"ProjNumber", "Name"})
        .key(keys::proj_assgn::kProjNumber, {"ProjNumber"})
        .key(keys::proj_assgn::kPrimary, {"ProjNumber", "AssignNumber"})
        .key(keys::proj_assgn::kAssignment, {"AssignNumber"})
        .done();
}

// kNumberUser is the only unique key, so a user appears at most once per project number; the other
// keys allow repeats.
TableDef describeProjUser() {
    using P = ProjUser;
    return Describe<P>(TableId::ProjUser, "PROJUSER", "PRU", "PROJUSER", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::User>("User", 15)
        .key(keys::proj_user::kProject, {"Name"})
        .key(keys::proj_user::kNumber, {"ProjNumber"})
        .key(keys::proj_user::kUser, {"User", "ProjNumber"})
        .key(keys::proj_user::kNumberUser, {"ProjNumber", "User"}, Unique | Primary)
        .done();
}

// People are unique both by ShortName with User and by PersonNumber. ShortName leads three keys,
// and kShort alone carries CaseSensitive.
TableDef describePeople() {
    using P = Person;
    return Describe<P>(TableId::People, "PEOPLE", "PEO", "PEOPLE", FileId::Data)
        .field<&P::ShortName>("ShortName", 15)
        .field<&P::PersonNumber>("PersonNumber")
        .field<&P::User>("User", 15)
        .field<&P::Type>("Type", 7)
        .field<&P::LastName>("LastName", 25)
        .field<&P::FirstName>("FirstName", 20)
        .field<&P::PositionHeld>("PositionHeld", 30)
        .field<&P::Organization>("Organization", 30)
        .field<&P::PhoneNumber>("PhoneNumber", 100)
        .field<&P::FaxNumber>("FaxNumber", 26)
        .field<&P::Email>("Email", 50)
        .field<&P::Date>("Date")
        .memo<&P::MailAddress>("MailAddress", 200)
        .memo<&P::Comments>("Comments", 2000)
        .memo<&P::ConfComments>("ConfComments", 2000)
        .key(keys::people::kShort, {"ShortName"}, CaseSensitive)
        .key(keys::people::kShortType, {"ShortName", "Type"})
        .key(keys::people::kPrimary, {"ShortName", "User"}, Unique)
        .key(keys::people::kLastName, {"LastName", "FirstName", "ShortName"})
        .key(keys::people::kDate, {"Date"})
        .key(keys::people::kOrganization, {"Organization", "ShortName"})
        .key(keys::people::kPersonNumber, {"PersonNumber"}, Unique)
        .key(keys::people::kNumberName, {"PersonNumber", "ShortName"})
        .done();
}

// Links a person number with a user; the single key, unique over both, keeps each pair once.
TableDef describePeoUser() {
    using P = PeoUser;
    return Describe<P>(TableId::PeoUser, "PEOUSER", "PEU", "PEOUSER", FileId::Data)
        .field<&P::PersonNumber>("PersonNumber")
        .field<&P::User>("User", 15)
        .key(keys::peo_user::kPersonNumber, {"PersonNumber", "User"}, Unique)
        .done();
}

// Group numbers and group name with user pairs are unique; the plain name key is the only one
// declared KeepEmpty.
TableDef describeGroupName() {
    using G = GroupList;
    return Describe<G>(TableId::GroupName, "GROUPNAME", "GRO", "GROUPNAM", FileId::Data)
        .field<&G::GroupName>("GroupName", 20)
        .field<&G::GroupNumber>("GroupNumber")
        .field<&G::User>("User", 15)
        .key(keys::group_name::kGroupName, {"GroupName"}, KeepEmpty)
        .key(keys::group_name::kGroupUser, {"GroupName", "User"}, Unique)
        .key(keys::group_name::kAutoNumber, {"GroupNumber"}, Unique | Primary)
        .done();
}

// Holds the group and the person both by name and by number; none of its keys is unique.
TableDef describeGroupPeople() {
    using G = GroupPeople;
    return Describe<G>(TableId::GroupPeople, "GROUPPEOPLE", "GRP", "GROUPPEO", FileId::Data)
        .field<&G::GroupName>("GroupName", 20)
        .field<&G::GroupNumber>("GroupNumber")
        .field<&G::ShortName>("ShortName", 15)
        .field<&G::PersonNumber>("PersonNumber")
        .key(keys::group_people::kGroupName, {"GroupName", "ShortName"})
        .key(keys::group_people::kPeople, {"ShortName"})
        .key(keys::group_people::kGroupNumber, {"GroupNumber"})
        .key(keys::group_people::kPersonNumber, {"PersonNumber"})
        .key(keys::group_people::kNameNumber, {"PersonNumber", "ShortName"})
        .done();
}

// The key unique over DayOfYear and Number orders records by day of year first.
TableDef describeAnniversary() {
    using A = Anniversary;
    return Describe<A>(TableId::Anniversary, "ANNIVERS", "ANN", "ANNIVERS", FileId::Data)
        .field<&A::Date>("Date")
        .field<&A::Note>("Note", 50)
        .field<&A::ShortName>("ShortName", 15)
        .field<&A::Number>("Number")
        .field<&A::DayOfYear>("DayOfYear")
        .key(keys::anniversary::kDate, {"DayOfYear", "Number"}, Unique | Primary)
        .key(keys::anniversary::kPerson, {"ShortName", "DayOfYear"})
        .key(keys::anniversary::kNumber, {"Number", "DayOfYear"})
        .key(keys::anniversary::kNameNumber, {"Number", "ShortName"})
        .done();
}

// Users live in FileId::Users, whose owner key ownerKey looks up in the users schema; the trailing
// true is also given for SYSTEMPREF. Only UserName is unique.
TableDef describeUsers() {
    using U = User;
    return Describe<U>(TableId::Users, "USERS", "USE", "USERS", FileId::Users, true)
        .field<&U::UserName>("UserName", 15)
        .field<&U::LastName>("LastName", 20)
        .field<&U::FirstName>("FirstName", 20)
        .field<&U::Department>("Department", 40)
        .field<&U::Password>("Password", 128)  // an Argon2id hash string
        .field<&U::AccessLevel>("AccessLevel")
        .field<&U::FailFlag>("FailFlag")
        .field<&U::ChangeName>("ChangeName", 15)
        .field<&U::DateChanged>("DateChanged")
        .field<&U::TimeChanged>("TimeChanged")
        .memo<&U::Notes>("Notes", 1000)
        .key(keys::users::kUserName, {"UserName"}, Unique)
        .key(keys::users::kDate, {"DateChanged"})
        .key(keys::users::kLastName, {"LastName", "FirstName"})
        .key(keys::users::kDepartment, {"Department", "LastName", "FirstName"})
        .key(keys::users::kAccessLevel, {"-AccessLevel"}, KeepEmpty)
        .key(keys::users::kAccessLevel2, {"AccessLevel"})
        .done();
}

// One record per user: UserName is the single key, unique and primary.
TableDef describeUserPref() {
    using U = UserPref;
    return Describe<U>(TableId::UserPref, "USERPREF", "USP", "USERPREF", FileId::Data)
        .field<&U::UserName>("UserName", 15)
        .field<&U::Priority>("Priority")
        .field<&U::Person>("Person", 15)
        .field<&U::AssigneeConclude>("AssigneeConclude")
        .field<&U::Port>("Port", 4)
        .field<&U::Alarm>("Alarm")
        .field<&U::Delay>("Delay")
        .field<&U::Secondary>("Secondary")
        .field<&U::CurrentDue>("CurrentDue")
        .field<&U::LFEndDate>("LFEndDate")
        .field<&U::HistSecondary>("HistSecondary")
        .field<&U::HistStartDate>("HistStartDate")
        .field<&U::HistEndDate>("HistEndDate")
        .field<&U::ProjOpen>("ProjOpen")
        .field<&U::ProjSecondary>("ProjSecondary")
        .key(keys::user_pref::kUserName, {"UserName"}, Unique | Primary)
        .done();
}

// .template is required because Describe<T> depends on T, so field names a member template of a
// dependent type. UserAssgn and UserView share this layout of two user names and two keys and
// differ only in the primary pair key's attributes passed as primaryAttrs.
template <class T>
TableDef describeUserPair(TableId id, const char* label, const char* prefix, const char* stored,
                          unsigned primaryAttrs) {
    return Describe<T>(id, label, prefix, stored, FileId::Data)
        .template field<&T::UserName>("UserName", 15)
        .template field<&T::UserName2>("UserName2", 15)
        .key(keys::user_pair::kUserName, {"UserName"})
        .key(keys::user_pair::kPrimary, {"UserName", "UserName2"}, primaryAttrs)
        .done();
}

// Group names are unique; LastChangedBy, DateChanged and TimeChanged are values with no key.
TableDef describeUserGroups() {
    using U = UserGroup;
    return Describe<U>(TableId::UserGroups, "USERGROUPS", "USG", "USERGROU", FileId::Data)
        .field<&U::Group>("Group", 15)
        .field<&U::LastChangedBy>("LastChangedBy", 15)
        .field<&U::DateChanged>("DateChanged")
        .field<&U::TimeChanged>("TimeChanged")
        .key(keys::user_groups::kGroup, {"Group"}, Unique)
        .done();
}

// The two unique keys hold the same pair in both orders, so a group's users and a user's groups
// each come from one index, and each pair is stored at most once.
TableDef describeUsGrpUsers() {
    using U = UsGrpUser;
    return Describe<U>(TableId::UsGrpUsers, "USGRPUSERS", "UGU", "USGRPUSE", FileId::Data)
        .field<&U::Group>("Group", 15)
        .field<&U::UserName>("UserName", 15)
        .key(keys::us_grp_users::kGroup, {"Group", "UserName"}, Unique | Primary)
        .key(keys::us_grp_users::kUserName, {"UserName", "Group"}, Unique)
        .done();
}

// Declares no keys and no paths, so indexDdl yields nothing for it, the index part of
// checkStructure has nothing to look for, and rebuildIndexes only drops and re-registers.
TableDef describeSystemPref() {
    using S = SystemPref;
    return Describe<S>(TableId::SystemPref, "SYSTEMPREF", "SYP", "SYSTEMPR", FileId::Data, true)
        .field<&S::TCF>("TCF", 60)
        .field<&S::PrivatePeople>("PrivatePeople")
        .field<&S::Confidential>("Confidential")
        .field<&S::ViewAll>("ViewAll")
        .field<&S::AccessTries>("AccessTries")
        .field<&S::Access>("Access")
        .field<&S::BackupDate>("BackupDate")
        .field<&S::BackupTime>("BackupTime")
        .field<&S::BackupHours>("BackupHours")
        .done();
}

// Holds every definition, built once, in two views: defs by TableId position and ordered by label.
struct Catalogue {
    // tableDef indexes this array with static_cast<int>(TableId), so each describe call below must
    // sit at the position its TableId converts to.
    std::array<TableDef, kTableCount> defs;
    // Pointers into defs of this same object; they stay valid because the catalogue is a
    // function-local static that is never copied or moved.
    std::vector<const TableDef*> ordered;
    // The order here follows the array positions, not the labels: PEOUSER sits before PEOPLE, and
    // the sort below puts PEOPLE first because P sorts before U in the fourth letter.
    Catalogue()
        : defs{describeAnniversary(),
               describeAssignment(),
               describeGroupName(),
               describeGroupPeople(),
               describePeoUser(),
               describePeople(),
               describeProjAssgn(),
               describeProject(),
               describeProjUser(),
               describeReminder(),
               describeSystemPref(),
               describeUserPair<UserAssgn>(TableId::UserAssgn, "USERASSGN", "USA", "USERASSG",
                                           Unique | Primary),
               describeUserGroups(),
               describeUserPref(),
               describeUsers(),
               describeUserPair<UserView>(TableId::UserView, "USERVIEW", "USV", "USERVIEW", Dup),
               describeUsGrpUsers()} {
        for (const auto& d : defs)
            ordered.push_back(&d);
        // std::string compares byte by byte, which for these upper-case labels is alphabetical;
        // e.g. USERS comes before USERVIEW since S sorts before V.
        std::sort(ordered.begin(), ordered.end(),
                  [](const TableDef* a, const TableDef* b) { return a->label < b->label; });
    }
};

// Built on the first call, and C++ guarantees a single initialization even when threads race, so
// every describe function runs once per process.
const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

}  // namespace

// The id must convert to a position below kTableCount.
const TableDef& tableDef(TableId id) {
    return catalogue().defs[static_cast<int>(id)];
}

// The same definitions as tableDef, sorted by label; TableOpener::registeredTables hands out this
// list.
const std::vector<const TableDef*>& allTables() {
    return catalogue().ordered;
}

}  // namespace tp::store
