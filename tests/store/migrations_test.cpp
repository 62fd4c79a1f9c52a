// Each migration on its own against a bare file, and the runner: versions advance once, a second
// run changes nothing, and the owner key made by one station opens for another.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <thread>

#include "store/dates.h"
#include "store/migrations/migrations.h"
#include "store/records.h"
#include "store/store.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

namespace tp::store::migrations {
namespace {

int count(SQLite::Database& db, const std::string& sql) {
    SQLite::Statement st(db, sql);
    st.executeStep();
    return st.getColumn(0).getInt();
}

struct Bare {
    test::TempFolder dir;
    SQLite::Database db{(dir.path() / "x.DAT").string(),
                        SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
    LockWait wait;
    Context ctx{db, "main", KdfParams::minimal(), "Devur", 2000, wait};
};

TEST(Migration1Registry, CreatesTheBookkeepingTables) {
    Bare f;
    createRegistry(f.ctx);
    createRegistry(f.ctx);  // harmless when run again
    EXPECT_EQ(count(f.db,
                    "SELECT count(*) FROM sqlite_master WHERE name IN ('_tp_meta', "
                    "'_tp_tables')"),
              2);
}

TEST(Migration2OwnerKey, StoresSaltCostAndACheckThatOnlyTheRightPasswordOpens) {
    Bare f;
    createRegistry(f.ctx);
    createOwnerKey(f.ctx);
    EXPECT_EQ(count(f.db, "SELECT count(*) FROM _tp_meta"), 4);
    createOwnerKey(f.ctx);  // an existing key is never replaced
    EXPECT_EQ(count(f.db, "SELECT count(*) FROM _tp_meta"), 4);

    auto meta = [&](const char* name) {
        SQLite::Statement st(f.db, "SELECT value FROM _tp_meta WHERE name = ?");
        st.bind(1, name);
        st.executeStep();
        auto c = st.getColumn(0);
        const auto* p = static_cast<const unsigned char*>(c.getBlob());
        return Bytes(p, p + c.getBytes());
    };
    auto check = meta("check");
    auto right = deriveKey("Devur", meta("salt"), KdfParams::minimal());
    auto wrong = deriveKey("devur", meta("salt"), KdfParams::minimal());
    ASSERT_TRUE(right && wrong);
    auto plain = unseal(*right, check);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), kOwnerCheckText);
    EXPECT_FALSE(unseal(*wrong, check));
}

// A file written before the access paths existed: its ASSIGNMENT and REMINDER tables have their
// keys only, and the file stands at version 2.
TEST(Migration3AccessPaths, AddsThePathsOfExistingTablesAndTheTablesStillOpen) {
    test::TempFolder dir;
    {
        auto station = test::connectStation(dir.path());
        test::openTables(*station, {TableId::Assignment, TableId::Reminder});
        Assignment a;
        a.AssignNumber = 7;
        a.Person = "Ann";
        ASSERT_TRUE(station->add(a).ok());
    }
    const auto pathIndexes = [&](SQLite::Database& db) {
        return count(db,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE "
                     "'%/%'");
    };
    const int declared = static_cast<int>(tableDef(TableId::Assignment).paths.size() +
                                          tableDef(TableId::Reminder).paths.size());
    {
        SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READWRITE);
        ASSERT_EQ(pathIndexes(db), declared);  // a table made now gets its paths at once
        SQLite::Statement names(db, "SELECT name FROM sqlite_master WHERE name LIKE '%/%'");
        std::vector<std::string> drop;
        while (names.executeStep())
            drop.push_back(names.getColumn(0).getString());
        for (const auto& n : drop)
            db.exec("DROP INDEX \"" + n + "\"");
        db.exec("PRAGMA user_version = 2");

        LockWait wait;
        Context ctx{db, "main", KdfParams::minimal(), "Devur", 2000, wait};
        createAccessPaths(ctx);
        EXPECT_EQ(pathIndexes(db), declared);
        createAccessPaths(ctx);  // harmless when run again
        EXPECT_EQ(pathIndexes(db), declared);
        for (const auto& n : drop)
            db.exec("DROP INDEX \"" + n + "\"");
    }
    // Connecting brings the file up to date; the tables then open without a key rebuild.
    auto station = test::connectStation(dir.path());
    EXPECT_TRUE(station->open(TableId::Assignment).ok());
    EXPECT_TRUE(station->open(TableId::Reminder).ok());
    SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(pathIndexes(db), declared);
    EXPECT_EQ(count(db, "PRAGMA user_version"), all().back().version);
}

// A file of the version before a migration that adds access paths, whose ASSIGNMENT table
// predates them: connecting adds them.
struct AddedPaths {
    int version;  // of the migration adding them
    std::vector<std::string> indexes;
};

