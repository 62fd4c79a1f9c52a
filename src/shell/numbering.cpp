// The highest number is read afresh before every add, so each retry starts from what the other
// stations have added meanwhile.
#include "shell/numbering.h"

namespace tp::shell {

// Moves past the end of the key's order and steps back once, so the row read is the last in key
// order.
store::Error highestNumber(store::Store& store, const store::ReadOrder& key,
                           const std::function<Long(const store::Row&)>& numberOf, Long& highest) {
    store::Cursor last(key);
    store.setToEnd(last);
    store::StoredRow row;
    const store::Error e = store.previous(last, row);
    highest = e ? 0 : numberOf(row.row);
    // End of file means an empty table: highest stays 0, so the first add takes 1, and no error is
    // returned.
    return e.code == store::kEndOfFile ? store::Error{} : e;
}

bool addNumbered(Session& session, const store::ReadOrder& key,
                 const std::function<Long(const store::Row&)>& numberOf,
                 const std::function<store::Error(Long number)>& add) {
    for (;;) {
        store::Error failure;
        for (int attempt = 0; attempt < kNumberingAttempts; ++attempt) {
            Long highest = 0;
            if (const store::Error e = highestNumber(session.store, key, numberOf, highest)) {
                session.warnings.show(store::warnings::kRecordRetrievalError, e,
                                      store::tableDef(key.table).label);
                return false;
            }
            // Example: highest 41 gives 42; if another station took 42 first, the unique key fails
            // and the next attempt reads 42 and tries 43.
            failure = add(highest + 1);
            if (failure.ok()) return true;
        }
        if (session.warnings.show(store::warnings::kAutoNumberFailed, failure) != kRetry)
            return false;
    }
}

}  // namespace tp::shell
