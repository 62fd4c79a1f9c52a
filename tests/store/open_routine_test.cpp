// The open routine on real damaged, locked and outdated files: what is repaired, what is asked,
// which warning ends the program, and that nothing of a file it cannot use is overwritten.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "shell/open_routine.h"
#include "support/recording_prompter.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

using shell::OpenRoutine;
using shell::StandardWarnings;

// Reads the whole file as raw bytes in binary mode, so a test can compare it byte for byte with
// what it wrote and show the store overwrote nothing in a file it could not use.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Truncates first, so the given bytes replace whatever the file held before, with nothing of it
// left behind.
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Runs SQL on a data file with its own connection, as another program would.
void sqlOnFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied out before sqlite3_free releases the buffer sqlite3_exec allocated; a
    // null err gives an empty message.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    // Checked only after the connection is closed, so a failing statement leaves no connection
    // holding the file that the next connect must open.
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Tests may call connect again after store.reset(); prompter and translator outlive that, so the
// recorded prompts and endings pile up until a test clears the prompter itself.
class OpenRoutineTest : public ::testing::Test {
  protected:
    // A test passes another owner password here to reconnect to the same folder as a station that
    // does not know the one used before.
    void connect(std::string ownerPassword = "Devur") {
        auto o = test::testOptions(folder.path());
        o.ownerPassword = std::move(ownerPassword);
        Error e;
        store = Store::connect(o, e);
        ASSERT_TRUE(store) << e.describe();
        warnings = std::make_unique<StandardWarnings>(prompter, translator);
        // The routine holds references to the new store and warnings, so both are rebuilt on every
        // connect, after the store they point at.
        routine = std::make_unique<OpenRoutine>(*store, *warnings, prompter, translator);
        // One second keeps short the tests in which a lock is never released and the routine must
        // give up.
        routine->setRecoverSeconds(1);
    }
    // Captions of every prompt shown since the prompter was last cleared, in the order they were
    // shown.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& b : prompter.shown)
            out.push_back(b.caption);
        return out;
    }

    test::TempFolder folder;
    test::RecordingPrompter prompter;
    IdentityTranslator translator;
    std::unique_ptr<Store> store;
    std::unique_ptr<StandardWarnings> warnings;
    std::unique_ptr<OpenRoutine> routine;
};

TEST_F(OpenRoutineTest, MissingTablesAreCreatedSilently) {
    connect();
    routine->setConversionFile("/TCF=/opt/taskpilot/TASKPILM.TCF");
    for (const TableDef* def : OpenRoutine::registeredTables())
        EXPECT_TRUE(routine->open(def->id)) << def->label;
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(prompter.endings.empty());
    // The loop above opened Assignment once among all registered tables, so its count is 1.
    EXPECT_EQ(store->useCount(TableId::Assignment), 1);
    EXPECT_TRUE(routine->open(TableId::Assignment));  // a second use only counts
    EXPECT_EQ(store->useCount(TableId::Assignment), 2);
}

// Two stations that both found the table missing both create it: the second creation finds the
// first one's table and counts as done, instead of failing (which would end that program).
TEST_F(OpenRoutineTest, TwoStationsCreatingTheSameMissingTableBothGoOn) {
    connect();
    auto other = test::connectStation(folder.path());
    // Both stations see the table missing (code 2) before either of them creates it.
    ASSERT_EQ(store->open(TableId::Reminder).code, 2);
    ASSERT_EQ(other->open(TableId::Reminder).code, 2);
    // Error converts to true only on failure, so EXPECT_FALSE here means the create succeeded; the
    // second create below meets the first one's table and must still succeed.
    EXPECT_FALSE(store->create(TableId::Reminder));
    EXPECT_FALSE(other->create(TableId::Reminder));
    EXPECT_FALSE(other->open(TableId::Reminder));
    EXPECT_FALSE(store->open(TableId::Reminder));
}

