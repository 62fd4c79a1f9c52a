// The Store's connection, table use and record writes. One SQLite connection holds TPLDATA.DAT as
// "main" and USERS.DAT as "users" in rollback-journal mode, so a transaction over tables of both
// files commits atomically; other stations are waited for up to the lock wait, never forever.
#include "store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "store/casefold.h"
#include "store/migrations/migrations.h"
#include "store/store_impl.h"

namespace tp::store {

namespace {

// Registers tp_upper(text), which upper-cases through upperCase and passes NULL through as NULL.
// SQLITE_TRANSIENT makes SQLite copy the result, since `up` is destroyed when the lambda returns;
// SQLITE_DETERMINISTIC is what lets SQLite use the function in index expressions.
void registerFunctions(SQLite::Database& db) {
    auto upper = [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        const auto* text = sqlite3_value_text(argv[0]);
        if (!text) {
            sqlite3_result_null(ctx);
            return;
        }
        std::string up = upperCase(reinterpret_cast<const char*>(text));
        sqlite3_result_text(ctx, up.c_str(), static_cast<int>(up.size()), SQLITE_TRANSIENT);
    };
    sqlite3_create_function(db.getHandle(), "tp_upper", 1,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, upper,
                            nullptr, nullptr);
}

}  // namespace

// Prepared statements are cached by their SQL text and live as long as the map, so the returned
// reference stays usable. Each call resets the statement and clears its bindings, so every
// parameter must be bound again.
SQLite::Statement& Store::Impl::statement(const std::string& sql) {
    auto it = statements.find(sql);
    if (it == statements.end())
        it = statements.emplace(sql, std::make_unique<SQLite::Statement>(*db, sql)).first;
    it->second->tryReset();
    it->second->clearBindings();
    return *it->second;
}

// Sorts a failure into the store's codes: busy or locked becomes kFileLocked, a unique or primary
// key violation kDuplicateKey, and a corrupt file records damage before falling through. Anything
// unmatched is a driver error carrying the extended code; an error code of -1 is passed on as
// driver code 0, and an exception not from SQLite is kDriverError with its message.
Error Store::Impl::fromException(const std::exception& e) const {
    const auto* se = dynamic_cast<const SQLite::Exception*>(&e);
    if (!se) return Error::of(kDriverError, e.what());
    switch (se->getErrorCode()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Error::of(kFileLocked);
        case SQLITE_CONSTRAINT:
            if (se->getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE ||
                se->getExtendedErrorCode() == SQLITE_CONSTRAINT_PRIMARYKEY)
                return Error::of(kDuplicateKey, se->what());
            break;
        case SQLITE_CANTOPEN:
            return Error::of(kFileNotFound, se->what());
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Error::of(kAccessDenied, se->what());
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            noteDamage(se->what());
            break;
        default:
            break;
    }
    return Error::driver(se->getErrorCode() == -1 ? 0 : se->getExtendedErrorCode(), se->what());
}

Error Store::Impl::prepareFile(const char* schema, const std::filesystem::path& attachPath) {
    // While this is set, noteDamage stays silent; the Preparing guard clears it on every way out
    // of this function.
    preparing = true;
    struct Preparing {
        bool& flag;
        ~Preparing() { flag = false; }
    } preparingNow{preparing};
    Error result;
    try {
        if (!attachPath.empty()) {
            SQLite::Statement attach(*db, std::string("ATTACH DATABASE ? AS ") + schema);
            attach.bind(1, attachPath.string());
            attach.exec();
        }
        db->exec(std::string("PRAGMA ") + schema + ".journal_mode = DELETE");
        db->exec(std::string("PRAGMA ") + schema + ".synchronous = FULL");
        // SQLite reads a negative cache_size as kibibytes: pageCacheKb 2048 gives cache_size =
        // -2048, and a negative option is clamped to 0.
        db->exec(std::string("PRAGMA ") + schema +
                 ".cache_size = " + std::to_string(-std::max(options.pageCacheKb, 0)));
        migrations::Context ctx{
            *db, schema, options.kdf, options.ownerPassword, options.lockWaitMs, lockWait};
        result = migrations::migrate(ctx);
    } catch (const std::exception& e) {
        result = fromException(e);
    }
    // The low byte of an extended code is its primary code, so every NOTADB variant is reported as
    // kInvalidFile.
    if (result.code == kDriverError) {
        int base = result.driverCode & 0xff;
        if (base == SQLITE_NOTADB) result.code = kInvalidFile;
    }
    // A failed users file is detached so that the connection keeps no half-prepared schema; the
    // data file has an empty attachPath and is never detached.
    if (result && !attachPath.empty()) {
        try {
            db->exec(std::string("DETACH DATABASE ") + schema);
        } catch (...) {  // not attached at all: nothing to undo
        }
    }
    return result;
}

// Steps the write to its end before anything is taken from it: outside a transaction the commit
// happens on the last step, and a write whose commit failed must change neither the stamp nor the
// caller's idea of success.
std::optional<std::pair<std::int64_t, std::int64_t>> Store::Impl::runReturning(
    SQLite::Statement& st) {
    std::optional<std::pair<std::int64_t, std::int64_t>> first;
    while (st.executeStep())
        if (!first) first.emplace(st.getColumn(0).getInt64(), st.getColumn(1).getInt64());
    return first;
}

// A file that cannot be used is remembered and reported when one of its tables is opened, so that
// the open routine can name the table and end the program cleanly. A damaged users file is detached
// again so that it cannot make the data file unusable too. A file another station held locked is
// tried again at the next open of one of its tables, within that open's wait: a lock of a moment at
// connect must not make the whole run fail.
Error Store::Impl::prepareFiles() {
    // A file is prepared again only if it was never tried or if it failed because it was locked;
    // any other error stays for good.
    const auto pending = [&](FileId file) {
        const int i = static_cast<int>(file);
        return !prepared[i] || fileError[i].code == kFileLocked;
    };
    auto& dataError = fileError[static_cast<int>(FileId::Data)];
    auto& usersError = fileError[static_cast<int>(FileId::Users)];
    if (pending(FileId::Data)) {
        prepared[static_cast<int>(FileId::Data)] = true;
        // A data file failure is copied to the users file and the function still returns success:
        // connect goes on, and the error appears when a table is opened.
        dataError = prepareFile("main", {});
        if (dataError) {
            usersError = dataError;
            return {};
        }
    }
    if (pending(FileId::Users)) {
        prepared[static_cast<int>(FileId::Users)] = true;
        usersError = prepareFile("users", options.folder / "USERS.DAT");
    }
    try {
        for (const TableDef* def : allTables()) {
            // Each encrypted table gets a TEMP mirror table named m_ plus its stored name, with
            // its indexes, only while its file has no error; IF NOT EXISTS keeps a retry from
            // failing on a mirror table already made.
            if (!def->encrypted || fileError[static_cast<int>(def->file)]) continue;
            db->exec("CREATE TEMP TABLE IF NOT EXISTS " + sqlName("m_" + def->storedName) + " (" +
                     mirrorColumnsDdl(*def) + ")");
            for (const std::string& sql : mirrorIndexDdl(*def))
                db->exec(sql);
        }
    } catch (const std::exception& e) {
        return fromException(e);
    }
    return {};
}

// A file that cannot be prepared is not used at all (its tables report the error when opened), so
// damage found while preparing is left to that report.
void Store::Impl::noteDamage(const std::string& what) const {
    // Only the first damage is kept. quick_check(1) runs on main, then on users; the first file
    // whose verdict is not ok is named with that verdict, and if both pass, the data file is named
    // with the original error message.
    if (damage || !db || preparing) return;
    Damage found{options.folder / "TPLDATA.DAT", what};
    using Named = std::pair<const char*, const char*>;
    for (const auto& [schema, name] : {Named{"main", "TPLDATA.DAT"}, Named{"users", "USERS.DAT"}}) {
        try {
            const std::string verdict =
                db->execAndGet(std::string("PRAGMA ") + schema + ".quick_check(1)").getString();
            if (verdict == "ok") continue;
            found = {options.folder / name, verdict};
        } catch (const std::exception& e) {
            found = {options.folder / name, e.what()};
        }
        break;
    }
    setDamaged(found, true);
}

// query_only turns the connection read-only, so no further write reaches a damaged file; the
// listener is told only when `tell` is set.
void Store::Impl::setDamaged(Damage found, bool tell) const {
    if (damage) return;
    damage = std::move(found);
    try {
        db->exec("PRAGMA query_only = ON");
    } catch (const std::exception&) {  // a connection that cannot even take this only reads
    }
    if (tell && damageListener) damageListener(*damage);
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() {
    // An open transaction is rolled back before the connection closes.
    if (impl_ && impl_->db && impl_->txDepth > 0) {
        try {
            impl_->db->exec("ROLLBACK");
        } catch (...) {  // the connection closes below and drops the transaction anyway
        }
    }
}

const StoreOptions& Store::options() const {
    return impl_->options;
}
void Store::setLockWaitObserver(std::function<void()> observer) {
    impl_->lockWait.setObserver(std::move(observer));
}
std::filesystem::path Store::dataFile() const {
    return impl_->options.folder / "TPLDATA.DAT";
}
std::filesystem::path Store::usersFile() const {
    return impl_->options.folder / "USERS.DAT";
}
std::uint64_t Store::writeGeneration() const {
    return impl_->writeGeneration;
}

// The steps run in a fixed order: the folder must exist, the data file is opened or created,
// tp_upper is registered, the lock file is opened, and then both files are prepared. Any failing
// step leaves `error` set and returns null, so a Store never exists without its lock file.
std::unique_ptr<Store> Store::connect(const StoreOptions& options, Error& error) {
    error = {};
    std::error_code ec;
    if (options.folder.empty() || !std::filesystem::is_directory(options.folder, ec)) {
        error = Error::of(kFileNotFound,
                          "the data folder " + options.folder.string() + " does not exist");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->lockWait.setObserver(options.onLockWait);
    std::unique_ptr<Store> store(new Store(std::move(impl)));
    Impl& s = *store->impl_;
    try {
        // A Store is used from one thread at a time (its own state is not synchronised either), so
        // the connection skips SQLite's mutex, which every column read would otherwise take.
        s.db = std::make_unique<SQLite::Database>(
            (options.folder / "TPLDATA.DAT").string(),
            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        s.waitUpTo(options.lockWaitMs);
        registerFunctions(*s.db);
    } catch (const std::exception& e) {
        error = Error::of(kAccessDenied, e.what());
        return nullptr;
    }
    if (std::string why = s.lock.openFile(options.folder / "TPLDATA.LCK"); !why.empty()) {
        error = Error::of(kAccessDenied, why);
        return nullptr;
    }
    if (Error e = s.prepareFiles()) {
        error = e;
        return nullptr;
    }
    return store;
}

Error Store::open(TableId table, ShareMode mode) {
    const TableDef& def = tableDef(table);
    TableState& ts = impl_->tables[static_cast<int>(table)];
    // Nested opens only add to the count: the first open's mode and lock stay, and a later open
    // asking for another mode gets no other lock.
    if (ts.uses > 0) {
        ++ts.uses;
        return {};
    }
    // The wait comes only from a Recover command and is used once. With a wait of 0 the lock is
    // tried once: after the failed try the deadline has already passed, so acquire returns false
    // before the waiting callback can run.
    int wait = ts.recoverSeconds > 0 ? ts.recoverSeconds * 1000 : 0;
    ts.recoverSeconds = 0;
    if (!impl_->lock.acquire(static_cast<int>(table), mode != ShareMode::Shared, wait,
                             [this] { impl_->lockWait.started(); }))
        return Error::of(kFileLocked, def.label + " is in exclusive use at another station");
    int savedWait = impl_->options.lockWaitMs;
    // The same wait bounds the structure check, and the connection's usual wait is put back
    // afterwards.
    if (wait > 0) impl_->waitUpTo(wait);
    Error e = impl_->checkStructure(def);
    if (wait > 0) impl_->waitUpTo(savedWait);
    if (e) {
        // A failed check gives the lock byte back, so the table stays unopened and unlocked.
        impl_->lock.release(static_cast<int>(table));
        return e;
    }
    ts.uses = 1;
    ts.mode = mode;
    return {};
}

void Store::close(TableId table) {
    TableState& ts = impl_->tables[static_cast<int>(table)];
    // Closes of an unopened table are ignored; the byte is released only when the last use ends.
    if (ts.uses == 0) return;
    if (--ts.uses == 0) impl_->lock.release(static_cast<int>(table));
}

int Store::useCount(TableId table) const {
    return impl_->tables[static_cast<int>(table)].uses;
}

Error Store::create(TableId table) {
    return impl_->createTable(tableDef(table));
}
Error Store::upgrade(TableId table) {
    return impl_->upgradeTable(tableDef(table));
}
Error Store::rebuildKeys(TableId table) {
    return impl_->rebuildIndexes(tableDef(table));
}

Error Store::sendCommand(TableId table, std::string_view command) {
    TableState& ts = impl_->tables[static_cast<int>(table)];
    // "Recover=30" makes the next first open of the table wait up to 30000 ms. std::stoi reads a
    // leading number and ignores the rest, and it throws on text that has none.
    if (command.starts_with("Recover=")) {
        try {
            ts.recoverSeconds = std::stoi(std::string(command.substr(8)));
        } catch (...) {
            return Error::of(kDriverError, "invalid driver command");
        }
        return {};
    }
    if (command.starts_with("/TCF=")) {
        // "/TCF=" stores the rest of the command as the conversion file name; neither command
        // touches the database.
        ts.conversionFile = std::string(command.substr(5));
        return {};
    }
    return Error::of(kDriverError, "unknown driver command");
}

Error Store::count(TableId table, std::int64_t& n) {
    const TableDef& def = tableDef(table);
    try {
        // Counting does not need the table to be open.
        auto st = impl_->use("SELECT count(*) FROM " + Impl::qualified(def));
        st->executeStep();
        n = st->getColumn(0).getInt64();
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::empty(TableId table) {
    const TableDef& def = tableDef(table);
    const TableState& ts = impl_->tables[static_cast<int>(table)];
    if (ts.uses == 0) return Error::of(kNotOpen, def.label);
    // Only an exclusive open may empty a table, so no other station can hold its byte shared while
    // the rows go.
    if (ts.mode != ShareMode::Exclusive)
        return Error::of(kAccessDenied, "emptying a table needs it open exclusively");
    try {
        impl_->db->exec("DELETE FROM " + Impl::qualified(def));
        impl_->wrote(table);
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::reget(TableId table, Row& out, Stamp& stamp) {
    bool watch = stamp.watched;
    return getAt(table, stamp.pos, out, &stamp, watch);
}

Error Store::add(TableId table, Row& row, Stamp* stamp) {
    // Any open reading-together transaction is committed first, so the write is not taken into
    // that deferred read transaction.
    impl_->endSharedReading();
    const TableDef& def = tableDef(table);
    try {
        row = normalized(def, row);
        if (def.encrypted) return impl_->writeEncrypted(def, row, stamp, true);
        auto st = impl_->use(plainInsertSql(Impl::qualified(def), def) +
                             " RETURNING \"_rid\", \"_version\"");
        // Parameter 1 is bound to NULL and the values start at 2; the stamp of a new record is not
        // watched.
        st->bind(1);
        impl_->bindValues(*st, 2, def, row);
        auto returned = impl_->runReturning(*st);
        impl_->wrote(table);
        if (stamp && returned) *stamp = Stamp{Position{returned->first}, returned->second, false};
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::put(TableId table, const Row& input, Stamp& stamp) {
    impl_->endSharedReading();
    const TableDef& def = tableDef(table);
    try {
        Row row = normalized(def, input);
        if (def.encrypted) return impl_->writeEncrypted(def, row, &stamp, false);
        // The SET list and the binds must stay in the same order: the version bump, every value
        // slot, then a fold column for each field that needs one, then _rid and, for a watched
        // stamp, _version.
        std::string set = "\"_version\" = \"_version\" + 1";
        for (int slot = 0; slot < def.valueCount; ++slot)
            set += ", " + sqlName(def.columnName(slot)) + " = ?";
        for (std::size_t f = 0; f < def.fields.size(); ++f)
            if (needsFold(def, static_cast<int>(f)))
                set += ", " + sqlName(foldColumn(def, static_cast<int>(f))) + " = ?";
        std::string sql = "UPDATE " + Impl::qualified(def) + " SET " + set + " WHERE \"_rid\" = ?";
        if (stamp.watched) sql += " AND \"_version\" = ?";
        auto st = impl_->use(sql + " RETURNING \"_rid\", \"_version\"");
        impl_->bindValues(*st, 1, def, row);
        // Example: with 9 value slots and 2 folded fields, the values and folds take parameters 1
        // to 11, _rid takes 12 and _version takes 13.
        int next = 1 + def.valueCount;
        for (std::size_t f = 0; f < def.fields.size(); ++f)
            if (needsFold(def, static_cast<int>(f))) ++next;
        st->bind(next++, static_cast<std::int64_t>(stamp.pos.id));
        if (stamp.watched) st->bind(next++, static_cast<std::int64_t>(stamp.version));
        auto returned = impl_->runReturning(*st);
        impl_->wrote(table);
        // No returned row means the _rid is gone or, for a watched stamp, its version has moved on
        // because another write got there first.
        if (!returned) return Error::of(stamp.watched ? kChangedElsewhere : kNoRecord);
        stamp.version = returned->second;
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::remove(TableId table, const Stamp& stamp) {
    impl_->endSharedReading();
    const TableDef& def = tableDef(table);
    try {
        std::string sql = "DELETE FROM " + Impl::qualified(def) + " WHERE \"_rid\" = ?";
        // A watched stamp deletes only the version it read, so a record changed in the meantime is
        // reported as kChangedElsewhere.
        if (stamp.watched) sql += " AND \"_version\" = ?";
        auto st = impl_->use(sql);
        st->bind(1, static_cast<std::int64_t>(stamp.pos.id));
        if (stamp.watched) st->bind(2, static_cast<std::int64_t>(stamp.version));
        int n = st->exec();
        impl_->wrote(table);
        if (n == 0) return Error::of(stamp.watched ? kChangedElsewhere : kNoRecord);
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

std::string Store::explain(const std::string& sql) {
    std::string plan;
    try {
        SQLite::Statement st(*impl_->db, "EXPLAIN QUERY PLAN " + sql);
        // Column 3 of EXPLAIN QUERY PLAN holds the readable step; a failure is appended to the
        // plan text instead of being returned.
        while (st.executeStep())
            plan += st.getColumn(3).getString() + "\n";
    } catch (const std::exception& e) {
        plan += e.what();
    }
    return plan;
}

Error Store::execRaw(const std::string& sql) {
    impl_->endSharedReading();
    try {
        impl_->db->exec(sql);
        impl_->wrote();
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

// ---- Reading together ----

ReadingTogether::ReadingTogether(Store& store) : store_(&store) {
    store.beginReading();
}

void ReadingTogether::end() {
    // std::exchange clears store_ first, so a second end() does nothing.
    if (store_) std::exchange(store_, nullptr)->endReading();
}

void Store::beginReading() {
    // Only the outermost call opens a transaction, and none is opened inside a real one; if BEGIN
    // fails, readingOpen stays false and each read runs alone.
    if (impl_->readingDepth++ > 0 || impl_->txDepth > 0) return;
    try {
        impl_->use("BEGIN")->exec();  // deferred: the first read takes the read locks
        impl_->readingOpen = true;
    } catch (const std::exception&) {  // the reads go one by one, as without
    }
}

void Store::endReading() {
    // An end without a begin is ignored; only the last end lets the reading transaction go.
    if (impl_->readingDepth == 0 || --impl_->readingDepth > 0) return;
    impl_->endSharedReading();
}

void Store::Impl::endSharedReading() {
    if (!readingOpen) return;
    readingOpen = false;
    try {
        use("COMMIT")->exec();  // nothing was written: this only lets the read locks go
    } catch (const std::exception&) {
        try {
            // If COMMIT failed but a transaction is still open, it is rolled back so the
            // connection returns to autocommit.
            if (!sqlite3_get_autocommit(db->getHandle())) db->exec("ROLLBACK");
        } catch (...) {  // the connection reports a lasting failure on its next statement
        }
    }
}

// ---- Transactions ----

Error Store::begin(std::span<const TableId> tables, int waitMs) {
    impl_->endSharedReading();
    try {
        // A nested begin becomes savepoint tp_<depth>: the second begin makes tp_1, the third
        // tp_2.
        if (impl_->txDepth > 0) {
            impl_->db->exec("SAVEPOINT tp_" + std::to_string(impl_->txDepth));
            ++impl_->txDepth;
            return {};
        }
        // An empty table list locks both files.
        bool files[2] = {tables.empty(), tables.empty()};
        for (TableId t : tables)
            files[static_cast<int>(tableDef(t).file)] = true;
        impl_->waitUpTo(waitMs);
        try {
            impl_->db->exec("BEGIN");
            // A write statement that changes nothing takes the file's write lock now, so the
            // transaction either holds every lock it needs or fails within the wait.
            for (FileId file : {FileId::Data, FileId::Users}) {
                // Files whose preparation failed are skipped.
                if (!files[static_cast<int>(file)] || impl_->fileError[static_cast<int>(file)])
                    continue;
                const char* schema = file == FileId::Users ? "users" : "main";
                impl_->db->exec(std::string("UPDATE ") + schema +
                                "._tp_meta SET name = name WHERE 0");
            }
        } catch (...) {
            // On failure the half-open BEGIN is undone and the usual wait is restored before the
            // error goes on to fromException.
            if (!sqlite3_get_autocommit(impl_->db->getHandle())) impl_->db->exec("ROLLBACK");
            impl_->waitUpTo(impl_->options.lockWaitMs);
            throw;
        }
        impl_->waitUpTo(impl_->options.lockWaitMs);
        ++impl_->txDepth;
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

void Store::setDamageListener(DamageListener listener) {
    impl_->damageListener = std::move(listener);
    // A listener set after damage was found is told at once.
    if (impl_->damage && impl_->damageListener) impl_->damageListener(*impl_->damage);
}

const std::optional<Damage>& Store::damage() const {
    return impl_->damage;
}

Error Store::quickCheck(FileId file, std::string& verdict) {
    const char* schema = file == FileId::Users ? "users" : "main";
    try {
        verdict.clear();
        SQLite::Statement check(*impl_->db, std::string("PRAGMA ") + schema + ".quick_check");
        // A full check may give several lines, which are joined with newlines; any verdict other
        // than ok marks the store damaged without calling the listener.
        while (check.executeStep())
            verdict += (verdict.empty() ? "" : "\n") + check.getColumn(0).getString();
        if (verdict != "ok")
            impl_->setDamaged(
                {impl_->options.folder / (file == FileId::Users ? "USERS.DAT" : "TPLDATA.DAT"),
                 verdict},
                false);
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

// Installation values live under "install." in _tp_meta, apart from the owner key's entries.
Error Store::installationValue(std::string_view name, std::string& value) {
    try {
        SQLite::Statement& st =
            impl_->statement("SELECT value FROM main._tp_meta WHERE name = 'install.' || ?");
        st.bind(1, std::string(name));
        // When no row is stored, kNoRecord names the value.
        if (!st.executeStep()) return Error::of(kNoRecord, std::string(name));
        value = st.getColumn(0).getString();
        // Resetting now ends the read instead of leaving the cached statement mid-step until its
        // next use.
        st.reset();
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::setInstallationValue(std::string_view name, std::string_view value) {
    try {
        SQLite::Statement& st = impl_->statement(
            "INSERT OR REPLACE INTO main._tp_meta (name, value) VALUES ('install.' || ?, ?)");
        st.bind(1, std::string(name));
        st.bind(2, std::string(value));
        st.exec();
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

Error Store::commit() {
    if (impl_->txDepth == 0) return Error::of(kTransactionFailed, "no transaction to commit");
    try {
        // Depth 1 commits; deeper levels release the savepoint made by their begin, so depth 3
        // releases tp_2.
        if (impl_->txDepth == 1)
            impl_->db->exec("COMMIT");
        else
            impl_->db->exec("RELEASE tp_" + std::to_string(impl_->txDepth - 1));
        --impl_->txDepth;
        return {};
    } catch (const std::exception& e) {
        Error err = impl_->fromException(e);
        // A failed commit keeps its error and undoes this level with rollback.
        rollback();
        return err;
    }
}

Error Store::rollback() {
    if (impl_->txDepth == 0) return Error::of(kTransactionFailed, "no transaction to roll back");
    impl_->wrote();
    try {
        if (impl_->txDepth == 1) {
            // txDepth drops before the statement runs, so the count stays right even when ROLLBACK
            // throws.
            --impl_->txDepth;
            if (!sqlite3_get_autocommit(impl_->db->getHandle())) impl_->db->exec("ROLLBACK");
        } else {
            --impl_->txDepth;
            std::string sp = "tp_" + std::to_string(impl_->txDepth);
            // ROLLBACK TO leaves the savepoint open, so it is released afterwards.
            impl_->db->exec("ROLLBACK TO " + sp);
            impl_->db->exec("RELEASE " + sp);
        }
        return {};
    } catch (const std::exception& e) {
        return impl_->fromException(e);
    }
}

bool Store::inTransaction() const {
    return impl_->txDepth > 0;
}

}  // namespace tp::store
