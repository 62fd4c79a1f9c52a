// A repeating task needs DTSTART for its RRULE (the recurrence counts from it), and the occurrence
// that is due is the first one, so DTSTART and DUE carry the same date; calendar programs read
// that as "due that day". A reminder's alarm has an absolute moment, so it goes off once, on the
// reminder's date, even in a repeating assignment; a reminder without a date goes off when its
// assignment is due.
#include "export/calendar_file.h"

#include <cstdio>
#include <ctime>

#include "export/calendar_recurrence.h"
#include "export/ics_text.h"
#include "store/casefold.h"
#include "store/dates.h"

namespace tp::exporting {

namespace {

// translated-texts begin
constexpr std::string_view kSetWeekdays = "Set Weekdays";
// %1 is the assignment's trimmed name, shown in the description of a reminder's own event.
constexpr std::string_view kReminderFor = "Reminder for: %1";
// translated-texts end

constexpr std::string_view kProductId = "-//TASKPILOT//TASKPILOT Multi-User 2.1h//EN";

// Trailing blanks of stored fields are dropped by store::trimRight before any text is written.
std::string trimmed(std::string_view text) {
    return store::trimRight(text);
}

// The rule in words, for a repeating assignment whose rule no RRULE can give.
std::string ruleInWords(const Assignment& a, const assign::RepeatRule& rule,
                        const CalendarContext& c) {
    // Other types are worded by assign::describeRepeat; Set Weekdays is built here from its day
    // flags.
    if (rule.type != assign::RepeatType::SetWeekdays)
        return assign::describeRepeat(a, c.translator, c.texts);
    std::string days;
    for (int w = 1; w <= 7; ++w) {
        // w from 1 to 7 lists day 1 first and day 0 (SU in the BYDAY names) last, the order
        // setWeekdays uses.
        const int day = w % 7;
        if (!rule.days[static_cast<std::size_t>(day)]) continue;
        if (!days.empty()) days += ", ";
        days += c.translator.translate(assign::weekdayName(day));
    }
    std::string text = c.translator.translate(kSetWeekdays);
    // With no day flagged the text is the type's name alone, without a colon.
    return days.empty() ? text : text + ": " + days;
}

std::string description(const Assignment& a, const assign::RepeatRule& rule,
                        const CalendarRecurrence& recurrence, const CalendarContext& c) {
    std::string text = trimmed(a.GeneralMemo);
    // Words are added only for Described rules; an Exact rule is carried by its RRULE and None
    // needs nothing.
    if (recurrence.kind != RecurrenceKind::Described) return text;
    const std::string words = ruleInWords(a, rule, c);
    if (words.empty()) return text;
    // The memo and the rule's words are parted by a blank line; either one alone is returned
    // unchanged.
    return text.empty() ? words : text + "\n\n" + words;
}

// Project names, trimmed and passed through icsEscape, joined by commas for CATEGORIES; blank
// names are skipped, so no empty category appears.
std::string categories(const std::vector<std::string>& projects) {
    std::string list;
    for (const std::string& p : projects) {
        const std::string name = trimmed(p);
        if (name.empty()) continue;
        if (!list.empty()) list += ',';
        list += icsEscape(name);
    }
    return list;
}

std::string alarmText(const Reminder& r, const Assignment& a) {
    const std::string note = trimmed(r.Note);
    // A blank note falls back to the assignment's trimmed name.
    return note.empty() ? trimmed(a.Name) : note;
}

void alarm(IcsLines& out, const Reminder& r, const Assignment& a, AssignmentForm form,
           const CalendarContext& c) {
    if (r.Date == 0 && a.DueDate == 0) return;  // nothing to go off at
    out.add("BEGIN", "VALARM");
    out.add("ACTION", "DISPLAY");
    out.addText("DESCRIPTION", alarmText(r, a));
    // A dated reminder fires at the absolute UTC moment from alarmMoment; an undated one fires at
    // PT0S, relative to DUE for a task (RELATED=END) and to the event's start, the due day,
    // otherwise.
    if (r.Date != 0)
        out.add("TRIGGER;VALUE=DATE-TIME", c.alarmMoment(r.Date));
    else
        out.add(form == AssignmentForm::Task ? "TRIGGER;RELATED=END" : "TRIGGER", "PT0S");
    out.add("END", "VALARM");
}

// DTEND of an all-day event is exclusive, so a single day ends at the next day's date: day number
// 100 gives DTSTART of day 100 and DTEND of day 101.
void allDay(IcsLines& out, Long day) {
    out.add("DTSTART;VALUE=DATE", icsDate(day));
    out.add("DTEND;VALUE=DATE", icsDate(day + 1));
}

void assignment(IcsLines& out, const CalendarEntry& e, const CalendarLayout& layout,
                const CalendarContext& c) {
    const Assignment& a = e.assignment;
    // The stored rule is read with the known languages' texts, then matched against the current
    // due date to choose Exact, Described or None.
    const assign::RepeatRule rule = assign::readRule(a, c.texts);
    const CalendarRecurrence recurrence = calendarRecurrence(rule, a.DueDate);
    const bool task = layout.assignments == AssignmentForm::Task;

    out.add("BEGIN", task ? "VTODO" : "VEVENT");
    out.add("UID", assignmentUid(a.AssignNumber, c.identity));
    out.add("DTSTAMP", c.stamp);
    out.addText("SUMMARY", trimmed(a.Name));
    const std::string text = description(a, rule, recurrence, c);
    if (!text.empty()) out.addText("DESCRIPTION", text);
    if (task) {
        // DTSTART is written only for an Exact rule, which counts its RRULE from it; it carries
        // the same date as DUE.
        if (a.DueDate != 0 && recurrence.kind == RecurrenceKind::Exact)
            out.add("DTSTART;VALUE=DATE", icsDate(a.DueDate));
        if (a.DueDate != 0) out.add("DUE;VALUE=DATE", icsDate(a.DueDate));
        out.add("STATUS", "NEEDS-ACTION");
    } else {
        // calendarText leaves out event-form assignments without a due date, so DueDate is
        // non-zero here.
        allDay(out, a.DueDate);
        // TRANSPARENT keeps the all-day events from showing as busy time.
        out.add("TRANSP", "TRANSPARENT");
        out.add("STATUS", "CONFIRMED");
    }
    if (recurrence.kind == RecurrenceKind::Exact && a.DueDate != 0)
        out.add("RRULE", recurrence.rrule);
    out.add("PRIORITY", std::to_string(calendarPriority(a.Priority)));
    const std::string cats = categories(e.projects);
    if (!cats.empty()) out.add("CATEGORIES", cats);
    // Alarms go inside the component only in the Alarm form; the OwnEvent form writes reminders as
    // separate events in calendarText.
    if (layout.reminders == ReminderForm::Alarm)
        for (const Reminder& r : e.reminders)
            alarm(out, r, a, layout.assignments, c);
    out.add("END", task ? "VTODO" : "VEVENT");
}

void reminderEvent(IcsLines& out, const Reminder& r, const Assignment& a,
                   const CalendarContext& c) {
    // An undated reminder takes its assignment's due day; with neither date no event is written.
    const Long day = r.Date != 0 ? r.Date : a.DueDate;
    if (day == 0) return;
    out.add("BEGIN", "VEVENT");
    out.add("UID", reminderUid(r.RemindNumber, c.identity));
    out.add("DTSTAMP", c.stamp);
    out.addText("SUMMARY", alarmText(r, a));
    out.addText("DESCRIPTION",
                mergeString(c.translator.translate(kReminderFor), {trimmed(a.Name)}));
    allDay(out, day);
    out.add("TRANSP", "TRANSPARENT");
    // RELATED-TO carries the assignment's UID, linking this event to the component it reminds of.
    out.add("RELATED-TO", assignmentUid(a.AssignNumber, c.identity));
    out.add("END", "VEVENT");
}

}  // namespace

std::string assignmentUid(Long number, const std::string& identity) {
    return "assignment-" + std::to_string(number) + "@" + identity;
}

std::string reminderUid(Long number, const std::string& identity) {
    return "reminder-" + std::to_string(number) + "@" + identity;
}

// Example: 5 stays 5, while a stored 0 or 12 gives 0.
int calendarPriority(int priority) {
    return priority >= 1 && priority <= 9 ? priority : 0;
}

std::string localMorningUtc(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_hour = 9;
    local.tm_isdst = -1;  // the time zone's own rule for that day
    // mktime reads the fields as local time; in a zone one hour ahead of UTC, 09:00 becomes 08:00
    // UTC, printed as "...T080000Z".
    const std::time_t moment = std::mktime(&local);
    std::tm utc{};
    // When either conversion fails, the local fields are printed as they are, still with the Z
    // suffix.
    if (moment == static_cast<std::time_t>(-1) || !gmtime_r(&moment, &utc)) utc = local;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string calendarText(const std::vector<CalendarEntry>& entries, const CalendarLayout& layout,
                         const CalendarContext& context, int* left) {
    IcsLines out;
    out.add("BEGIN", "VCALENDAR");
    out.add("VERSION", "2.0");
    out.add("PRODID", kProductId);
    out.add("CALSCALE", "GREGORIAN");
    // skipped counts event-form assignments without a due date; their reminders are skipped with
    // them.
    int skipped = 0;
    for (const CalendarEntry& e : entries) {
        if (layout.assignments == AssignmentForm::AllDayEvent && e.assignment.DueDate == 0) {
            ++skipped;
            continue;
        }
        assignment(out, e, layout, context);
        // In the OwnEvent form each reminder becomes a VEVENT of its own, written right after its
        // assignment's component.
        if (layout.reminders == ReminderForm::OwnEvent)
            for (const Reminder& r : e.reminders)
                reminderEvent(out, r, e.assignment, context);
    }
    out.add("END", "VCALENDAR");
    // `left` is optional; a null pointer leaves the count unreported.
    if (left) *left = skipped;
    return out.text();
}

}  // namespace tp::exporting
