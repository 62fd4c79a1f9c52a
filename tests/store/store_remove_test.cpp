// Batch deletes of the store: by key values (as the key compares them, over more probes than one
// statement takes), by positions in the version read, and giving freed pages back to the file
// system on a file made in incremental auto-vacuum mode (a file made before keeps its pages), and
// the journal kept between the transactions of a run while another station works.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "store/key_names.h"
#include "store/records.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

class StoreRemove : public test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(*store, {TableId::ProjAssgn, TableId::Reminder});
    }
    void addLink(const char* name, Long project, Long assignment) {
        ProjAssgn link{name, project, assignment, "bob"};
        ASSERT_TRUE(store->add(link).ok());
    }
    std::vector<std::string> links() {
        std::vector<std::string> out;
        Cursor c(ReadOrder{TableId::ProjAssgn, keys::proj_assgn::kPrimary});
        store->setToStart(c);
        StoredRow r;
        while (store->next(c, r).ok()) {
            const auto l = fromRow<ProjAssgn>(r.row);
            out.push_back(l.Name + "/" + std::to_string(l.ProjNumber) + "/" +
                          std::to_string(l.AssignNumber));
        }
        return out;
    }
    std::int64_t pragma(const std::string& name) {
        SQLite::Database db((folder.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
        return db.execAndGet("PRAGMA " + name).getInt64();
    }
};

Row probe(Long project, const char* name) {
    return toRow(ProjAssgn{name, project, 0, ""});
}

TEST_F(StoreRemove, MatchingTakesTheLeadingComponentsAsTheKeyComparesThem) {
    addLink("Budget", 1, 10);
    addLink("budget", 1, 11);  // the key ignores letter case
    addLink("Budget", 2, 12);
    addLink("Other", 1, 13);
    addLink("", 0, 14);  // left out of every key that leaves out empty records

    struct Case {
        const char* key;
        int components;
        std::vector<Row> probes;
        std::int64_t removed;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {keys::proj_assgn::kNumberName,
         2,
         {probe(1, "BUDGET")},
         2,
         {"/0/14", "Other/1/13", "Budget/2/12"}},
        {keys::proj_assgn::kNumberName,
         1,
         {probe(2, "x"), probe(7, "")},
         1,
         {"/0/14", "Other/1/13"}},
        {keys::proj_assgn::kProjNumber, 1, {probe(0, "")}, 0, {"/0/14", "Other/1/13"}},
    };
    for (const Case& c : cases) {
        std::int64_t removed = -1;
        ASSERT_TRUE(store
                        ->removeMatching(ReadOrder{TableId::ProjAssgn, c.key}, c.components,
                                         c.probes, &removed)
                        .ok());
        EXPECT_EQ(removed, c.removed) << c.key;
        EXPECT_EQ(links(), c.left) << c.key;
    }
    EXPECT_EQ(store
                  ->removeMatching(ReadOrder{TableId::ProjAssgn, keys::proj_assgn::kPrimary}, 3,
                                   std::vector<Row>{probe(1, "")})
                  .code,
              kInvalidKeyFile);
}

TEST_F(StoreRemove, ManyProbesAndPositionsGoInChunksAndAStaleVersionIsRefused) {
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    for (Long n = 1; n <= 300; ++n) {
        Reminder r;
        r.AssignNumber = n;
        r.RemindNumber = n;
        ASSERT_TRUE(store->add(r).ok());
    }
    ASSERT_TRUE(store->commit().ok());
    std::vector<Row> probes;
    for (Long n = 1; n <= 150; ++n) {
        Reminder r;
        r.AssignNumber = n;
        probes.push_back(toRow(r));
    }
    std::int64_t removed = 0;
    ASSERT_TRUE(store
                    ->removeMatching(ReadOrder{TableId::Reminder, keys::reminder::kAssignNumber}, 1,
                                     probes, &removed)
                    .ok());
    EXPECT_EQ(removed, 150);

    Cursor c(ReadOrder{TableId::Reminder, keys::reminder::kAssignNumber});
    store->setToStart(c);
    std::vector<StoredRow> page;
    ASSERT_TRUE(store->nextPage(c, 100, page).ok());
    EXPECT_EQ(fromRow<Reminder>(page.front().row).AssignNumber, 151);
    std::vector<Stamp> stamps;
    for (const StoredRow& r : page)
        stamps.push_back(r.stamp);
    stamps.push_back(stamps.front());  // listed twice: deleted once

    // Written after it was read: refused (inside a transaction, so nothing goes).
    Reminder changed = fromRow<Reminder>(page[70].row);
    changed.Note = "changed";
    Stamp at = page[70].stamp;
    ASSERT_TRUE(store->put(changed, at).ok());
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    EXPECT_EQ(store->removeEach(TableId::Reminder, stamps).code, kChangedElsewhere);
    ASSERT_TRUE(store->rollback().ok());
    std::int64_t n = 0;
    ASSERT_TRUE(store->count(TableId::Reminder, n).ok());
    EXPECT_EQ(n, 150);

    stamps[70] = at;
    ASSERT_TRUE(store->removeEach(TableId::Reminder, stamps).ok());
    ASSERT_TRUE(store->count(TableId::Reminder, n).ok());
    EXPECT_EQ(n, 50);
}

// Fills REMINDER with enough records for a few hundred pages and deletes them all.
void fillAndEmpty(Store& s) {
    ASSERT_TRUE(s.begin({TableId::Reminder}).ok());
    for (Long n = 1; n <= 5000; ++n) {
        Reminder r;
        r.AssignNumber = n;
        r.RemindNumber = n;
        r.Note = "a note long enough to take some room in the table and its indexes";
        ASSERT_TRUE(s.add(r).ok());
    }
    ASSERT_TRUE(s.commit().ok());
    ASSERT_TRUE(s.execRaw("DELETE FROM main.REMINDER").ok());
}

TEST_F(StoreRemove, FreedPagesGoBackToTheFileSystemInSteps) {
    EXPECT_EQ(pragma("auto_vacuum"), 2);  // a new file is made incremental
    fillAndEmpty(*store);
    const std::int64_t pages = pragma("page_count");
    const std::int64_t freed = pragma("freelist_count");
    ASSERT_GT(freed, 100);
    std::int64_t left = 0;
    ASSERT_TRUE(store->releaseFreePages(FileId::Data, 50, left).ok());
    EXPECT_GT(left, 0);
    EXPECT_LT(left, freed);
    int steps = 1;
    while (left > 0 && steps < 1000) {
        ASSERT_TRUE(store->releaseFreePages(FileId::Data, 50, left).ok());
        ++steps;
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(pragma("freelist_count"), 0);
    EXPECT_LE(pragma("page_count"), pages - freed);  // pointer-map pages may go too
    SQLite::Database db((folder.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

TEST_F(StoreRemove, AFileMadeBeforeKeepsItsFreePagesForLaterWrites) {
    ASSERT_TRUE(store->execRaw("PRAGMA main.auto_vacuum = NONE").ok());
    ASSERT_TRUE(store->execRaw("VACUUM main").ok());
    ASSERT_EQ(pragma("auto_vacuum"), 0);
    fillAndEmpty(*store);
    const std::int64_t pages = pragma("page_count");
    const std::int64_t freed = pragma("freelist_count");
    std::int64_t left = -1;
    ASSERT_TRUE(store->releaseFreePages(FileId::Data, 50, left).ok());
    EXPECT_EQ(left, 0);
    EXPECT_EQ(pragma("freelist_count"), freed);
    EXPECT_EQ(pragma("page_count"), pages);

    // Reopening the file does not change its mode.
    store.reset();
    store = test::connectStation(folder.path());
    EXPECT_EQ(pragma("auto_vacuum"), 0);
}

// A kept journal stays between commits with its header cleared: another station (removing its
// own journal at each commit) reads and writes as usual and never takes it for an unfinished
// transaction; going back removes it. Inside a transaction the mode does not change.
TEST_F(StoreRemove, AJournalKeptBetweenTransactionsIsNoneForOtherStations) {
    const std::filesystem::path journal = folder.path() / "TPLDATA.DAT-journal";
    auto other = test::connectStation(folder.path());
    test::openTables(*other, {TableId::ProjAssgn});
    ASSERT_TRUE(store->keepJournal(FileId::Data, true).ok());
    for (Long n = 1; n <= 3; ++n) {
        ASSERT_TRUE(store->begin({TableId::ProjAssgn}).ok());
        addLink("Mine", 1, n);
        ASSERT_TRUE(store->commit().ok());
        EXPECT_TRUE(std::filesystem::exists(journal));
        ProjAssgn theirs{"Theirs", 2, n, "ann"};
        ASSERT_TRUE(other->add(theirs).ok());
    }
    EXPECT_EQ(links().size(), 6u);
    ASSERT_TRUE(store->begin({TableId::ProjAssgn}).ok());
    EXPECT_EQ(store->keepJournal(FileId::Data, false).code, kTransactionFailed);
    ASSERT_TRUE(store->commit().ok());
    ASSERT_TRUE(store->keepJournal(FileId::Data, false).ok());
    addLink("Mine", 1, 4);
    EXPECT_FALSE(std::filesystem::exists(journal));
    SQLite::Database db((folder.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// A station that stops while it keeps its journal (between two transactions) leaves the file
// behind, its header cleared: the next station reads every commit, writes, and removes it.
TEST_F(StoreRemove, AJournalLeftKeptByAStationThatStoppedIsNoneForTheNext) {
    const std::filesystem::path journal = folder.path() / "TPLDATA.DAT-journal";
    ASSERT_TRUE(store->keepJournal(FileId::Data, true).ok());
    for (Long n = 1; n <= 2; ++n) {
        ASSERT_TRUE(store->begin({TableId::ProjAssgn}).ok());
        addLink("Mine", 1, n);
        ASSERT_TRUE(store->commit().ok());
    }
    store.reset();
    ASSERT_TRUE(std::filesystem::exists(journal));

    auto next = test::connectStation(folder.path());
    test::openTables(*next, {TableId::ProjAssgn});
    ProjAssgn theirs{"Theirs", 2, 3, "ann"};
    ASSERT_TRUE(next->add(theirs).ok());
    std::int64_t count = 0;
    Cursor c(ReadOrder{TableId::ProjAssgn, keys::proj_assgn::kPrimary});
    next->setToStart(c);
    StoredRow r;
    while (next->next(c, r).ok())
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(std::filesystem::exists(journal));
    SQLite::Database db((folder.path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

}  // namespace
}  // namespace tp::store
