// Store benchmarks: 20-record pages in key order at the start, middle and end of ASSIGNMENT, with
// and without filters, plus get by key, add, put and cascade delete, each beside the same SQL run
// on a plain SQLite connection ("raw"), so that every store figure has its floor next to it.
// The raw side binds the parameters the store binds, computed here from the anchor record; each
// case first checks that both sides return the same records and prints the query plan once.
//   tp_store_bench [--tp_sizes=1k,1M] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "store/casefold.h"
#include "store/integrity.h"
#include "store/translator.h"

namespace tp::bench {
namespace {

using store::Error;
using store::Filter;
using store::KeyDef;
using store::Row;
using store::StoredRow;
using store::TableId;
using store::Value;

// Every page read, from the store and from the raw statement alike, asks for this many records.
constexpr int kPage = 20;
// removeAdded deletes every record at or above this number, so the adds, the insert check and the
// cascade families must all number from here up.
constexpr std::int64_t kFirstNewNumber = 1'000'000'000;  // above every generated number
// Draws may repeat, so the sample can hold fewer distinct numbers; sampleRecords keeps each once.
constexpr std::size_t kSampleSize = 1000;                // records drawn for gets and puts

const store::TableDef& assignmentDef() {
    return store::tableDef(TableId::Assignment);
}

// Looks the field up by name and returns the value slot it is stored in; the field must exist in
// the definition, since the index from findField is used as it is.
int slotOf(const store::TableDef& def, std::string_view field) {
    return def.fields[static_cast<std::size_t>(def.findField(field))].slot;
}

// Wraps a name in double quotes for use as an SQL identifier, e.g. AssignNumber becomes
// "AssignNumber".
std::string sqlIdent(const std::string& name) {
    return "\"" + name + "\"";
}

// Qualifies the stored table name with the main schema, the form used in every raw statement built
// here.
std::string tableOf(const store::TableDef& def) {
    return "main." + sqlIdent(def.storedName);
}

// ---- Pages ----

enum class Spot { Start, Middle, Values, End };

// Gives the spot's part of a case name such as "DUEDATE_KEY/middle/open/1M".
const char* spotName(Spot s) {
    switch (s) {
        case Spot::Start:
            return "start";
        case Spot::Middle:
            return "middle";
        case Spot::Values:
            return "values";
        case Spot::End:
            return "end";
    }
    return "";
}

// The name goes into the case name; the text is parsed with Filter::parse, and an empty text means
// no filter at all.
struct FilterCase {
    const char* name;
    const char* text;
};
constexpr FilterCase kFilters[] = {
    {"all", ""}, {"open", "ASS:CloseDate = 0"}, {"prio5", "ASS:Priority >= 5"}};
constexpr const char* kKeys[] = {"DUEDATE_KEY", "CLOSEDUEDATE_KEY", "NAME_KEY", "PERSONDATE_KEY"};
// Every key is read with every filter at every spot: 4 keys × 3 filters × 4 spots make 48 page
// cases per data set, each registered twice (store and raw).
constexpr Spot kSpots[] = {Spot::Start, Spot::Middle, Spot::Values, Spot::End};

// The value key component i compares: folded text for a case-insensitive text component.
Value componentValue(const KeyDef& key, std::size_t i, const Row& row) {
    // The component names a field by index; its value is read from the row's slot for that field.
    const store::FieldDef& f = assignmentDef().fields[key.components[i].field];
    const Value& v = row.values[f.slot];
    // Folded only for a string field in a key that ignores case, so the raw side binds the same
    // text the store compares against.
    if (f.type == store::FieldType::String && !key.caseSensitive)
        return store::foldCase(std::get<std::string>(v));
    return v;
}

// The parameters of a page read, in the order the store binds them: the filter's first; from a
// position, a key whose components all run one way compares one row value (key values, then the
// rowid when continuing after a record); a key of mixed directions is a union of branches, the
// deepest first, each with the filter's parameters, the equal leading values and the value it
// passes (the rowid in the branch that ties every component). Reading forward from values also
// takes the records equal to them, in a leading branch of its own.
std::vector<Value> pageParams(const KeyDef& key, const std::vector<Value>& filterParams, Spot spot,
                              const StoredRow& anchor) {
    std::vector<Value> params = filterParams;
    // From the start or the end there is no position to compare, so only the filter's parameters
    // are bound.
    if (spot == Spot::Start || spot == Spot::End) return params;
    const std::size_t comps = key.components.size();
    std::vector<Value> values;
    for (std::size_t i = 0; i < comps; ++i)
        values.push_back(componentValue(key, i, anchor.row));
    // The anchor's rowid breaks ties between records with equal key values when continuing after
    // the record.
    const Value rid = anchor.stamp.pos.id;
    bool uniform = true;
    for (const auto& c : key.components)
        uniform = uniform && !c.descending;
    // All components ascending: the filter's parameters, then one value per component, then the
    // rowid for Middle only; with two components and F filter parameters that is F + 3 for Middle
    // and F + 2 for Values.
    if (uniform) {
        params.insert(params.end(), values.begin(), values.end());
        if (spot == Spot::Middle) params.push_back(rid);
        return params;
    }
    // The branches each repeat the filter's parameters, so the list is rebuilt from empty.
    params.clear();
    // A branch binds the filter's parameters, the first `equal` component values, then the value
    // it must pass, if any.
    auto branch = [&](std::size_t equal, const Value* past) {
        params.insert(params.end(), filterParams.begin(), filterParams.end());
        params.insert(params.end(), values.begin(), values.begin() + equal);
        if (past) params.push_back(*past);
    };
    // Reading from values gets an extra leading branch that takes records equal in every component
    // and passes nothing.
    if (spot == Spot::Values) branch(comps, nullptr);
    // Counts depth down to zero; e.g. two components, Middle: branch(2, rid), branch(1,
    // values[1]), branch(0, values[0]), giving 3F + 6 parameters; Values gives 3F + 5.
    for (std::size_t depth = spot == Spot::Values ? comps : comps + 1; depth-- > 0;)
        branch(depth, depth < comps ? &values[depth] : &rid);
    return params;
}

struct PageCase {
    std::string name;  // "DUEDATE_KEY/middle/open/1M"
    // Points into a data set owned by Benchmarks::sets.
    DataSet* set = nullptr;
    store::Cursor cursor;
    Spot spot = Spot::Start;
    // The middle record of the key and filter; used for Middle and Values, ignored for Start and
    // End.
    StoredRow anchor;
    // Runs the exact SQL the store built for this position, with params bound.
    RawStatement raw;
    std::vector<Value> params;
    // Filled by each readPage call; holds the last page read.
    std::vector<StoredRow> rows;
};

// Puts the cursor where the spot asks: before the first or after the last record, just after the
// anchor record, or at the anchor's key values.
void place(store::Store& s, PageCase& pc) {
    switch (pc.spot) {
        case Spot::Start:
            s.setToStart(pc.cursor);
            break;
        case Spot::Middle:
            s.setToRecord(pc.cursor, pc.anchor);
            break;
        case Spot::Values:
            s.setToValues(pc.cursor, pc.anchor.row);
            break;
        case Spot::End:
            s.setToEnd(pc.cursor);
            break;
    }
}

// Re-places the cursor on every call, so each iteration reads the same page instead of moving on;
// from the end it reads backward.
Error readPage(PageCase& pc) {
    store::Store& s = *pc.set->store;
    place(s, pc);
    return pc.spot == Spot::End ? s.previousPage(pc.cursor, kPage, pc.rows)
                                : s.nextPage(pc.cursor, kPage, pc.rows);
}

// Query plans, printed once per SQL text, and the ones that are not seeks.
struct PlanLog {
    // SQL texts whose plans were already printed.
    std::set<std::string> printed;
    // One line per case whose plan planProblem reports, with its SQL; main prints them before the
    // runs.
    std::vector<std::string> problems;

