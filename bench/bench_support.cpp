// Data sets, raw connections and plan checks for the store benchmarks. A data set folder holds a
// GENERATED file with the generation options it was made with; a folder without it (or with other
// options, or whose tables no longer open) is emptied of its data files and generated anew.
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace tp::bench {

namespace {

// Fixed, so every generation of a label draws the same data. The seed is one of the options
// describe() writes into the stamp, so changing it makes every cached set generate anew.
constexpr std::uint64_t kSeed = 20240611;
// Set as `today` for every data set, so its dates do not depend on the day it is made. It is also
// part of the stamp.
constexpr std::int32_t kReferenceDay = 81819;  // 1 January 2025
// Only the first line of this file is read, and it is compared whole with describe() of the set's
// options.
constexpr const char* kStampFile = "GENERATED";

// Every SQLite failure on the raw side ends here as std::runtime_error, carrying what was
// attempted and SQLite's message, or "no connection" when there is no handle.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// A missing or unreadable stamp gives an empty line. describe() always starts with "assignments=",
// so an empty line never matches and the set is generated again.
std::string readStamp(const std::filesystem::path& folder) {
    std::ifstream in(folder / kStampFile);
    std::string line;
    std::getline(in, line);
    return line;
}

// Stops at the first table that fails and returns its error; an empty error means all three are
// open. USERS is not among them: userNames opens it itself.
store::Error openTables(store::Store& s) {
    for (auto t : {store::TableId::Assignment, store::TableId::Reminder, store::TableId::ProjAssgn})
        if (store::Error e = s.open(t)) return e;
    return {};
}

// Sets generated before the generator wrote "No Repeats" for an assignment that does not repeat
// hold an empty repeat type there, which History takes for a repeating one: they get the text
// the assignment form stores (once; later runs change nothing).
store::Error storeNoRepeats(store::Store& s) {
    return s.execRaw("UPDATE ASSIGNME SET RepeatType = 'No Repeats' WHERE RepeatType = ''");
}

// Writes a file's pages out to the disk, so that a timed write on it does not pay for them.
store::Error syncFile(const std::filesystem::path& file) {
    // Any failure to open, not only a missing file, is reported as kFileNotFound with the path.
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return store::Error::of(store::kFileNotFound, file.string());
    // The descriptor is closed whether or not the sync worked, and only then is the result turned
    // into an error.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? store::Error{}
                  : store::Error::of(store::kDriverError, "fsync " + file.string());
}

}  // namespace

// Opened read-write without the create flag, so the data file must already exist. NOMUTEX drops
// SQLite's per-connection locking, so the handle must stay on one thread.
RawDb::RawDb(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        fail(db_, "open " + file.string());
    // Waits up to 2000 ms for a lock held by another connection on the same file, such as the
    // store's, instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    // The same journal mode and sync level as the store's connection, so raw and store figures pay
    // for the same disk work per commit.
    exec("PRAGMA journal_mode = DELETE");
    exec("PRAGMA synchronous = FULL");
    // The store's page cache: the raw side keeps as many pages in memory as the store does.
    exec("PRAGMA cache_size = " + std::to_string(-store::StoreOptions{}.pageCacheKb));
}

// The moved-from object keeps a null handle, so its destructor closes nothing.
RawDb::RawDb(RawDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
// Swapping hands this object's old handle to `other`, which closes it when it is destroyed.
RawDb& RawDb::operator=(RawDb&& other) noexcept {
    std::swap(db_, other.db_);
    return *this;
}
RawDb::~RawDb() {
    if (db_) sqlite3_close_v2(db_);
}

// Runs the SQL without reading rows. On failure it throws, with the SQL text as the description.
void RawDb::exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, sql);
}

// SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept and reused, as it is here (prepared
// once, run many times). Any failure throws with the SQL text.
RawStatement::RawStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &st_, nullptr) != SQLITE_OK)
        fail(db, "prepare " + sql);
}

