// Reading the records of one table that share the leading values of a key (the anniversaries of
// a person, the users of a Limited person): a page read from the first record at or after given
// values, going on while the records still belong to the range.
#pragma once

#include <utility>
#include <vector>

#include "store/store.h"

namespace tp::people {

// Reads T in `key` order from the first record at or after `from`, handing each record and its
// stamp to `take` while `inRange(record)` holds. The end of the table is no error.
template <class T, class InRange, class Take>
store::Error readRange(store::Store& store, const char* key, const T& from, InRange inRange,
                       Take take) {
    constexpr int kPage = 50;
    store::Cursor cursor(store::ReadOrder{store::RecordTable<T>::id, key});
    store.setToValues(cursor, store::toRow(from));
    for (;;) {
        std::vector<store::StoredRow> page;
        const store::Error e = store.nextPage(cursor, kPage, page);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (store::StoredRow& row : page) {
            T record = store::fromRow<T>(row.row);
            if (!inRange(record)) return {};
            take(std::move(record), row.stamp);
        }
        if (static_cast<int>(page.size()) < kPage) return {};
    }
}

}  // namespace tp::people
