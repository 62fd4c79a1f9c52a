// Each transaction reads the range from its start again (the assignments deleted before are gone),
// a page at a time, and deletes record by record through the cascade, each in a savepoint of its
// own: a delete that fails is undone alone and the ones before it in the transaction are kept.
// Nothing but a cursor position is held between pages, so memory does not grow with the run.
#include "assign/batch_deletion.h"

#include <limits>
#include <vector>

namespace tp::assign {

using store::TableId;

DeletionRange concludedBefore(Long limit) {
    DeletionRange r;
    r.key = store::keys::assignment::kClose;
    r.from.CloseDate = 1;
    r.inRange = [limit](const Assignment& a) { return a.CloseDate > 0 && a.CloseDate < limit; };
    return r;
}

DeletionRange ofPerson(Long personNumber) {
    DeletionRange r;
    r.key = store::keys::assignment::kPersonNumber;
    r.from.PersonNumber = personNumber;
    r.inRange = [personNumber](const Assignment& a) { return a.PersonNumber == personNumber; };
    return r;
}

namespace {

std::string label() {
    return store::tableDef(TableId::Assignment).label;
}

enum class Step { More, Done, Failed };

// One transaction: deletes from the start of the range until the range ends or the time budget
// is spent. `deleted` counts what this transaction deleted.
Step deleteSome(store::Store& store, store::Integrity& integrity, const DeletionRange& range,
                const DeletionLimits& limits, std::int64_t& deleted,
                std::optional<store::WarningRequest>& failure) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        store::Cursor cursor(store::ReadOrder{TableId::Assignment, range.key});
        store.setToValues(cursor, store::toRow(range.from));
        std::vector<store::StoredRow> page;
        const store::Error e = store.nextPage(cursor, limits.page, page);
        if (e.code == store::kEndOfFile) return Step::Done;
        if (e) {
            failure = store::WarningRequest{store::warnings::kRecordRetrievalError, label(), {}, e};
            return Step::Failed;
        }
        for (const store::StoredRow& row : page) {
            if (!range.inRange(store::fromRow<Assignment>(row.row))) return Step::Done;
            const store::RoutineResult r = integrity.deleteRecord(TableId::Assignment, row.stamp);
            if (!r.ok()) {
                failure = r.warning;
                if (!failure)
                    failure = store::WarningRequest{
                        store::warnings::kDeleteOperationError, label(), {}, {}};
                return Step::Failed;
            }
            ++deleted;
            if (std::chrono::steady_clock::now() - start >= limits.transaction) return Step::More;
        }
        if (static_cast<int>(page.size()) < limits.page) return Step::Done;
    }
}

}  // namespace

DeletionReport deleteAssignments(store::Store& store, store::Integrity& integrity,
                                 const Translator& translator, const DeletionRange& range,
                                 DeletionProgress& progress, const DeletionLimits& limits) {
    DeletionReport report;
    const TableId tables[] = {TableId::Assignment, TableId::Reminder, TableId::ProjAssgn};
    for (;;) {
        if (const store::Error e = store.begin(tables, store.options().lockWaitMs)) {
            report.failure = store::WarningRequest{store::warnings::kTransactionFramingError,
                                                   translator.translate("Delete"), label(), e};
            return report;
        }
        std::int64_t inThis = 0;
        const Step step = deleteSome(store, integrity, range, limits, inThis, report.failure);
        if (const store::Error e = store.commit()) {
            report.failure =
                store::WarningRequest{store::warnings::kDeleteOperationError, label(), {}, e};
            return report;
        }
        report.deleted += inThis;
        if (step != Step::More) return report;
        if (!progress.carryOn(report.deleted)) {
            report.cancelled = true;
            return report;
        }
    }
}

}  // namespace tp::assign
