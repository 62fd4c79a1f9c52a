// The backup: when it is due (exact hours, strictly more than the interval), the rotation of the
// two generations on real files, copies that are complete databases equal to their sources and
// usable as a data folder, consistency of both copies while another station keeps writing, the
// stamp seen by the next station, stops when the settings cannot be had, and failed copies that
// leave no temporary file.
#include "store/backup.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "support/store_fixture.h"

namespace tp::store {
namespace {

namespace fs = std::filesystem;
using test::connectStation;
using test::openTables;
using test::TempFolder;

// H is one hour in the clock's hundredths, so every time below is a multiple of it: 12 * H is
// twelve hours after midnight, and H / 2 is half an hour.
constexpr Long H = kHundredthsPerHour;
// kDay is a day number used as the day of the last backup and as today. Only differences between
// day numbers matter to the cases, so kDay + 1 is simply the next day.
constexpr Long kDay = 82252;  // Tuesday 10 March 2026

// ---- When a backup is due ----

TEST(BackupDue, HoursSinceTheLastBackupCountedExactly) {
    // hours is the interval stored in BackupHours, date and time are the stamp of the last backup,
    // and today and now are the clock's reading.
    struct Case {
        const char* what;
        Short hours;
        Long date, time, today, now;
        bool due;
    };
    // Take "24 hours and a hundredth": the stamp is kDay at 12 * H and the clock reads kDay + 1 at
    // 12 * H + 1. That is 24 * H + 1 elapsed, which is more than 24 * H, so the backup is due.
    // "exactly 24 hours" is not due, so only strictly more counts. A date of 0 is due even at the
    // largest Short interval. A clock behind the stamp is never due.
    const Case cases[] = {
        {"interval 0 never", 0, 0, 0, kDay, 12 * H, false},
        {"negative interval never", -5, 0, 0, kDay, 12 * H, false},
        {"23.5 hours", 24, kDay, 12 * H, kDay + 1, 11 * H + H / 2, false},
        {"24.5 hours", 24, kDay, 12 * H, kDay + 1, 12 * H + H / 2, true},
        {"exactly 24 hours", 24, kDay, 12 * H, kDay + 1, 12 * H, false},
        {"24 hours and a hundredth", 24, kDay, 12 * H, kDay + 1, 12 * H + 1, true},
        {"fractions of both hours count", 24, kDay, H + 40 * H / 60, kDay + 1, H + 50 * H / 60,
         true},
        {"across midnight, 2 hours > 1", 1, kDay, 23 * H, kDay + 1, 1 * H, true},
        {"across midnight, 2 hours = 2", 2, kDay, 23 * H, kDay + 1, 1 * H, false},
        {"three days > 71 hours", 71, kDay, 0, kDay + 3, 0, true},
        {"three days = 72 hours", 72, kDay, 0, kDay + 3, 0, false},
        {"same day, 3 of 4 hours", 4, kDay, 8 * H, kDay, 11 * H, false},
        {"first backup ever", 1, 0, 0, kDay, 0, true},
        {"first backup, longest interval", 32767, 0, 0, kDay, 0, true},
        {"clock set back a day", 1, kDay + 1, 0, kDay, 0, false},
    };
    // Each case builds fresh settings and sets only the three backup fields.
    for (const auto& c : cases) {
        SystemPref settings;
        settings.BackupHours = c.hours;
        settings.BackupDate = c.date;
        settings.BackupTime = c.time;
        // due is called without a store, so the decision rests on these settings and the two clock
        // values alone.
        EXPECT_EQ(Backup::due(settings, c.today, c.now), c.due) << c.what;
    }
}

// ---- Files ----

std::set<std::string> filesIn(const fs::path& folder) {
    // Only the bare file names are collected, from this folder and not its subfolders. A set makes
    // the result independent of directory order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A leftover temporary file shows up as a ".tmp" name or an SQLite rollback journal. Every backup
// path must leave neither behind.
bool hasTempFile(const fs::path& folder) {
    for (const auto& name : filesIn(folder))
        if (name.ends_with(".tmp") || name.ends_with("-journal")) return true;
    return false;
}

// Reads the raw bytes of the whole file, so the generations can be compared without opening them
// as databases.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file is opened read-only, so counting cannot change a copy under test. The table's stored
// name is quoted.
std::int64_t rowsIn(const fs::path& file, TableId table) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT count(*) FROM \"" + tableDef(table).storedName + "\"").getInt64();
}

std::string integrity(const fs::path& file) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA integrity_check").getString();
}

