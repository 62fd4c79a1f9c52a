// The backup check and the copies. The Store's own connection is not used for the copies: it holds
// both files for this station's work, so the snapshots are read through a separate read-only
// connection that attaches the files, which cannot change them and sees them as any other station
// would. Copies go to temporary names next to their targets, are checked, and only when both are
// sound do the generations rotate: a failed or damaged copy never costs an older good one.
#include "store/backup.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace tp::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileNames[] = {"TPLDATA", "USERS"};
constexpr int kPagesPerStep = 64;  // pages copied between two progress reports
// The label a failure of the settings record is reported with, as the stop has always shown it.
constexpr const char* kSettingsStopLabel = "2 SYSTEMPREF";

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Waits for other stations' locks by polling every millisecond up to the lock wait: a station that
// commits often leaves only short gaps, which SQLite's own widening waits tend to miss.
int pollForLock(void* limit, int tries) {
    if (tries >= *static_cast<int*>(limit)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// One file to copy: where it is attached on the reading connection and where its copy goes.
struct Snapshot {
    std::string schema;
    fs::path source;  // X.DAT
    fs::path target;  // X.BK1
    fs::path temp;    // the copy while it is being made
    std::int64_t pages = 0;
    bool readable = false;
};

// Copies one attached file into its temporary file. Throws on any failure; the caller removes the
// temporary file then.
void copyInto(SQLite::Database& source, Snapshot& s, std::int64_t& pagesDone,
              std::int64_t pagesTotal, const BackupProgress& progress) {
    {
        SQLite::Database copy(s.temp.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The temporary file is thrown away on failure, so it needs no journal of its own.
        copy.exec("PRAGMA journal_mode = OFF");
        SQLite::Backup backup(copy, "main", source, s.schema);
        int rc = SQLITE_OK;
        const std::int64_t before = pagesDone;
        while ((rc = backup.executeStep(kPagesPerStep)) == SQLITE_OK) {
            pagesDone = before + (backup.getTotalPageCount() - backup.getRemainingPageCount());
            if (progress && pagesTotal > 0)
                progress(
                    static_cast<int>(std::min<std::int64_t>(99, pagesDone * 100 / pagesTotal)));
        }
        if (rc != SQLITE_DONE) throw SQLite::Exception("snapshot interrupted", rc);
        pagesDone = before + s.pages;
    }
}

// The result of SQLite's quick check of a finished copy: empty when the copy is sound.
std::string damageIn(const fs::path& copy) {
    try {
        SQLite::Database db(copy.string(), SQLite::OPEN_READONLY);
        std::string verdict;
        SQLite::Statement check(db, "PRAGMA quick_check");
        while (check.executeStep()) {
            const std::string line = check.getColumn(0).getString();
            if (line != "ok") verdict += (verdict.empty() ? "" : "; ") + line;
        }
        return verdict;
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Both copies made and sound: each older generation moves down and the copy takes its place.
// Renames within one folder, so a generation is never a partly written file.
void rotateInto(const std::vector<Snapshot>& snapshots, const fs::path& folder) {
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const std::string base = kFileNames[i];
        std::error_code ignored;
        fs::remove(folder / (base + ".BAK"), ignored);
        fs::rename(folder / (base + ".BK1"), folder / (base + ".BAK"), ignored);
        fs::rename(snapshots[i].temp, snapshots[i].target);
    }
}

}  // namespace

BackupFiles makeBackupFiles(const fs::path& folder, int lockWaitMs,
                            const BackupProgress& progress) {
    if (progress) progress(0);
    const std::string tag =
        std::to_string(::getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::vector<Snapshot> snapshots;
    for (const char* name : kFileNames) {
        const std::string base = name;
        snapshots.push_back({"f" + std::to_string(snapshots.size()), folder / (base + ".DAT"),
                             folder / (base + ".BK1"), folder / (base + ".BK1." + tag + ".tmp")});
    }

    BackupFiles result;
    const auto fail = [&](const Snapshot& s, const std::string& why) {
        if (result.complete) result.failure = s.source.filename().string() + ": " + why;
        result.complete = false;
    };
    try {
        // Attached files inherit the read-only open of the (empty, in-memory) main database.
        SQLite::Database source(":memory:", SQLite::OPEN_READONLY);
        sqlite3_busy_handler(source.getHandle(), pollForLock, &lockWaitMs);
        for (Snapshot& s : snapshots) {
            std::error_code ec;
            if (!fs::is_regular_file(s.source, ec)) {
                fail(s, "missing");
                continue;
            }
            try {
                SQLite::Statement attach(source, "ATTACH DATABASE ? AS " + s.schema);
                attach.bind(1, s.source.string());
                attach.exec();
                s.readable = true;
            } catch (const SQLite::Exception& e) {
                fail(s, e.what());
            }
        }
        // One read transaction over both files: reading each file's page count takes its read
        // lock, in the same order a committing station takes its write locks.
        source.exec("BEGIN");
        std::int64_t pagesTotal = 0;
        for (Snapshot& s : snapshots) {
            if (!s.readable) continue;
            try {
                source.exec("SELECT count(*) FROM " + s.schema + ".sqlite_master");
                s.pages = source.execAndGet("PRAGMA " + s.schema + ".page_count").getInt64();
                pagesTotal += s.pages;
            } catch (const SQLite::Exception& e) {
                s.readable = false;
                fail(s, e.what());
            }
        }
        std::int64_t pagesDone = 0;
        for (Snapshot& s : snapshots) {
            if (!s.readable || !result.complete) continue;
            removeQuietly(s.temp);
            try {
                copyInto(source, s, pagesDone, pagesTotal, progress);
            } catch (const std::exception& e) {
                fail(s, e.what());
            }
        }
        source.exec("COMMIT");
    } catch (const std::exception& e) {
        if (result.complete) result.failure = e.what();
        result.complete = false;
    }
    for (const Snapshot& s : snapshots) {
        if (!result.complete) break;
        if (std::string damage = damageIn(s.temp); !damage.empty()) {
            result.damaged = true;
            fail(s, damage);
        }
    }
    if (result.complete) rotateInto(snapshots, folder);
    for (const Snapshot& s : snapshots)
        removeQuietly(s.temp);
    if (progress) progress(100);
    return result;
}

bool Backup::due(const SystemPref& settings, Long today, Long now) {
    if (settings.BackupHours <= 0) return false;
    const std::int64_t elapsed =
        (std::int64_t{today} - settings.BackupDate) * kHundredthsPerDay + now - settings.BackupTime;
    return elapsed > std::int64_t{settings.BackupHours} * kHundredthsPerHour;
}

int removeStaleSuperJournals(Store& store) {
    const fs::path folder = store.options().folder;
    // Under this station's write locks on both files no other commit is under way, and reading
    // the files to take the locks has rolled back any hot journal (dropping those whose
    // super-journal says the commit was done).
    if (store.begin(std::span<const TableId>{}, store.options().lockWaitMs)) return 0;
    std::string journals;
    for (const char* name : {"TPLDATA.DAT-journal", "USERS.DAT-journal"}) {
        std::ifstream in(folder / name, std::ios::binary);
        journals.append(std::istreambuf_iterator<char>(in), {});
    }
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("TPLDATA.DAT-mj")) continue;
        if (journals.find(name) != std::string::npos) continue;  // a journal still names it
        std::error_code ignored;
        if (fs::remove(entry.path(), ignored)) ++removed;
    }
    store.rollback();
    return removed;
}

BackupFiles Backup::makeCopies(const BackupProgress& progress) {
    for (const TableDef* def : allTables())
        while (store_.useCount(def->id) > 0)
            store_.close(def->id);
    removeStaleSuperJournals(store_);
    return makeBackupFiles(store_.options().folder, store_.options().lockWaitMs, progress);
}

BackupOutcome Backup::checkAndRun(const BackupProgress& progress) {
    BackupOutcome out;
    auto stopWith = [&out](const Error& e) {
        out.stop = e;
        out.stopText = e.describe() + kSettingsStopLabel;
    };
    if (Error e = store_.open(TableId::SystemPref)) {
        stopWith(e);
        return out;
    }
    StoredRow stored;
    Error e = store_.begin({TableId::SystemPref}, store_.options().lockWaitMs);
    if (!e) {
        Cursor settingsOrder(ReadOrder{TableId::SystemPref, {}});
        e = store_.next(settingsOrder, stored);
        if (e) store_.rollback();
    }
    if (e) {
        stopWith(e);
        store_.close(TableId::SystemPref);
        return out;
    }

    auto settings = fromRow<SystemPref>(stored.row);
    const LocalMoment now = clock_.now();
    if (!due(settings, now.day, now.time)) {
        store_.rollback();
        store_.close(TableId::SystemPref);
        return out;
    }
    settings.BackupDate = now.day;
    settings.BackupTime = now.time;
    e = store_.put(settings, stored.stamp);
    if (e)
        store_.rollback();
    else
        e = store_.commit();  // a failed commit has rolled back
    if (e) {
        stopWith(e);
        out.copiesPending = true;
        store_.close(TableId::SystemPref);
        return out;
    }
    out.copies = makeCopies(progress);
    out.backedUp = true;
    return out;
}

}  // namespace tp::store
