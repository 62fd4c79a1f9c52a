// Each transaction reads the range from its start again (the assignments deleted before are gone),
// a page at a time, and deletes each page through the referential-integrity batch delete in a
// savepoint of its own: children by one keyed statement per child table, the assignments by
// position. A page that fails is undone and deleted again one assignment at a time, so the ones
// before the failing one are kept and counted. Only one page is held, so memory does not grow. A
// page that takes more than half the time budget makes the next pages smaller (see nextPageSize).
// The budget counts the commit as expected from the last one (on a large file writing the journal
// and the pages out takes longer than the deleting), and a transaction takes another page only
// when one like the last, with its part of the commit, still fits.
#include "assign/batch_deletion.h"

#include <algorithm>
#include <span>
#include <vector>

namespace tp::assign {

using store::TableId;

constexpr int kSmallestPage = 8;

CommitEstimate::Duration CommitEstimate::expected(std::int64_t deleted, Duration deleting) const {
    if (!perAssignment_) return deleting;
    return Duration(static_cast<Duration::rep>(*perAssignment_ * static_cast<double>(deleted)));
}

void CommitEstimate::observe(std::int64_t deleted, Duration took) {
    if (deleted > 0)
        perAssignment_ = static_cast<double>(took.count()) / static_cast<double>(deleted);
}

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

// Deletes a batch whose delete failed one assignment at a time, so the ones before the failing
// one stay deleted and the count is exact; the failure is the first single delete's.
Step deleteOneByOne(store::Integrity& integrity, std::span<const store::StoredRow> batch,
                    std::int64_t& deleted, std::optional<store::WarningRequest>& failure) {
    for (const store::StoredRow& row : batch) {
        const store::RoutineResult r = integrity.deleteRecords(TableId::Assignment, {&row, 1});
        if (!r.ok()) {
            failure = r.warning;
            if (!failure)
                failure =
                    store::WarningRequest{store::warnings::kDeleteOperationError, label(), {}, {}};
            return Step::Failed;
        }
        ++deleted;
    }
    return Step::More;
}

// The size of the next page after one of `size` assignments took `took`: halved (down to 8) when
// one page took more than half the transaction budget, so a transaction on a large file with a cold
// cache does not overrun its budget by a whole page; doubled back (up to the limit) when pages are
// quick again.
int nextPageSize(const DeletionLimits& limits, int size, std::chrono::steady_clock::duration took) {
    const int smallest = std::min(kSmallestPage, limits.page);
    if (took > limits.transaction / 2) return std::max(smallest, size / 2);
    if (took < limits.transaction / 8) return std::min(limits.page, size * 2);
    return size;
}

// One transaction: deletes from the start of the range, a page of assignments at a time (each
// page with its reminders and links in a few keyed statements), until the range ends or another
// page would not fit the time budget. `deleted` counts what this transaction deleted.
Step deleteSome(store::Store& store, store::Integrity& integrity, const DeletionRange& range,
                const DeletionLimits& limits, const CommitEstimate& commit, int& pageSize,
                std::int64_t& deleted, std::optional<store::WarningRequest>& failure) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<store::StoredRow> page;
    for (;;) {
        const auto pageStart = std::chrono::steady_clock::now();
        const int asked = pageSize;
        store::Cursor cursor(store::ReadOrder{TableId::Assignment, range.key});
        store.setToValues(cursor, store::toRow(range.from));
        const store::Error e = store.nextPage(cursor, asked, page);
        if (e.code == store::kEndOfFile) return Step::Done;
        if (e) {
            failure = store::WarningRequest{store::warnings::kRecordRetrievalError, label(), {}, e};
            return Step::Failed;
        }
        const auto past = std::ranges::find_if(page, [&](const store::StoredRow& row) {
            return !range.inRange(store::fromRow<Assignment>(row.row));
        });
        const std::span<const store::StoredRow> batch(page.begin(), past);
        if (!batch.empty()) {
            if (integrity.deleteRecords(TableId::Assignment, batch).ok())
                deleted += static_cast<std::int64_t>(batch.size());
            else if (deleteOneByOne(integrity, batch, deleted, failure) == Step::Failed)
                return Step::Failed;
        }
        const auto now = std::chrono::steady_clock::now();
        pageSize = nextPageSize(limits, asked, now - pageStart);
        if (past != page.end() || static_cast<int>(page.size()) < asked) return Step::Done;
        // Another page like this one, with its part of the commit, must fit in what is left.
        const auto spent = now - start + commit.expected(deleted, now - start);
        const auto another = now - pageStart + commit.expected(asked, now - pageStart);
        if (spent + another > limits.transaction) return Step::More;
    }
}

// Gives the pages the run freed back to the file system in short steps, each a transaction of its
// own; asks the progress between steps, so Cancel stops it too. A failed step leaves the free
// pages in the file, where later writes reuse them: nothing is lost, so it is only recorded.
void compact(store::Store& store, const DeletionLimits& limits, DeletionProgress& progress,
             DeletionReport& report) {
    for (;;) {
        std::int64_t left = 0;
        if (const store::Error e =
                store.releaseFreePages(store::FileId::Data, limits.compactPages, left)) {
            report.compaction = e;
            return;
        }
        if (left == 0 || !progress.carryOn(report.deleted)) return;
    }
}

}  // namespace

DeletionReport deleteAssignments(store::Store& store, store::Integrity& integrity,
                                 const Translator& translator, const DeletionRange& range,
                                 DeletionProgress& progress, const DeletionLimits& limits) {
    DeletionReport report;
    int pageSize = limits.page;  // kept from one transaction to the next
    CommitEstimate commits;
    const TableId tables[] = {TableId::Assignment, TableId::Reminder, TableId::ProjAssgn};
    // Keeping the journal only saves time: when the mode does not change, the run goes on as is.
    const bool journalKept = store.keepJournal(store::FileId::Data, true).ok();
    for (;;) {
        if (const store::Error e = store.begin(tables, store.options().lockWaitMs)) {
            report.failure = store::WarningRequest{store::warnings::kTransactionFramingError,
                                                   translator.translate("Delete"), label(), e};
            break;
        }
        std::int64_t inThis = 0;
        const Step step =
            deleteSome(store, integrity, range, limits, commits, pageSize, inThis, report.failure);
        const auto committing = std::chrono::steady_clock::now();
        if (const store::Error e = store.commit()) {
            report.failure =
                store::WarningRequest{store::warnings::kDeleteOperationError, label(), {}, e};
            break;
        }
        commits.observe(inThis, std::chrono::steady_clock::now() - committing);
        report.deleted += inThis;
        if (step != Step::More) break;
        if (!progress.carryOn(report.deleted)) {
            report.cancelled = true;
            break;
        }
    }
    if (report.deleted > 0) compact(store, limits, progress, report);
    // A journal left kept (its header cleared) is read by every station as none; the next commit
    // of a station that removes its journal removes it.
    if (journalKept) (void)store.keepJournal(store::FileId::Data, false);
    return report;
}

}  // namespace tp::assign