const AddedPaths kAddedPaths[] = {
    {5, {"ASSIGNME_PERSONDATE_KEY/OPEN_PERSON", "ASSIGNME_PERSONDATE_KEY/OPEN_USER"}},
    {7,
     {"ASSIGNME_ASSIGNEDDATE_KEY/ONCE", "ASSIGNME_ASSIGNEDDATE_KEY/ONCE_PERSON",
      "ASSIGNME_ASSIGNEDDATE_KEY/ONCE_USER", "ASSIGNME_ASSIGNEDDATE_KEY/REPEATING",
      "ASSIGNME_ASSIGNEDDATE_KEY/REPEATING_PERSON", "ASSIGNME_ASSIGNEDDATE_KEY/REPEATING_USER",
      "ASSIGNME_CONCLPRIORITY_KEY/ONCE", "ASSIGNME_CONCLPRIORITY_KEY/ONCE_PERSON",
      "ASSIGNME_CONCLPRIORITY_KEY/ONCE_USER", "ASSIGNME_CONCLPRIORITY_KEY/REPEATING",
      "ASSIGNME_CONCLPRIORITY_KEY/REPEATING_PERSON", "ASSIGNME_CONCLPRIORITY_KEY/REPEATING_USER"}},
};

TEST(MigrationsAddingPaths, AddTheirPathsToAFileOfTheVersionBefore) {
    for (const AddedPaths& tc : kAddedPaths) {
        SCOPED_TRACE("migration " + std::to_string(tc.version));
        test::TempFolder dir;
        { test::openTables(*test::connectStation(dir.path()), {TableId::Assignment}); }
        const auto present = [&](SQLite::Database& db) {
            int n = 0;
            for (const std::string& name : tc.indexes)
                n += count(db, "SELECT count(*) FROM sqlite_master WHERE name = '" + name + "'");
            return n;
        };
        const int all = static_cast<int>(tc.indexes.size());
        {
            SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READWRITE);
            ASSERT_EQ(present(db), all);
            for (const std::string& name : tc.indexes)
                db.exec("DROP INDEX \"" + name + "\"");
            db.exec("PRAGMA user_version = " + std::to_string(tc.version - 1));
            ASSERT_EQ(present(db), 0);
        }
        auto station = test::connectStation(dir.path());
        EXPECT_TRUE(station->open(TableId::Assignment).ok());
        SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(present(db), all);
        EXPECT_EQ(count(db, "PRAGMA user_version"), migrations::all().back().version);
    }
}

// A file whose sealed records name nothing in their associated data, as every record was sealed
// before version 6: the migration seals each again bound to its row, and they read as before.
TEST(Migration6BoundRecords, BindsEveryRecordOfAVersion5FileToItsRow) {
    test::TempFolder dir;
    std::vector<std::string> names{"ann", "bob", "cora"};
    {
        auto s = test::connectStation(dir.path());
        test::openTables(*s, {TableId::Users});
        for (const std::string& name : names) {
            User u;
            u.UserName = name;
            ASSERT_TRUE(s->add(u).ok());
        }
    }
    const auto sealedRows = [&](SQLite::Database& db) {
        std::vector<std::pair<std::int64_t, Bytes>> rows;
        SQLite::Statement st(db, "SELECT _rid, _blob FROM USERS");
        while (st.executeStep()) {
            const auto* p = static_cast<const unsigned char*>(st.getColumn(1).getBlob());
            rows.emplace_back(st.getColumn(0).getInt64(), Bytes(p, p + st.getColumn(1).getBytes()));
        }
        return rows;
    };
    const auto path = (dir.path() / "USERS.DAT").string();
    {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        const auto key = openOwnerKey(db, "main", "Devur");
        ASSERT_TRUE(key);
        SQLite::Statement write(db, "UPDATE USERS SET _blob = ? WHERE _rid = ?");
        for (const auto& [rid, sealed] : sealedRows(db)) {
            const auto plain = unseal(*key, sealed, recordBinding("USERS", rid));
            ASSERT_TRUE(plain);
            const Bytes unbound = seal(*key, *plain);
            write.bind(1, unbound.data(), static_cast<int>(unbound.size()));
            write.bind(2, static_cast<std::int64_t>(rid));
            write.exec();
            write.reset();
        }
        db.exec("PRAGMA user_version = 5");
    }
    auto s = test::connectStation(dir.path());
    test::openTables(*s, {TableId::Users});
    for (const std::string& name : names) {
        User u;
        u.UserName = name;
        EXPECT_TRUE(s->get("USERNAME_KEY", u).ok()) << name;
    }
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    EXPECT_EQ(count(db, "PRAGMA user_version"), all().back().version);
    const auto key = openOwnerKey(db, "main", "Devur");
    ASSERT_TRUE(key);
    for (const auto& [rid, sealed] : sealedRows(db)) {
        EXPECT_FALSE(unseal(*key, sealed)) << rid;
        EXPECT_TRUE(unseal(*key, sealed, recordBinding("USERS", rid))) << rid;
    }
}

