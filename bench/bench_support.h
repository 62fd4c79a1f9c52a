// What the store benchmarks stand on: cached data sets (generated once, reused while their
// generation options stay the same), a plain SQLite connection beside the store's for the "raw"
// figures, and the query-plan check of page reads.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datagen.h"
#include "store/store.h"
#include "views/page_model.h"

namespace tp::bench {

// A connection of its own on a data file, set up like the store's (rollback journal, full sync,
// page cache size, no SQLite mutex: one thread uses it).
class RawDb {
  public:
    RawDb() = default;
    explicit RawDb(const std::filesystem::path& file);
    RawDb(RawDb&& other) noexcept;
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    RawDb& operator=(RawDb&& other) noexcept;
    ~RawDb();
    sqlite3* get() const { return db_; }
    void exec(const std::string& sql);  // throws std::runtime_error with SQLite's message

  private:
    sqlite3* db_ = nullptr;
};

// A statement prepared once and run many times with bound values.
class RawStatement {
  public:
    RawStatement() = default;
    RawStatement(sqlite3* db, const std::string& sql);  // throws std::runtime_error
    RawStatement(RawStatement&& other) noexcept;
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    RawStatement& operator=(RawStatement&& other) noexcept;
    ~RawStatement();

    int parameterCount() const;
    // Resets the statement and binds `params` in order; step it through handle().
    void bind(const std::vector<store::Value>& params);
    sqlite3_stmt* handle() const { return st_; }
    // Resets, binds and steps through every row, reading every column into a value as the store
    // reads a record (numbers as integers, texts as strings) and into the rows of the previous run,
    // so that their storage is reused as it is by a store caller that keeps its page. Returns the
    // rows read; column 0 of each goes to `firstColumn` when given. Throws std::runtime_error on an
    // SQLite error.
    int run(const std::vector<store::Value>& params,
            std::vector<std::int64_t>* firstColumn = nullptr);
    // The rows the last run read.
    std::span<const std::vector<store::Value>> rows() const { return {rows_.data(), count_}; }
    // A sum over every value the last run read, so that reading them cannot be optimized away.
    std::int64_t checksum() const;

  private:
    sqlite3_stmt* st_ = nullptr;
    std::vector<bool> text_;  // per column, learnt from the first row read
    std::vector<std::vector<store::Value>> rows_;
    std::size_t count_ = 0;
};

// One benchmark data set: its folder under the data root, a store station with ASSIGNMENT,
// REMINDER and PROJASSGN open, and a raw connection on the same TPLDATA.DAT.
struct DataSet {
    std::string label;  // "1k", "1M"
    GenerateOptions options;
    std::unique_ptr<store::Store> store;
    RawDb raw;
};

// A copy of an open data set in `folder` (emptied first), with a store station and a raw
// connection of its own, for benchmarks that write: the cached set stays as it was generated.
// The copy is synced to the disk, so the first timed commit on it does not write it out.
store::Error copyDataSet(const DataSet& from, const std::filesystem::path& folder, DataSet& to);

// "_rid", "_version" and every value column of a table, in the order the store reads them.
std::string selectList(const store::TableDef& def);

// BENCH_DATA from the environment, else the bench-data folder of the source tree.
std::filesystem::path dataRoot();

// The generation options of the data set a label names: "<n>[k|M]" assignments ("1k", "1M"), with
// people and reminders in the proportions of the full size (1 person per 10, 1 reminder per 5
// assignments), 200 users unless "u<users>" follows ("1Mu10000"), a fixed seed and reference day.
// A final "p" adds projects, 1 per 200 assignments (at least 5), and links of 3 assignments in 10
// ("1Mp": 5,000 projects, 300,000 links). Throws std::invalid_argument for a label of another form.
GenerateOptions dataSetOptions(const std::filesystem::path& folder, const std::string& label);

// Opens the data set of a label (kept in a folder of that name under dataRoot()), generating it
// first when its folder holds no set made with the same options; a set with projects is made from
// a copy of its set without them. Progress goes to stderr.
store::Error openDataSet(DataSet& set, const std::string& label);

// The labels of a comma-separated list ("1k,1M").
std::vector<std::string> splitLabels(std::string_view list);

// Takes --tp_sizes=LIST out of the command line (the rest is left for Google Benchmark) and returns
// LIST, "1k,1M" when it is not given.
std::string takeSizesFlag(int& argc, char** argv);
// Opens the data set of every label in `sizes` into `sets`, each handed to `prepare` (which may
// throw). False, with the reason on stderr after `tool`'s name, when one cannot be had.
bool openDataSets(const std::string& sizes, std::vector<std::unique_ptr<DataSet>>& sets,
                  const std::function<void(DataSet&)>& prepare, const char* tool);

// The keyset query of a list's first page in `order` on the set's plain connection, with the
// values it binds: the order's filter and slices (their names taken from `bindings`), from the
// start of the order or, given `from` (the key values as the index compares them), from those
// values. False when the filter does not compile.
struct RawPage {
    RawStatement statement;
    std::vector<store::Value> params;
};
bool rawPage(DataSet& set, store::TableId table, const views::SortOrder& order,
             const store::FilterBindings& bindings, const std::vector<store::Value>& from, int n,
             RawPage& out);
// The page after record `last` of the same order, filter and slices, as the store reads it from
// there (false when the store reads it otherwise, slice by slice).
bool rawPageAfter(DataSet& set, store::TableId table, const views::SortOrder& order,
                  const store::FilterBindings& bindings, const store::StoredRow& last, int n,
                  RawPage& out);

// The users of a data set in physical order of USERS (the generator made the busiest first).
// Throws std::runtime_error when USERS cannot be read or is empty.
std::vector<std::string> userNames(store::Store& store);

// EXPLAIN QUERY PLAN of a statement, one line per step, indented by depth.
std::vector<std::string> queryPlan(sqlite3* db, const std::string& sql,
                                   const std::vector<store::Value>& params);
// Why a page plan is not a seek in key order (empty when it is): a table step that reads rows
// without an index, a sort in a temporary b-tree below the final merge of a union, or, for a page
// that continues from a position (`anchored`), an index walked from its start instead of searched.
std::string planProblem(const std::vector<std::string>& plan, bool anchored);

}  // namespace tp::bench
