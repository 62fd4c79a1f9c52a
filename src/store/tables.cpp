// The declared structure of every table: the single description from which the store builds its SQL
// tables, keys and the typed record conversion. Field order gives the fixed record layout.
#include <algorithm>
#include <array>

#include "store/row.h"
#include "store/schema_builder.h"

namespace tp::store {
namespace {

using namespace detail;

TableDef describeAssignment() {
    using A = Assignment;
    return Describe<A>(TableId::Assignment, "ASSIGNMENT", "ASS", "ASSIGNME", FileId::Data)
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
        .key("NUMBER_KEY", {"AssignNumber"}, Unique)
        .key("PERSONNUMBER_KEY", {"PersonNumber"})
        .key("NAMENUMBER_KEY", {"PersonNumber", "Person"})
        .key("NAME_KEY", {"Name", "DueDate", "Priority"})
        .key("DUEDATE_KEY", {"DueDate", "Priority"})
        .key("PRIORITY_KEY", {"Priority", "DueDate"})
        .key("PERSONDATE_KEY", {"Person", "DueDate", "Priority"})
        .key("PERSONPRIORITY_KEY", {"Person", "Priority", "DueDate"})
        .key("CLOSEDUEDATE_KEY", {"-CloseDate", "DueDate"})
        .key("SEENPERSON_KEY", {"Seen", "Person"})
        .key("CLOSE_KEY", {"CloseDate", "Priority", "DueDate"}, KeepEmpty)
        .key("ASSIGNEDDATE_KEY", {"AssignedDate", "Priority"})
        .key("PRIORASSIGN_KEY", {"Priority", "AssignedDate"})
        .key("PEOPLEASSIGN_KEY", {"Person", "AssignedDate", "Priority"})
        .key("PERSPRASSIGN_KEY", {"Person", "Priority", "AssignedDate"})
        .key("CONCLPRIORITY_KEY", {"CloseDate", "Priority"})
        .key("PERSCONCLPRIORITY_KEY", {"Person", "CloseDate", "Priority"})
        .key("PERSNUMDUEDATE_KEY", {"PersonNumber", "DueDate", "Priority"})
        // Added by this program: finds the open assignments a user gave without a scan (start-up
        // notices, the views of what a user assigned).
        .key("USERCLOSE_KEY", {"UserName", "CloseDate", "DueDate"}, CaseSensitive)
        // A user's open assignments, given to or by them, in each order of the due list: a
        // list limited to one user reads them without walking everybody else's.
        .path("CLOSE_KEY/OPEN_PERSON", "CLOSE_KEY", {"Person"}, {{"CloseDate", 0}})
        .path("CLOSE_KEY/OPEN_USER", "CLOSE_KEY", {"UserName"}, {{"CloseDate", 0}})
        .path("DUEDATE_KEY/OPEN_PERSON", "DUEDATE_KEY", {"Person"}, {{"CloseDate", 0}})
        .path("DUEDATE_KEY/OPEN_USER", "DUEDATE_KEY", {"UserName"}, {{"CloseDate", 0}})
        .path("PERSONPRIORITY_KEY/OPEN_PERSON", "PERSONPRIORITY_KEY", {"Person"},
              {{"CloseDate", 0}})
        .path("PERSONPRIORITY_KEY/OPEN_USER", "PERSONPRIORITY_KEY", {"UserName"},
              {{"CloseDate", 0}})
        .path("NAME_KEY/OPEN_PERSON", "NAME_KEY", {"Person"}, {{"CloseDate", 0}})
        .path("NAME_KEY/OPEN_USER", "NAME_KEY", {"UserName"}, {{"CloseDate", 0}})
        .done();
}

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
        .key("DATE_KEY", {"Date", "AssignNumber"})
        .key("REMINDERNUMBER_KEY", {"RemindNumber"}, Unique)
        .key("USER_KEY", {"User"})
        .key("ASSIGNNUMBER_KEY", {"AssignNumber"})
        // One user's reminders by date (the current reminders of the logged-in user).
        .path("DATE_KEY/USER", "DATE_KEY", {"User"})
        .done();
}

TableDef describeProject() {
    using P = Project;
    return Describe<P>(TableId::Project, "PROJECT", "PRO", "PROJECT", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::User>("User", 15)
        .field<&P::Type>("Type", 7)
        .memo<&P::Note>("Note", 1000)
        .key("NAME_KEY", {"Name"})
        .key("NAMEUSER_KEY", {"Name", "User"}, Unique)
        .key("AUTONUMBER_KEY", {"ProjNumber"}, Unique | Primary)
        .key("NUMBERNAME_KEY", {"ProjNumber", "Name"}, Unique)
        .done();
}

TableDef describeProjAssgn() {
    using P = ProjAssgn;
    return Describe<P>(TableId::ProjAssgn, "PROJASSGN", "PRA", "PROJASSG", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::AssignNumber>("AssignNumber")
        .field<&P::User>("User", 15)
        .key("PROJECT_KEY", {"Name"})
        .key("NUMBERNAME_KEY", {"ProjNumber", "Name"})
        .key("PROJNUMBER_KEY", {"ProjNumber"})
        .key("PRIMARY_KEY", {"ProjNumber", "AssignNumber"})
        .key("ASSIGNMENT_KEY", {"AssignNumber"})
        .done();
}

TableDef describeProjUser() {
    using P = ProjUser;
    return Describe<P>(TableId::ProjUser, "PROJUSER", "PRU", "PROJUSER", FileId::Data)
        .field<&P::Name>("Name", 30)
        .field<&P::ProjNumber>("ProjNumber")
        .field<&P::User>("User", 15)
        .key("PROJECT_KEY", {"Name"})
        .key("NUMBER_KEY", {"ProjNumber"})
        .key("USER_KEY", {"User", "ProjNumber"})
        .key("NUMBERUSER_KEY", {"ProjNumber", "User"}, Unique | Primary)
        .done();
}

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
        .key("SHORT_KEY", {"ShortName"}, CaseSensitive)
        .key("SHORTTYPE_KEY", {"ShortName", "Type"})
        .key("PRIMARY_KEY", {"ShortName", "User"}, Unique)
        .key("LASTNAME_KEY", {"LastName", "FirstName", "ShortName"})
        .key("DATE_KEY", {"Date"})
        .key("ORGANIZATION_KEY", {"Organization", "ShortName"})
        .key("PERSONNUMBER_KEY", {"PersonNumber"}, Unique)
        .key("NUMBERNAME_KEY", {"PersonNumber", "ShortName"})
        .done();
}

TableDef describePeoUser() {
    using P = PeoUser;
    return Describe<P>(TableId::PeoUser, "PEOUSER", "PEU", "PEOUSER", FileId::Data)
        .field<&P::PersonNumber>("PersonNumber")
        .field<&P::User>("User", 15)
        .key("PERSONNUMBER_KEY", {"PersonNumber", "User"}, Unique)
        .done();
}

TableDef describeGroupName() {
    using G = GroupList;
    return Describe<G>(TableId::GroupName, "GROUPNAME", "GRO", "GROUPNAM", FileId::Data)
        .field<&G::GroupName>("GroupName", 20)
        .field<&G::GroupNumber>("GroupNumber")
        .field<&G::User>("User", 15)
        .key("GROUPNAME_KEY", {"GroupName"}, KeepEmpty)
        .key("GROUPUSER_KEY", {"GroupName", "User"}, Unique)
        .key("AUTONUMBER_KEY", {"GroupNumber"}, Unique | Primary)
        .done();
}

TableDef describeGroupPeople() {
    using G = GroupPeople;
    return Describe<G>(TableId::GroupPeople, "GROUPPEOPLE", "GRP", "GROUPPEO", FileId::Data)
        .field<&G::GroupName>("GroupName", 20)
        .field<&G::GroupNumber>("GroupNumber")
        .field<&G::ShortName>("ShortName", 15)
        .field<&G::PersonNumber>("PersonNumber")
        .key("GROUPNAME_KEY", {"GroupName", "ShortName"})
        .key("PEOPLE_KEY", {"ShortName"})
        .key("GROUPNUMBER_KEY", {"GroupNumber"})
        .key("PERSONNUMBER_KEY", {"PersonNumber"})
        .key("NAMENUMBER_KEY", {"PersonNumber", "ShortName"})
        .done();
}

TableDef describeAnniversary() {
    using A = Anniversary;
    return Describe<A>(TableId::Anniversary, "ANNIVERS", "ANN", "ANNIVERS", FileId::Data)
        .field<&A::Date>("Date")
        .field<&A::Note>("Note", 50)
        .field<&A::ShortName>("ShortName", 15)
        .field<&A::Number>("Number")
        .field<&A::DayOfYear>("DayOfYear")
        .key("DATEKEY", {"DayOfYear", "Number"}, Unique | Primary)
        .key("PERSON_KEY", {"ShortName", "DayOfYear"})
        .key("NUMBER_KEY", {"Number", "DayOfYear"})
        .key("NAMENUMBER_KEY", {"Number", "ShortName"})
        .done();
}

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
        .key("USERNAME_KEY", {"UserName"}, Unique)
        .key("DATE_KEY", {"DateChanged"})
        .key("LASTNAME_KEY", {"LastName", "FirstName"})
        .key("DEPARTMENT_KEY", {"Department", "LastName", "FirstName"})
        .key("ACCESLEVEL_KEY", {"-AccessLevel"}, KeepEmpty)
        .key("ACCESSLEVEL2_KEY", {"AccessLevel"})
        .done();
}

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
        .key("USERNAME_KEY", {"UserName"}, Unique | Primary)
        .done();
}

