// The keyed table store: every table of the program inside TPLDATA.DAT, the users table in
// USERS.DAT, both attached to one SQLite connection per station so that one transaction spans both.
// Operations return an Error (code 0 = success) and never show anything; callers pass failures to
// the standard warning function. Reads in key order are keyset queries in pages that hold no
// statement open between calls, so a reading station never keeps another from committing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/crypto.h"
#include "store/error.h"
#include "store/filter.h"
#include "store/row.h"
#include "store/schema.h"

namespace tp::store {

// How a station opens a table, as seen by the other stations.
enum class ShareMode : int {
    Shared = 66,     // read and write; other stations may read and write
    Exclusive = 18,  // read and write; no other station (needed to empty a table)
    DenyWrite = 34,  // read and write; other stations may only read
};

struct StoreOptions {
    std::filesystem::path folder;              // the data folder; it must exist
    std::string ownerPassword = "Devur";       // key of the encrypted tables
    int lockWaitMs = 2000;                     // how long a write waits for other stations' locks
    KdfParams kdf = KdfParams::interactive();  // cost of the key derivation for new files
    // Memory the connection may keep each file's pages in, in KiB (taken only as pages are read).
    // Well above SQLite's 2 MB: the upper pages of every index of the large tables stay read, and
    // a write transaction's changed pages stay in memory until its commit. When they do not fit,
    // SQLite writes some into the file midway, which takes the file's exclusive lock at that
    // moment (other stations cannot even read until the commit) and costs an extra journal sync.
    int pageCacheKb = 32 * 1024;
    // Called on the waiting thread each time an open, a transaction, a write or the connection's
    // own file preparation starts waiting for another station's lock (once per wait, before its
    // first pause); Store::setLockWaitObserver replaces it later.
    std::function<void()> onLockWait;
};

// A data file found damaged: SQLite reported it malformed or not a database.
struct Damage {
    std::filesystem::path file;  // TPLDATA.DAT or USERS.DAT
    std::string detail;          // SQLite's words (the quick check's first finding)
};
using DamageListener = std::function<void(const Damage&)>;

// A record read from a table, with where it is stored and the version read. A put of a record read
// with watch fails with 89 when another station wrote it in between.
struct Stamp {
    Position pos;
    std::int64_t version = 0;
    bool watched = false;
};

struct StoredRow {
    Row row;
    Stamp stamp;
};

// The order of a read: a key of the table, or physical order when key is empty.
struct ReadOrder {
    TableId table = TableId::Assignment;
    std::string key;  // "DUEDATE_KEY" (prefix optional); empty: physical order
    bool operator==(const ReadOrder&) const = default;
};

// One part of a keyed read: the records reached through an access path of the key (see
// AccessPath) whose path fields equal the values, one value per field. `from` and `to` bound the
// slice to the records whose first key component after those the path fixes lies between them
// (inclusive; empty: unbounded), so a slice of a dated key starts at a period's first day: the
// caller's filter must accept nothing of the slice outside its bounds.
struct KeySlice {
    std::string path;  // "CLOSE_KEY/OPEN_PERSON"
    std::vector<Value> values;
    std::optional<Value> from{};
    std::optional<Value> to{};
    bool operator==(const KeySlice&) const = default;
};

struct PagePlan;
class BranchRows;

// What a cursor keeps between pages for itself alone: a copy of the cursor starts without it.
class KeptRows {
  public:
    KeptRows() = default;
    KeptRows(const KeptRows&) {}
    KeptRows& operator=(const KeptRows&) {
        rows.reset();
        return *this;
    }
    KeptRows(KeptRows&&) noexcept = default;
    KeptRows& operator=(KeptRows&&) noexcept = default;
    ~KeptRows() = default;
    std::shared_ptr<BranchRows> rows;
};

// A reading position in one order, optionally restricted by a filter. Holds no database statement:
// it only remembers the last record read (or where reading starts), so it may live across user
// events.
class Cursor {
  public:
    Cursor() = default;
    // With slices the read returns only the records of the slices (each once, in key order),
    // seeking into each through its path: the caller's filter must accept nothing outside them.
    // The slices' paths must lead into the order's key, hold the same records of it and the key
    // must run one way; otherwise every read fails with 46 naming the slice.
    Cursor(ReadOrder order, Filter filter = {}, FilterBindings bindings = {},
           std::vector<KeySlice> slices = {});

