// How an assignment's repeat rule reaches a calendar program. A rule is written as an RRULE only
// when a calendar program expanding it from the current due date gives exactly the dates that
// concluding the assignment again and again gives in this program; every other repeating rule is
// written as its next occurrence alone, with the rule described in words. Rules counted from the
// conclusion date depend on when the user concludes, so they are never an RRULE.
#pragma once

#include <string>

#include "assign/repeat.h"

namespace tp::exporting {

enum class RecurrenceKind {
    None,       // the assignment does not repeat
    Exact,      // `rrule` gives the same dates as the program
    Described,  // repeats, but no RRULE gives the program's dates
};

struct CalendarRecurrence {
    RecurrenceKind kind = RecurrenceKind::None;
    std::string rrule;  // "FREQ=MONTHLY;INTERVAL=2" for Exact; empty otherwise
    bool operator==(const CalendarRecurrence&) const = default;
};

// The recurrence of `rule` for an assignment due on `dueDate` (DTSTART). Exact rules:
// - every N days or weeks after the last due date (N >= 1);
// - every N months after the last due date when the day of the month exists in every month the
//   rule reaches, or N = 1 (a month lacking the day is skipped by both then);
// - "Specific Weekday" with a known occurrence when the due date is that occurrence itself;
// - "Set Weekdays" when the due date falls on a flagged weekday, or with no weekday flagged.
CalendarRecurrence calendarRecurrence(const assign::RepeatRule& rule, Long dueDate);

}  // namespace tp::exporting
