// Numbering a new record the way every form does it: the number after the highest one in the
// table's unique number key, taken by adding the record at once. Two stations that read the same
// highest number cannot both add it: the second add breaks the unique key and tries again with
// the number after the new highest one.
#pragma once

#include <functional>

#include "shell/session.h"

namespace tp::shell {

// Adds that fail one after the other before the user is asked whether to go on.
inline constexpr int kNumberingAttempts = 3;

// The number of the last record in the order of `key` (through `numberOf`); 0 when the table is
// empty, which is not an error.
store::Error highestNumber(store::Store& store, const store::ReadOrder& key,
                           const std::function<Long(const store::Row&)>& numberOf, Long& highest);

template <class T>
store::Error highestNumber(store::Store& store, const char* key, Long T::*number, Long& highest) {
    return highestNumber(
        store, store::ReadOrder{store::RecordTable<T>::id, key},
        [number](const store::Row& row) { return store::fromRow<T>(row).*number; }, highest);
}

// Reads the highest number and hands the next one to `add`, kNumberingAttempts times at most;
// then standard warning 25 offers Retry (as many attempts again) or Cancel. A read error other
// than the end of the table shows standard warning 35 naming the table and gives up. True when
// an add succeeded.
bool addNumbered(Session& session, const store::ReadOrder& key,
                 const std::function<Long(const store::Row&)>& numberOf,
                 const std::function<store::Error(Long number)>& add);

// Adds the buffer's record numbered in its member `number`; on success the buffer holds the
// record and stamp as added, otherwise it is left as it was. `beforeAdd` is told each number just
// before its add (a test lets another station take it first).
template <class T>
bool addNumbered(Session& session, const char* key, Long T::*number, RecordBuffer<T>& buffer,
                 const std::function<void(Long)>& beforeAdd = {}) {
    return addNumbered(
        session, store::ReadOrder{store::RecordTable<T>::id, key},
        [number](const store::Row& row) { return store::fromRow<T>(row).*number; },
        [&](Long next) {
            if (beforeAdd) beforeAdd(next);
            T record = buffer.record;
            record.*number = next;
            store::Stamp stamp;
            const store::Error e = session.store.add(record, &stamp);
            if (e.ok()) {
                buffer.record = std::move(record);
                buffer.stamp = stamp;
            }
            return e;
        });
}

}  // namespace tp::shell
