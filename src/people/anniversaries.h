// Anniversaries as the people windows need them: the day of the year an anniversary recurs on,
// numbered from the calendar month and day the same way in every year, the period a list of
// upcoming anniversaries covers, and the rows of one person in calendar order.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/store.h"

namespace tp::people {

// The day of the year of a date, numbered as in a leap year whatever the date's year: 1 January
// is 1, 29 February 60, 1 March 61, 31 December 366. A calendar day has one number in every year,
// so one person's anniversaries on the same calendar day share a number (the unique date key),
// and a list whose period ends today always finds today's anniversaries. 0 for no date.
Short dayOfYear(Long day);

inline constexpr Short kFirstDayOfYear = 1;
inline constexpr Short kLastDayOfYear = 366;

// The days of the year an upcoming-anniversaries list covers, from `first` to `last` inclusive;
// when `last` is below `first` the period runs past 31 December: from `first` to 366, then from
// 1 to `last`.
struct AnniversaryPeriod {
    Short first = kFirstDayOfYear;
    Short last = kFirstDayOfYear;

    bool wraps() const { return last < first; }
    bool contains(Short day) const {
        return wraps() ? day >= first || day <= last : day >= first && day <= last;
    }
};

// The period from `today` to `endDate`, whatever the end date's year (a period is never longer
// than a year). In a year without 29 February, a period that ends on 28 February takes in the
// anniversaries of 29 February: they are celebrated on 28 February in common years.
AnniversaryPeriod anniversaryPeriod(Long today, Long endDate);

struct AnniversaryRow {
    Anniversary record;
    store::Stamp stamp;
};

// The ANNIVERS rows of person `number` in ANN:NUMBER_KEY order (day of the year). When
// `shortName` is given, only rows whose short name equals it without regard to letter case.
store::Error readAnniversaries(store::Store& store, Long number,
                               std::optional<std::string_view> shortName,
                               std::vector<AnniversaryRow>& rows);

// The ANNIVERS rows whose day of the year lies in the period, in ANN:DATEKEY order, the days up
// to 31 December before those from 1 January. Only the period's range of the key is read.
store::Error readAnniversariesIn(store::Store& store, const AnniversaryPeriod& period,
                                 std::vector<AnniversaryRow>& rows);

}  // namespace tp::people