    // Positioned reads (Middle, Values) are checked as positioned; a problem is recorded for every
    // case, but the plan is printed only the first time its SQL text is seen.
    void check(const PageCase& pc, const std::string& sql) {
        auto plan = queryPlan(pc.set->raw.get(), sql, pc.params);
        std::string problem = planProblem(plan, pc.spot == Spot::Middle || pc.spot == Spot::Values);
        if (!problem.empty()) problems.push_back(pc.name + ": " + problem + "\n    SQL: " + sql);
        if (!printed.insert(sql).second) return;
        std::fprintf(stderr, "PLAN %s [%s]\n  SQL: %s\n", pc.name.c_str(),
                     problem.empty() ? "seek" : problem.c_str(), sql.c_str());
        for (const auto& line : plan)
            std::fprintf(stderr, "    %s\n", line.c_str());
    }
};

// An empty filter adds no SQL and no parameters; the SQL text is handed back only when asked for.
std::vector<Value> filterParamsOf(const Filter& f, std::string* sql = nullptr) {
    std::string text;
    std::vector<Value> params;
    if (!f.empty()) f.toSql(assignmentDef(), {}, text, params);
    if (sql) *sql = text;
    return params;
}

// The record halfway through the key order among the records the filter keeps.
StoredRow middleRecord(DataSet& set, const char* key, const Filter& filter) {
    // Counts the records the filter keeps with a raw count(*) over the same WHERE text.
    std::string filterSql;
    std::vector<Value> fp = filterParamsOf(filter, &filterSql);
    RawStatement count(set.raw.get(), "SELECT count(*) FROM " + tableOf(assignmentDef()) +
                                          (filterSql.empty() ? "" : " WHERE " + filterSql));
    std::vector<std::int64_t> n;
    count.run(fp, &n);
    store::Cursor start(store::ReadOrder{TableId::Assignment, key}, filter);
    set.store->setToStart(start);
    // The store's own one-record forward page SQL from the start, so the offset walks the same key
    // order the store reads.
    std::string sql = set.store->pageSql(start, true, 1);
    // Skips half the kept records; with 1,000,000 kept the offset is 500,000, so the 500,001st
    // record in key order is taken.
    RawStatement at(set.raw.get(), sql + " OFFSET " + std::to_string(n.at(0) / 2));
    std::vector<std::int64_t> rid;
    at.run(fp, &rid);
    StoredRow r;
    // Reads the record back through the store to get its row and stamp; vector::at throws when the
    // count or the offset query returns nothing.
    if (Error e =
            set.store->getAt(TableId::Assignment, store::Position{rid.at(0)}, r.row, &r.stamp))
        throw std::runtime_error("middle record: " + e.describe());
    return r;
}

std::unique_ptr<PageCase> preparePage(DataSet& set, const char* key, Spot spot,
                                      const FilterCase& fc, const StoredRow& middle,
                                      PlanLog& plans) {
    auto pc = std::make_unique<PageCase>();
    pc->name = std::string(key) + "/" + spotName(spot) + "/" + fc.name + "/" + set.label;
    pc->set = &set;
    // Same rule as in preparePages: an empty filter text gives an empty Filter.
    Filter filter = *fc.text ? Filter::parse(fc.text) : Filter();
    pc->cursor = store::Cursor(store::ReadOrder{TableId::Assignment, key}, filter);
    pc->spot = spot;
    pc->anchor = middle;
    // The cursor must be placed before pageSql is asked for, since the SQL depends on where the
    // cursor stands.
    place(*set.store, *pc);
    const std::string sql = set.store->pageSql(pc->cursor, spot != Spot::End, kPage);
    pc->params = pageParams(*assignmentDef().findKey(key), filterParamsOf(filter), spot, middle);
    pc->raw = RawStatement(set.raw.get(), sql);
    // The parameter count of the store's SQL must match what pageParams computed, else the raw
    // side would bind a different list than the store.
    if (pc->raw.parameterCount() != static_cast<int>(pc->params.size()))
        throw std::runtime_error(pc->name + ": the SQL takes " +
                                 std::to_string(pc->raw.parameterCount()) +
                                 " parameters, the benchmark computed " +
                                 std::to_string(pc->params.size()) + "\n  SQL: " + sql);
    // One store read both fills rows for the comparison and proves the case reads without error.
    if (Error e = readPage(*pc)) throw std::runtime_error(pc->name + ": " + e.describe());
    std::vector<std::int64_t> fromStore, fromRaw;
    for (const auto& r : pc->rows)
        fromStore.push_back(r.stamp.pos.id);
    pc->raw.run(pc->params, &fromRaw);
    // Compares the rowids of both pages in order, so the raw figure measures the same work as the
    // store figure.
    if (fromStore != fromRaw)
        throw std::runtime_error(pc->name + ": the raw query returns other records than the store");
    plans.check(*pc, sql);
    return pc;
}

void pageStore(benchmark::State& state, PageCase& pc) {
    for (auto _ : state) {
        // Stops the benchmark at the first error instead of timing failed reads.
        if (Error e = readPage(pc)) {
            state.SkipWithError(e.describe().c_str());
            break;
        }
        // Keeps the page result alive so the read is not optimised away.
        benchmark::DoNotOptimize(pc.rows.data());
    }
}

void pageRaw(benchmark::State& state, PageCase& pc) {
    for (auto _ : state)
        benchmark::DoNotOptimize(pc.raw.run(pc.params));
}

// ---- Records ----

// Raw counterparts of the record operations and what they work on.
struct RecordCase {
    DataSet* set = nullptr;
    std::vector<std::int64_t> numbers;  // random existing ASS:AssignNumber values
    Row model;                          // a stored record; adds write copies of it
    // Per column of the stored table after "_rid" and "_version": the value slot it holds, and
    // whether it holds that slot's folded text.
    std::vector<std::pair<int, bool>> columns;
    std::size_t numberColumn = 0;  // the one holding ASS:AssignNumber
    // Raw statements built once in prepareRecords; each later run rebinds its parameters.
    RawStatement get, insert, update, reread, deleteLinks, deleteReminders, deleteAssignment;
};

// Removes the records the benchmarks added (numbered from kFirstNewNumber on).
void removeAdded(RawDb& db, TableId table) {
    // Goes through the raw connection by number, so it removes both store and raw adds, and
    // reminders numbered from kFirstNewNumber on.
    db.exec("DELETE FROM " + tableOf(store::tableDef(table)) +
            " WHERE \"AssignNumber\" >= " + std::to_string(kFirstNewNumber));
}

// Builds the values for the insert and update statements in table column order, folding text for
// the _f_ columns.
std::vector<Value> columnValues(const RecordCase& rc, const Row& row) {
    std::vector<Value> v;
    for (auto [slot, fold] : rc.columns) {
        const Value& value = row.values[static_cast<std::size_t>(slot)];
        v.push_back(fold ? Value(store::foldCase(std::get<std::string>(value))) : value);
    }
    return v;
}

// The raw insert must write what the store writes: adds one record each way and compares every
// stored column but the rowid and the number.
void checkRawInsert(RecordCase& rc) {
    const store::TableDef& def = assignmentDef();
    // The store adds kFirstNewNumber and the raw side kFirstNewNumber + 1, so exactly two rows
    // match the query below.
    Row added = rc.model;
    added.values[slotOf(def, "AssignNumber")] = kFirstNewNumber;
    if (Error e = rc.set->store->add(TableId::Assignment, added))
        throw std::runtime_error("add: " + e.describe());
    std::vector<Value> v = columnValues(rc, rc.model);
    v[rc.numberColumn] = kFirstNewNumber + 1;
    rc.insert.run(v);
    RawStatement both(rc.set->raw.get(),
                      "SELECT * FROM " + tableOf(def) + " WHERE \"AssignNumber\" >= ?");
    // Bound here and stepped by hand, since every column of every row is read as text.
    both.bind({kFirstNewNumber});
    std::vector<std::string> rows;
    sqlite3_stmt* st = both.handle();
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string text;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            std::string name = sqlite3_column_name(st, c);
            // The rowid and number differ by design; every other column, _version and folded
            // columns included, must match as text.
            if (name == "_rid" || name == "AssignNumber") continue;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            text += name + "=" + (t ? t : "") + ";";
        }
        rows.push_back(text);
    }
    // Removes both test records before the comparison, so a failed check leaves no rows behind.
    removeAdded(rc.set->raw, TableId::Assignment);
    // Exactly two rows are expected; prepareRecords removes leftovers from earlier runs before
    // this check.
    if (rows.size() != 2 || rows[0] != rows[1])
        throw std::runtime_error("the raw insert writes other columns than Store::add");
}