// Every row of every table of a database file, as text, in table and row order.
std::vector<std::string> contents(const fs::path& file) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    // Tables are listed sorted by name, so two files holding the same tables yield rows in the
    // same order, whatever order the tables were created in.
    std::vector<std::string> tables;
    SQLite::Statement names(db,
                            "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (names.executeStep())
        tables.push_back(names.getColumn(0).getString());
    std::vector<std::string> rows;
    for (const auto& t : tables) {
        // Ordering by rowid makes equal contents compare equal regardless of page layout. Each row
        // becomes its table name followed by its columns, joined by "|".
        SQLite::Statement all(db, "SELECT * FROM \"" + t + "\" ORDER BY rowid");
        while (all.executeStep()) {
            std::string row = t;
            for (int i = 0; i < all.getColumnCount(); ++i)
                row += "|" + all.getColumn(i).getString();
            rows.push_back(row);
        }
    }
    return rows;
}

// Only the interval is set; the backup stamp keeps its default, which the BackupTest fixture's
// first checkAndRun treats as due.
void addSettings(Store& s, Short hours) {
    SystemPref settings;
    settings.BackupHours = hours;
    ASSERT_TRUE(s.add(settings).ok());
}

// Each call adds a person with a distinct number and short name, so row counts grow by one per
// call.
void addPerson(Store& s, int n) {
    Person p;
    p.ShortName = "P" + std::to_string(n);
    p.PersonNumber = n;
    Error e = s.add(p);
    ASSERT_TRUE(e.ok()) << e.describe();
}

void addUser(Store& s, int n) {
    User u;
    u.UserName = "U" + std::to_string(n);
    Error e = s.add(u);
    ASSERT_TRUE(e.ok()) << e.describe();
}

// Reads the first SystemPref record in physical order (an empty key). The tests keep exactly one
// such record.
SystemPref readSettings(Store& s) {
    Cursor c(ReadOrder{TableId::SystemPref, {}});
    StoredRow stored;
    Error e = s.next(c, stored);
    EXPECT_TRUE(e.ok()) << e.describe();
    return fromRow<SystemPref>(stored.row);
}

// People rows are counted in the TPLDATA files and Users rows in the USERS files, so these tables
// cover both files of a backup.
constexpr std::initializer_list<TableId> kTables = {TableId::SystemPref, TableId::People,
                                                    TableId::Users};

class BackupTest : public ::testing::Test {
  protected:
    // Every test starts on a fresh folder with a 24-hour interval and no backup stamp, so the
    // first checkAndRun at the fixed clock makes a backup.
    void SetUp() override {
        station = connectStation(folder.path());
        openTables(*station, kTables);
        addSettings(*station, 24);
    }
    fs::path file(const std::string& name) const { return folder.path() / name; }

    TempFolder folder;
    std::unique_ptr<Store> station;
    // The clock only moves when a test calls set, so whether a backup is due depends only on the
    // values set.
    FixedClock clock{{kDay, 10 * H}};
};

