// Referential integrity: one delete routine and one change routine per parent table, all driven by
// one table of cascades (integrity.cpp). Each routine runs as a single transaction over the parent
// and every child table it may touch, with a 2-second lock wait; every failure rolls back and
// leaves the data exactly as before. Routines show nothing: a failure carries the standard warning
// the caller passes to the shell's StandardWarnings::show().
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "store/store.h"
#include "store/translator.h"
#include "store/warnings.h"

namespace tp::store {

enum RoutineCode : int {
    kRoutineOk = 0,
    kRoutineFailed = 1,
    kRoutineChangedElsewhere = 2,  // change routines only: the record now holds the other version
};

struct RoutineResult {
    int code = kRoutineOk;
    std::optional<WarningRequest> warning;  // to be shown by the caller when set
    bool ok() const { return code == kRoutineOk; }
};

class Integrity {
  public:
    Integrity(Store& store, const Translator& translator) : store_(store), tr_(translator) {}

    // Deletes the record at `stamp` (re-read inside the transaction) with all its dependants.
    // Tables with a delete routine: USERS, USERPREF, USERGROUPS, REMINDER, PROJUSER, PROJECT,
    // PEOUSER, PEOPLE, GROUPNAME, ASSIGNMENT, ANNIVERS.
    RoutineResult deleteRecord(TableId table, const Stamp& stamp);
    // Deletes the records as read (each only in the version read) with all their dependants, all
    // or none, in one transaction (a savepoint inside the caller's): the children of each child
    // table go in one keyed statement for the whole batch, so many records cost a few statements.
    RoutineResult deleteRecords(TableId table, std::span<const StoredRow> records);

    // Writes `record` over the stored one at `stamp` and carries changed linking fields over to the
    // children found by their values in `old` (the record as it was read). On 2 (another station
    // changed it first) `record` and `stamp` hold the other station's version, watched again.
    // showOtherChanges selects warning 38 instead of warning 15 for that case.
    // Tables with a change routine: USERPREF, SYSTEMPREF, REMINDER, PROJECT, PEOPLE, ASSIGNMENT,
    // ANNIVERS; USERS, USERGROUPS and GROUPNAME use the same routine from their own forms.
    RoutineResult changeRecord(TableId table, Row& record, Stamp& stamp, const Row& old,
                               bool showOtherChanges);

    template <class T>
    RoutineResult deleteRecord(const Stamp& stamp) {
        return deleteRecord(RecordTable<T>::id, stamp);
    }
    template <class T>
    RoutineResult changeRecord(T& record, Stamp& stamp, const T& old, bool showOtherChanges) {
        Row row = toRow(record);
        RoutineResult r =
            changeRecord(RecordTable<T>::id, row, stamp, toRow(old), showOtherChanges);
        record = fromRow<T>(row);
        return r;
    }

  private:
    // Deletes, in one transaction, the records `read` gives (read inside it) with their
    // dependants.
    RoutineResult deleteInTransaction(
        TableId table, const std::function<Error(std::span<const StoredRow>&)>& read);

    Store& store_;
    const Translator& tr_;
};

}  // namespace tp::store