void prepareRecords(RecordCase& rc, DataSet& set) {
    const store::TableDef& def = assignmentDef();
    rc.set = &set;
    // A 64-bit linear congruential step from a fixed seed, so every run samples the same numbers;
    // the high bits modulo the assignment count give numbers from 1 to options.assignments.
    std::uint64_t x = 12345;
    for (std::size_t i = 0; i < kSampleSize; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        rc.numbers.push_back(1 + static_cast<std::int64_t>((x >> 33) % set.options.assignments));
    }
    std::string names, marks, sets;
    RawStatement info(set.raw.get(), "PRAGMA table_info(" + sqlIdent(def.storedName) + ")");
    info.bind({});
    while (sqlite3_step(info.handle()) == SQLITE_ROW) {
        std::string col = reinterpret_cast<const char*>(sqlite3_column_text(info.handle(), 1));
        if (col == "_rid" || col == "_version") continue;
        // A column named with the "_f_" prefix holds the folded text of the field named after the
        // prefix.
        bool fold = col.starts_with("_f_");
        int slot = fold ? slotOf(def, col.substr(3)) : -1;
        // Other columns are matched to a slot by the definition's column name.
        for (int s = 0; !fold && s < def.valueCount; ++s)
            if (def.columnName(s) == col) slot = s;
        if (col == "AssignNumber") rc.numberColumn = rc.columns.size();
        rc.columns.emplace_back(slot, fold);
        // Builds the column list, the placeholders and the SET clause in the same column order
        // that columnValues uses.
        names += (names.empty() ? "" : ", ") + sqlIdent(col);
        marks += marks.empty() ? "?" : ", ?";
        // Each SET item starts with a comma because it follows the version increment in the
        // UPDATE.
        sets += ", " + sqlIdent(col) + " = ?";
    }
    const std::string table = tableOf(def);
    // Records a run that was stopped half-way may have left behind.
    removeAdded(set.raw, TableId::Assignment);
    removeAdded(set.raw, TableId::Reminder);
    // Fetches the first record by rowid whose number is nonzero and equals the bound number.
    rc.get = RawStatement(set.raw.get(), "SELECT " + selectList(def) + " FROM " + table +
                                             " WHERE NOT (\"AssignNumber\" = 0) AND "
                                             "\"AssignNumber\" = ? ORDER BY \"_rid\" LIMIT 1");
    // RETURNING hands back the new rowid and version, as an add through the store would have them.
    rc.insert = RawStatement(set.raw.get(), "INSERT INTO " + table + " (" + names + ") VALUES (" +
                                                marks + ") RETURNING \"_rid\", \"_version\"");
    // Binds the column values, then the rowid, then the expected version; a changed or missing
    // record updates nothing and returns no version.
    rc.update = RawStatement(set.raw.get(), "UPDATE " + table +
                                                " SET \"_version\" = \"_version\" + 1" + sets +
                                                " WHERE \"_rid\" = ? AND \"_version\" = ? "
                                                "RETURNING \"_version\"");
    rc.reread = RawStatement(
        set.raw.get(), "SELECT " + selectList(def) + " FROM " + table + " WHERE \"_rid\" = ?");
    // Deletes from a linked table every record with the given nonzero number.
    auto deleteByNumber = [&](TableId t) {
        return RawStatement(set.raw.get(), "DELETE FROM " + tableOf(store::tableDef(t)) +
                                               " WHERE NOT (\"AssignNumber\" = 0) AND "
                                               "\"AssignNumber\" = ?");
    };
    rc.deleteLinks = deleteByNumber(TableId::ProjAssgn);
    rc.deleteReminders = deleteByNumber(TableId::Reminder);
    rc.deleteAssignment =
        RawStatement(set.raw.get(), "DELETE FROM " + table + " WHERE \"_rid\" = ?");

    store::Stamp stamp;
    rc.model = store::emptyRow(def);
    // The model is the first sampled record, read through the store by NUMBER_KEY.
    rc.model.values[slotOf(def, "AssignNumber")] = rc.numbers[0];
    if (Error e = set.store->get({TableId::Assignment, "NUMBER_KEY"}, rc.model, &stamp))
        throw std::runtime_error("model record: " + e.describe());

    // Runs last, since it needs the insert statement, the column map and the model.
    checkRawInsert(rc);
}

