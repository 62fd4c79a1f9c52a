// Dates as tests write them, "2026-03-10": the same text on every machine, whatever its locale.
#pragma once

#include <cstdio>
#include <string>

#include "store/dates.h"

namespace tp::test {

inline std::string isoDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace tp::test