// The learnt column kinds and the kept rows move too, so a moved statement still reuses its row
// storage.
RawStatement::RawStatement(RawStatement&& other) noexcept
    : st_(std::exchange(other.st_, nullptr)),
      text_(std::move(other.text_)),
      rows_(std::move(other.rows_)),
      count_(std::exchange(other.count_, 0)) {}
RawStatement& RawStatement::operator=(RawStatement&& other) noexcept {
    std::swap(st_, other.st_);
    std::swap(text_, other.text_);
    std::swap(rows_, other.rows_);
    std::swap(count_, other.count_);
    return *this;
}
// A default-constructed or moved-from statement holds null and finalizes nothing.
RawStatement::~RawStatement() {
    if (st_) sqlite3_finalize(st_);
}

int RawStatement::parameterCount() const {
    return sqlite3_bind_parameter_count(st_);
}

// Resetting first lets a statement that was stepped part way, or to its end, be bound again. Texts
// are bound with SQLITE_STATIC, so SQLite points into `params`: the vector must stay alive and
// unchanged until the statement is reset again. A value that is not a string is read with
// std::get<std::int64_t>, which throws for any other alternative. Reset does not clear bindings,
// so parameters past params.size() keep earlier values.
void RawStatement::bind(const std::vector<store::Value>& params) {
    sqlite3_reset(st_);
    int i = 1;
    for (const auto& v : params) {
        if (const auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(st_, i++, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else
            sqlite3_bind_int64(st_, i++, std::get<std::int64_t>(v));
    }
}

int RawStatement::run(const std::vector<store::Value>& params,
                      std::vector<std::int64_t>* firstColumn) {
    bind(params);
    // The column count belongs to the prepared statement and is the same for every row of every
    // run.
    const int columns = sqlite3_column_count(st_);
    // count_ restarts at zero while rows_ keeps every row of earlier runs. A run with fewer rows
    // reuses storage, and rows() exposes only the first count_.
    count_ = 0;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        // Column kinds are set once, from the first row the statement ever returns, and kept for
        // every later run. A column whose first value is not an integer (text, real or null) is
        // read as text from then on.
        if (text_.empty())
            for (int c = 0; c < columns; ++c)
                text_.push_back(sqlite3_column_type(st_, c) != SQLITE_INTEGER);
        // A new row vector is made only when this run returns more rows than any earlier run did.
        if (count_ == rows_.size()) rows_.emplace_back(static_cast<std::size_t>(columns));
        std::vector<store::Value>& row = rows_[count_++];
        for (int c = 0; c < columns; ++c) {
            store::Value& v = row[static_cast<std::size_t>(c)];
            if (!text_[static_cast<std::size_t>(c)]) {
                v = static_cast<std::int64_t>(sqlite3_column_int64(st_, c));
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
            // A NULL value has no text pointer; it is stored as an empty string with length 0.
            const auto bytes = text ? static_cast<std::size_t>(sqlite3_column_bytes(st_, c)) : 0;
            // Assigning into a string the slot already holds keeps that string's capacity. A slot
            // that held an integer gets a new string.
            if (auto* s = std::get_if<std::string>(&v))
                s->assign(text ? text : "", bytes);
            else
                v.emplace<std::string>(text ? text : "", bytes);
        }
        // Read again from SQLite rather than from the row, so it is column 0's integer value even
        // when that column is read as text.
        if (firstColumn) firstColumn->push_back(sqlite3_column_int64(st_, 0));
    }
    // The statement is reset whether the loop ended in DONE or in an error, so a throw does not
    // leave it mid-step.
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) fail(sqlite3_db_handle(st_), "step");
    return static_cast<int>(count_);
}

// Integers add their value, texts their byte length: a row (5, "abc") adds 8. Only rows of the
// last run count.
std::int64_t RawStatement::checksum() const {
    std::int64_t sum = 0;
    for (const auto& row : rows())
        for (const auto& v : row)
            sum += std::holds_alternative<std::int64_t>(v)
                       ? std::get<std::int64_t>(v)
                       : static_cast<std::int64_t>(std::get<std::string>(v).size());
    return sum;
}

// Columns come in slot order, each in double quotes. A table with valueCount 2 and columns A and B
// gives "_rid", "_version", "A", "B".
std::string selectList(const store::TableDef& def) {
    std::string cols = "\"_rid\", \"_version\"";
    for (int slot = 0; slot < def.valueCount; ++slot)
        cols += ", \"" + def.columnName(slot) + "\"";
    return cols;
}

std::filesystem::path dataRoot() {
    // An unset or empty BENCH_DATA falls back to the folder fixed at build time.
    if (const char* env = std::getenv("BENCH_DATA"); env && *env) return env;
    return TP_BENCH_DATA_DIR;
}

GenerateOptions dataSetOptions(const std::filesystem::path& folder, const std::string& label) {
    // Parses a decimal starting at `from` and sets `end` just past its digits. No digits, a sign,
    // an overflow or a value below 1 throws, naming the whole label.
    const auto number = [&label](std::size_t from, std::size_t& end) {
        std::int64_t n = 0;
        const auto [at, ec] = std::from_chars(label.data() + from, label.data() + label.size(), n);
        if (ec != std::errc() || n < 1) throw std::invalid_argument("data set label " + label);
        end = static_cast<std::size_t>(at - label.data());
        return n;
    };
    std::size_t at = 0;
    // Trace of "1Mu10000": the number is 1 and at is 1; 'M' makes it 1,000,000 and at 2; 'u'
    // parses 10000 from index 3 and leaves at at 8, the end. Suffixes must come in the order k or
    // M, then u, then p: "1kpu5" reaches 'u' after the 'p' and throws.
    std::int64_t assignments = number(0, at);
    if (at < label.size() && label[at] == 'k') {
        assignments *= 1000;
        ++at;
    } else if (at < label.size() && label[at] == 'M') {
        assignments *= 1'000'000;
        ++at;
    }
    GenerateOptions o;
    // Without 'u' the user count stays at what GenerateOptions starts with.
    if (at < label.size() && label[at] == 'u') o.users = static_cast<int>(number(at + 1, at));
    if (at < label.size() && label[at] == 'p') {
        // "1kp" gives 5 projects (1000/200 = 5) and 300 links. "10p" gives 5 projects (0 raised to
        // 5) and 3 links.
        o.projects = std::max<std::int64_t>(assignments / 200, 5);
        o.links = assignments * 3 / 10;
        ++at;
    }
    if (at != label.size()) throw std::invalid_argument("data set label " + label);
    o.folder = folder;
    o.assignments = assignments;
    // For "1k": 100 people and 200 reminders. For "50": 10 people (5 raised to 10) and 10
    // reminders.
    o.people = std::max<std::int64_t>(assignments / 10, 10);
    o.reminders = assignments / 5;
    o.seed = kSeed;
    // `today` is always set here, so generateDataFolder's fallback to the current day never
    // applies to a benchmark set.
    o.today = kReferenceDay;
    return o;
}

namespace {

// A set with projects: its set without them (the label less its "p") copied, with the projects
// added, so the long generation of the rest is not repeated.
store::Error addProjectsToCopy(DataSet& set, const std::string& label) {
    // The label minus its last character, which is the 'p' because dataSetOptions accepted the
    // label. Opening it may itself generate that base set first.
    DataSet base;
    if (store::Error e = openDataSet(base, label.substr(0, label.size() - 1))) return e;
    DataSet copy;
    // copyDataSet removes this set's folder whole before copying, so no stale files or stamp
    // survive into the copy.
    if (store::Error e = copyDataSet(base, set.options.folder, copy)) return e;
    std::fprintf(stderr, "adding projects to a copy of data set %s: %s\n", base.label.c_str(),
                 describe(set.options).c_str());
    if (store::Error e = addProjects(*copy.store, set.options, [](std::string_view line) {
            std::fprintf(stderr, "  %.*s\n", static_cast<int>(line.size()), line.data());
        }))
        return e;
    // The stamp is written only after the projects were added. A failure above leaves a folder
    // without a stamp, and the next open generates it again.
    std::ofstream(set.options.folder / kStampFile) << describe(set.options) << '\n';
    // copy.options are the base's, without projects; set.options already hold the full ones, so
    // only the connections are taken over.
    set.store = std::move(copy.store);
    set.raw = std::move(copy.raw);
    return {};
}

}  // namespace

store::Error openDataSet(DataSet& set, const std::string& label) {
    set.label = label;
    // The folder is named after the label under dataRoot(). A malformed label throws
    // std::invalid_argument from here.
    set.options = dataSetOptions(dataRoot() / label, label);
    const auto& folder = set.options.folder;
    store::StoreOptions so;
    so.folder = folder;
    store::Error e;
    // A set is reused only when the stamp matches the options exactly and the store, its tables
    // and the RepeatType update all succeed. Any error falls through to generation.
    if (readStamp(folder) == describe(set.options)) {
        set.store = store::Store::connect(so, e);
        // storeNoRepeats runs only on a reused set; a freshly generated one already stores "No
        // Repeats".
        if (set.store && !(e = openTables(*set.store)) && !(e = storeNoRepeats(*set.store))) {
            set.raw = RawDb(folder / "TPLDATA.DAT");
            return {};
        }
        std::fprintf(stderr, "data set %s does not open (%s); generating it again\n", label.c_str(),
                     e.describe().c_str());
        // The store's connection is closed before its files are removed below.
        set.store.reset();
    }
    // The stamp goes first, so a generation cut short leaves no stamp behind. The data files, lock
    // and journals go because generateDataFolder refuses a folder that still holds TPLDATA.DAT or
    // USERS.DAT.
    for (const char* file : {kStampFile, "TPLDATA.DAT", "USERS.DAT", "TPLDATA.LCK",
                             "TPLDATA.DAT-journal", "USERS.DAT-journal"})
        std::filesystem::remove(folder / file);
    // Sets with projects are never generated here; they are built from their base set.
    if (set.options.projects > 0) return addProjectsToCopy(set, label);
    std::fprintf(stderr, "generating data set %s in %s: %s\n", label.c_str(), folder.c_str(),
                 describe(set.options).c_str());
    GenerateTimes times;
    e = generateDataFolder(set.options, times, [](std::string_view line) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(line.size()), line.data());
    });
    if (e) return e;
    std::fprintf(stderr, "data set %s generated in %.1f s\n", label.c_str(), times.total);
    // Written only after generation succeeded, and before the store is connected.
    std::ofstream(folder / kStampFile) << describe(set.options) << '\n';
    set.store = store::Store::connect(so, e);
    if (!set.store) return e;
    if ((e = openTables(*set.store))) return e;
    set.raw = RawDb(folder / "TPLDATA.DAT");
    return {};
}

