// The repeat engine as tables of (rule, due date, today) and the next due date: every type, the
// month rule's examples and edge cases, leap years, year ends, the "Last" weekday, N up to 999 and
// dates at both ends of the day-number range; rules that give no date, and never an earlier one.
#include "assign/repeat.h"

#include <gtest/gtest.h>

#include "store/dates.h"

namespace tp::assign {
namespace {

using R = RepeatType;
using E = RepeatError;

// Turns a calendar date into its day number and fails the test when the date has none, because 0
// also means "no date" to the engine. Without this check, a mistyped table date would pass
// silently as a missing due date.
Long D(int year, int month, int day) {
    const Long n = dayNumber(year, month, day);
    EXPECT_NE(n, 0) << year << "-" << month << "-" << day;
    return n;
}

// Builds a counting rule with only its type and N set; every other field keeps its default.
RepeatRule every(RepeatType type, int n) {
    RepeatRule r;
    r.type = type;
    r.number = n;
    return r;
}

// Builds a "the Nth weekday of the month" rule; the weekday uses the numbering of kSun to kSat.
RepeatRule specific(Occurrence which, int weekday) {
    RepeatRule r;
    r.type = R::SpecificWeekday;
    r.occurrence = which;
    r.weekday = weekday;
    return r;
}

// Builds a set-weekdays rule by flagging days by weekday number, 0 for Sunday; an empty list
// leaves every flag off.
RepeatRule flagged(std::initializer_list<int> weekdays) {
    RepeatRule r;
    r.type = R::SetWeekdays;
    for (const int day : weekdays)
        r.days[static_cast<std::size_t>(day)] = true;
    return r;
}

// Sunday is 0 and Saturday is 6, the same index the rule's days array and weekday field use.
constexpr int kSun = 0, kMon = 1, kTue = 2, kWed = 3, kThu = 4, kFri = 5, kSat = 6;
constexpr auto First = Occurrence::First, Second = Occurrence::Second, Fourth = Occurrence::Fourth,
               Last = Occurrence::Last;

// One table row: `what` names the row in failure traces, and `today` is the base for the
// after-concluded types.
struct Case {
    const char* what;
    RepeatRule rule;
    Long due;
    Long today;
    Long next;
};

// Checks each row against nextDueDate. For types that count from the due date, it also checks that
// the result is never before that due date.
void expectNext(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NextDue got = nextDueDate(c.rule, c.due, c.today);
        EXPECT_EQ(got.error, E::None);
        // On a mismatch the date got is printed as year-month-day, which is easier to read than a
        // day number.
        EXPECT_EQ(got.date, c.next)
            << "got " << fromDayNumber(got.date).year << "-" << fromDayNumber(got.date).month << "-"
            << fromDayNumber(got.date).day;
        // The no-earlier check is skipped for after-concluded types, because they count from today
        // and their due date may be 0.
        if (got.ok() && c.rule.type && countsFromDueDate(*c.rule.type)) {
            EXPECT_GE(got.date, c.due);
        }
    }
}

// 10 March 2026, a Tuesday. Due-based rules ignore it, so the same value serves almost every row.
const Long kToday = dayNumber(2026, 3, 10);

// Worked example for N 999: 10 March 2026 plus 296 days is 31 December 2026, 365 more reach the
// end of 2027, and the remaining 338 days of leap 2028 end on 3 December. A due date in January
// stays the base even though today is in March, so no catch-up to today happens, and N 0 returns
// the due date itself. The after-concluded rows add N to today instead, so 10 March plus 3 days is
// 13 March.
TEST(NextDueDate, DaysAndWeeksCountFromTheDueDateOrFromToday) {
    expectNext({
        {"days after due", every(R::DaysAfterDue, 1), D(2026, 3, 10), kToday, D(2026, 3, 11)},
        {"days across a year end", every(R::DaysAfterDue, 1), D(2026, 12, 31), kToday,
         D(2027, 1, 1)},
        {"days into a leap day", every(R::DaysAfterDue, 1), D(2024, 2, 28), kToday, D(2024, 2, 29)},
        {"days over a common February", every(R::DaysAfterDue, 1), D(2026, 2, 28), kToday,
         D(2026, 3, 1)},
        {"days, 999", every(R::DaysAfterDue, 999), D(2026, 3, 10), kToday, D(2028, 12, 3)},
        {"days, N 0 stored by other means", every(R::DaysAfterDue, 0), D(2026, 3, 10), kToday,
         D(2026, 3, 10)},
        {"days from a past due date stay in the past", every(R::DaysAfterDue, 7), D(2026, 1, 1),
         kToday, D(2026, 1, 8)},
        {"weeks after due", every(R::WeeksAfterDue, 2), D(2026, 3, 10), kToday, D(2026, 3, 24)},
        {"weeks across a year end", every(R::WeeksAfterDue, 1), D(2026, 12, 29), kToday,
         D(2027, 1, 5)},
        {"weeks, 999", every(R::WeeksAfterDue, 999), D(2026, 3, 10), kToday, D(2045, 5, 2)},
        {"days after concluded", every(R::DaysAfterConcluded, 3), D(2026, 1, 1), kToday,
         D(2026, 3, 13)},
        {"weeks after concluded", every(R::WeeksAfterConcluded, 2), D(2026, 1, 1), kToday,
         D(2026, 3, 24)},
        {"after concluded ignores a missing due date", every(R::DaysAfterConcluded, 1), 0, kToday,
         D(2026, 3, 11)},
    });
}

// A month rule keeps the day of the month when the target month has it; when it doesn't, it takes
// that day in the following month rather than the target month's last day. So 31 January plus 1
// skips February to 31 March, and 29 February 2024 plus 12 lands on 29 March 2025. 999 months, 83
// years and 3 months, take 15 January 2026 to 15 April 2109, but take 31 January to 31 May 2109
// because April has 30 days.
TEST(NextDueDate, MonthsKeepTheDayOrTakeItInTheMonthAfter) {
    expectNext({
        {"31 Jan + 1", every(R::MonthsAfterDue, 1), D(2026, 1, 31), kToday, D(2026, 3, 31)},
        {"15 Jan + 1", every(R::MonthsAfterDue, 1), D(2026, 1, 15), kToday, D(2026, 2, 15)},
        {"31 Mar + 1", every(R::MonthsAfterDue, 1), D(2026, 3, 31), kToday, D(2026, 5, 31)},
        {"30 Nov + 3 over a year end", every(R::MonthsAfterDue, 3), D(2026, 11, 30), kToday,
         D(2027, 3, 30)},
        {"29 Jan + 1, common year", every(R::MonthsAfterDue, 1), D(2026, 1, 29), kToday,
         D(2026, 3, 29)},
        {"29 Jan + 1, leap year", every(R::MonthsAfterDue, 1), D(2024, 1, 29), kToday,
         D(2024, 2, 29)},
        {"29 Feb + 12", every(R::MonthsAfterDue, 12), D(2024, 2, 29), kToday, D(2025, 3, 29)},
        {"31 Aug + 1", every(R::MonthsAfterDue, 1), D(2026, 8, 31), kToday, D(2026, 10, 31)},
        {"31 Dec + 2", every(R::MonthsAfterDue, 2), D(2026, 12, 31), kToday, D(2027, 3, 31)},
        {"15 Jan + 999", every(R::MonthsAfterDue, 999), D(2026, 1, 15), kToday, D(2109, 4, 15)},
        {"31 Jan + 999", every(R::MonthsAfterDue, 999), D(2026, 1, 31), kToday, D(2109, 5, 31)},
        {"months after concluded count from today", every(R::MonthsAfterConcluded, 1),
         D(2025, 6, 1), D(2026, 1, 31), D(2026, 3, 31)},
    });
}

// Takes the chosen weekday in the calendar month after the due date's month, whatever the day of
// the due date. April 2026 starts on a Wednesday, so its Tuesdays are the 7th and 14th and its
// second Tuesday is the 14th. Unlike the month rule, a due date of 31 January still moves into
// February, not March.
TEST(NextDueDate, SpecificWeekdayFallsInTheMonthAfterTheDueDate) {
    expectNext({
        {"2nd Tuesday", specific(Second, kTue), D(2026, 3, 10), kToday, D(2026, 4, 14)},
        {"Last Friday", specific(Last, kFri), D(2026, 3, 10), kToday, D(2026, 4, 24)},
        {"1st Sunday", specific(First, kSun), D(2026, 3, 10), kToday, D(2026, 4, 5)},
        {"1st on the first day", specific(First, kWed), D(2026, 3, 10), kToday, D(2026, 4, 1)},
        {"4th Thursday", specific(Fourth, kThu), D(2026, 10, 20), kToday, D(2026, 11, 26)},
        {"Last Monday", specific(Last, kMon), D(2026, 4, 2), kToday, D(2026, 5, 25)},
        {"Last on the last day", specific(Last, kSat), D(2026, 1, 10), kToday, D(2026, 2, 28)},
        {"Last Thursday, leap February", specific(Last, kThu), D(2024, 1, 10), kToday,
         D(2024, 2, 29)},
        {"from the 31st into February", specific(Second, kTue), D(2026, 1, 31), kToday,
         D(2026, 2, 10)},
        {"over a year end", specific(First, kMon), D(2026, 12, 15), kToday, D(2027, 1, 4)},
    });
}

// Takes the next flagged weekday strictly after the due date. A Tuesday due date with only Tuesday
// flagged moves a full week, and with no day flagged the rule still moves seven days.
TEST(NextDueDate, SetWeekdaysTakesTheNextFlaggedDay) {
    expectNext({
        {"Mon and Thu from Tue", flagged({kMon, kThu}), D(2026, 3, 10), kToday, D(2026, 3, 12)},
        {"Mon and Thu from Thu", flagged({kMon, kThu}), D(2026, 3, 12), kToday, D(2026, 3, 16)},
        {"its own weekday only", flagged({kTue}), D(2026, 3, 10), kToday, D(2026, 3, 17)},
        {"every day", flagged({kSun, kMon, kTue, kWed, kThu, kFri, kSat}), D(2026, 3, 10), kToday,
         D(2026, 3, 11)},
        {"none flagged moves a week", flagged({}), D(2026, 3, 10), kToday, D(2026, 3, 17)},
        {"over a year end", flagged({kSun}), D(2026, 12, 31), kToday, D(2027, 1, 3)},
    });
}

// Day 1 is a Monday here: the first Sunday after it is day 7, and the first Thursday of the next
// month is day 4. At the top end, 31 January 9999 plus 10 months finds no 31 November, so it takes
// 31 December, the last day.
TEST(NextDueDate, BothEndsOfTheDayNumbers) {
    const Long last = lastDayNumber();  // Friday 31 December 9999
    expectNext({
        {"first day + 1", every(R::DaysAfterDue, 1), 1, kToday, 2},
        {"first day + 2 months", every(R::MonthsAfterDue, 2), 1, kToday, D(1801, 3, 29)},
        {"first day, 1st Thursday", specific(First, kThu), 1, kToday, 4},
        {"first day, Sundays", flagged({kSun}), 1, kToday, 7},
        {"to the last day", every(R::DaysAfterDue, 1), last - 1, kToday, last},
        {"last month, N 0", every(R::MonthsAfterDue, 0), D(9999, 12, 15), kToday, D(9999, 12, 15)},
        {"into the last month", every(R::MonthsAfterDue, 1), D(9999, 11, 30), kToday,
         D(9999, 12, 30)},
        {"a missing day taken in the last month", every(R::MonthsAfterDue, 10), D(9999, 1, 31),
         kToday, last},
        {"Last Friday of the last month", specific(Last, kFri), D(9999, 11, 10), kToday, last},
        {"1st Monday of the last month", specific(First, kMon), D(9999, 11, 10), kToday,
         D(9999, 12, 6)},
        {"Fridays up to the last day", flagged({kFri}), last - 2, kToday, last},
    });
}

// Every failing case gives date 0 with its own error. N 0 is accepted elsewhere; only a negative N
// is rejected, and a due date or today of 0 counts as missing. The beyond cases need a date after
// 31 December 9999: 999 weeks from three days before the last day, or a first Monday in January of
// year 10000.
TEST(NextDueDate, RulesThatGiveNoDate) {
    const Long last = lastDayNumber();
    RepeatRule unknownOccurrence = specific(First, kTue);
    // Only the occurrence is cleared, so the error must come from it and not from the weekday or
    // the type.
    unknownOccurrence.occurrence.reset();
    const struct {
        const char* what;
        RepeatRule rule;
        Long due;
        Long today;
        RepeatError error;
    } cases[] = {
        {"no repeats", every(R::NoRepeats, 0), kToday, kToday, E::NotRepeating},
        {"unknown type", RepeatRule{}, kToday, kToday, E::UnknownType},
        {"unknown occurrence", unknownOccurrence, kToday, kToday, E::UnknownOccurrence},
        {"weekday 7", specific(First, 7), kToday, kToday, E::BadWeekday},
        {"negative N", every(R::DaysAfterDue, -1), kToday, kToday, E::BadNumber},
        {"negative N after concluded", every(R::MonthsAfterConcluded, -3), kToday, kToday,
         E::BadNumber},
        {"no due date, days", every(R::DaysAfterDue, 1), 0, kToday, E::NoBaseDate},
        {"no due date, months", every(R::MonthsAfterDue, 1), 0, kToday, E::NoBaseDate},
        {"no due date, weekday", specific(Last, kFri), 0, kToday, E::NoBaseDate},
        {"no due date, weekdays", flagged({kMon}), 0, kToday, E::NoBaseDate},
        {"no today", every(R::WeeksAfterConcluded, 1), kToday, 0, E::NoBaseDate},
        {"past the last day", every(R::DaysAfterDue, 1), last, kToday, E::BeyondLastDate},
        {"weeks past the last day", every(R::WeeksAfterConcluded, 999), kToday, last - 3,
         E::BeyondLastDate},
        {"months past the last day", every(R::MonthsAfterDue, 1), D(9999, 12, 15), kToday,
         E::BeyondLastDate},
        {"weekday past the last month", specific(First, kMon), D(9999, 12, 1), kToday,
         E::BeyondLastDate},
        {"weekdays past the last day", flagged({kMon}), last, kToday, E::BeyondLastDate},
    };
    // Date 0 is checked too, so no error case can also hand back a usable date.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NextDue got = nextDueDate(c.rule, c.due, c.today);
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.date, 0);
    }
}

