// The backup check and the copies. The Store's own connection is not used for the copies: it holds
// both files for this station's work, so the snapshots are read through a separate read-only
// connection that attaches the files, which cannot change them and sees them as any other station
// would. Copies go to a temporary name next to the target and are renamed into place when complete.
#include "store/backup.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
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

// Copies one attached file into its temporary file and renames that to the target. Throws on any
// failure; the caller removes the temporary file then.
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
    fs::rename(s.temp, s.target);
}

}  // namespace

bool makeBackupFiles(const fs::path& folder, int lockWaitMs, const BackupProgress& progress) {
    // Rotation first: the newest copy becomes the older generation.
    for (const char* name : kFileNames) {
        const std::string base = name;
        removeQuietly(folder / (base + ".BAK"));
        std::error_code ignored;
        fs::rename(folder / (base + ".BK1"), folder / (base + ".BAK"), ignored);
    }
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

    bool complete = true;
    try {
        // Attached files inherit the read-only open of the (empty, in-memory) main database.
        SQLite::Database source(":memory:", SQLite::OPEN_READONLY);
        sqlite3_busy_handler(source.getHandle(), pollForLock, &lockWaitMs);
        for (Snapshot& s : snapshots) {
            std::error_code ec;
            if (!fs::is_regular_file(s.source, ec)) continue;
            try {
                SQLite::Statement attach(source, "ATTACH DATABASE ? AS " + s.schema);
                attach.bind(1, s.source.string());
                attach.exec();
                s.readable = true;
            } catch (const SQLite::Exception&) {  // not reported; the other file is still copied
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
            } catch (const SQLite::Exception&) {
                s.readable = false;
            }
        }
        std::int64_t pagesDone = 0;
        for (Snapshot& s : snapshots) {
            if (!s.readable) {
                complete = false;
                continue;
            }
            removeQuietly(s.temp);
            try {
                copyInto(source, s, pagesDone, pagesTotal, progress);
            } catch (const std::exception&) {
                complete = false;
            }
            removeQuietly(s.temp);
        }
        source.exec("COMMIT");
    } catch (const std::exception&) {
        complete = false;
        for (const Snapshot& s : snapshots)
            removeQuietly(s.temp);
    }
    if (progress) progress(100);
    return complete;
}

bool Backup::due(const SystemPref& settings, Long today, Long now) {
    if (settings.BackupHours <= 0) return false;
    const std::int64_t elapsed =
        (std::int64_t{today} - settings.BackupDate) * kHundredthsPerDay + now - settings.BackupTime;
    return elapsed > std::int64_t{settings.BackupHours} * kHundredthsPerHour;
}

void Backup::makeCopies(const BackupProgress& progress) {
    for (const TableDef* def : allTables())
        while (store_.useCount(def->id) > 0)
            store_.close(def->id);
    makeBackupFiles(store_.options().folder, store_.options().lockWaitMs, progress);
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
    makeCopies(progress);
    out.backedUp = true;
    return out;
}

}  // namespace tp::store