store::Error copyDataSet(const DataSet& from, const std::filesystem::path& folder, DataSet& to) {
    // Any earlier contents of `folder` go first. Filesystem failures here and in copy_file throw
    // std::filesystem::filesystem_error instead of returning an error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* file : {"TPLDATA.DAT", "USERS.DAT"}) {
        std::filesystem::copy_file(from.options.folder / file, folder / file);
        // Each file is synced right after it is copied. A failed sync returns with `to` not yet
        // filled.
        if (store::Error e = syncFile(folder / file)) return e;
    }
    to.label = from.label;
    to.options = from.options;
    // The copy keeps the source's label and options; only the folder changes.
    to.options.folder = folder;
    store::StoreOptions so;
    so.folder = folder;
    store::Error e;
    to.store = store::Store::connect(so, e);
    if (!to.store) return e;
    if ((e = openTables(*to.store))) return e;
    to.raw = RawDb(folder / "TPLDATA.DAT");
    return {};
}

std::vector<std::string> userNames(store::Store& store) {
    // USERS is opened here because openTables does not open it.
    if (store::Error e = store.open(store::TableId::Users)) throw std::runtime_error(e.describe());
    store::Cursor c(store::ReadOrder{store::TableId::Users, ""});
    std::vector<std::string> names;
    store::StoredRow r;
    // next gives a non-empty error at the end of the table, and any read error also ends the loop.
    while (!store.next(c, r))
        names.push_back(store::fromRow<User>(r.row).UserName);
    // An empty table throws as well, so callers can take the first name without checking.
    if (names.empty()) throw std::runtime_error("no user in the data set");
    return names;
}