TEST_F(BackupTest, RotatesTwoGenerationsOfBothFiles) {
    for (int n = 1; n <= 3; ++n)
        addPerson(*station, n);
    addUser(*station, 1);
    addUser(*station, 2);

    std::vector<int> reports;
    Backup backup(*station, clock);
    // The progress callback receives percentages; the test expects them to start at 0, end at 100
    // and never go down.
    BackupOutcome first = backup.checkAndRun([&](int percent) { reports.push_back(percent); });
    ASSERT_TRUE(first.backedUp);
    EXPECT_FALSE(first.stop);
    // A first backup makes only the BK1 generation. BAK appears only once a later run moves the
    // earlier BK1 aside.
    for (const char* name : {"TPLDATA.BK1", "USERS.BK1"})
        EXPECT_TRUE(fs::exists(file(name))) << name;
    for (const char* name : {"TPLDATA.BAK", "USERS.BAK"})
        EXPECT_FALSE(fs::exists(file(name))) << name;
    EXPECT_FALSE(hasTempFile(folder.path()));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), 100);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The copies are the sources, page for page in content.
    EXPECT_EQ(contents(file("TPLDATA.BK1")), contents(file("TPLDATA.DAT")));
    EXPECT_EQ(contents(file("USERS.BK1")), contents(file("USERS.DAT")));
    // Making the copies closed this station's tables.
    for (TableId t : kTables)
        EXPECT_EQ(station->useCount(t), 0) << tableDef(t).label;

    openTables(*station, kTables);
    addPerson(*station, 4);
    addUser(*station, 3);
    // The first stamp was kDay at 10 * H. kDay + 1 at 11 * H is 25 hours later, more than 24, so a
    // second run is due. It turns the first BK1 (3 people, 2 users) into BAK and writes a new BK1
    // (4 people, 3 users).
    clock.set({kDay + 1, 11 * H});  // 25 hours later
    ASSERT_TRUE(backup.checkAndRun().backedUp);
    EXPECT_EQ(rowsIn(file("TPLDATA.BAK"), TableId::People), 3);
    EXPECT_EQ(rowsIn(file("TPLDATA.BK1"), TableId::People), 4);
    EXPECT_EQ(rowsIn(file("USERS.BAK"), TableId::Users), 2);
    EXPECT_EQ(rowsIn(file("USERS.BK1"), TableId::Users), 3);
    for (const char* name : {"TPLDATA.BK1", "TPLDATA.BAK", "USERS.BK1", "USERS.BAK"})
        EXPECT_EQ(integrity(file(name)), "ok") << name;
    EXPECT_FALSE(hasTempFile(folder.path()));
}

TEST_F(BackupTest, CopiesOpenAsADataFolderWithTheNewStamp) {
    addPerson(*station, 1);
    addUser(*station, 1);
    Backup backup(*station, clock);
    ASSERT_TRUE(backup.checkAndRun().backedUp);

    TempFolder restored;
    // The copies get the data file names in a new folder, to show they serve as a data folder
    // unchanged.
    fs::copy_file(file("TPLDATA.BK1"), restored.path() / "TPLDATA.DAT");
    fs::copy_file(file("USERS.BK1"), restored.path() / "USERS.DAT");
    auto copy = connectStation(restored.path());
    ASSERT_TRUE(copy);
    for (TableId t : kTables)
        ASSERT_TRUE(copy->open(t).ok()) << tableDef(t).label;
    User user;
    user.UserName = "U1";
    EXPECT_TRUE(copy->get("USERNAME_KEY", user).ok());  // decrypts under the same owner key
    // The copy carries the stamp of the backup that made it, so the stamp is written before the
    // files are copied.
    const SystemPref settings = readSettings(*copy);
    EXPECT_EQ(settings.BackupDate, kDay);
    EXPECT_EQ(settings.BackupTime, 10 * H);
}

TEST_F(BackupTest, TheNextStationSeesTheStampAndMakesNoSecondBackup) {
    auto other = connectStation(folder.path());
    Backup first(*station, clock);
    ASSERT_TRUE(first.checkAndRun().backedUp);
    const auto stamped = fs::last_write_time(file("TPLDATA.BK1"));

    openTables(*other, {TableId::SystemPref});
    const SystemPref seen = readSettings(*other);
    EXPECT_EQ(seen.BackupDate, kDay);
    EXPECT_EQ(seen.BackupTime, 10 * H);
    EXPECT_EQ(seen.BackupHours, 24);

    // One hour after the stamp with a 24-hour interval is not due. The unchanged write time of BK1
    // shows no file was touched.
    clock.set({kDay, 11 * H});
    Backup second(*other, clock);
    BackupOutcome outcome = second.checkAndRun();
    EXPECT_FALSE(outcome.backedUp);
    EXPECT_FALSE(outcome.stop);
    EXPECT_FALSE(fs::exists(file("TPLDATA.BAK")));
    EXPECT_EQ(fs::last_write_time(file("TPLDATA.BK1")), stamped);
    EXPECT_EQ(other->useCount(TableId::SystemPref), 1);  // only the check's own use was closed
}

