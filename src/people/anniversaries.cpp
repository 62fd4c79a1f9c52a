// The day of the year comes from the calendar month and day (leap-year numbering for every year),
// never from a day count divided by a year length, which drifts within a leap cycle. Period reads
// seek the date key to the period's first day and stop past its last, so they cost what they list.
#include "people/anniversaries.h"

#include <limits>

#include "people/key_range.h"
#include "store/casefold.h"
#include "store/dates.h"
#include "store/key_names.h"

namespace tp::people {

Short dayOfYear(Long day) {
    const YearMonthDay date = fromDayNumber(day);
    return date.year == 0 ? 0 : static_cast<Short>(leapYearDayOfYear(date.month, date.day));
}

AnniversaryPeriod anniversaryPeriod(Long today, Long endDate) {
    AnniversaryPeriod p{dayOfYear(today), dayOfYear(endDate)};
    const YearMonthDay end = fromDayNumber(endDate);
    if (end.month == 2 && end.day == 28 && !isLeap(end.year))
        p.last = static_cast<Short>(leapYearDayOfYear(2, 29));
    return p;
}

store::Error readAnniversaries(store::Store& store, Long number,
                               std::optional<std::string_view> shortName,
                               std::vector<AnniversaryRow>& rows) {
    rows.clear();
    const std::string wanted = shortName ? store::foldCase(store::trimRight(*shortName)) : "";
    Anniversary from;
    from.Number = number;
    from.DayOfYear = std::numeric_limits<Short>::min();
    return readRange(
        store, store::keys::anniversary::kNumber, from,
        [&](const Anniversary& a) { return a.Number == number; },
        [&](Anniversary&& a, const store::Stamp& stamp) {
            if (!shortName || store::foldCase(a.ShortName) == wanted)
                rows.push_back({std::move(a), stamp});
        });
}

store::Error readAnniversariesIn(store::Store& store, const AnniversaryPeriod& period,
                                 std::vector<AnniversaryRow>& rows) {
    rows.clear();
    const auto readDays = [&](Short first, Short last) {
        Anniversary from;
        from.DayOfYear = first;
        from.Number = std::numeric_limits<Long>::min();
        return readRange(
            store, "DATEKEY", from, [&](const Anniversary& a) { return a.DayOfYear <= last; },
            [&](Anniversary&& a, const store::Stamp& stamp) {
                rows.push_back({std::move(a), stamp});
            });
    };
    if (!period.wraps()) return readDays(period.first, period.last);
    if (const store::Error e = readDays(period.first, kLastDayOfYear)) return e;
    return readDays(kFirstDayOfYear, period.last);
}

}  // namespace tp::people
