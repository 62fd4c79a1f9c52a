// The day-of-year formula is computed on real numbers as stated (fmod), not with a calendar: what
// matters is that every window gets the same value for the same day. The rows of a person are read
// from the first key at or after (number, lowest day of year) until the number changes.
#include "people/anniversaries.h"

#include <cmath>
#include <limits>

#include "people/key_range.h"
#include "store/casefold.h"

namespace tp::people {

Short dayOfYear(Long day) {
    const double value = std::fmod(static_cast<double>(day) + 363.0, 365.25);
    return static_cast<Short>(std::floor(value < 0 ? value + 365.25 : value));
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
        store, "NUMBER_KEY", from, [&](const Anniversary& a) { return a.Number == number; },
        [&](Anniversary&& a, const store::Stamp& stamp) {
            if (!shortName || store::foldCase(a.ShortName) == wanted)
                rows.push_back({std::move(a), stamp});
        });
}

}  // namespace tp::people