std::vector<std::string> queryPlan(sqlite3* db, const std::string& sql,
                                   const std::vector<store::Value>& params) {
    // Prepared through RawStatement, so a failing prepare throws and the statement is finalized on
    // return. The texts in `params` are bound without copying, so they must outlive the loop
    // below.
    RawStatement explain(db, "EXPLAIN QUERY PLAN " + sql);
    explain.bind(params);
    std::vector<std::string> lines;
    // EXPLAIN QUERY PLAN's columns are id, parent, notused and detail; a step whose parent is 0 is
    // at the top.
    std::map<int, int> depth;  // step id -> depth
    sqlite3_stmt* st = explain.handle();
    while (sqlite3_step(st) == SQLITE_ROW) {
        int id = sqlite3_column_int(st, 0), parent = sqlite3_column_int(st, 1);
        // A parent not yet seen counts as depth 0 through the map's default, so its child gets 1.
        // Example: id 3 with parent 0 has depth 0, and id 7 with parent 3 has depth 1, printed
        // with two leading spaces.
        int d = parent == 0 ? 0 : depth[parent] + 1;
        depth[id] = d;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        lines.push_back(std::string(static_cast<std::size_t>(2 * d), ' ') + (text ? text : ""));
    }
    return lines;
}

std::string planProblem(const std::vector<std::string>& plan, bool anchored) {
    std::map<std::size_t, std::string> previous;  // last step seen at each indentation
    for (const auto& raw : plan) {
        // A line of only spaces gives npos and is kept whole.
        std::size_t indent = raw.find_first_not_of(' ');
        std::string line = raw.substr(indent == std::string::npos ? 0 : indent);
        // Lines starting "SCAN (" read a subquery's result rather than a table, so they are not
        // table steps.
        bool tableStep = (line.starts_with("SCAN ") || line.starts_with("SEARCH ")) &&
                         !line.starts_with("SCAN (");
        bool indexed = line.find("USING INDEX") != std::string::npos ||
                       line.find("USING COVERING INDEX") != std::string::npos ||
                       line.find("USING INTEGER PRIMARY KEY") != std::string::npos;
        if (tableStep && !indexed) return "reads the table without an index: " + line;
        // On an anchored page any SCAN, even through an index, walks from the first entry; only a
        // SEARCH seeks to the anchor.
        if (tableStep && anchored && line.starts_with("SCAN "))
            return "walks an index from its start instead of searching it: " + line;
        // Sorting the rows of a branch of a union (at most one page each) is the merge; any
        // other sort orders every row the search found.
        if (line.find("TEMP B-TREE FOR ORDER BY") != std::string::npos &&
            !previous[indent].starts_with("SCAN (subquery"))
            return "sorts in a temporary b-tree: " + line;
        previous[indent] = line;
    }
    return {};
}