    const ReadOrder& order() const { return order_; }
    const Filter& filter() const { return filter_; }
    const FilterBindings& bindings() const { return bindings_; }
    const std::vector<KeySlice>& slices() const { return slices_; }
    // Drop the filter (after the caller has reported it as warning 36) and read without it (and
    // without the slices that narrowed it).
    void clearFilter();

    enum class Anchor { Start, End, AtValues, AtRecord };

  private:
    friend class Store;
    ReadOrder order_;
    Filter filter_;
    FilterBindings bindings_;
    std::vector<KeySlice> slices_;
    Anchor anchor_ = Anchor::Start;
    std::vector<Value> anchorKey_;  // the anchor's key components, as the index compares them
    std::int64_t anchorId_ = 0;
    // The key resolved, the filter compiled and the page queries built so far, shared by copies
    // of the cursor and by later cursors of the same reading (see Store::planOf); taken on first
    // use and dropped with the filter.
    std::shared_ptr<PagePlan> plan_;
    bool watchNext_ = false;
    std::vector<StoredRow> ahead_;  // records read ahead in the forward direction
    std::size_t aheadPos_ = 0;
    std::uint64_t aheadGeneration_ = 0;
    KeptRows branchRows_;  // a read through many slices: see BranchRows
};

class Store;

// A page read's statement and its parameter values (see Store::pageStatement).
struct PageStatement {
    std::string sql;
    std::vector<Value> params;
};

// Reads the files together while it lives (see Store::beginReading); end() stops earlier.
class ReadingTogether {
  public:
    explicit ReadingTogether(Store& store);
    ~ReadingTogether() { end(); }
    ReadingTogether(const ReadingTogether&) = delete;
    ReadingTogether& operator=(const ReadingTogether&) = delete;
    void end();

  private:
    Store* store_;
};

class Store {
  public:
    // Opens (creating when missing) TPLDATA.DAT and USERS.DAT in the folder. Errors: 2 when the
    // folder does not exist, 5 when the owner password does not open the encrypted tables, 88/90
    // for a file that is not a data file of this program.
    static std::unique_ptr<Store> connect(const StoreOptions& options, Error& error);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const StoreOptions& options() const;
    // Replaces StoreOptions::onLockWait.
    void setLockWaitObserver(std::function<void()> observer);
    std::filesystem::path dataFile() const;   // TPLDATA.DAT
    std::filesystem::path usersFile() const;  // USERS.DAT

    // ---- Tables ----
    // Opens a table for this station: checks its stored structure (2 missing, 47 layout differs,
    // 46 keys differ, 32 locked by another station's exclusive use) and counts the use. A second
    // open at the same station only counts (52 is not returned: the table is simply shared).
    Error open(TableId table, ShareMode mode = ShareMode::Shared);
    void close(TableId table);  // the last close releases the station's lock on the table
    int useCount(TableId table) const;
    Error create(TableId table);
    // Brings the stored table to the declared structure, keeping its records (texts cut to width).
    Error upgrade(TableId table);
    Error rebuildKeys(TableId table);
    // Driver commands: "Recover=N" makes the next open wait up to N seconds for a locked table;
    // "/TCF=path" records the conversion-file setting.
    Error sendCommand(TableId table, std::string_view command);
    Error count(TableId table, std::int64_t& n);
    Error empty(TableId table);  // needs the table open Exclusive at this station