void getStore(benchmark::State& state, RecordCase& rc) {
    const store::ReadOrder order{TableId::Assignment, "NUMBER_KEY"};
    const int slot = slotOf(assignmentDef(), "AssignNumber");
    Row row = store::emptyRow(assignmentDef());
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the sample, e.g. iteration 1000 reads numbers[0] again.
        row.values[slot] = rc.numbers[i++ % rc.numbers.size()];
        if (Error e = rc.set->store->get(order, row)) {
            state.SkipWithError(e.describe().c_str());
            break;
        }
    }
}

void getRaw(benchmark::State& state, RecordCase& rc) {
    std::vector<Value> param(1);
    std::size_t i = 0;
    for (auto _ : state) {
        param[0] = rc.numbers[i++ % rc.numbers.size()];
        benchmark::DoNotOptimize(rc.get.run(param));
    }
}

// Adds copies of the model, each in a transaction of its own (`commit`) or all in one; the copies
// are removed afterwards.
void addStore(benchmark::State& state, RecordCase& rc, bool commitEach) {
    // Numbers from kFirstNewNumber up never collide with generated records; all copies are removed
    // after the loop.
    store::Store& s = *rc.set->store;
    Row row = rc.model;
    const int slot = slotOf(assignmentDef(), "AssignNumber");
    std::int64_t number = kFirstNewNumber;
    // In single-transaction mode every add of the run goes into one transaction, committed after
    // the loop.
    if (!commitEach) s.begin({TableId::Assignment});
    for (auto _ : state) {
        row.values[slot] = number++;
        if (commitEach) s.begin({TableId::Assignment});
        Error e = s.add(TableId::Assignment, row);
        if (commitEach && !e) e = s.commit();
        if (e) {
            state.SkipWithError(e.describe().c_str());
            break;
        }
    }
    // Closes the single transaction, or one left open when an add failed.
    if (s.inTransaction()) s.commit();
    removeAdded(rc.set->raw, TableId::Assignment);
}

