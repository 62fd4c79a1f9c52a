// The report run reads keyset pages of a fixed size, so a check that rejects most records costs the
// pages it visits and nothing more; the first accepted record is found before any page is laid
// out, so a report with nothing to print ends without output.
#include "reports/engine.h"

#include <algorithm>

namespace tp::reports {

namespace {

constexpr int kBatch = 256;
constexpr int kViewOpenWarning = 36;
constexpr int kRetrievalWarning = 35;

}  // namespace

ReportRun::ReportRun(store::Store& store, ReportDefinition definition, PageSize size)
    : store_(store),
      definition_(std::move(definition)),
      composer_(std::move(size), definition_.frame) {}

void ReportRun::fail(int warning, store::Error error, std::string table, bool stop) {
    failure_ = {warning, std::move(error), std::move(table), stop};
    status_ = RunStatus::Failed;
}

RunStatus ReportRun::begin() {
    const RecordSource& source = definition_.source;
    const std::string& label = store::tableDef(source.order.table).label;
    const store::Filter filter = store::Filter::parse(source.filter);
    // A refused filter ends the run: a report without it would print what it was not asked for.
    if (store::Error e = store_.checkFilter(source.order.table, filter, source.bindings))
        return fail(kViewOpenWarning, std::move(e), label), status_;
    cursor_ = store::Cursor(source.order, filter, source.bindings, source.slices);
    store_.setToStart(cursor_);
    if (store::Error e = store_.count(source.order.table, total_))
        return fail(kRetrievalWarning, std::move(e), label), status_;
    if (!readAccepted()) {
        if (status_ != RunStatus::Failed) status_ = RunStatus::NothingToPrint;
        return status_;
    }
    return status_ = RunStatus::Running;
}

bool ReportRun::readAccepted() {
    for (;;) {
        if (batchPos_ == batch_.size()) {
            if (endOfData_) return false;
            const store::Error e = store_.nextPage(cursor_, kBatch, batch_);
            batchPos_ = 0;
            if (e.code == store::kEndOfFile) batch_.clear();
            if (e && e.code != store::kEndOfFile) {
                fail(e.code == store::kInvalidFilter ? kViewOpenWarning : kRetrievalWarning, e,
                     store::tableDef(definition_.source.order.table).label);
                return false;
            }
            if (batch_.size() < static_cast<std::size_t>(kBatch)) endOfData_ = true;
            if (batch_.empty()) return false;
        }
        store::StoredRow& row = batch_[batchPos_++];
        ++visited_;
        Acceptance verdict = definition_.accept ? definition_.accept(row) : Acceptance::yes();
        if (verdict.error) {
            fail(kRetrievalWarning, std::move(verdict.error), std::move(verdict.table),
                 verdict.stop);
            return false;
        }
        if (!verdict.accepted) continue;
        std::swap(accepted_, row);
        return true;
    }
}

RunStatus ReportRun::advance(int records) {
    for (int i = 0; i < records && status_ == RunStatus::Running; ++i) {
        definition_.print(accepted_, composer_);
        ++printed_;
        if (!readAccepted() && status_ != RunStatus::Failed) status_ = RunStatus::Finished;
    }
    return status_;
}

void ReportRun::cancel() {
    if (status_ == RunStatus::Running) status_ = RunStatus::Cancelled;
}

int ReportRun::percent() const {
    if (status_ == RunStatus::Finished) return 100;
    if (total_ <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(99, visited_ * 100 / total_));
}

std::vector<Page> ReportRun::takePages() {
    if (status_ != RunStatus::Finished) return {};
    return composer_.finish();
}

}  // namespace tp::reports
