// The month rule moves a day the target month lacks into the month after it and counts on from
// there, while a calendar program skips that month and stays on its grid of every N months. The two
// agree when no month of the grid lacks the day (checked over one whole Gregorian cycle of 400
// years, after which the grid repeats) or when N = 1, where skipping a month and moving to the next
// one are the same thing.
#include "export/calendar_recurrence.h"

#include <numeric>

#include "store/dates.h"

namespace tp::exporting {

namespace {

using assign::Occurrence;
using assign::RepeatType;

constexpr int kMonthsPerCycle = 400 * 12;
constexpr const char* kDays[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

CalendarRecurrence exact(std::string rrule) {
    return {RecurrenceKind::Exact, std::move(rrule)};
}

CalendarRecurrence described() {
    return {RecurrenceKind::Described, {}};
}

std::string interval(const char* freq, int n) {
    std::string rule = std::string("FREQ=") + freq;
    if (n != 1) rule += ";INTERVAL=" + std::to_string(n);
    return rule;
}

// Whether the day of `due` exists in every month N, 2N, 3N ... months after it.
bool dayInEveryMonth(const YearMonthDay& due, int n) {
    if (due.day <= 28) return true;
    const int steps = kMonthsPerCycle / std::gcd(n, kMonthsPerCycle);
    const long first = long{due.year} * 12 + (due.month - 1);
    for (int k = 1; k <= steps; ++k) {
        const long index = first + long{k} * n;
        if (daysInMonth(static_cast<int>(index / 12), static_cast<int>(index % 12) + 1) < due.day)
            return false;
    }
    return true;
}

CalendarRecurrence months(int n, Long due) {
    if (n < 1) return described();
    const YearMonthDay d = fromDayNumber(due);
    if (n != 1 && !dayInEveryMonth(d, n)) return described();
    return exact(interval("MONTHLY", n));
}

// Which occurrence of its weekday in its month a date is: 1 to 4 counted from the month's start
// (5 for a fifth one), and whether it is the last one.
struct MonthPlace {
    int fromStart = 0;
    bool last = false;
};

MonthPlace placeInMonth(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return {(d.day - 1) / 7 + 1, d.day + 7 > daysInMonth(d.year, d.month)};
}

CalendarRecurrence specificWeekday(const assign::RepeatRule& rule, Long due) {
    if (!rule.occurrence || rule.weekday < 0 || rule.weekday > 6) return described();
    if (weekday(due) != rule.weekday) return described();
    const MonthPlace place = placeInMonth(due);
    const std::string day = kDays[rule.weekday];
    if (*rule.occurrence == Occurrence::Last)
        return place.last ? exact("FREQ=MONTHLY;BYDAY=-1" + day) : described();
    const int k = static_cast<int>(*rule.occurrence);
    return place.fromStart == k ? exact("FREQ=MONTHLY;BYDAY=" + std::to_string(k) + day)
                                : described();
}

CalendarRecurrence setWeekdays(const assign::RepeatRule& rule, Long due) {
    std::string days;
    for (int w = 1; w <= 7; ++w) {  // Monday first, as calendar programs list them
        const int day = w % 7;
        if (!rule.days[static_cast<std::size_t>(day)]) continue;
        if (!days.empty()) days += ',';
        days += kDays[day];
    }
    if (days.empty()) return exact("FREQ=WEEKLY");
    if (!rule.days[static_cast<std::size_t>(weekday(due))]) return described();
    return exact("FREQ=WEEKLY;BYDAY=" + days);
}

}  // namespace

CalendarRecurrence calendarRecurrence(const assign::RepeatRule& rule, Long dueDate) {
    if (!rule.type || *rule.type == RepeatType::NoRepeats) return {};
    if (dueDate <= 0 || dueDate > lastDayNumber()) return described();
    switch (*rule.type) {
        case RepeatType::DaysAfterDue:
            return rule.number >= 1 ? exact(interval("DAILY", rule.number)) : described();
        case RepeatType::WeeksAfterDue:
            return rule.number >= 1 ? exact(interval("WEEKLY", rule.number)) : described();
        case RepeatType::MonthsAfterDue:
            return months(rule.number, dueDate);
        case RepeatType::SpecificWeekday:
            return specificWeekday(rule, dueDate);
        case RepeatType::SetWeekdays:
            return setWeekdays(rule, dueDate);
        default:
            return described();
    }
}

}  // namespace tp::exporting
