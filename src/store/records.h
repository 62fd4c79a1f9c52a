// Plain record types of every table, one struct per table, members named after the stored fields
// (ASS:DueDate is Assignment::DueDate). Memos are members too: a record is read and written with
// its memos. Text members hold the text without trailing blanks; the store cuts them to their
// widths.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tp {

using Long = std::int32_t;   // LONG: dates are day numbers, times hundredths of a second
using Short = std::int16_t;  // SHORT
using Byte = std::uint8_t;   // BYTE

// The generic row conversion reads and writes only the members the table description lists through
// its get and set accessors. A member added here without a field or memo there is never stored.
struct Assignment {
    Long AssignNumber = 0;
    Long PersonNumber = 0;
    std::string Name;
    // A Long date is a day number, so the default 0 is day number 0.
    Long DueDate = 0;
    std::string Person;
    std::string UserName;
    Byte Seen = 0;
    Long AssignedDate = 0;
    Long CloseDate = 0;
    Long PrevClose = 0;
    Long PrevDue = 0;
    Byte Priority = 0;
    Byte Secondary = 0;
    Byte AssigneeConclude = 0;
    std::string RepeatType;
    Short RepNumber = 0;
    // Seven elements. If the description declares the field with dims 7, columnName names its
    // columns SetDayRept_1 to SetDayRept_7.
    std::array<Byte, 7> SetDayRept{};
    std::string WeekDay;
    Byte DayNo = 0;
    std::string WeekInMonth;
    // Memo members sit in the row after their table's field slots only as the description places
    // them. layoutText lists each memo as name:MEMO(maxBytes).
    std::string GeneralMemo;
    std::string ConfMemo;
    std::string AssignMemo;
    std::string Log;
    // The defaulted comparison covers every member, memos included. Two records that differ only
    // in a memo therefore compare unequal.
    bool operator==(const Assignment&) const = default;
};

struct Reminder {
    Long Date = 0;
    std::string Note;
    Long AssignNumber = 0;
    std::string Person;
    Byte AlarmFlag = 0;
    std::string User;
    Long RemindNumber = 0;
    bool operator==(const Reminder&) const = default;
};

struct Project {
    std::string Name;
    Long ProjNumber = 0;
    std::string User;
    std::string Type;
    std::string Note;
    bool operator==(const Project&) const = default;
};

struct ProjAssgn {
    std::string Name;
    Long ProjNumber = 0;
    Long AssignNumber = 0;
    std::string User;
    bool operator==(const ProjAssgn&) const = default;
};

struct ProjUser {
    std::string Name;
    Long ProjNumber = 0;
    std::string User;
    bool operator==(const ProjUser&) const = default;
};

struct Person {
    std::string ShortName;
    Long PersonNumber = 0;
    std::string User;
    std::string Type;
    std::string LastName;
    std::string FirstName;
    std::string PositionHeld;
    std::string Organization;
    std::string PhoneNumber;
    std::string FaxNumber;
    std::string Email;
    Long Date = 0;
    std::string MailAddress;
    std::string Comments;
    std::string ConfComments;
    bool operator==(const Person&) const = default;
};

struct PeoUser {
    Long PersonNumber = 0;
    std::string User;
    bool operator==(const PeoUser&) const = default;
};

struct GroupList {
    std::string GroupName;
    Long GroupNumber = 0;
    std::string User;
    bool operator==(const GroupList&) const = default;
};

struct GroupPeople {
    std::string GroupName;
    Long GroupNumber = 0;
    std::string ShortName;
    Long PersonNumber = 0;
    bool operator==(const GroupPeople&) const = default;
};

struct Anniversary {
    Long Date = 0;
    std::string Note;
    std::string ShortName;
    // Migration 4 keeps at most one day of the year per Number. It collects the days already taken
    // for each Number.
    Long Number = 0;
    // Leap-year numbering, 1 January = 1 to 31 December = 366. Migration 4 sets 0 for a date whose
    // year is 0, and moves a clash to the nearest free day, the later day first on a tie.
    Short DayOfYear = 0;
    bool operator==(const Anniversary&) const = default;
};

// USE:Password holds an Argon2id hash string, never the password itself.
struct User {
    std::string UserName;
    std::string LastName;
    std::string FirstName;
    std::string Department;
    std::string Password;
    // As a Byte it holds 0 to 255. Non-text fields travel through a row as 64-bit integers.
    Byte AccessLevel = 0;
    Byte FailFlag = 0;
    std::string ChangeName;
    Long DateChanged = 0;
    // Times count hundredths of a second as a Long, so one minute is 6000.
    Long TimeChanged = 0;
    std::string Notes;
    bool operator==(const User&) const = default;
};

struct UserPref {
    std::string UserName;
    Short Priority = 0;
    std::string Person;
    Byte AssigneeConclude = 0;
    std::string Port;
    Byte Alarm = 0;
    Short Delay = 0;
    Byte Secondary = 0;
    Byte CurrentDue = 0;
    // A day number, like every Long date here.
    Long LFEndDate = 0;
    Byte HistSecondary = 0;
    Long HistStartDate = 0;
    Long HistEndDate = 0;
    Byte ProjOpen = 0;
    Byte ProjSecondary = 0;
    bool operator==(const UserPref&) const = default;
};

struct UserAssgn {
    std::string UserName;
    std::string UserName2;
    bool operator==(const UserAssgn&) const = default;
};

struct UserView {
    std::string UserName;
    std::string UserName2;
    bool operator==(const UserView&) const = default;
};

struct UserGroup {
    std::string Group;
    std::string LastChangedBy;
    Long DateChanged = 0;
    Long TimeChanged = 0;
    bool operator==(const UserGroup&) const = default;
};

struct UsGrpUser {
    std::string Group;
    std::string UserName;
    bool operator==(const UsGrpUser&) const = default;
};

struct SystemPref {
    std::string TCF;
    Byte PrivatePeople = 0;
    Byte Confidential = 0;
    Byte ViewAll = 0;
    // A Short holds -32768 to 32767.
    Short AccessTries = 0;
    Byte Access = 0;
    Long BackupDate = 0;
    Long BackupTime = 0;
    Short BackupHours = 0;
    bool operator==(const SystemPref&) const = default;
};

}  // namespace tp