// addMonths gives 0 both for an input that is not a day number and for a result outside the range.
TEST(AddMonths, NotADateGivesNoDate) {
    EXPECT_EQ(addMonths(0, 1), 0);
    EXPECT_EQ(addMonths(lastDayNumber() + 1, 1), 0);
    // 96000 months is 8000 years, which lands past year 9999.
    EXPECT_EQ(addMonths(D(2026, 1, 31), 12 * 8000), 0);
    EXPECT_EQ(addMonths(D(1801, 1, 5), -1), 0);  // 5 December 1800 has no day number
}

// Each type's stored text reads back as that type, also with trailing spaces. Otherwise the match
// is exact, so "No repeats" in another letter case, a French text or an unlisted name gives no
// type.
TEST(RepeatTypes, StoredTextsAreTheEnglishNames) {
    // The types are numbered 1 to kRepeatTypeCount here.
    for (int i = 1; i <= kRepeatTypeCount; ++i) {
        const auto type = static_cast<RepeatType>(i);
        EXPECT_EQ(typeOfStoredText(storedTypeText(type)), type);
        EXPECT_EQ(typeOfStoredText(std::string(storedTypeText(type)) + "   "), type);
    }
    EXPECT_EQ(storedTypeText(R::MonthsAfterConcluded), "Months after Concluded");
    for (const char* other : {"", "No repeats", "Jours après la conclusion", "Weekly"})
        EXPECT_EQ(typeOfStoredText(other), std::nullopt) << other;
}

}  // namespace
}  // namespace tp::assign
