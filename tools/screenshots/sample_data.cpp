// The sample records of the window pictures (see sample_data.h): each adder writes its first
// failure to standard error and reports it, so no picture is taken of a half-filled data folder.
#include "sample_data.h"

#include <iostream>
#include <tuple>
#include <utility>
#include <vector>

#include "people/anniversaries.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "store/crypto.h"

namespace tp::screenshots {

namespace {

using shell::ui::toStdString;

struct SamplePerson {
    const char* shortName;
    const char* last;
    const char* first;
    const char* position;
    const char* organization;
    const char* phone;
    const char* email;
    const char* type;
    const char* address;
    const char* comments;
};

// Six people, in the order their person numbers are handed out: with the user's own entry at 2,
// Anna gets 3, Carlos 4, Dana 5, Erik 6, Farah 7 and Greta 8. The report and project samples name
// people by these numbers.
const SamplePerson kPeople[] = {
    {"Anna", "Berg", "Anna", "Head of Finance", "Nordwind Trading", "+46 8 555 0142",
     "anna.berg@nordwind.example", "Open", "Nordwind Trading\nKungsgatan 12\n111 43 Stockholm",
     "Prefers meetings before noon.\nBudget owner for the logistics projects."},
    {"Carlos", "Mendes", "Carlos", "Logistics Coordinator", "Nordwind Trading", "+46 8 555 0178",
     "carlos.mendes@nordwind.example", "Open", "", ""},
    {"Dana", "Whitfield", "Dana", "Office Manager", "Whitfield & Partners", "+44 20 7946 0321",
     "dana@whitfield.example", "Open", "", ""},
    {"Erik", "Holm", "Erik", "IT Support", "Nordwind Trading", "+46 8 555 0190",
     "erik.holm@nordwind.example", "Open", "", ""},
    {"Farah", "Qureshi", "Farah", "Auditor", "Qureshi Audit Ltd", "+44 161 496 0750",
     "farah@qureshi-audit.example", "Private", "", ""},
    {"Greta", "Lindqvist", "Greta", "Sales Lead", "Nordwind Trading", "+46 8 555 0115",
     "greta.lindqvist@nordwind.example", "Open", "", ""},
};

struct SampleAssignment {
    const char* name;
    // Must be 0 to 5. addSampleData reads numbers[who] without a bounds check.
    int person;  // index into kPeople
    int priority;
    // Days added to kToday. Negative values make the assignment overdue: -3 gives a due day three
    // days before kToday.
    int dueFromToday;
    const char* repeatType;
    int repNumber;
    const char* weekInMonth;
    const char* weekDay;
    int dayNo;
    const char* comments;
};

// These get assignment numbers 1 to 8 in this order. The reminders refer to 1, 3 and 5, and the
// report project links 1 to 3, so reordering the table changes what those records point at.
const SampleAssignment kAssignments[] = {
    {"Monthly budget report", 0, 1, 0, "Specific Weekday", 0, "2nd", "Tuesday", 2,
     "Figures from all three departments.\nSend a copy to the auditor."},
    {"Check the warehouse stock list", 1, 2, -3, "Weeks after Last Due", 2, "", "", 0, ""},
    {"Renew the office lease", 2, 3, -1, "No Repeats", 0, "", "", 0, ""},
    {"Back up the file server", 3, 2, 0, "Days after Last Due", 7, "", "", 0, ""},
    {"Prepare the audit documents", 4, 4, -6, "No Repeats", 0, "", "", 0, ""},
    {"Call the new customers", 5, 5, 0, "No Repeats", 0, "", "", 0, ""},
    {"Order printer paper", 2, 9, 4, "No Repeats", 0, "", "", 0, ""},
    {"Plan the summer party", 5, 7, 14, "No Repeats", 0, "", "", 0, ""},
};

// One log entry for an assignment's Log field. The user name is padded with spaces to 15
// characters, so "MWALKER" (7 characters) is followed by 8 spaces. resize would cut a name longer
// than 15.
std::string logLine(Long day, const char* time) {
    std::string user = kUser;
    user.resize(15, ' ');
    return std::string("Created ") + time + " " + toStdString(shell::ui::longDateText(day)) +
           " By " + user + "\r";
}

// The user with the records a user has: the log-in, an address book entry and preferences.
bool addUser(store::Store& store, Long personNumber) {
    User user;
    user.UserName = kUser;
    user.LastName = "Walker";
    user.FirstName = "Maria";
    user.Department = "Administration";
    user.Password = store::hashPassword("walker-2025");
    user.AccessLevel = 2;
    Person person;
    person.ShortName = kUser;
    person.PersonNumber = personNumber;
    person.User = kUser;
    person.Type = "User";
    person.LastName = user.LastName;
    person.FirstName = user.FirstName;
    person.Organization = "Nordwind Trading";
    UserPref prefs;
    prefs.UserName = kUser;
    prefs.Priority = 5;
    // Every element of the braced list is evaluated, left to right, before the loop starts. So all
    // three records are added even if an earlier add fails, and only the first failure is
    // reported.
    for (const store::Error& e : {store.add(user), store.add(person), store.add(prefs)}) {
        if (e) {
            std::cerr << "tp_screenshots: user: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

// Reminders of the user that have fallen due, for Current Reminders.
bool addReminders(store::Store& store) {
    // Each reminder points at an assignment number from kAssignments: 1 is the monthly budget
    // report, 3 the lease renewal and 5 the audit documents.
    const struct {
        Long assignment;
        int dayFromToday;
        const char* note;
        Byte alarm;
    } reminders[] = {
        {1, -2, "Ask Anna for the department figures", 1},
        {1, 0, "Book the meeting room for Tuesday", 0},
        {3, -1, "Landlord wants an answer by Friday", 1},
        {5, 0, "Collect last year's audit report", 1},
    };
    Long number = 1;
    for (const auto& r : reminders) {
        Reminder rem;
        // Reminder numbers run from 1 in the table's order.
        rem.RemindNumber = number++;
        rem.AssignNumber = r.assignment;
        rem.Date = kToday + r.dayFromToday;
        rem.Note = r.note;
        rem.AlarmFlag = r.alarm;
        rem.User = kUser;
        if (const store::Error e = store.add(rem)) {
            std::cerr << "tp_screenshots: reminder: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

// Assignments another user gave to the user and the user has not opened yet, for Unseen.
bool addUnseen(store::Store& store, Long number) {
    // The due days are counted from kToday: 5 gives kToday + 5.
    const struct {
        const char* name;
        int priority;
        int dueFromToday;
    } unseen[] = {
        {"Review the new travel policy", 3, 5},
        {"Approve the conference budget", 2, 2},
    };
    // The numbers continue from the caller's next free assignment number. After the eight sample
    // assignments that is 9, so these become 9 and 10.
    for (const auto& u : unseen) {
        Assignment a;
        a.AssignNumber = number++;
        a.Name = u.name;
        a.Person = kUser;
        // Person number 2 is the user's own address book entry that addUser added.
        a.PersonNumber = 2;
        a.UserName = "JDOE";
        a.Priority = static_cast<Byte>(u.priority);
        a.DueDate = kToday + u.dueFromToday;
        // Both carry the day before kToday as their assigned date, whatever their due day.
        a.AssignedDate = kToday - 1;
        a.RepeatType = "No Repeats";
        if (const store::Error e = store.add(a)) {
            std::cerr << "tp_screenshots: assignment " << u.name << ": " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace

// Initialized from kPeople at namespace scope in this file, so it is "Anna".
const char* const kFirstPerson = kPeople[0].shortName;

bool addSampleData(store::Store& store) {
    // Person numbers are counted up from here. The user's entry takes 2 and the six sample people
    // take 3 to 8.
    Long number = 2;  // the first user's entry is person 1
    if (!addUser(store, number++)) return false;
    // Maps each kPeople index to the person number it was added under. The assignment loop below
    // reads it by index.
    std::vector<Long> numbers;
    for (const SamplePerson& s : kPeople) {
        Person p;
        p.ShortName = s.shortName;
        p.PersonNumber = number;
        p.User = kUser;
        p.Type = s.type;
        p.LastName = s.last;
        p.FirstName = s.first;
        p.PositionHeld = s.position;
        p.Organization = s.organization;
        p.PhoneNumber = s.phone;
        p.Email = s.email;
        // All sample people carry the same date, 40 days before kToday.
        p.Date = kToday - 40;
        p.MailAddress = s.address;
        p.Comments = s.comments;
        if (const store::Error e = store.add(p)) {
            std::cerr << "tp_screenshots: person " << s.shortName << ": " << e.describe() << '\n';
            return false;
        }
        // The number moves on only after a successful add. Any failure has already returned.
        numbers.push_back(number++);
    }
    // The assignments are numbered 1 to 8. When the loop ends, assignNumber is 9, which is where
    // addUnseen starts.
    Long assignNumber = 1;
    for (const SampleAssignment& s : kAssignments) {
        const auto who = static_cast<std::size_t>(s.person);
        Assignment a;
        a.AssignNumber = assignNumber++;
        a.Name = s.name;
        a.Person = kPeople[who].shortName;
        // Looked up through numbers rather than computed, so the person number is the one the add
        // above used.
        a.PersonNumber = numbers[who];
        a.UserName = kUser;
        a.Priority = static_cast<Byte>(s.priority);
        // For example, "Check the warehouse stock list" with -3 falls due three days before
        // kToday.
        a.DueDate = kToday + s.dueFromToday;
        a.AssignedDate = kToday - 21;
        a.RepeatType = s.repeatType;
        a.RepNumber = static_cast<Short>(s.repNumber);
        a.WeekInMonth = s.weekInMonth;
        a.WeekDay = s.weekDay;
        a.DayNo = static_cast<Byte>(s.dayNo);
        a.GeneralMemo = s.comments;
        // The log's date is the assigned date, three weeks before kToday.
        a.Log = logLine(a.AssignedDate, "09:15");
        if (const store::Error e = store.add(a)) {
            std::cerr << "tp_screenshots: assignment " << s.name << ": " << e.describe() << '\n';
            return false;
        }
    }
    // Each of these runs only if every record before it was added. && stops at the first false.
    return addReminders(store) && addUnseen(store, assignNumber);
}

bool addColleagues(store::Store& store) {
    const struct {
        const char* name;
        const char* last;
        const char* first;
        const char* department;
        Byte level;
    } colleagues[] = {{"JBROWN", "Brown", "James", "Sales", 0},
                      {"TNGUYEN", "Nguyen", "Thi", "Accounts", 1}};
    // Every add runs even after one fails, because the results are only checked after all of them.
    // Only the first failure is written out.
    std::vector<store::Error> results;
    for (const auto& c : colleagues) {
        User u;
        u.UserName = c.name;
        u.LastName = c.last;
        u.FirstName = c.first;
        u.Department = c.department;
        u.AccessLevel = c.level;
        u.Password = store::hashPassword("colleague-1");
        UserAssgn givesTo{c.name, kUser};
        UserView views{c.name, kUser};
        // Each colleague is made a member of "Sales team" before the group record itself is added
        // below.
        UsGrpUser member{"Sales team", c.name};
        results.push_back(store.add(u));
        results.push_back(store.add(givesTo));
        results.push_back(store.add(views));
        results.push_back(store.add(member));
    }
    // The rights go both ways. Each colleague may assign to the user (givesTo), and the user may
    // assign to JBROWN.
    UserAssgn assignsToHer{kUser, "JBROWN"};
    UserGroup team;
    team.Group = "Sales team";
    results.push_back(store.add(assignsToHer));
    results.push_back(store.add(team));
    for (const store::Error& e : results) {
        if (e) {
            std::cerr << "tp_screenshots: colleagues: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

bool addReportSamples(store::Store& store) {
    // Takes each record by value so that temporaries of any record type can be passed. The first
    // failed add is reported and ends the adder, so later records are not added.
    const auto added = [&store](auto record) {
        const store::Error e = store.add(record);
        if (e) std::cerr << "tp_screenshots: report samples: " << e.describe() << '\n';
        return !e;
    };
    const Project office{"Office move", 1, kUser, "Open",
                         "Movers booked for the last week of June."};
    if (!added(office)) return false;
    // Links the project, number 1, to sample assignments 1, 2 and 3.
    for (Long a : {1, 2, 3})
        if (!added(ProjAssgn{office.Name, office.ProjNumber, a, kUser})) return false;
    // Three assignments concluded in the last weeks, for History.
    const std::tuple<Long, const char*, const char*, Long, int> concluded[] = {
        {20, "Send the quarterly VAT return", "Anna", 3, 9},
        {21, "Replace the meeting room projector", "Erik", 6, 5},
        {22, "Sign the cleaning contract", "Dana", 5, 2},
    };
    // The tuple holds the assignment number, name, person short name, person number and the number
    // of days since closing. Numbers from 20 up stay clear of the 1 to 10 that addSampleData uses.
    for (const auto& [number, name, person, personNumber, daysAgo] : concluded) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = name;
        a.Person = person;
        a.PersonNumber = personNumber;
        a.UserName = kUser;
        a.Priority = 3;
        a.AssignedDate = kToday - 30;
        // Due the day before closing. Anna's return, closed 9 days ago, closes on kToday - 9 and
        // was due on kToday - 10.
        a.DueDate = kToday - daysAgo - 1;
        a.CloseDate = kToday - daysAgo;
        a.RepeatType = "No Repeats";
        if (!added(a)) return false;
    }
    if (!added(GroupList{"Finance team", 1, kUser})) return false;
    // Anna and Farah under their person numbers 3 and 7 from addSampleData.
    for (const auto& [name, number] : {std::pair{"Anna", 3}, std::pair{"Farah", 7}})
        if (!added(GroupPeople{"Finance team", 1, name, number})) return false;
    return true;
}

bool addProjectSamples(store::Store& store) {
    std::vector<store::Error> results;
    // Collects every result and checks them only at the end, so a failed add does not stop the
    // ones after it.
    const auto add = [&results, &store](auto record) { results.push_back(store.add(record)); };
    // Numbers 2 to 4 follow the report samples' project 1.
    add(Project{"Annual audit", 2, kUser, "Limited", ""});
    add(Project{"Customer survey", 3, "JDOE", "Open", ""});
    add(Project{"Website relaunch", 4, kUser, "Private", ""});
    // Links project 2 to assignment 5, the audit documents of the auditor Farah.
    add(ProjAssgn{"Annual audit", 2, 5, kUser});
    const struct {
        Long person;
        const char* shortName;
        Long date;
        const char* note;
    } days[] = {{3, "Anna", dayNumber(1984, 6, 14), "Birthday"},
                {4, "Carlos", dayNumber(2019, 6, 20), "Five years with Nordwind"},
                {8, "Greta", dayNumber(1991, 7, 2), "Birthday"},
                {5, "Dana", dayNumber(2010, 7, 8), "Whitfield & Partners founded"}};
    for (const auto& d : days) {
        // Stores the day of the year next to the full date, computed from that date.
        add(Anniversary{d.date, d.note, d.shortName, d.person, people::dayOfYear(d.date)});
    }
    // Only the first failure among all the adds is written out.
    for (const store::Error& e : results) {
        if (e) {
            std::cerr << "tp_screenshots: projects and anniversaries: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace tp::screenshots
