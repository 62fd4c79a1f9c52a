// Migration 4: the stored day of the year of every anniversary, renumbered from the calendar month
// and day (leap-year numbering, 1 January = 1 ... 31 December = 366) instead of a day count that
// drifted within the leap cycle. Two anniversaries of one person that the drift kept apart but that
// fall on the same calendar day keep both rows: the later one takes the nearest free day.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/dates.h"
#include "store/migrations/migrations.h"

namespace tp::store::migrations {

namespace {

int calendarDay(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return d.year == 0 ? 0 : leapYearDayOfYear(d.month, d.day);
}

// The free day nearest to `wanted` (later days first on a tie) among 0 to 366 for one person.
int nearestFree(const std::set<int>& taken, int wanted) {
    for (int step = 0; step <= 366; ++step) {
        for (int day : {wanted + step, wanted - step})
            if (day >= 0 && day <= 366 && !taken.contains(day)) return day;
    }
    return wanted;  // a person with an anniversary on every day: cannot happen by the unique key
}

}  // namespace

void renumberAnniversaryDays(Context& c) {
    SQLite::Statement has(c.db, "SELECT count(*) FROM " + c.schema +
                                    ".sqlite_master WHERE type = 'table' AND name = "
                                    "'ANNIVERS'");
    has.executeStep();
    if (has.getColumn(0).getInt() == 0) return;
    const std::string table = c.schema + ".\"ANNIVERS\"";

    struct Row {
        std::int64_t rid;
        Long number;
        int day;
    };
    std::vector<Row> rows;
    std::map<Long, std::set<int>> taken;  // per person number
    SQLite::Statement read(c.db, "SELECT \"_rid\", \"Date\", \"Number\", \"DayOfYear\" FROM " +
                                     table + " ORDER BY \"_rid\"");
    while (read.executeStep()) {
        const Long number = read.getColumn(2).getInt();
        std::set<int>& days = taken[number];
        const int day = nearestFree(days, calendarDay(read.getColumn(1).getInt()));
        days.insert(day);
        if (day != read.getColumn(3).getInt())
            rows.push_back({read.getColumn(0).getInt64(), number, day});
    }
    if (rows.empty()) return;
    // Out of the way first, so that no intermediate state meets the unique date key.
    SQLite::Statement park(
        c.db, "UPDATE " + table + " SET \"DayOfYear\" = -1 - \"_rid\" WHERE \"_rid\" = ?");
    for (const Row& r : rows) {
        park.bind(1, r.rid);
        park.exec();
        park.reset();
    }
    SQLite::Statement put(c.db, "UPDATE " + table +
                                    " SET \"DayOfYear\" = ?, \"_version\" = \"_version\" + 1 "
                                    "WHERE \"_rid\" = ?");
    for (const Row& r : rows) {
        put.bind(1, r.day);
        put.bind(2, r.rid);
        put.exec();
        put.reset();
    }
}

}  // namespace tp::store::migrations