TEST_F(OpenRoutineTest, DamagedKeysAreRebuiltAfterAskingOrTheProgramEnds) {
    connect();
    ASSERT_TRUE(routine->open(TableId::Assignment));
    // The store is closed first so the file can be changed by another connection, as a damaged key
    // would be left by another program.
    store.reset();
    sqlOnFile(folder.path() / "TPLDATA.DAT", "DROP INDEX ASSIGNME_NAME_KEY");

    connect();
    // A "No" answer refuses the rebuild; the open fails and the routine records the program's
    // ending.
    prompter.answers = {kNo};
    EXPECT_FALSE(routine->open(TableId::Assignment));
    EXPECT_EQ(captions(), std::vector<std::string>{"Invalid Key"});
    EXPECT_EQ(prompter.shown[0].text,
              "ASSIGNMENT key file is invalid. Do you want to rebuild the key?");
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Invalid Key!"});

    // Clearing the prompter drops the earlier answers, prompts and endings, so the checks below
    // see only this second open.
    prompter = {};
    prompter.answers = {kYes};
    EXPECT_TRUE(routine->open(TableId::Assignment));
    EXPECT_TRUE(prompter.endings.empty());
    const std::string byName =
        "SELECT * FROM ASSIGNME WHERE NOT (\"Name\" = '' AND \"DueDate\" = 0 AND \"Priority\" = "
        "0) AND \"_f_Name\" = 'x'";
    // The query plan names the dropped index again, which shows that answering "Yes" really
    // rebuilt it.
    EXPECT_NE(store->explain(byName).find("ASSIGNME_NAME_KEY"), std::string::npos);
}

TEST_F(OpenRoutineTest, OutdatedLayoutIsUpgradedKeepingRecords) {
    connect();
    store.reset();
    // An ASSIGNME table from an older layout: fewer fields, a longer Name, an extra column.
    sqlOnFile(folder.path() / "TPLDATA.DAT",
              "CREATE TABLE ASSIGNME (\"_rid\" INTEGER PRIMARY KEY, \"_version\" INTEGER, "
              "AssignNumber INTEGER, Name TEXT, DueDate INTEGER, Obsolete TEXT);"
              "INSERT INTO ASSIGNME VALUES (5, 1, 41, 'A name much longer than fifty characters, "
              "cut to the width', 80000, 'gone');"
              "INSERT INTO _tp_tables VALUES ('ASSIGNME', 'AssignNumber:LONG(4);Name:STRING(80);', "
              "'')");
    // The planted table and its registry row describe an older layout, so this open upgrades the
    // table without asking anything.
    connect();
    EXPECT_TRUE(routine->open(TableId::Assignment));
    EXPECT_TRUE(prompter.shown.empty());
    Assignment a;
    a.AssignNumber = 41;
    Stamp st;
    ASSERT_TRUE(store->get("NUMBER_KEY", a, &st).ok());
    // The stored name is cut to the first 50 characters: its 50th character is the "t" of "the".
    EXPECT_EQ(a.Name, "A name much longer than fifty characters, cut to t");
    EXPECT_EQ(a.DueDate, 80000);
    // The old row id 5 is kept as the record's position; the dropped Obsolete column takes nothing
    // with it.
    EXPECT_EQ(st.pos.id, 5);  // positions survive the upgrade
}

TEST_F(OpenRoutineTest, AnOutdatedEncryptedTableIsUpgradedAndStillDecrypts) {
    connect();
    ASSERT_TRUE(routine->open(TableId::Users));
    Stamp ann, bob;
    User u;
    u.UserName = "ann";
    u.Department = "Sales";
    ASSERT_TRUE(store->add(u, &ann).ok());
    u.UserName = "bob";
    ASSERT_TRUE(store->add(u, &bob).ok());
    store.reset();
    // The registry now records a one-field layout for USERS, so the next open takes the table for
    // outdated and upgrades it.
    sqlOnFile(folder.path() / "USERS.DAT",
              "UPDATE _tp_tables SET layout = 'UserName:STRING(15);' WHERE name = 'USERS'");
    connect();
    EXPECT_TRUE(routine->open(TableId::Users));
    EXPECT_TRUE(prompter.shown.empty());
    User found;
    // An upper-case name finds the record added as "bob", so the key lookup does not depend on
    // case.
    found.UserName = "BOB";
    Stamp st;
    ASSERT_TRUE(store->get("USERNAME_KEY", found, &st).ok());
    EXPECT_EQ(found.Department, "Sales");
    EXPECT_EQ(st.pos, bob.pos);
    // Adding a record with the same user name again is refused, so the upgraded table still
    // enforces its unique key.
    EXPECT_EQ(store->add(found).code, kDuplicateKey);  // the unique key survived too
}