void addRaw(benchmark::State& state, RecordCase& rc, bool commitEach) {
    RawDb& db = rc.set->raw;
    std::vector<Value> values = columnValues(rc, rc.model);
    std::int64_t number = kFirstNewNumber;
    // BEGIN IMMEDIATE takes the write lock at the start, as the store's begin does before its
    // first write.
    if (!commitEach) db.exec("BEGIN IMMEDIATE");
    for (auto _ : state) {
        values[rc.numberColumn] = number++;
        if (commitEach) db.exec("BEGIN IMMEDIATE");
        rc.insert.run(values);
        if (commitEach) db.exec("COMMIT");
    }
    if (!commitEach) db.exec("COMMIT");
    removeAdded(db, TableId::Assignment);
}

// Puts move the due date of sampled records one day forward on odd passes over the sample and
// back on even ones; records left moved are put back afterwards, untimed. The store writes the
// records with even numbers and the raw side those with odd ones, so that neither finds a record
// changed by the other.
struct Editable {
    // The record as read, with the stamp used for the version-checked write.
    Row row;
    store::Stamp stamp;
    // The due date is reset to this value after the run.
    std::int64_t due = 0;  // as generated
};

// The sampled records whose number has the given parity, each once.
std::vector<Editable> sampleRecords(RecordCase& rc, std::int64_t parity, bool watch) {
    const store::TableDef& def = assignmentDef();
    std::vector<Editable> records;
    std::set<std::int64_t> seen;
    for (std::int64_t number : rc.numbers) {
        if (number % 2 != parity || !seen.insert(number).second) continue;
        Editable r{store::emptyRow(def), {}, 0};
        r.row.values[slotOf(def, "AssignNumber")] = number;
        if (rc.set->store->get({TableId::Assignment, "NUMBER_KEY"}, r.row, &r.stamp, watch))
            continue;
        r.due = std::get<std::int64_t>(r.row.values[slotOf(def, "DueDate")]);
        records.push_back(std::move(r));
    }
    return records;
}

