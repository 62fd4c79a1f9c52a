// Internal state of the Store shared by its implementation files (connection and tables, structure,
// reads). Not for use outside src/store.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "store/lock_wait.h"
#include "store/station_lock.h"
#include "store/store.h"

namespace tp::store {

// SQL identifier quoting for names that come from the declared structure only.
std::string sqlName(std::string_view name);

inline const char* schemaName(const TableDef& def) {
    return def.file == FileId::Users ? "users" : "main";
}
inline std::string qualifiedName(const TableDef& def) {
    return std::string(schemaName(def)) + "." + sqlName(def.storedName);
}
// The table that reads run against: the table itself, or the decrypted mirror.
inline std::string readTableName(const TableDef& def) {
    return def.encrypted ? "temp." + sqlName("m_" + def.storedName) : qualifiedName(def);
}

struct TableState {
    int uses = 0;
    ShareMode mode = ShareMode::Shared;
    int recoverSeconds = 0;
    std::string conversionFile;
};

struct Mirror {  // decrypted copy of an encrypted table in the connection's temp schema
    bool built = false;
    std::uint64_t unscopedWrites = 0;  // the connection's counts when it was built
    std::uint64_t tableWrites = 0;
    std::int64_t dataVersion = -1;
};

// A cached statement in use; reset on leaving scope so it never holds a read open between calls.
class Stmt {
  public:
    explicit Stmt(SQLite::Statement& s) : s_(s) {}
    ~Stmt() {
        s_.tryReset();
        try {
            s_.clearBindings();
        } catch (...) {  // a reset statement always clears; nothing to report from a destructor
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    SQLite::Statement* operator->() { return &s_; }
    SQLite::Statement& operator*() { return s_; }

  private:
    SQLite::Statement& s_;
};

struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using PreparedRead = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A cached read statement on the connection's own handle, in use: values are bound and columns
// read without SQLiteCpp's per-column objects (reads are what a list window does all the time).
// Reset and cleared on leaving scope, so it never holds a read open between calls; bound texts
// are not copied and must outlive it.
class ReadStmt {
  public:
    explicit ReadStmt(sqlite3_stmt* s) : s_(s) {}
    ~ReadStmt() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    ReadStmt(const ReadStmt&) = delete;
    ReadStmt& operator=(const ReadStmt&) = delete;
    sqlite3_stmt* get() const { return s_; }
    void bind(int index, const Value& v);
    void bind(int index, std::int64_t v);
    // True with a row to read, false at the end; a failure throws SQLite::Exception.
    bool step();

  private:
    void check(int rc);
    sqlite3_stmt* s_;
};

// A savepoint that is rolled back and released unless released explicitly, so an exception leaves
// neither a half-made change nor an open transaction behind.
class LocalSavepoint {
  public:
    LocalSavepoint(SQLite::Database& db, std::string name) : db_(db), name_(std::move(name)) {
        db_.exec("SAVEPOINT " + name_);
    }
    ~LocalSavepoint() {
        if (done_) return;
        try {
            db_.exec("ROLLBACK TO " + name_);
            db_.exec("RELEASE " + name_);
        } catch (...) {  // the connection reports the failure on its next statement
        }
    }
    LocalSavepoint(const LocalSavepoint&) = delete;
    LocalSavepoint& operator=(const LocalSavepoint&) = delete;
    void release() {
        db_.exec("RELEASE " + name_);
        done_ = true;
    }

  private:
    SQLite::Database& db_;
    std::string name_;
    bool done_ = false;
};

struct Store::Impl {
    StoreOptions options;
    LockWait lockWait;  // the connection's busy handler: declared before db, which uses it
    std::unique_ptr<SQLite::Database> db;
    StationLock lock;
    std::array<TableState, kTableCount> tables{};
    std::array<Mirror, kTableCount> mirrors{};
    std::array<Error, 2> fileError{};  // a file that could not be prepared (not a database, ...)
    std::array<bool, 2> prepared{};    // preparation of the file was tried
    // Set once SQLite reported damage; from then on the connection only reads.
    mutable std::optional<Damage> damage;
    DamageListener damageListener;
    bool preparing = false;  // inside prepareFile
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements;
    std::unordered_map<std::string, PreparedRead> reads;  // declared after db: finalized first
    std::vector<std::shared_ptr<PagePlan>> plans;         // of the cursors made lately, latest last
    std::map<Bytes, SecretKey> keys;                      // derived keys by salt
    int txDepth = 0;
    int readingDepth = 0;      // nested beginReading calls
    bool readingOpen = false;  // the shared reading's transaction is open
    // Ends the shared reading's transaction, before a write or a transaction of this connection.
    void endSharedReading();
    std::uint64_t writeGeneration = 1;  // every write of this connection
    // What a mirror is checked against: writes that may touch any table (raw SQL, a rollback)
    // and the writes of each table. A write to one table leaves the others' mirrors valid, so
    // reading an encrypted table page by page while writing another does not decrypt it again.
    std::uint64_t unscopedWrites = 1;
    std::array<std::uint64_t, kTableCount> tableWrites{};

    static const char* schemaOf(const TableDef& def) { return schemaName(def); }
    static std::string qualified(const TableDef& def) { return qualifiedName(def); }
    static std::string readTable(const TableDef& def) { return readTableName(def); }

    // A cached prepared statement, reset and cleared: never left active between calls.
    SQLite::Statement& statement(const std::string& sql);
    Stmt use(const std::string& sql) { return Stmt(statement(sql)); }
    // A cached read statement (prepared on first use).
    ReadStmt read(const std::string& sql);
    // "_rid", "_version" and every value column of a table, in slot order.
    const std::string& selectList(const TableDef& def);
    Error fromException(const std::exception& e) const;
    // After SQLite reported a file damaged: which one, stop writing, tell the listener (once).
    void noteDamage(const std::string& what) const;
    // Stops writing because `found` is damaged; the listener is told only when `tell` is set.
    void setDamaged(Damage found, bool tell) const;
    // Runs an INSERT/UPDATE ... RETURNING "_rid", "_version" to its end; the first row returned.
    std::optional<std::pair<std::int64_t, std::int64_t>> runReturning(SQLite::Statement& st);
    void wrote() {
        ++writeGeneration;
        ++unscopedWrites;
    }
    void wrote(TableId table) {
        ++writeGeneration;
        ++tableWrites[static_cast<std::size_t>(table)];
    }
    // The state of a table's file that reads see: other stations' commits (data_version, read in
    // the caller's transaction, so it is the state the caller's reads see) and this connection's.
    std::array<std::uint64_t, 3> fileState(const TableDef& def);
    // Writes and reads wait up to `ms` for other stations' locks from now on.
    void waitUpTo(int ms) { lockWait.install(db->getHandle(), ms); }

    // Attaches (when a path is given) and migrates one file; the error that makes it unusable.
    Error prepareFile(const char* schema, const std::filesystem::path& attachPath);
    // Prepares the files not prepared yet, or left locked by another station; the error returned
    // makes the connection unusable (each file's own failure is kept in fileError).
    Error prepareFiles();

    // Structure (store_schema.cpp)
    Error checkStructure(const TableDef& def);
    template <class Steps>
    Error schemaChange(const TableDef& def, Steps steps);
    Error createTable(const TableDef& def);
    Error upgradeTable(const TableDef& def);
    Error rebuildIndexes(const TableDef& def);
    std::optional<SecretKey> ownerKey(FileId file, Error& error);

    // Record values (store_records.cpp)
    void bindValues(SQLite::Statement& st, int firstIndex, const TableDef& def, const Row& row);
    // Reads the value columns (from firstColumn on, in slot order) into `row`, reusing the storage
    // of the values it holds.
    static void readRow(const ReadStmt& st, int firstColumn, const TableDef& def, Row& row);
    // One value of a row: its slot, the column it is selected in and whether it is text.
    struct ValueSlot {
        int slot = 0;
        int column = 0;
        bool text = false;
    };
    // Reads only `slots` of a row into `values` (by each one's slot); the others stay as they are.
    static void readSlots(const ReadStmt& st, std::span<const ValueSlot> slots,
                          std::vector<Value>& values);
    // How records are read by a list of key values (getEach): the statement for a number of
    // values, and the columns the key's values and the values asked for are read from. The last
    // few are kept, so a window's join, asking the same for every page, builds no SQL.
    struct EachPlan {
        TableId table{};
        std::string key;
        std::size_t slots = 0;
        std::vector<int> fields;  // empty: whole records
        std::string sql;
        std::vector<ValueSlot> keyColumns;  // per key component (slot unused)
        std::vector<ValueSlot> values;      // with fields: each value's place in the output
    };
    std::array<std::vector<StoredRow>, kTableCount> keptRows;  // see Store::keepRows
    std::vector<Filter> parsedFilters;                         // latest last
    std::vector<std::unique_ptr<EachPlan>> eachPlans;          // latest last
    std::unique_ptr<EachPlan> planEach(const ReadOrder& order, const KeyDef& key, std::size_t slots,
                                       std::span<const int> fields);
    // Reads the records of `keys` (see Store::getEach): firstOf[i] is the first of `keys` with
    // the key of keys[i] (-1: an empty key, which has no record), and `take` gets the record of
    // each of those first keys found, by its place in `keys`, while the statement stands on it.
    using EachTaker = std::function<void(std::size_t, const ReadStmt&, const EachPlan&)>;
    Error readEach(const ReadOrder& order, std::span<const std::vector<Value>> keys,
                   std::span<const int> fields, std::vector<int>& firstOf, const EachTaker& take);
    Error refreshMirror(const TableDef& def);
    // Opens every sealed record of `def` under `key` and hands it over with its row number and
    // version; a record that does not open (wrong key, or moved from another row) is error 5.
    Error readSealed(
        const TableDef& def, const SecretKey& key,
        const std::function<void(std::int64_t rid, std::int64_t version, Row&& row)>& take);
    // The first record (by position) meeting `where`; 35 when there is none. `single`: at most
    // one record can meet it (a unique key's value), so no order is asked for: SQLite sorts a
    // text unique index's match by position in a temporary table otherwise.
    Error readFirst(const TableDef& def, const std::string& where, const std::vector<Value>& params,
                    Row& out, Stamp* stamp, bool watch, bool single = false);
    // Seals and writes a record of an encrypted table: an insert (at row `rid` when > 0) or a
    // change of the record at stamp->pos.
    Error writeEncrypted(const TableDef& def, const Row& row, Stamp* stamp, bool insert,
                         std::int64_t rid = 0);
};

// Canonical stored form of a row: texts trimmed and cut to width, memos cut to size, numbers kept
// in range of their type.
Row normalized(const TableDef& def, const Row& row);
// The canonical form of one element of a field of `row` (its empty value when the row is short).
Value normalizedField(const FieldDef& field, int element, const Row& row);
// The canonical form of a value of the field.
Value normalizedField(const FieldDef& field, const Value& v);
// An empty text or 0.
bool isEmptyValue(const Value& v);
// Names of the fold columns a table needs (text fields inside case-insensitive keys).
bool needsFold(const TableDef& def, int field);
std::string foldColumn(const TableDef& def, int field);
// The SQL expression a key component is ordered by.
std::string keyColumn(const TableDef& def, const KeyDef& key, int component);
// "NOT ("A" = 0 AND "B" = '')": the records a key that leaves out empty records keeps.
std::string keepPredicate(const TableDef& def, const KeyDef& key);
// The index that holds a key ("ASSIGNME_DUEDATE_KEY").
std::string keyIndexName(const TableDef& def, const KeyDef& key);
// The index of an access path ("ASSIGNME_CLOSE_KEY/OPEN_PERSON") and the condition its records
// meet, as the path's reads repeat it ("CloseDate" = 0 AND the key's keep predicate; may be empty).
std::string pathIndexName(const TableDef& def, const AccessPath& path);
std::string pathCondition(const TableDef& def, const AccessPath& path);
// CREATE INDEX statements of a table's access paths in that schema ("main", "users").
std::vector<std::string> pathIndexDdl(const TableDef& def, const char* schema);
// Columns of the decrypted mirror of an encrypted table: the plain layout without AUTOINCREMENT.
std::string mirrorColumnsDdl(const TableDef& def);
// The mirror's index of each key, as the stored table of a plain one has (none unique: the stored
// table keeps the keys unique), so a page of the mirror is an index search, not a sort of it all.
std::string mirrorIndexName(const TableDef& def, const KeyDef& key);
std::vector<std::string> mirrorIndexDdl(const TableDef& def);
// INSERT of every value slot and fold column, after "_rid" (and "_version" when asked); a NULL
// "_rid" lets the table number the record.
std::string plainInsertSql(const std::string& table, const TableDef& def, bool withVersion = false);
bool tableExists(SQLite::Database& db, const char* schema, const std::string& name);
Bytes serializeRow(const TableDef& def, const Row& row);
std::optional<Row> deserializeRow(const TableDef& def, const Bytes& bytes);

}  // namespace tp::store
