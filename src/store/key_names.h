// The names of the tables' keys, one namespace per table, so that code names a key the compiler
// knows instead of spelling its text. tables.cpp declares every key under these names, so a name
// here is a key of its table; a key renamed or dropped there breaks every use at compile time.
#pragma once

namespace tp::store::keys {

// Anniversary
namespace anniversary {
inline constexpr char kDate[] = "DATEKEY";
inline constexpr char kPerson[] = "PERSON_KEY";
inline constexpr char kNumber[] = "NUMBER_KEY";
inline constexpr char kNameNumber[] = "NAMENUMBER_KEY";
}  // namespace anniversary

// Assignment
namespace assignment {
inline constexpr char kNumber[] = "NUMBER_KEY";
inline constexpr char kPersonNumber[] = "PERSONNUMBER_KEY";
inline constexpr char kNameNumber[] = "NAMENUMBER_KEY";
inline constexpr char kName[] = "NAME_KEY";
inline constexpr char kDueDate[] = "DUEDATE_KEY";
inline constexpr char kPriority[] = "PRIORITY_KEY";
inline constexpr char kPersonDate[] = "PERSONDATE_KEY";
inline constexpr char kPersonPriority[] = "PERSONPRIORITY_KEY";
inline constexpr char kCloseDueDate[] = "CLOSEDUEDATE_KEY";
inline constexpr char kSeenPerson[] = "SEENPERSON_KEY";
inline constexpr char kClose[] = "CLOSE_KEY";
inline constexpr char kAssignedDate[] = "ASSIGNEDDATE_KEY";
inline constexpr char kPriorAssign[] = "PRIORASSIGN_KEY";
inline constexpr char kPeopleAssign[] = "PEOPLEASSIGN_KEY";
inline constexpr char kPersPrAssign[] = "PERSPRASSIGN_KEY";
inline constexpr char kConclPriority[] = "CONCLPRIORITY_KEY";
inline constexpr char kPersConclPriority[] = "PERSCONCLPRIORITY_KEY";
inline constexpr char kPersNumDueDate[] = "PERSNUMDUEDATE_KEY";
inline constexpr char kUserClose[] = "USERCLOSE_KEY";
}  // namespace assignment

// GroupName
namespace group_name {
inline constexpr char kGroupName[] = "GROUPNAME_KEY";
inline constexpr char kGroupUser[] = "GROUPUSER_KEY";
inline constexpr char kAutoNumber[] = "AUTONUMBER_KEY";
}  // namespace group_name

// GroupPeople
namespace group_people {
inline constexpr char kGroupName[] = "GROUPNAME_KEY";
inline constexpr char kPeople[] = "PEOPLE_KEY";
inline constexpr char kGroupNumber[] = "GROUPNUMBER_KEY";
inline constexpr char kPersonNumber[] = "PERSONNUMBER_KEY";
inline constexpr char kNameNumber[] = "NAMENUMBER_KEY";
}  // namespace group_people

// PeoUser
namespace peo_user {
inline constexpr char kPersonNumber[] = "PERSONNUMBER_KEY";
}  // namespace peo_user

// People
namespace people {
inline constexpr char kShort[] = "SHORT_KEY";
inline constexpr char kShortType[] = "SHORTTYPE_KEY";
inline constexpr char kPrimary[] = "PRIMARY_KEY";
inline constexpr char kLastName[] = "LASTNAME_KEY";
inline constexpr char kDate[] = "DATE_KEY";
inline constexpr char kOrganization[] = "ORGANIZATION_KEY";
inline constexpr char kPersonNumber[] = "PERSONNUMBER_KEY";
inline constexpr char kNumberName[] = "NUMBERNAME_KEY";
}  // namespace people

// ProjAssgn
namespace proj_assgn {
inline constexpr char kProject[] = "PROJECT_KEY";
inline constexpr char kNumberName[] = "NUMBERNAME_KEY";
inline constexpr char kProjNumber[] = "PROJNUMBER_KEY";
inline constexpr char kPrimary[] = "PRIMARY_KEY";
inline constexpr char kAssignment[] = "ASSIGNMENT_KEY";
}  // namespace proj_assgn

// ProjUser
namespace proj_user {
inline constexpr char kProject[] = "PROJECT_KEY";
inline constexpr char kNumber[] = "NUMBER_KEY";
inline constexpr char kUser[] = "USER_KEY";
inline constexpr char kNumberUser[] = "NUMBERUSER_KEY";
}  // namespace proj_user

// Project
namespace project {
inline constexpr char kName[] = "NAME_KEY";
inline constexpr char kNameUser[] = "NAMEUSER_KEY";
inline constexpr char kAutoNumber[] = "AUTONUMBER_KEY";
inline constexpr char kNumberName[] = "NUMBERNAME_KEY";
}  // namespace project

// Reminder
namespace reminder {
inline constexpr char kDate[] = "DATE_KEY";
inline constexpr char kReminderNumber[] = "REMINDERNUMBER_KEY";
inline constexpr char kUser[] = "USER_KEY";
inline constexpr char kAssignNumber[] = "ASSIGNNUMBER_KEY";
}  // namespace reminder

// SystemPref
namespace system_pref {}  // namespace system_pref

// UsGrpUsers
namespace us_grp_users {
inline constexpr char kGroup[] = "GROUP_KEY";
inline constexpr char kUserName[] = "USERNAME_KEY";
}  // namespace us_grp_users

// UserAssgn and UserView: pairs of users, described alike
namespace user_pair {
inline constexpr char kUserName[] = "USERNAME_KEY";
inline constexpr char kPrimary[] = "PRIMARY_KEY";
}  // namespace user_pair
namespace user_assgn = user_pair;
namespace user_view = user_pair;

// UserGroups
namespace user_groups {
inline constexpr char kGroup[] = "GROUP_KEY";
}  // namespace user_groups

// UserPref
namespace user_pref {
inline constexpr char kUserName[] = "USERNAME_KEY";
}  // namespace user_pref

// Users
namespace users {
inline constexpr char kUserName[] = "USERNAME_KEY";
inline constexpr char kDate[] = "DATE_KEY";
inline constexpr char kLastName[] = "LASTNAME_KEY";
inline constexpr char kDepartment[] = "DEPARTMENT_KEY";
inline constexpr char kAccessLevel[] = "ACCESLEVEL_KEY";
inline constexpr char kAccessLevel2[] = "ACCESSLEVEL2_KEY";
}  // namespace users

}  // namespace tp::store::keys
