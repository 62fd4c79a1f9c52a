// Day-number conversions. Inputs are first normalised in 64-bit integers and brought into a
// 400-year window (the Gregorian calendar repeats every 146097 days) before std::chrono sees them,
// so no argument, however absurd, reaches chrono outside its year range or overflows.
#include "store/dates.h"

#include <chrono>
#include <cstdint>
#include <ctime>

namespace tp {

namespace {

using namespace std::chrono;

// Day number n is the date kDayZero + n days.
constexpr sys_days kDayZero = sys_days{year{1800} / December / 28};
constexpr std::int64_t kLastDay = (sys_days{year{9999} / December / 31} - kDayZero).count();
constexpr std::int64_t kDaysPer400Years = 146097;

// Rounds toward negative infinity: floorDiv(-1, 12) is -1, where -1 / 12 gives 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

Long lastDayNumber() {
    return static_cast<Long>(kLastDay);
}

Long dayNumber(int y, int m, int d) {
    // Counts months from year 0 to normalise the month. Example: y = 2024, m = 0 gives 24287
    // months, so fullYear = 2023 and monthOfYear = 12, which is December 2023.
    const std::int64_t months = std::int64_t{y} * 12 + (std::int64_t{m} - 1);
    const std::int64_t fullYear = floorDiv(months, 12);
    const auto monthOfYear = static_cast<unsigned>(months - fullYear * 12 + 1);
    // Shifts the year into 2000 to 2399, so chrono always gets a valid year. Each 400-year cycle
    // moved adds back 146097 days below.
    const std::int64_t cycles = floorDiv(fullYear - 2000, 400);
    const auto yearInWindow = static_cast<int>(fullYear - cycles * 400);
    const sys_days first{year{yearInWindow} / month{monthOfYear} / 1};
    // The day is added as an offset from the first of the month, so a day past the month's end
    // rolls forward and day 0 lands on the last day of the month before.
    const std::int64_t n =
        (first - kDayZero).count() + cycles * kDaysPer400Years + (std::int64_t{d} - 1);
    if (n < 1 || n > kLastDay) return 0;
    return static_cast<Long>(n);
}

YearMonthDay fromDayNumber(Long n) {
    if (n < 1 || n > kLastDay) return {};
    const year_month_day ymd{kDayZero + days{n}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int weekday(Long n) {
    // Keeps the result in 0 to 6 for negative numbers: n = -1 gives (-1 + 7) % 7 = 6.
    return static_cast<int>((n % 7 + 7) % 7);
}

int yearOfTwoDigits(int year) {
    // 1987 keeps its digits 87 and gives 1987; 2049 gives 49 and then 2049; -1 gives 99 and then
    // 1999.
    const int digits = ((year % 100) + 100) % 100;
    return digits < 50 ? 2000 + digits : 1900 + digits;
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeap(y) ? 29 : kLengths[m - 1];
}

int leapYearDayOfYear(int m, int d) {
    // 2000 is a leap year, so February counts 29 days.
    constexpr int kLeap = 2000;
    if (m < 1 || m > 12) return 0;
    int before = 0;
    for (int month = 1; month < m; ++month)
        before += daysInMonth(kLeap, month);
    return before + d;
}

Clock::~Clock() = default;

LocalMoment SystemClock::now() const {
    const auto stamp = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(stamp);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(stamp.time_since_epoch()).count() % 1000;
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
    // Hours, minutes and seconds in hundredths plus the hundredths of the millisecond part.
    // Example: 13:05:07.456 gives ((13 * 60 + 5) * 60 + 7) * 100 + 45 = 4710745.
    const Long time = ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 +
                      static_cast<Long>((millis < 0 ? millis + 1000 : millis) / 10);
    // tm_year counts from 1900 and tm_mon from 0.
    return {dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), time};
}

}  // namespace tp