// Moves the due date of the k-th edit and returns the record to write.
Editable& nextEdit(std::vector<Editable>& records, std::size_t k) {
    // Edits go round the records in turn; the pass number decides the direction.
    Editable& r = records[k % records.size()];
    // With 500 records, edits 0-499 add 1 to the generated due date and edits 500-999 set it back.
    bool forward = (k / records.size()) % 2 == 0;
    r.row.values[slotOf(assignmentDef(), "DueDate")] = r.due + (forward ? 1 : 0);
    return r;
}

void putStore(benchmark::State& state, RecordCase& rc, bool commitEach) {
    store::Store& s = *rc.set->store;
    // Even numbers only, so the raw put never meets a record whose version this benchmark changed.
    std::vector<Editable> records = sampleRecords(rc, 0, true);
    if (!commitEach) s.begin({TableId::Assignment});
    std::size_t k = 0;
    for (auto _ : state) {
        Editable& r = nextEdit(records, k++);
        if (commitEach) s.begin({TableId::Assignment});
        Error e = s.put(TableId::Assignment, r.row, r.stamp);
        if (commitEach && !e) e = s.commit();
        if (e) {
            state.SkipWithError(e.describe().c_str());
            break;
        }
    }
    if (s.inTransaction()) s.commit();
    // Untimed, since it runs after the loop: puts every record back at its generated due date in
    // one transaction.
    s.begin({TableId::Assignment});
    for (Editable& r : records) {
        r.row.values[slotOf(assignmentDef(), "DueDate")] = r.due;
        s.put(TableId::Assignment, r.row, r.stamp);
    }
    s.commit();
}