// Another station that writes one transaction per turn it is given, each adding one record to each
// file (so consistent copies hold equal counts). Turns are handed out by the test at chosen moments
// instead of the writer running free, so what it writes during a backup does not depend on how
// fast either side happens to run. A transaction that cannot get its locks is tried again.
class TurnWriter {
  public:
    // Tables are opened before the thread starts, so run never sees an unprepared store.
    explicit TurnWriter(const fs::path& folder) : store_(connectStation(folder, 10000)) {
        openTables(*store_, {TableId::People, TableId::Users});
        thread_ = std::thread([this] { run(); });
    }
    ~TurnWriter() { finish(); }

    // Turns add up, so turns given while a write is running wait in turns_ until the writer
    // reaches them.
    void give(int turns) {
        std::lock_guard lock(mutex_);
        turns_ += turns;
        changed_.notify_all();
    }
    // Waits until the writer has taken every turn given so far.
    void settle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return turns_ == 0; });
    }
    // Takes the remaining turns and ends the writer.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }
    int committed() {
        std::lock_guard lock(mutex_);
        return committed_;
    }
    int failed() {
        std::lock_guard lock(mutex_);
        return failed_;
    }

  private:
    static constexpr int kTries = 20;

    // n counts turns, so each turn writes the distinct names W1, W2 and so on. turns_ drops only
    // after the write ends, so settle returns once the turn's outcome is known.
    void run() {
        for (int n = 1;; ++n) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return turns_ > 0 || done_; });
                // Reached only with done_ set and no turns left, since the wait needs one or the
                // other.
                if (turns_ == 0) return;
            }
            const bool ok = write(n);
            std::lock_guard lock(mutex_);
            (ok ? committed_ : failed_) += 1;
            --turns_;
            changed_.notify_all();
        }
    }
    bool write(int n) {
        // An Error converts to true when a step failed. Each step therefore runs only after the
        // previous one succeeded. A failure rolls back any open transaction and the whole write is
        // tried again, up to kTries times, before it is counted as failed.
        for (int attempt = 0; attempt < kTries; ++attempt) {
            if (store_->begin({TableId::People, TableId::Users}, 10000)) continue;
            Person p;
            p.ShortName = "W" + std::to_string(n);
            p.PersonNumber = n;
            User u;
            u.UserName = "W" + std::to_string(n);
            // Both records go into one transaction, so a consistent copy of the two files holds
            // equal counts.
            if (!store_->add(p) && !store_->add(u) && !store_->commit()) return true;
            if (store_->inTransaction()) store_->rollback();
        }
        return false;
    }

    std::unique_ptr<Store> store_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int turns_ = 0;
    int committed_ = 0;
    int failed_ = 0;
    bool done_ = false;
    std::thread thread_;
};

TEST_F(BackupTest, CopiesAreConsistentWhileAnotherStationWrites) {
    // Some bulk so that copying takes many steps.
    ASSERT_TRUE(station
                    ->execRaw("CREATE TABLE bulk(b BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                              "ALL SELECT i + 1 FROM n WHERE i < 1500) INSERT INTO bulk SELECT "
                              "randomblob(3000) FROM n")
                    .ok());
    TurnWriter writer(folder.path());
    // Five committed turns before the backup give a lower bound for what the copies must hold.
    writer.give(5);
    writer.settle();
    const int before = writer.committed();
    ASSERT_EQ(before, 5) << "the writing station does not commit";

    // A turn at every step of the backup: the first (before the copies take their read locks)
    // races the copies for the files, the others wait for the copies' read to end.
    int steps = 0;
    Backup backup(*station, clock);
    // Each progress report hands the writer one turn, so writes fall between the backup's steps.
    BackupOutcome outcome = backup.checkAndRun([&](int) {
        ++steps;
        writer.give(1);
    });
    // finish waits for every turn handed out during the backup, so committed() is final from here
    // on.
    writer.finish();

    ASSERT_TRUE(outcome.backedUp);
    EXPECT_GT(steps, 3);
    EXPECT_EQ(writer.failed(), 0);
    EXPECT_EQ(integrity(file("TPLDATA.BK1")), "ok");
    EXPECT_EQ(integrity(file("USERS.BK1")), "ok");
    const auto people = rowsIn(file("TPLDATA.BK1"), TableId::People);
    // Equal counts in the two copies show both were taken between the same pair of writer
    // transactions. The bounds put that moment between the writes done before the backup and the
    // last one committed.
    EXPECT_EQ(people, rowsIn(file("USERS.BK1"), TableId::Users));
    EXPECT_GE(people, before);
    EXPECT_LE(people, writer.committed());
    // The source files hold every committed write, copies or not.
    EXPECT_EQ(rowsIn(file("TPLDATA.DAT"), TableId::People), writer.committed());
    EXPECT_FALSE(hasTempFile(folder.path()));
}