TEST(Migration3AccessPaths, LeavesAFileWithoutTheTablesAlone) {
    Bare f;
    createRegistry(f.ctx);
    createAccessPaths(f.ctx);
    EXPECT_EQ(count(f.db,
                    "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name "
                    "LIKE '%/%'"),
              0);
}

// A file whose anniversaries carry the day of the year of the old drifting formula: migration 4
// numbers them from the calendar month and day. Two anniversaries of one person on the same
// calendar day, kept apart by the drift, both stay: the later one takes the nearest free day.
TEST(Migration4AnniversaryDays, RenumbersFromTheCalendarKeepingEveryRow) {
    test::TempFolder dir;
    const auto oldDay = [](Long d) {
        return static_cast<Short>(std::floor(std::fmod(static_cast<double>(d) + 363.0, 365.25)));
    };
    struct Case {
        Long number;
        Long date;
        Short expected;
    };
    const Case cases[] = {
        {1, dayNumber(1990, 1, 1), 1},
        {1, dayNumber(2023, 12, 31), 366},
        {2, dayNumber(2024, 2, 29), 60},
        {5, dayNumber(2023, 3, 1), 61},
        {3, dayNumber(2024, 12, 31), 366},
        {3, dayNumber(2001, 6, 1), 153},
        {4, 0, 0},
        // The same calendar day as the first of person 3's rows, another year: the drift gave
        // it another number, so the old key let both exist.
        {3, dayNumber(2023, 12, 31), 365},
    };
    {
        auto station = test::connectStation(dir.path());
        test::openTables(*station, {TableId::Anniversary});
        for (const Case& c : cases) {
            Anniversary a;
            a.Number = c.number;
            a.Date = c.date;
            a.DayOfYear = oldDay(c.date);
            a.Note = std::to_string(c.date);
            ASSERT_TRUE(station->add(a).ok()) << c.date;
        }
    }
    {
        SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 3");
        LockWait wait;
        Context ctx{db, "main", KdfParams::minimal(), "Devur", 2000, wait};
        renumberAnniversaryDays(ctx);
        renumberAnniversaryDays(ctx);  // harmless when run again
        for (const Case& c : cases) {
            SQLite::Statement st(db,
                                 "SELECT DayOfYear FROM ANNIVERS WHERE Number = ? AND Note = ?");
            st.bind(1, c.number);
            st.bind(2, std::to_string(c.date));
            ASSERT_TRUE(st.executeStep()) << c.date;
            EXPECT_EQ(st.getColumn(0).getInt(), c.expected) << c.number << " " << c.date;
        }
    }
    // Connecting applies it; the table then opens as declared.
    auto station = test::connectStation(dir.path());
    EXPECT_TRUE(station->open(TableId::Anniversary).ok());
    SQLite::Database db((dir.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(count(db, "PRAGMA user_version"), all().back().version);
    EXPECT_EQ(count(db, "SELECT count(*) FROM ANNIVERS"), 8);
}

TEST(Migration4AnniversaryDays, LeavesAFileWithoutTheTableAlone) {
    Bare f;
    createRegistry(f.ctx);
    renumberAnniversaryDays(f.ctx);
    EXPECT_EQ(count(f.db, "SELECT count(*) FROM sqlite_master WHERE name = 'ANNIVERS'"), 0);
}

// A station starting while another holds the file (applying a migration that takes seconds on a
// large file) waits for it, however short its usual wait for locks is: with no usual wait at all it
// still waits, and the other station commits once that wait has begun.
TEST(MigrationRunner, AStationWaitsForAnotherApplyingAMigration) {
    test::TempFolder dir;
    std::promise<void> locked, waiting;
    std::thread other([&] {
        SQLite::Database db((dir.path() / "TPLDATA.DAT").string(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("BEGIN IMMEDIATE");
        locked.set_value();
        waiting.get_future().wait();
        db.exec("COMMIT");
    });
    locked.get_future().wait();
    StoreOptions options = test::testOptions(dir.path());
    options.lockWaitMs = 0;
    int waits = 0;
    options.onLockWait = [&] {
        if (waits++ == 0) waiting.set_value();
    };
    Error error;
    auto station = Store::connect(options, error);
    if (waits == 0) waiting.set_value();  // it never waited: let the other station end
    other.join();
    EXPECT_EQ(waits, 1);
    ASSERT_TRUE(error.ok()) << error.describe();
    test::openTables(*station, {TableId::Assignment});
}

TEST(MigrationRunner, AppliesEachVersionOnce) {
    Bare f;
    ASSERT_TRUE(migrate(f.ctx).ok());
    EXPECT_EQ(count(f.db, "PRAGMA user_version"), all().back().version);
    auto salt = [&] {
        SQLite::Statement st(f.db, "SELECT hex(value) FROM _tp_meta WHERE name = 'salt'");
        st.executeStep();
        return st.getColumn(0).getString();
    };
    std::string first = salt();
    ASSERT_TRUE(migrate(f.ctx).ok());
    EXPECT_EQ(salt(), first);
}

}  // namespace
}  // namespace tp::store::migrations