void putRaw(benchmark::State& state, RecordCase& rc, bool commitEach) {
    RawDb& db = rc.set->raw;
    // Odd numbers only, the complement of putStore's sample.
    std::vector<Editable> records = sampleRecords(rc, 1, false);
    std::vector<std::int64_t> version;
    // Appends rowid and version after the column values, in the order the UPDATE binds them, and
    // keeps the returned version so the next write of the record matches.
    auto write = [&](Editable& r) {
        std::vector<Value> values = columnValues(rc, r.row);
        values.push_back(r.stamp.pos.id);
        values.push_back(r.stamp.version);
        version.clear();
        rc.update.run(values, &version);
        if (version.empty()) return false;
        r.stamp.version = version[0];
        return true;
    };
    if (!commitEach) db.exec("BEGIN IMMEDIATE");
    std::size_t k = 0;
    for (auto _ : state) {
        Editable& r = nextEdit(records, k++);
        if (commitEach) db.exec("BEGIN IMMEDIATE");
        bool written = write(r);
        // Commits before checking, so a failed write does not leave a transaction open.
        if (commitEach) db.exec("COMMIT");
        if (!written) {
            state.SkipWithError("raw put found no record");
            break;
        }
    }
    if (!commitEach) db.exec("COMMIT");
    // Writes every record back to its generated due date, untimed.
    db.exec("BEGIN IMMEDIATE");
    for (Editable& r : records) {
        r.row.values[slotOf(assignmentDef(), "DueDate")] = r.due;
        write(r);
    }
    db.exec("COMMIT");
}

// An assignment with two reminders, added (untimed) for each delete.
store::Stamp addFamily(RecordCase& rc, std::int64_t number) {
    store::Store& s = *rc.set->store;
    const store::TableDef& def = assignmentDef();
    Row row = rc.model;
    row.values[slotOf(def, "AssignNumber")] = number;
    store::Stamp stamp;
    // One transaction covers the assignment and both reminders; any failure rolls it back and
    // throws.
    s.begin({TableId::Assignment, TableId::Reminder});
    Error e = s.add(TableId::Assignment, row, &stamp);
    for (int k = 0; k < 2 && !e; ++k) {
        tp::Reminder r;
        // The reminders copy date, person and user from the assignment, so both sides find them by
        // its number.
        r.Date = static_cast<Long>(std::get<std::int64_t>(row.values[slotOf(def, "DueDate")]));
        r.Note = "Reminder " + std::to_string(k);
        r.AssignNumber = static_cast<Long>(number);
        r.Person = std::get<std::string>(row.values[slotOf(def, "Person")]);
        r.User = std::get<std::string>(row.values[slotOf(def, "UserName")]);
        // Reminder numbers stay distinct and above kFirstNewNumber: number N gives 2N -
        // kFirstNewNumber and one more, e.g. kFirstNewNumber + 1 gives kFirstNewNumber + 2 and +
        // 3.
        r.RemindNumber = static_cast<Long>(number * 2 - kFirstNewNumber + k);
        e = s.add(r);
    }
    if (!e) e = s.commit();
    if (e) {
        if (s.inTransaction()) s.rollback();
        throw std::runtime_error("cascade setup: " + e.describe());
    }
    return stamp;
}

// The family to delete is added with the timer paused, so both clocks see the delete alone.
void cascadeStore(benchmark::State& state, RecordCase& rc) {
    IdentityTranslator translator;
    // The store side deletes through the integrity rules, which remove the linked records.
    store::Integrity integrity(*rc.set->store, translator);
    std::int64_t number = kFirstNewNumber;
    for (auto _ : state) {
        state.PauseTiming();
        store::Stamp stamp = addFamily(rc, number++);
        state.ResumeTiming();
        // deleteRecord works from the stamp addFamily returned.
        if (!integrity.deleteRecord(TableId::Assignment, stamp).ok()) {
            state.SkipWithError("cascade delete failed");
            break;
        }
    }
}