    // ---- Records ----
    // Reads the first record whose key equals the key values in `io` (35 when there is none).
    Error get(const ReadOrder& key, Row& io, Stamp* stamp = nullptr, bool watch = false);
    Error getAt(TableId table, Position pos, Row& out, Stamp* stamp = nullptr, bool watch = false);
    // Reads in one query what get would read for each of `keys` (the values of the key's
    // components, in order): found[i] is the record of keys[i], empty where there is none. So the
    // records a page of another table refers to (a page of reminders' assignments) cost one keyed
    // read, not one each.
    Error getEach(const ReadOrder& key, std::span<const std::vector<Value>> keys,
                  std::vector<std::optional<StoredRow>>& found);
    // The same read for a join that shows a few values of each record: values[i] holds the
    // values of `fields` (indexes into the table's fields, in that order; every element of a
    // field of several) of the record of keys[i], and is empty where there is none. Only those
    // columns are read.
    Error getEachValues(const ReadOrder& key, std::span<const std::vector<Value>> keys,
                        std::span<const int> fields, std::vector<std::vector<Value>>& values);
    // Reads every record whose first `components` key components equal those of `probe`, compared
    // as the key compares them, in key order: one index search of exactly that range (the links
    // of one project), held in `out` at once, so for ranges of a bounded size.
    Error readMatching(const ReadOrder& key, int components, const Row& probe,
                       std::vector<StoredRow>& out);
    // Re-reads a record at its stamp's position; keeps `watched` armed and refreshes the version.
    Error reget(TableId table, Row& out, Stamp& stamp);
    Error add(TableId table, Row& row, Stamp* stamp = nullptr);
    Error put(TableId table, const Row& row, Stamp& stamp);
    Error remove(TableId table, const Stamp& stamp);
    // Batch deletes, for deleting many records in one transaction (not for encrypted tables).
    // removeMatching deletes every record whose first `components` key components equal those of
    // one of the probes, compared as the key compares them (the records a read through the key
    // from a probe would find while those components stay equal); `removed` gets their number.
    // removeEach deletes the records at the stamps, each only in the version read: 89 when one
    // was written or deleted since (the others are deleted: run it inside a transaction).
    Error removeMatching(const ReadOrder& key, int components, std::span<const Row> probes,
                         std::int64_t* removed = nullptr);
    Error removeEach(TableId table, std::span<const Stamp> stamps);
    // Gives up to `pages` free pages of a file back to the file system, in a transaction of its
    // own (not inside another), for a file made in incremental auto-vacuum mode (every file made
    // since this mode was chosen); `left` gets the free pages still held. A file made before is
    // left as it is with `left` 0: SQLite reuses its free pages for later writes.
    Error releaseFreePages(FileId file, int pages, std::int64_t& left);
    // For a long run of short write transactions on one file (a batch deletion): true keeps the
    // file's rollback journal between transactions, its header cleared at each commit, instead
    // of making and removing it at every commit (block allocation, directory changes); false
    // removes it at each commit again and removes the kept one now. Durability and what other
    // stations see are the same either way (they read a cleared journal as none). Only between
    // transactions.
    Error keepJournal(FileId file, bool keep);
    // 40 when `row` would duplicate the given unique key of another record than `self`.
    Error checkDuplicate(const ReadOrder& key, const Row& row, Position self = {});
    // Key description for messages: "ASS:NUMBER_KEY (ASS:AssignNumber)".
    static std::string describeKey(const ReadOrder& key);

    // ---- Reading in order ----
    // Positions: before the first record, after the last, before the first record whose key is at
    // or after the values in `values`, or at a record read earlier (next reads the one after it).
    void setToStart(Cursor& c);
    void setToEnd(Cursor& c);
    void setToValues(Cursor& c, const Row& values);
    void setToRecord(Cursor& c, const StoredRow& record);
    void watchNext(Cursor& c);  // the next read through the cursor arms change detection
    // 33 at the end/start of the table; 36 when the cursor's filter cannot be used.
    Error next(Cursor& c, StoredRow& out);
    Error previous(Cursor& c, StoredRow& out);
    // Up to n records in one query; fewer at the end (no error unless nothing could be read).
    // `out` is overwritten in place: rows it already holds are reused for the records read (a
    // caller that keeps one vector across pages allocates nothing per row) and the rest dropped.
    Error nextPage(Cursor& c, int n, std::vector<StoredRow>& out);
    Error previousPage(Cursor& c, int n, std::vector<StoredRow>& out);
    // Takes the storage of rows of the table that a reader is done with (leaving `rows` empty):
    // later page reads of the table read into it before they allocate (a window opened again
    // reads its first page into the rows of its last opening). A few pages' worth are kept.
    void keepRows(TableId table, std::vector<StoredRow>& rows);
    // Filter::parse of the text, the same filter for a text parsed lately: a window opened again
    // parses its filter once (the last 16 texts are kept).
    Filter parsedFilter(std::string_view text);
    // Checks that a filter can be used over a table (36 with the reason when not).
    Error checkFilter(TableId table, const Filter& filter, const FilterBindings& bindings);
    // Works out the cursor's reads now (key, slices, filter compiled; its later reads and its
    // copies use this) and returns what keeps them from working: 36 with the reason when the
    // filter cannot be used, else the error every read would return. A window opening a view
    // checks its filter and prepares its reads with one compilation.
    Error prepare(Cursor& c);

