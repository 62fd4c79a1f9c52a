// Anniversaries as the people windows need them: the day of the year an anniversary recurs on, by
// the one formula every window uses so that stored values and comparisons agree, and the rows of
// one person in calendar order.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/store.h"

namespace tp::people {

// The integer part of ((day + 363) modulo 365.25), 0 to 365. It drifts by at most one day against
// the calendar within a leap cycle: 1 January 1801 (day 4) gives 1, day 368 gives 0.
Short dayOfYear(Long day);

struct AnniversaryRow {
    Anniversary record;
    store::Stamp stamp;
};

// The ANNIVERS rows of person `number` in ANN:NUMBER_KEY order (day of the year). When
// `shortName` is given, only rows whose short name equals it without regard to letter case.
store::Error readAnniversaries(store::Store& store, Long number,
                               std::optional<std::string_view> shortName,
                               std::vector<AnniversaryRow>& rows);

}  // namespace tp::people
