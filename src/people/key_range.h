// Reading the records of one table that share the leading values of a key (the anniversaries of
// a person, the users of a Limited person): a page read from the first record at or after given
// values, going on while the records still belong to the range.
#pragma once

#include <utility>
#include <vector>

#include "store/store.h"

namespace tp::people {

// Reads `table` in `key` order from the first record at or after `from`, handing each row and its
// stamp to `take` while `inRange(row)` holds. The end of the table is no error.
template <class InRange, class Take>
store::Error readRows(store::Store& store, store::TableId table, const char* key,
                      const store::Row& from, InRange inRange, Take take) {
    constexpr int kPage = 50;
    store::Cursor cursor(store::ReadOrder{table, key});
    store.setToValues(cursor, from);
    for (;;) {
        std::vector<store::StoredRow> page;
        const store::Error e = store.nextPage(cursor, kPage, page);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (store::StoredRow& row : page) {
            if (!inRange(std::as_const(row.row))) return {};
            take(std::move(row.row), row.stamp);
        }
        if (static_cast<int>(page.size()) < kPage) return {};
    }
}

// The same over records of type T.
template <class T, class InRange, class Take>
store::Error readRange(store::Store& store, const char* key, const T& from, InRange inRange,
                       Take take) {
    T record;
    return readRows(
        store, store::RecordTable<T>::id, key, store::toRow(from),
        [&](const store::Row& row) {
            record = store::fromRow<T>(row);
            return inRange(std::as_const(record));
        },
        [&](store::Row&&, const store::Stamp& stamp) { take(std::move(record), stamp); });
}

}  // namespace tp::people
