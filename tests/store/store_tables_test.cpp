// Table use and transactions: use counts, sharing modes between stations, emptying (exclusive
// only), counting, nested transactions with savepoints, and the lock wait that turns another
// station's long write into error 32 instead of a hang, and a write transaction that other
// stations can read beside until its commit (its pages kept in the page cache).
#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace tp::store {
namespace {

using test::StoreTest;

Reminder reminder(Long number) {
    Reminder r;
    r.RemindNumber = number;
    r.Note = "note " + std::to_string(number);
    return r;
}

std::int64_t countOf(Store& s, TableId t) {
    std::int64_t n = -1;
    EXPECT_TRUE(s.count(t, n).ok());
    return n;
}

TEST_F(StoreTest, UseCountsAndSharingModes) {
    test::openTables(*store, {TableId::Reminder});
    EXPECT_TRUE(store->open(TableId::Reminder).ok());
    EXPECT_EQ(store->useCount(TableId::Reminder), 2);
    auto other = test::connectStation(folder.path());
    // shared use at this station keeps another from taking it exclusively, and the other way round
    EXPECT_EQ(other->open(TableId::Reminder, ShareMode::Exclusive).code, kFileLocked);
    EXPECT_EQ(other->open(TableId::Reminder, ShareMode::DenyWrite).code, kFileLocked);
    EXPECT_TRUE(other->open(TableId::Reminder).ok());
    other->close(TableId::Reminder);
    store->close(TableId::Reminder);
    EXPECT_EQ(other->open(TableId::Reminder, ShareMode::Exclusive).code, kFileLocked);
    store->close(TableId::Reminder);  // the last close releases it
    EXPECT_EQ(store->useCount(TableId::Reminder), 0);
    ASSERT_TRUE(other->open(TableId::Reminder, ShareMode::Exclusive).ok());
    EXPECT_EQ(store->open(TableId::Reminder).code, kFileLocked);
}

TEST_F(StoreTest, EmptyingNeedsTheExclusiveOpen) {
    test::openTables(*store, {TableId::Reminder});
    for (Long i = 1; i <= 5; ++i) {
        Reminder r = reminder(i);
        ASSERT_TRUE(store->add(r).ok());
    }
    EXPECT_EQ(countOf(*store, TableId::Reminder), 5);
    EXPECT_EQ(store->empty(TableId::Reminder).code, kAccessDenied);
    EXPECT_EQ(countOf(*store, TableId::Reminder), 5);
    store->close(TableId::Reminder);
    EXPECT_EQ(store->empty(TableId::Reminder).code, kNotOpen);
    ASSERT_TRUE(store->open(TableId::Reminder, ShareMode::Exclusive).ok());
    EXPECT_TRUE(store->empty(TableId::Reminder).ok());
    EXPECT_EQ(countOf(*store, TableId::Reminder), 0);
}

TEST_F(StoreTest, NestedTransactionsRollBackOnlyTheirOwnPart) {
    test::openTables(*store, {TableId::Reminder, TableId::Users});
    ASSERT_TRUE(store->begin({TableId::Reminder, TableId::Users}).ok());
    Reminder a = reminder(1);
    ASSERT_TRUE(store->add(a).ok());
    User u;
    u.UserName = "ann";
    ASSERT_TRUE(store->add(u).ok());  // the users file joins the same transaction
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    Reminder b = reminder(2);
    ASSERT_TRUE(store->add(b).ok());
    ASSERT_TRUE(store->rollback().ok());  // inner part only
    Reminder c = reminder(3);
    ASSERT_TRUE(store->add(c).ok());
    ASSERT_TRUE(store->commit().ok());
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(countOf(*store, TableId::Reminder), 2);
    EXPECT_EQ(countOf(*store, TableId::Users), 1);

    ASSERT_TRUE(store->begin({TableId::Reminder, TableId::Users}).ok());
    Reminder d = reminder(4);
    ASSERT_TRUE(store->add(d).ok());
    User v;
    v.UserName = "bob";
    ASSERT_TRUE(store->add(v).ok());
    ASSERT_TRUE(store->rollback().ok());  // both files as before
    EXPECT_EQ(countOf(*store, TableId::Reminder), 2);
    EXPECT_EQ(countOf(*store, TableId::Users), 1);
    EXPECT_EQ(store->commit().code, kTransactionFailed);
}

TEST_F(StoreTest, AnotherStationsWriteIsWaitedForThenError32) {
    test::openTables(*store, {TableId::Reminder});
    auto other = test::connectStation(folder.path(), 300);
    test::openTables(*other, {TableId::Reminder});
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    Reminder a = reminder(1);
    ASSERT_TRUE(store->add(a).ok());

    int waits = 0;
    other->setLockWaitObserver([&waits] { ++waits; });
    EXPECT_EQ(other->begin({TableId::Reminder}, 300).code, kFileLocked);
    EXPECT_EQ(waits, 1);  // it waited before giving up
    Reminder b = reminder(2);
    EXPECT_EQ(other->add(b).code, kFileLocked);
    EXPECT_EQ(waits, 2);
    // the other station still reads the last committed state meanwhile
    EXPECT_EQ(countOf(*other, TableId::Reminder), 0);

    ASSERT_TRUE(store->commit().ok());
    ASSERT_TRUE(other->begin({TableId::Reminder}).ok());
    EXPECT_TRUE(other->add(b).ok());
    EXPECT_TRUE(other->commit().ok());
    EXPECT_EQ(countOf(*store, TableId::Reminder), 2);
}

TEST_F(StoreTest, ATransactionLocksOnlyTheFilesOfItsTables) {
    test::openTables(*store, {TableId::Reminder, TableId::Users});
    auto other = test::connectStation(folder.path(), 200);
    test::openTables(*other, {TableId::Reminder, TableId::Users});
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    // the users file stays free for the other station
    ASSERT_TRUE(other->begin({TableId::Users}, 200).ok());
    User u;
    u.UserName = "ann";
    EXPECT_TRUE(other->add(u).ok());
    EXPECT_TRUE(other->commit().ok());
    // while the data file is held
    EXPECT_EQ(other->begin({TableId::Reminder}, 200).code, kFileLocked);
    ASSERT_TRUE(store->commit().ok());
    // a transaction naming a users table holds that file too
    ASSERT_TRUE(store->begin({TableId::Users, TableId::Reminder}).ok());
    EXPECT_EQ(other->begin({TableId::Users}, 200).code, kFileLocked);
    ASSERT_TRUE(store->rollback().ok());
}

TEST_F(StoreTest, AReadingCursorNeverBlocksAnotherStationsCommit) {
    test::openTables(*store, {TableId::Reminder});
    for (Long i = 1; i <= 100; ++i) {
        Reminder r = reminder(i);
        ASSERT_TRUE(store->add(r).ok());
    }
    Cursor c(ReadOrder{TableId::Reminder, "REMINDERNUMBER_KEY"});
    StoredRow r;
    ASSERT_TRUE(store->next(c, r).ok());  // read ahead done; nothing held open
    auto other = test::connectStation(folder.path(), 200);
    test::openTables(*other, {TableId::Reminder});
    ASSERT_TRUE(other->begin({TableId::Reminder}, 200).ok());
    Reminder x = reminder(500);
    ASSERT_TRUE(other->add(x).ok());
    EXPECT_TRUE(other->commit().ok());
    int seen = 1;
    while (!store->next(c, r))
        ++seen;
    EXPECT_EQ(seen, 101);
}

// A transaction's changed pages stay in the station's page cache until its commit, so another
// station keeps reading meanwhile. In a cache too small for them SQLite writes some into the file
// midway, under the file's exclusive lock: the reader then waits, and gives up with error 32.
TEST(StorePageCache, AWriteTransactionLetsOthersReadUntilItsCommit) {
    struct Case {
        int pageCacheKb;
        int readerGets;
    };
    for (const Case c : {Case{StoreOptions{}.pageCacheKb, kOk}, Case{64, kFileLocked}}) {
        SCOPED_TRACE(c.pageCacheKb);
        test::TempFolder folder;
        StoreOptions options = test::testOptions(folder.path());
        options.pageCacheKb = c.pageCacheKb;
        Error e;
        auto writer = Store::connect(options, e);
        ASSERT_TRUE(writer) << e.describe();
        test::openTables(*writer, {TableId::Reminder});
        auto reader = test::connectStation(folder.path(), 100);
        test::openTables(*reader, {TableId::Reminder});
        ASSERT_TRUE(writer->begin({TableId::Reminder}).ok());
        for (Long i = 1; i <= 3000; ++i) {  // some hundred pages with the indexes
            Reminder r = reminder(i);
            ASSERT_TRUE(writer->add(r).ok());
        }
        std::int64_t n = -1;
        EXPECT_EQ(reader->count(TableId::Reminder, n).code, c.readerGets);
        ASSERT_TRUE(writer->commit().ok());
        EXPECT_EQ(countOf(*reader, TableId::Reminder), 3000);
    }
}

}  // namespace
}  // namespace tp::store
