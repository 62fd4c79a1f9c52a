// The one run every report goes through: read the report's table in its order through keyset
// pages restricted by its filter, decide for each record whether it prints (the record check),
// and lay the accepted ones out in bands on pages. The run is driven in steps of a bounded number
// of records, so the window showing its progress stays responsive and a Cancel takes effect
// between two steps; it holds no statement open and never the whole table in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/composer.h"
#include "reports/page.h"
#include "store/store.h"

namespace tp::reports {

// Where a report's records come from: a table in a key's order (empty key: stored order), a filter
// in the store's syntax with the names it uses, and, where the filter accepts only a user's own
// records, the slices of the key that hold them.
struct RecordSource {
    store::ReadOrder order;
    std::string filter;
    store::FilterBindings bindings;
    std::vector<store::KeySlice> slices;
};

// The verdict of a record check. A look-up that failed ends the run: `error` is set and `table`
// names the table read; `stop` asks for a stop message instead of "Record Retrieval Error".
struct Acceptance {
    bool accepted = false;
    store::Error error;
    std::string table;
    bool stop = false;

    static Acceptance yes() { return {true, {}, {}, false}; }
    static Acceptance no() { return {}; }
};

struct ReportDefinition {
    std::vector<store::TableId> tables;  // opened for the run (the source's table first)
    RecordSource source;
    PageFrame frame;
    // Accept or skip a record the store returned; null accepts every record.
    std::function<Acceptance(const store::StoredRow&)> accept;
    // The bands of one accepted record. A look-up failing here is taken as "nothing to add".
    std::function<void(const store::StoredRow&, PageComposer&)> print;
};

enum class RunStatus { Running, Finished, NothingToPrint, Cancelled, Failed };

// Why a run failed: the standard warning to show (36 "View Open Error", 35 "Record Retrieval
// Error") with the error and the table's label, or a stop naming the table.
struct RunFailure {
    int warning = 0;
    store::Error error;
    std::string table;
    bool stop = false;
};

class ReportRun {
  public:
    ReportRun(store::Store& store, ReportDefinition definition, PageSize size);

    // Opens the view and reads until the record check accepts a record: Running when one was
    // found, NothingToPrint when none, Failed when the filter was refused or a read failed.
    RunStatus begin();
    // Lays out up to `records` accepted records (reading on past the ones the check skips) and
    // returns Running while more may follow, Finished at the end of the data.
    RunStatus advance(int records);
    // Ends the run without output; pages laid out so far are dropped.
    void cancel();

    RunStatus status() const { return status_; }
    const RunFailure& failure() const { return failure_; }
    // 0 to 100: the share of the table's records visited so far; 100 once finished.
    int percent() const;
    std::int64_t visited() const { return visited_; }
    std::int64_t printed() const { return printed_; }
    int pageCount() const { return composer_.pageCount(); }
    // The finished pages (Finished only; empty otherwise). Called once.
    std::vector<Page> takePages();

  private:
    // The next record the check accepts into `accepted_`; false at the end or on a failure.
    bool readAccepted();
    void fail(int warning, store::Error error, std::string table, bool stop = false);

    store::Store& store_;
    ReportDefinition definition_;
    PageComposer composer_;
    store::Cursor cursor_;
    std::vector<store::StoredRow> batch_;
    std::size_t batchPos_ = 0;
    bool endOfData_ = false;
    store::StoredRow accepted_;
    std::int64_t total_ = 0;
    std::int64_t visited_ = 0;
    std::int64_t printed_ = 0;
    RunStatus status_ = RunStatus::Running;
    RunFailure failure_;
};

}  // namespace tp::reports