// "1k,,1M" gives "1k", "" and "1M"; a trailing comma adds nothing, so "1k," gives only "1k". An
// empty label then fails in dataSetOptions.
std::vector<std::string> splitLabels(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const auto comma = list.find(',');
        out.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return out;
}

std::string takeSizesFlag(int& argc, char** argv) {
    std::string sizes = "1k,1M";
    // argv[0] always stays in place.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // 11 is the length of "--tp_sizes=". When the flag is given more than once, the last one
        // wins.
        if (arg.starts_with("--tp_sizes="))
            sizes = std::string(arg.substr(11));
        else
            argv[kept++] = argv[i];
    }
    // argv is compacted in place, so Google Benchmark's parser never sees the flag.
    argc = kept;
    return sizes;
}

bool openDataSets(const std::string& sizes, std::vector<std::unique_ptr<DataSet>>& sets,
                  const std::function<void(DataSet&)>& prepare, const char* tool) {
    // Exceptions from label parsing, generation, the filesystem and `prepare` all end here as
    // false.
    try {
        for (const auto& label : splitLabels(sizes)) {
            auto set = std::make_unique<DataSet>();
            if (auto e = openDataSet(*set, label)) {
                std::fprintf(stderr, "%s: data set %s: %s\n", tool, label.c_str(),
                             e.describe().c_str());
                // Sets opened before the failing label stay in `sets`.
                return false;
            }
            prepare(*set);
            sets.push_back(std::move(set));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return false;
    }
    return true;
}

// The store binds, in each slice's branch, the filter's values, the slice's own and those of the
// slices before it; the anchor's values come last.
bool rawPage(DataSet& set, store::TableId table, const views::SortOrder& order,
             const store::FilterBindings& bindings, const std::vector<store::Value>& from, int n,
             RawPage& out) {
    // The cursor is built from the same filter, bindings and bound slices the list uses, so the
    // store writes the SQL it would run itself.
    const std::vector<store::KeySlice> slices = views::bindSlices(order.slices, bindings);
    store::Cursor cursor(store::ReadOrder{table, order.key}, store::Filter::parse(order.filter),
                         bindings, slices);
    std::string where;
    std::vector<store::Value> filterValues;
    // Only filterValues is used below; the SQL itself comes from pageSql.
    if (!cursor.filter().toSql(store::tableDef(table), bindings, where, filterValues)) return false;
    out.params = filterValues;
    // With slices, the plain filter values are replaced by one group of values per branch.
    if (!slices.empty()) {
        out.params.clear();
        // Each branch: the filter's values, the slice's, those of the slices before it that
        // hold records of the same condition (another path, or the same values), its bounds.
        const store::TableDef& def = store::tableDef(table);
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const store::AccessPath* path = def.findPath(slices[i].path);
            out.params.insert(out.params.end(), filterValues.begin(), filterValues.end());
            out.params.insert(out.params.end(), slices[i].values.begin(), slices[i].values.end());
            // Example: two slices on the same path with values {A} and {B}. Branch 0 binds the
            // filter's values, A, then slice 0's bounds. Branch 1 binds the filter's values, B,
            // not A (same path, other values), then slice 1's bounds. Were slice 0 on another path
            // with the same `when`, branch 1 would also bind A.
            for (std::size_t j = 0; j < i; ++j) {
                const store::AccessPath* before = def.findPath(slices[j].path);
                if (before->when == path->when &&
                    (before != path || slices[j].values == slices[i].values))
                    out.params.insert(out.params.end(), slices[j].values.begin(),
                                      slices[j].values.end());
            }
            // Only bounds that are set are bound.
            for (const auto& edge : {slices[i].from, slices[i].to})
                if (edge) out.params.push_back(*edge);
        }
    }
    if (!from.empty()) {
        // Positions the cursor at the anchor, with an empty row for the fields not in `from`, so
        // that pageSql writes the anchored form. The anchor values are bound after every branch's
        // values.
        set.store->setToValues(cursor, store::emptyRow(store::tableDef(table)));
        out.params.insert(out.params.end(), from.begin(), from.end());
    }
    // Prepared on the raw connection, not the store's; a failing prepare throws.
    out.statement = RawStatement(set.raw.get(), set.store->pageSql(cursor, true, n));
    return true;
}

bool rawPageAfter(DataSet& set, store::TableId table, const views::SortOrder& order,
                  const store::FilterBindings& bindings, const store::StoredRow& last, int n,
                  RawPage& out) {
    store::Cursor cursor(store::ReadOrder{table, order.key}, store::Filter::parse(order.filter),
                         bindings, views::bindSlices(order.slices, bindings));
    // The cursor is positioned at `last`, and the store supplies both the SQL and its parameters,
    // unlike rawPage.
    set.store->setToRecord(cursor, last);
    store::PageStatement page = set.store->pageStatement(cursor, true, n);
    // Empty SQL is the store's sign that it reads this page another way.
    if (page.sql.empty()) return false;
    out.statement = RawStatement(set.raw.get(), page.sql);
    out.params = std::move(page.params);
    return true;
}

}  // namespace tp::bench