    // ---- Reading together ----
    // The reads between beginReading and endReading (pairs may nest) take the files' read locks
    // once and see one state of the files: a window's page, the records joined to it and its step
    // table. Only reads belong in between: begin, add, put, remove and execRaw end the shared
    // reading first (later reads go one by one); no other write is to be made while it lasts.
    // Inside a transaction these do nothing.
    void beginReading();
    void endReading();

    // ---- Transactions ----
    // BEGIN IMMEDIATE over both files, waiting up to waitMs for other stations; nested calls use
    // savepoints. 32 when the locks could not be had in time.
    // Only the files holding the listed tables are locked at once (an empty list locks both), so a
    // transaction on TPLDATA tables neither blocks writers of USERS nor pays for a two-file commit;
    // a file written later in the transaction is locked then, within the same wait.
    Error begin(std::span<const TableId> tables, int waitMs = 2000);
    Error begin(std::initializer_list<TableId> tables, int waitMs = 2000) {
        return begin(std::span<const TableId>(tables.begin(), tables.size()), waitMs);
    }
    Error commit();
    Error rollback();
    bool inTransaction() const;

    // ---- Damage ----
    // The first time SQLite reports a file malformed or not a database, the store finds out which
    // file it is (a quick check of each), stops writing (every later write fails with 5) and tells
    // the listener once. The store shows nothing itself.
    void setDamageListener(DamageListener listener);
    const std::optional<Damage>& damage() const;
    // SQLite's quick check of one file ("ok" when sound), for an administrator's check. A file
    // found damaged stops every write as above; the listener is not told, the caller reports it.
    Error quickCheck(FileId file, std::string& verdict);

    // ---- Owner password ----
    // The owner password opens the encrypted tables (users, system settings) of both files.
    // checkOwnerKey: error 5 when this station's owner password does not open them.
    Error checkOwnerKey();
    // This station uses `password` from now on (typed by the user or kept by the station).
    void useOwnerPassword(std::string password);
    // Gives the installation a new owner password: both files get a new salt and key and every
    // sealed record is sealed again under it, in one transaction holding both files' write
    // locks; on any failure nothing changes. Not inside an open transaction.
    Error changeOwnerPassword(std::string_view password);

    // ---- Installation values ----
    // Named values of the installation kept in the data file's bookkeeping beside the tables (the
    // stored name of the group that holds every user). 35 when the name holds no value. A write
    // inside an open transaction is part of it.
    Error installationValue(std::string_view name, std::string& value);
    Error setInstallationValue(std::string_view name, std::string_view value);

    // ---- Typed convenience ----
    template <class T>
    Error get(const char* key, T& io, Stamp* stamp = nullptr, bool watch = false) {
        Row row = toRow(io);
        Error e = get(ReadOrder{RecordTable<T>::id, key}, row, stamp, watch);
        if (!e) io = fromRow<T>(row);
        return e;
    }
    template <class T>
    Error add(T& record, Stamp* stamp = nullptr) {
        Row row = toRow(record);
        Error e = add(RecordTable<T>::id, row, stamp);
        if (!e) record = fromRow<T>(row);
        return e;
    }
    template <class T>
    Error put(const T& record, Stamp& stamp) {
        return put(RecordTable<T>::id, toRow(record), stamp);
    }

    // The SQL text of a page read (for the benchmarks' raw comparison and plan checks).
    std::string pageSql(const Cursor& c, bool forward, int n) const;
    // The statement a page read from the cursor's place runs and the values it binds, in order
    // (the raw comparison of a page after the first); no text when the read finds nothing or
    // reads its slices one by one.
    PageStatement pageStatement(Cursor& c, bool forward, int n);
    // The query plan SQLite chooses for a statement, one line per step (plan checks in tests).
    std::string explain(const std::string& sql);
    // Runs a statement directly on the connection (tests and tools only).
    Error execRaw(const std::string& sql);
    std::uint64_t writeGeneration() const;

  private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    // The cursor's plan; a new cursor takes the plan of a cursor made lately with the same order,
    // filter, bindings and slices (a window opened again, its step table beside its page), with
    // the page queries built so far, or a new plan that later cursors may take.
    PagePlan& planOf(Cursor& c);
    // Reads a page into `out`, overwriting the rows it already holds so their storage is reused.
    Error readPage(Cursor& c, bool forward, int n, std::vector<StoredRow>& out);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tp::store