void cascadeRaw(benchmark::State& state, RecordCase& rc) {
    RawDb& db = rc.set->raw;
    std::int64_t number = kFirstNewNumber;
    for (auto _ : state) {
        state.PauseTiming();
        store::Stamp stamp = addFamily(rc, number);
        state.ResumeTiming();
        // The raw side does the same work in one transaction: read the record, delete its links
        // and reminders by number, then the assignment by rowid.
        db.exec("BEGIN IMMEDIATE");
        rc.reread.run({stamp.pos.id});
        rc.deleteLinks.run({number});
        rc.deleteReminders.run({number});
        rc.deleteAssignment.run({stamp.pos.id});
        db.exec("COMMIT");
        // Advanced only after the delete, since the number is also bound in the deletes.
        ++number;
    }
}

// ---- Registration ----

struct Benchmarks {
    // The registered lambdas hold raw pointers into these objects, so they must live until the
    // runs end; unique_ptr keeps each address fixed as the vectors grow.
    std::vector<std::unique_ptr<DataSet>> sets;
    std::vector<std::unique_ptr<PageCase>> pages;
    std::vector<std::unique_ptr<RecordCase>> records;
    PlanLog plans;

    // One middle record per key and filter is shared by its four spots.
    void preparePages(DataSet& set) {
        for (const char* key : kKeys)
            for (const FilterCase& fc : kFilters) {
                Filter filter = *fc.text ? Filter::parse(fc.text) : Filter();
                StoredRow middle = middleRecord(set, key, filter);
                for (Spot spot : kSpots) {
                    pages.push_back(preparePage(set, key, spot, fc, middle, plans));
                    PageCase* pc = pages.back().get();
                    benchmark::RegisterBenchmark(("BM_Page/" + pc->name + "/store").c_str(),
                                                 [pc](benchmark::State& s) { pageStore(s, *pc); });
                    benchmark::RegisterBenchmark(("BM_Page/" + pc->name + "/raw").c_str(),
                                                 [pc](benchmark::State& s) { pageRaw(s, *pc); });
                }
            }
    }

    // Registers twelve benchmarks per data set: get, add and put in both modes, and cascade
    // delete, each for store and raw.
    void prepareRecordCases(DataSet& set) {
        records.push_back(std::make_unique<RecordCase>());
        RecordCase* rc = records.back().get();
        prepareRecords(*rc, set);
        const std::string& n = set.label;
        auto reg = [](const std::string& name, auto fn) {
            return benchmark::RegisterBenchmark(name.c_str(), fn);
        };
        reg("BM_Get/NUMBER_KEY/" + n + "/store", [rc](benchmark::State& s) { getStore(s, *rc); });
        reg("BM_Get/NUMBER_KEY/" + n + "/raw", [rc](benchmark::State& s) { getRaw(s, *rc); });
        for (bool each : {true, false}) {
            // "commit" commits each operation on its own; "intx" runs all of them in one
            // transaction.
            std::string mode = each ? "/commit/" : "/intx/";
            reg("BM_Add" + mode + n + "/store",
                [rc, each](benchmark::State& s) { addStore(s, *rc, each); });
            reg("BM_Add" + mode + n + "/raw",
                [rc, each](benchmark::State& s) { addRaw(s, *rc, each); });
            reg("BM_Put" + mode + n + "/store",
                [rc, each](benchmark::State& s) { putStore(s, *rc, each); });
            reg("BM_Put" + mode + n + "/raw",
                [rc, each](benchmark::State& s) { putRaw(s, *rc, each); });
        }
        reg("BM_CascadeDelete/" + n + "/store",
            [rc](benchmark::State& s) { cascadeStore(s, *rc); });
        reg("BM_CascadeDelete/" + n + "/raw", [rc](benchmark::State& s) { cascadeRaw(s, *rc); });
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    // The sizes flag is read before Google Benchmark parses the remaining arguments.
    const std::string sizes = tp::bench::takeSizesFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    const auto prepare = [&all](tp::bench::DataSet& set) {
        all.preparePages(set);
        all.prepareRecordCases(set);
    };
    // Opens each requested data set and prepares and registers its cases; stops with 1 if any
    // fails.
    if (!tp::bench::openDataSets(sizes, all.sets, prepare, "tp_store_bench")) return 1;
    // The plan summary is printed before the runs, so problems show ahead of the timings.
    if (all.plans.problems.empty())
        std::fprintf(stderr, "every page plan is a seek in key order\n");
    for (const auto& p : all.plans.problems)
        std::fprintf(stderr, "PLAN PROBLEM %s\n", p.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