// ---- Stops ----

TEST(BackupStop, SettingsThatCannotBeReadStopWithTheTableLabel) {
    struct Case {
        const char* what;
        bool createTable;
        int code;
    };
    const Case cases[] = {{"no settings table", false, kFileNotFound},
                          {"no settings record", true, kEndOfFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        auto s = connectStation(folder.path());
        // Without openTables the settings table never exists, giving kFileNotFound. With the table
        // opened but no record added, the read ends with kEndOfFile.
        if (c.createTable) openTables(*s, {TableId::SystemPref});
        FixedClock clock({kDay, 0});
        BackupOutcome outcome = Backup(*s, clock).checkAndRun();
        EXPECT_FALSE(outcome.backedUp);
        EXPECT_FALSE(outcome.copiesPending);
        ASSERT_TRUE(outcome.stop);
        EXPECT_EQ(outcome.stop->code, c.code);
        // The stop text is the error's own description followed by a fixed suffix that carries the
        // table label.
        EXPECT_EQ(outcome.stopText, outcome.stop->describe() + "2 SYSTEMPREF");
        EXPECT_FALSE(fs::exists(folder.path() / "TPLDATA.BK1"));
        // The use count stays at the test's own opening (1, or 0 when it never opened the table),
        // so the check closed whatever it opened.
        EXPECT_EQ(s->useCount(TableId::SystemPref), c.createTable ? 1 : 0);
        EXPECT_FALSE(s->inTransaction());
    }
}

// holder's open write transaction keeps the other station from reading the settings, and the check
// stops with kFileLocked. holder then commits, showing its transaction was left intact.
TEST(BackupStop, SettingsHeldByAnotherStationsWriteStop) {
    TempFolder folder;
    auto holder = connectStation(folder.path());
    openTables(*holder, {TableId::SystemPref});
    addSettings(*holder, 1);
    auto closing = connectStation(folder.path(), 100);
    ASSERT_TRUE(holder->begin({TableId::SystemPref}).ok());

    FixedClock clock({kDay, 0});
    BackupOutcome outcome = Backup(*closing, clock).checkAndRun();
    EXPECT_FALSE(outcome.backedUp);
    ASSERT_TRUE(outcome.stop);
    EXPECT_EQ(outcome.stop->code, kFileLocked);
    EXPECT_FALSE(fs::exists(folder.path() / "TPLDATA.BK1"));
    EXPECT_TRUE(holder->commit().ok());
}

// ---- Failed copies ----

TEST(BackupFiles, AFileThatCannotBeCopiedKeepsBothGenerationsAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        const char* usersContent;  // nullptr: no USERS.DAT at all
    };
    const Case cases[] = {{"users file missing", nullptr},
                          {"users file not a database", "this is not a database file......"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path dir = folder.path();
        {
            // The data file is made directly with SQLite as a plain one-table database, without a
            // store.
            SQLite::Database data((dir / "TPLDATA.DAT").string(),
                                  SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            data.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1), (2)");
        }
        if (c.usersContent) std::ofstream(dir / "USERS.DAT") << c.usersContent;
        // The older generations hold marker text, so any rotation or overwrite would show in their
        // bytes.
        std::ofstream(dir / "USERS.BK1") << "older copy";
        std::ofstream(dir / "USERS.BAK") << "oldest copy";

        const BackupFiles made = makeBackupFiles(dir, 100);
        EXPECT_FALSE(made.complete);
        EXPECT_NE(made.failure.find("USERS.DAT"), std::string::npos) << made.failure;
        // The pair stays as it was: no copy of the data file without its users file.
        EXPECT_FALSE(fs::exists(dir / "TPLDATA.BK1"));
        EXPECT_EQ(bytesOf(dir / "USERS.BK1"), "older copy");
        EXPECT_EQ(bytesOf(dir / "USERS.BAK"), "oldest copy");
        EXPECT_FALSE(hasTempFile(dir));
    }
}

}  // namespace
}  // namespace tp::store