template <class T>
TableDef describeUserPair(TableId id, const char* label, const char* prefix, const char* stored,
                          unsigned primaryAttrs) {
    return Describe<T>(id, label, prefix, stored, FileId::Data)
        .template field<&T::UserName>("UserName", 15)
        .template field<&T::UserName2>("UserName2", 15)
        .key("USERNAME_KEY", {"UserName"})
        .key("PRIMARY_KEY", {"UserName", "UserName2"}, primaryAttrs)
        .done();
}

TableDef describeUserGroups() {
    using U = UserGroup;
    return Describe<U>(TableId::UserGroups, "USERGROUPS", "USG", "USERGROU", FileId::Data)
        .field<&U::Group>("Group", 15)
        .field<&U::LastChangedBy>("LastChangedBy", 15)
        .field<&U::DateChanged>("DateChanged")
        .field<&U::TimeChanged>("TimeChanged")
        .key("GROUP_KEY", {"Group"}, Unique)
        .done();
}

TableDef describeUsGrpUsers() {
    using U = UsGrpUser;
    return Describe<U>(TableId::UsGrpUsers, "USGRPUSERS", "UGU", "USGRPUSE", FileId::Data)
        .field<&U::Group>("Group", 15)
        .field<&U::UserName>("UserName", 15)
        .key("GROUP_KEY", {"Group", "UserName"}, Unique | Primary)
        .key("USERNAME_KEY", {"UserName", "Group"}, Unique)
        .done();
}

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

struct Catalogue {
    std::array<TableDef, kTableCount> defs;
    std::vector<const TableDef*> ordered;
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
        std::sort(ordered.begin(), ordered.end(),
                  [](const TableDef* a, const TableDef* b) { return a->label < b->label; });
    }
};

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

}  // namespace

const TableDef& tableDef(TableId id) {
    return catalogue().defs[static_cast<int>(id)];
}

const std::vector<const TableDef*>& allTables() {
    return catalogue().ordered;
}

}  // namespace tp::store
