// Dates as day numbers and times as hundredths of a second, the way every record stores them. Day 1
// is Monday 29 December 1800 (day 0, a Sunday, means "no date"), so a date's weekday is its number
// modulo 7 with 0 = Sunday. Calendar arithmetic goes through std::chrono; "now" comes from a Clock
// so that tests and replays can fix it.
#pragma once

#include "store/records.h"

namespace tp {

inline constexpr Long kHundredthsPerHour = 360000;
inline constexpr Long kHundredthsPerDay = 24 * kHundredthsPerHour;

struct YearMonthDay {
    int year = 0;  // 0 in all three: no date
    int month = 0;
    int day = 0;
    bool operator==(const YearMonthDay&) const = default;
};

// The last date a day number stands for: 31 December 9999.
Long lastDayNumber();

// The day number of a date built the lenient way: months above 12 roll into later years and month 0
// is December of the year before; days past the month's end roll into the next month and day 0 is
// the last day of the month before. Any int arguments are accepted without overflow: a date before
// 29 December 1800 or after 31 December 9999 gives 0 (no date).
Long dayNumber(int year, int month, int day);

// The date of day numbers 1 to lastDayNumber(); all zero for 0 and for numbers outside that range.
YearMonthDay fromDayNumber(Long dayNumber);

// 0 = Sunday ... 6 = Saturday (also for negative numbers).
int weekday(Long dayNumber);

bool isLeap(int year);  // Gregorian rules
// 28 to 31 for months 1 to 12; 0 for any other month.
int daysInMonth(int year, int month);
// The day of the year of a month and day numbered as in a leap year, whatever the year: 1 January
// is 1, 29 February 60, 1 March 61, 31 December 366; 0 for a month outside 1 to 12.
int leapYearDayOfYear(int month, int day);

// The year a date typed with two year digits stands for: 50 to 99 are 1950 to 1999, 00 to 49 are
// 2000 to 2049. `year` is read modulo 100, so a year already given in full is taken by its last
// two digits.
int yearOfTwoDigits(int year);

// A moment in local time: the day number and the hundredths of a second since midnight
// (0 to kHundredthsPerDay - 1).
struct LocalMoment {
    Long day = 0;
    Long time = 0;
    bool operator==(const LocalMoment&) const = default;
};

class Clock {
  public:
    virtual ~Clock();
    virtual LocalMoment now() const = 0;
};

// The computer's clock in the local time zone.
class SystemClock final : public Clock {
  public:
    LocalMoment now() const override;
};

// A clock that shows the moment it was set to, for tests and for replaying work at a known time.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(LocalMoment moment) : moment_(moment) {}
    void set(LocalMoment moment) { moment_ = moment; }
    LocalMoment now() const override { return moment_; }

  private:
    LocalMoment moment_;
};

inline Long today(const Clock& clock) {
    return clock.now().day;
}

}  // namespace tp