namespace tp::store {
namespace {

// Makes a data folder with both files and two generations of sound copies.
void folderWithTwoGenerations(const fs::path& dir) {
    {
        // The station is closed when this block ends, before any copying, so nothing holds the
        // files. 300 people give the file some size.
        auto s = connectStation(dir);
        openTables(*s, {TableId::People, TableId::Users});
        for (int i = 0; i < 300; ++i) {
            Person p;
            p.ShortName = "person" + std::to_string(i);
            p.PersonNumber = i + 1;
            ASSERT_TRUE(s->add(p).ok());
        }
    }
    // Two runs, so both BK1 and BAK exist as sound copies.
    ASSERT_TRUE(makeBackupFiles(dir, 100).complete);
    ASSERT_TRUE(makeBackupFiles(dir, 100).complete);
}

// Reads the four copies' bytes, so any change to either generation is detected.
std::map<std::string, std::string> generations(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const char* name : {"TPLDATA.BK1", "TPLDATA.BAK", "USERS.BK1", "USERS.BAK"})
        out[name] = bytesOf(dir / name);
    return out;
}

TEST(BackupFiles, CopiesThatCannotBeTakenTwiceInARowKeepBothGenerations) {
    TempFolder folder;
    const fs::path dir = folder.path();
    folderWithTwoGenerations(dir);
    const auto before = generations(dir);
    // An exclusive transaction keeps other connections from reading TPLDATA.DAT, so every copy
    // attempt fails. A second attempt checks that a failed run did not rotate BK1 into BAK, which
    // would otherwise lose the older generation.
    SQLite::Database holder((dir / "TPLDATA.DAT").string(), SQLite::OPEN_READWRITE);
    holder.exec("BEGIN EXCLUSIVE");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const BackupFiles made = makeBackupFiles(dir, 20);
        EXPECT_FALSE(made.complete);
        EXPECT_FALSE(made.damaged);
        EXPECT_EQ(generations(dir), before);
        EXPECT_FALSE(hasTempFile(dir));
    }
    // Rolling back ends the exclusive transaction before holder closes.
    holder.exec("ROLLBACK");
}

TEST(BackupFiles, ADamagedDataFileIsReportedAndNotCopiedOverTheGoodGenerations) {
    TempFolder folder;
    const fs::path dir = folder.path();
    folderWithTwoGenerations(dir);
    const auto before = generations(dir);
    {
        // Opening with both in and out overwrites in place without truncating. 4096 random bytes
        // in the middle damage pages while keeping the file's size.
        std::fstream f(dir / "TPLDATA.DAT", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(dir / "TPLDATA.DAT") / 2));
        std::mt19937 random(13);
        for (int i = 0; i < 4096; ++i)
            f.put(static_cast<char>(random()));
    }
    const BackupFiles made = makeBackupFiles(dir, 100);
    EXPECT_FALSE(made.complete);
    // damaged tells a broken source apart from a copy that merely could not be taken, as in the
    // locked case where it stays false.
    EXPECT_TRUE(made.damaged);
    EXPECT_NE(made.failure.find("TPLDATA.DAT"), std::string::npos) << made.failure;
    EXPECT_EQ(generations(dir), before);
    EXPECT_FALSE(hasTempFile(dir));
}

}  // namespace
}  // namespace tp::store