// A file damaged from its first page on fails at connect already; the table's warning 30 is then
// followed by the damage message naming the file and the backups beside it.
TEST_F(OpenRoutineTest, AFileThatIsNotADataFileIsReportedWithItsBackupsAndKept) {
    // 4096 bytes of one repeated value, with no database header at all.
    const std::string garbage(4096, '\x5a');
    writeFile(folder.path() / "TPLDATA.DAT", garbage);
    // The message has to list this backup, since it lies beside the damaged file.
    writeFile(folder.path() / "TPLDATA.BK1", "an older copy");
    connect();
    EXPECT_FALSE(routine->open(TableId::Assignment));
    ASSERT_EQ(captions(), (std::vector<std::string>{"File Access Error", "Damaged File"}));
    EXPECT_NE(prompter.shown[0].text.find("File (ASSIGNMENT) could not be opened.  Error: "),
              std::string::npos);
    const std::string& told = prompter.shown[1].text;
    EXPECT_NE(told.find((folder.path() / "TPLDATA.DAT").string() + " is damaged"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("Backups of it in that folder: TPLDATA.BK1."), std::string::npos) << told;
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Disk Error"});
    // The store is closed before the bytes are read back, so the comparison sees the file after
    // everything the store did to it.
    store.reset();
    EXPECT_EQ(readFile(folder.path() / "TPLDATA.DAT"), garbage);
}

TEST_F(OpenRoutineTest, ADamagedUsersFileLeavesTheDataFileUsable) {
    const std::string garbage(2048, '\x01');
    writeFile(folder.path() / "USERS.DAT", garbage);
    connect();
    // Assignment lives in TPLDATA.DAT, which is not damaged, so it opens before the Users table
    // fails.
    EXPECT_TRUE(routine->open(TableId::Assignment));
    EXPECT_FALSE(routine->open(TableId::Users));
    ASSERT_EQ(captions(), (std::vector<std::string>{"File Access Error", "Damaged File"}));
    EXPECT_NE(prompter.shown[1].text.find((folder.path() / "USERS.DAT").string()),
              std::string::npos);
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Disk Error"});
    store.reset();
    EXPECT_EQ(readFile(folder.path() / "USERS.DAT"), garbage);
}

// Only a damaged file brings the damage message; a locked, refused or unreadable one does not.
TEST(TableOpenerDamage, OnlyDamagedOrForeignFilesCount) {
    // Each pair holds an error and whether it counts as damage: invalid, corrupt and non-database
    // files do; read errors, locks and refusals do not.
    const std::vector<std::pair<Error, bool>> cases = {
        {Error::of(kInvalidFile), true},
        {Error::driver(SQLITE_CORRUPT, "database disk image is malformed"), true},
        {Error::driver(SQLITE_NOTADB, "file is not a database"), true},
        {Error::driver(SQLITE_IOERR_READ, "disk I/O error"), false},
        {Error::of(kFileLocked), false},
        {Error::of(kAccessDenied), false},
        {Error::driver(SQLITE_BUSY, "database is locked"), false},
    };
    for (const auto& [error, damage] : cases)
        EXPECT_EQ(meansDamage(error), damage) << error.describe();
}

TEST(StoreConnect, AMissingDataFolderIsError2WithItsName) {
    test::TempFolder dir;
    Error e;
    // The folder "gone" was never made inside the temporary folder.
    auto s = Store::connect(test::testOptions(dir.path() / "gone"), e);
    EXPECT_FALSE(s);
    EXPECT_EQ(e.code, kFileNotFound);
    EXPECT_NE(e.describe().find("gone"), std::string::npos);
}

TEST_F(OpenRoutineTest, ACorruptDataFileIsReportedAndKept) {
    connect();
    ASSERT_TRUE(routine->open(TableId::People));
    // 300 people with 500-character comments spread the file over many pages past offset 8192, so
    // the scribbling below reaches stored data.
    for (int i = 1; i <= 300; ++i) {
        Person p;
        p.ShortName = "person" + std::to_string(i);
        p.PersonNumber = i;
        p.Comments = std::string(500, 'c');
        ASSERT_TRUE(store->add(p).ok());
    }
    store.reset();
    std::string bytes = readFile(folder.path() / "TPLDATA.DAT");
    // The first 8192 bytes stay intact, so the connect still succeeds, unlike a file damaged from
    // its first page on; after that, one byte is overwritten every 997 bytes.
    for (std::size_t i = 8192; i < bytes.size(); i += 997)
        bytes[i] = '\x13';  // scribble on pages
    writeFile(folder.path() / "TPLDATA.DAT", bytes);
    connect();
    bool opened = routine->open(TableId::People);
    if (!opened) {  // depending on the pages hit: warning 30, or a key rebuild that fails
        ASSERT_EQ(prompter.endings.size(), 1u);
        EXPECT_NE(prompter.shown.back().text.find("malformed"), std::string::npos);
    } else {  // the damage missed the pages an open reads: reading must report it instead
        Cursor c(ReadOrder{TableId::People, "PERSONNUMBER_KEY"});
        StoredRow r;
        Error e;
        // Reads forward until next returns the first non-ok result.
        while (!(e = store->next(c, r))) {
        }
        EXPECT_NE(e.code, kOk);
    }
    store.reset();
    // Whichever branch ran, the damaged file must be left exactly as it was written.
    EXPECT_EQ(readFile(folder.path() / "TPLDATA.DAT"), bytes);
}

TEST_F(OpenRoutineTest, ALockedTableIsWaitedForThenReported) {
    connect();
    ASSERT_TRUE(routine->open(TableId::UserGroups));
    // The table is closed so the other station can take it exclusively.
    store->close(TableId::UserGroups);
    auto other = test::connectStation(folder.path());
    ASSERT_TRUE(other->open(TableId::UserGroups, ShareMode::Exclusive).ok());

    // A plain store open does not recover from the lock; it reports kFileLocked.
    EXPECT_EQ(store->open(TableId::UserGroups).code, kFileLocked);
    // released while the routine waits: the second try succeeds
    int waits = 0;
    // The observer runs at each wait of the routine; the first call releases the other station's
    // hold, so the routine's next try succeeds after exactly one wait.
    store->setLockWaitObserver([&] {
        if (waits++ == 0) other->close(TableId::UserGroups);
    });
    EXPECT_TRUE(routine->open(TableId::UserGroups));
    EXPECT_EQ(waits, 1);
    // The observer is removed so the wait below, meant to fail, does not release the lock.
    store->setLockWaitObserver({});
    EXPECT_TRUE(prompter.shown.empty());
    store->close(TableId::UserGroups);

    // held for good: warning 30 and the end of the program
    ASSERT_TRUE(other->open(TableId::UserGroups, ShareMode::Exclusive).ok());
    EXPECT_FALSE(routine->open(TableId::UserGroups));
    EXPECT_EQ(captions(), std::vector<std::string>{"File Access Error"});
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Disk Error"});
    // an exclusive open also waits for stations that merely use the table
    other->close(TableId::UserGroups);
    ASSERT_TRUE(other->open(TableId::UserGroups).ok());
    // The other station now holds only a shared open, yet this exclusive open is still refused.
    EXPECT_EQ(store->open(TableId::UserGroups, ShareMode::Exclusive).code, kFileLocked);
}

TEST_F(OpenRoutineTest, WrongOwnerPasswordEndsWithAClearMessage) {
    connect();
    ASSERT_TRUE(routine->open(TableId::Users));
    store.reset();
    connect("guess");
    EXPECT_FALSE(routine->open(TableId::Users));
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The prompt names the owner password as the cause, not a damaged or locked file.
    EXPECT_NE(prompter.shown[0].text.find("owner password"), std::string::npos);
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"Disk Error"});
}

TEST_F(OpenRoutineTest, ATableThatCannotBeCreatedIsWarning4) {
    connect();
    store.reset();
    // something else already carries the table's name
    sqlOnFile(folder.path() / "TPLDATA.DAT", "CREATE VIEW REMINDER AS SELECT 1 AS x");
    connect();
    EXPECT_FALSE(routine->open(TableId::Reminder));
    EXPECT_EQ(captions(), std::vector<std::string>{"File Creation Error"});
    EXPECT_EQ(prompter.endings, std::vector<std::string>{"File Creation Error!"});
}

}  // namespace
}  // namespace tp::store
