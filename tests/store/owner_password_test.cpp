// The owner password of an installation: sealed records open only in the row they were written
// to, a new owner password re-seals both files' records in one transaction (the old password no
// longer opens them, the new one opens every record as it was), and a change that cannot take
// the files' write locks changes nothing.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>
#include <vector>

#include "store/crypto.h"
#include "store/records.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

namespace fs = std::filesystem;

// Failures are recorded with EXPECT, not ASSERT, so a failed connect still returns, and the caller
// gets a null store.
std::unique_ptr<Store> connectWith(const fs::path& folder, const std::string& password,
                                   int lockWaitMs = 2000) {
    StoreOptions o = test::testOptions(folder);
    o.ownerPassword = password;
    o.lockWaitMs = lockWaitMs;
    Error e;
    auto s = Store::connect(o, e);
    EXPECT_TRUE(e.ok()) << e.describe();
    return s;
}

template <class T>
std::vector<T> readAll(Store& s, Error& failure) {
    std::vector<T> out;
    Cursor c(ReadOrder{RecordTable<T>::id, ""});
    s.setToStart(c);
    StoredRow row;
    // Stops at the first non-ok result, which is either the end of the table or a real failure
    // such as a sealed record that will not open.
    while ((failure = s.next(c, row)).ok())
        out.push_back(fromRow<T>(row.row));
    // Reaching the end is turned into success, so failure only holds a real error.
    if (failure.code == kEndOfFile) failure = {};
    return out;
}

// Builds three users and one settings record through a station with the default password, keeping
// copies so later reads can be compared field by field.
struct Installation {
    test::TempFolder folder;
    std::vector<User> users;
    SystemPref settings;

    Installation() {
        auto s = test::connectStation(folder.path());
        test::openTables(*s, {TableId::Users, TableId::SystemPref});
        for (const char* name : {"ann", "bob", "cora"}) {
            User u;
            u.UserName = name;
            u.LastName = std::string("Last ") + name;
            u.AccessLevel = 2;
            EXPECT_TRUE(s->add(u).ok());
            users.push_back(u);
        }
        settings.AccessTries = 4;
        settings.ViewAll = 1;
        EXPECT_TRUE(s->add(settings).ok());
    }
};

TEST(OwnerPassword, ASealedRecordCopiedIntoAnotherRowDoesNotOpenThere) {
    Installation inst;
    {
        // The extra connection closes at the end of this scope, before the store connects, so row
        // 2 then carries the sealed data of row 1.
        SQLite::Database db((inst.folder.path() / "USERS.DAT").string(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE USERS SET _blob = (SELECT _blob FROM USERS WHERE _rid = 1) WHERE _rid = 2");
    }
    auto s = test::connectStation(inst.folder.path());
    test::openTables(*s, {TableId::Users});
    Error failure;
    readAll<User>(*s, failure);
    EXPECT_EQ(failure.code, kAccessDenied) << failure.describe();
}

TEST(OwnerPassword, ANewPasswordOpensEveryRecordAsItWasAndTheOldOneNoLonger) {
    Installation inst;
    {
        auto s = test::connectStation(inst.folder.path());
        test::openTables(*s, {TableId::Users, TableId::SystemPref});
        ASSERT_TRUE(s->changeOwnerPassword("Our own 2026").ok());
        Error failure;  // the station that changed it goes on reading and writing
        EXPECT_EQ(readAll<User>(*s, failure), inst.users);
        EXPECT_TRUE(failure.ok()) << failure.describe();
        User dave;
        dave.UserName = "dave";
        EXPECT_TRUE(s->add(dave).ok());
        inst.users.push_back(dave);
    }
    // A station that connects with the default password gets kAccessDenied once the password has
    // changed.
    auto old = test::connectStation(inst.folder.path());
    EXPECT_EQ(old->checkOwnerKey().code, kAccessDenied);

    auto s = connectWith(inst.folder.path(), "Our own 2026");
    ASSERT_TRUE(s->checkOwnerKey().ok());
    test::openTables(*s, {TableId::Users, TableId::SystemPref});
    Error failure;
    EXPECT_EQ(readAll<User>(*s, failure), inst.users);
    EXPECT_TRUE(failure.ok()) << failure.describe();
    const auto settings = readAll<SystemPref>(*s, failure);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0], inst.settings);
    User found;
    found.UserName = "BOB";  // the unique key's hashes follow the new key too
    EXPECT_TRUE(s->get("USERNAME_KEY", found).ok());
    EXPECT_EQ(found.LastName, "Last bob");
    User twin;
    twin.UserName = "cora";
    // Adding a second "cora" is refused, so the unique key still holds after the re-sealing.
    EXPECT_EQ(s->add(twin).code, kDuplicateKey);

    // A station told the new password after it connected with the old one.
    old->useOwnerPassword("Our own 2026");
    EXPECT_TRUE(old->checkOwnerKey().ok());
}

TEST(OwnerPassword, AChangeThatCannotLockBothFilesChangesNothing) {
    Installation inst;
    {
        auto s = connectWith(inst.folder.path(), "Devur", 50);
        test::openTables(*s, {TableId::Users});
        // A second connection takes USERS.DAT's write lock with BEGIN IMMEDIATE; with a lock wait
        // of only 50 ms, the change cannot lock both files.
        SQLite::Database other((inst.folder.path() / "USERS.DAT").string(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(s->changeOwnerPassword("Our own 2026").ok());
        // The old key still works and no transaction is left open, so the failed change left
        // nothing behind.
        EXPECT_TRUE(s->checkOwnerKey().ok());
        EXPECT_FALSE(s->inTransaction());
        // The write lock is released before a fresh station reads all the records back.
        other.exec("ROLLBACK");
    }
    auto s = test::connectStation(inst.folder.path());
    ASSERT_TRUE(s->checkOwnerKey().ok());
    test::openTables(*s, {TableId::Users});
    Error failure;
    EXPECT_EQ(readAll<User>(*s, failure), inst.users);
    EXPECT_TRUE(failure.ok()) << failure.describe();
}

TEST(OwnerPassword, AnEmptyPasswordOrOneInsideATransactionIsRefused) {
    Installation inst;
    auto s = test::connectStation(inst.folder.path());
    test::openTables(*s, {TableId::Users});
    EXPECT_FALSE(s->changeOwnerPassword("").ok());
    ASSERT_TRUE(s->begin({TableId::Users}).ok());
    // A change while a transaction is open is refused with kTransactionFailed; after the rollback
    // the old key still opens the records.
    EXPECT_EQ(s->changeOwnerPassword("x").code, kTransactionFailed);
    EXPECT_TRUE(s->rollback().ok());
    EXPECT_TRUE(s->checkOwnerKey().ok());
}

}  // namespace
}  // namespace tp::store
