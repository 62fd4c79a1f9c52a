// Day numbers: fixed anchors, the lenient rolling of months and days, the round trip over every
// day of three centuries, and absurd arguments that must give "no date" instead of overflowing.
#include "store/dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace tp {
namespace {

// One fixed date with its expected day number and weekday; weekday 0 is Sunday, as the checks on
// day 0 below show.
struct Anchor {
    int year, month, day;
    Long number;
    int weekday;
};

TEST(DayNumbers, AnchorsAndWeekdays) {
    // Day numbers count from 1800-12-28 as 0, so 1800-12-29 is 1 and 1801-01-01 is 4 (29, 30 and
    // 31 December come first); because day 0 has weekday 0, day 4 also has weekday 4.
    const Anchor anchors[] = {
        {1800, 12, 29, 1, 1},    {1801, 1, 1, 4, 4},      {1970, 1, 1, 61730, 4},
        {2000, 2, 29, 72746, 2}, {2026, 3, 10, 82252, 2}, {9999, 12, 31, 2994626, 5},
    };
    for (const auto& a : anchors) {
        SCOPED_TRACE(testing::Message() << a.year << "-" << a.month << "-" << a.day);
        EXPECT_EQ(dayNumber(a.year, a.month, a.day), a.number);
        EXPECT_EQ(weekday(a.number), a.weekday);
        // Each anchor is checked both ways: the date gives the number, and the number gives back
        // the same date.
        EXPECT_EQ(fromDayNumber(a.number), (YearMonthDay{a.year, a.month, a.day}));
    }
    EXPECT_EQ(weekday(0), 0);   // day 0 was a Sunday
    EXPECT_EQ(weekday(-1), 6);  // and the day before it a Saturday
}

TEST(DayNumbers, MonthsAndDaysRollOver) {
    struct Case {
        int year, month, day;
        YearMonthDay means;
    };
    // Months outside 1..12 and days outside the month roll into neighbouring months and years:
    // month 13 of 2025 is January 2026, month 0 is the previous December, and day 0 is the last
    // day of the month before, which is the 29th in leap 2024 and the 28th in 2026.
    const Case cases[] = {
        {2025, 13, 1, {2026, 1, 1}},  {2026, 25, 1, {2028, 1, 1}},    {2026, 0, 15, {2025, 12, 15}},
        {2026, -1, 1, {2025, 11, 1}}, {2026, -11, 1, {2025, 1, 1}},   {2026, 1, 32, {2026, 2, 1}},
        {2024, 2, 30, {2024, 3, 1}},  {2023, 2, 29, {2023, 3, 1}},    {2026, 3, 0, {2026, 2, 28}},
        {2024, 3, 0, {2024, 2, 29}},  {2024, 1, 366, {2024, 12, 31}}, {2026, 1, -30, {2025, 12, 1}},
        {2026, 12, 32, {2027, 1, 1}}, {1900, 2, 29, {1900, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
        EXPECT_EQ(fromDayNumber(dayNumber(c.year, c.month, c.day)), c.means);
    }
}

// Walks every day number from 1 through 2100-12-31; each must decode to a real date that encodes
// back to the same number.
TEST(DayNumbers, RoundTripOverEveryDayWithWeekdaysInStep) {
    const Long last = dayNumber(2100, 12, 31);
    for (Long n = 1; n <= last; ++n) {
        const YearMonthDay ymd = fromDayNumber(n);
        ASSERT_GE(ymd.day, 1);
        ASSERT_LE(ymd.day, daysInMonth(ymd.year, ymd.month));
        ASSERT_EQ(dayNumber(ymd.year, ymd.month, ymd.day), n)
            << ymd.year << "-" << ymd.month << "-" << ymd.day;
        // Each day's weekday follows the previous day's by one, modulo 7; for n = 1 this ties the
        // sequence to weekday(0).
        ASSERT_EQ(weekday(n), (weekday(n - 1) + 1) % 7);
    }
}

// Dates before day 1 or after 9999-12-31 must give 0, and so must extreme int arguments whose
// rolling would otherwise overflow.
TEST(DayNumbers, DatesOutsideTheRangeAreNoDate) {
    const int cases[][3] = {
        {1800, 12, 28},  // day 0 itself means no date
        {1800, 1, 1},
        {10000, 1, 1},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MIN, 1},
        {2026, INT_MAX, 1},
        {2026, 1, INT_MAX},
        {2026, 1, INT_MIN},
        {-40000, 1, 1},
        {40000, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayNumber(c[0], c[1], c[2]), 0) << c[0] << "/" << c[1] << "/" << c[2];
    // Far-off arguments that roll back into range still make their date.
    EXPECT_EQ(dayNumber(1700, 12 * 326 + 1, 1), dayNumber(2026, 1, 1));
    // Year 40000 with month 1 - 12 * 37974 rolls back 37974 years to January 2026, so the range
    // check applies to the rolled date and not to the raw year.
    EXPECT_EQ(dayNumber(40000, 1 - 12 * 37974, 1), dayNumber(2026, 1, 1));

    // fromDayNumber gives an empty YearMonthDay for 0, for negatives and for anything past the
    // last day.
    for (Long n : {Long{0}, Long{-1}, lastDayNumber() + 1, Long{INT32_MAX}, Long{INT32_MIN}})
        EXPECT_EQ(fromDayNumber(n), YearMonthDay{}) << n;
    EXPECT_EQ(dayNumber(9999, 12, 31), lastDayNumber());
}

TEST(DayNumbers, LeapYearsAndMonthLengths) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
                          {2026, 4, 30}, {2026, 12, 31}, {2026, 0, 0},  {2026, 13, 0}};
    // Month numbers outside 1..12 give 0 days here instead of rolling over into another month.
    for (const auto& c : cases)
        EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
    // 2400 is a multiple of 400 and so a leap year; 2100 is a century not divisible by 400, so it
    // is not.
    EXPECT_TRUE(isLeap(2400));
    EXPECT_FALSE(isLeap(2100));
}

TEST(DayNumbers, TwoYearDigitsStandFor1950To2049) {
    const std::pair<int, int> cases[] = {
        {0, 2000},
        {1, 2001},
        {49, 2049},
        {50, 1950},
        {99, 1999},
        // A year Qt read as 19yy, or one already in full, counts by its last two digits.
        {1907, 2007},
        {1950, 1950},
        {2049, 2049},
        {2075, 1975},
    };
    // 0..49 map to 20yy and 50..99 to 19yy; a four-digit year is first cut to its last two digits,
    // so 2075 becomes 75 and then 1975.
    for (const auto& [typed, year] : cases)
        EXPECT_EQ(yearOfTwoDigits(typed), year) << typed;
}

TEST(DayNumbers, SystemClockGivesADayAndATimeOfDay) {
    // The time of day is counted in hundredths of a second and must lie in [0, kHundredthsPerDay).
    const LocalMoment now = SystemClock().now();
    EXPECT_GT(now.day, dayNumber(2020, 1, 1));
    EXPECT_GE(now.time, 0);
    EXPECT_LT(now.time, kHundredthsPerDay);
}

}  // namespace
}  // namespace tp
