// The iCalendar file of a user's assignments: one VTODO (or all-day VEVENT) per assignment with a
// UID that stays the same in every export from the same data folder, so a calendar program that
// imports the file again updates its entries instead of doubling them; each reminder a VALARM of
// its assignment (or an all-day VEVENT of its own). Pure: the records, the moment of the export
// and the data folder's identity are given, so the text is tested without a store or a clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assign/repeat.h"
#include "store/records.h"
#include "store/translator.h"

namespace tp::exporting {

// One assignment with what the calendar shows beside it.
struct CalendarEntry {
    Assignment assignment;
    std::vector<Reminder> reminders;
    std::vector<std::string> projects;  // names, in the order of the assignment's project list
};

enum class AssignmentForm { Task, AllDayEvent };
enum class ReminderForm { Alarm, OwnEvent };

struct CalendarLayout {
    AssignmentForm assignments = AssignmentForm::Task;
    ReminderForm reminders = ReminderForm::Alarm;
};

struct CalendarContext {
    std::string identity;  // the data folder's identity: the right-hand side of every UID
    std::string stamp;     // the moment of the export, UTC ("20261213T093000Z"): DTSTAMP
    const Translator& translator;
    const assign::RuleTexts& texts;
    // The UTC moment ("20261213T080000Z") an alarm on a reminder's date goes off.
    std::function<std::string(Long day)> alarmMoment;
};

// The file's text. Assignments without a due date are left out in the all-day event form (an event
// needs a date); `left` counts them when given.
std::string calendarText(const std::vector<CalendarEntry>& entries, const CalendarLayout& layout,
                         const CalendarContext& context, int* left = nullptr);

// The UIDs: "assignment-<number>@<identity>", "reminder-<number>@<identity>".
std::string assignmentUid(Long number, const std::string& identity);
std::string reminderUid(Long number, const std::string& identity);

// ASS:Priority (1 highest to 9) as iCalendar's PRIORITY (1 highest to 9 lowest; 0 undefined for a
// stored value outside 1 to 9).
int calendarPriority(int priority);

// 09:00 local time of a day as a UTC DATE-TIME, by the computer's time zone.
std::string localMorningUtc(Long day);

}  // namespace tp::exporting
