// Locks at start: a data file another station holds for a moment while this station connects is
// tried again at the next open, never kept locked for the whole run; the station lock file is made
// for the whole group and a station that cannot write it refuses to run.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include "support/store_fixture.h"

namespace tp::store {
namespace {

// Another program holding a file with an exclusive lock until released.
class ExclusiveHold {
  public:
    explicit ExclusiveHold(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ExclusiveHold() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

struct HeldFile {
    const char* name;
    TableId table;
};

class StartLock : public ::testing::TestWithParam<HeldFile> {};

TEST_P(StartLock, AFileLockedAtConnectOpensOnceTheLockIsGone) {
    test::TempFolder folder;
    {
        auto first = test::connectStation(folder.path());
        test::openTables(*first, {TableId::Assignment, TableId::People, TableId::Users});
    }
    ExclusiveHold hold(folder.path() / GetParam().name);
    auto store = test::connectStation(folder.path(), 50);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->open(GetParam().table).code, kFileLocked);  // still held: reported as locked
    hold.release();
    EXPECT_TRUE(store->open(GetParam().table).ok());
    EXPECT_TRUE(store->open(TableId::People).ok());
    EXPECT_TRUE(store->open(TableId::Users).ok());
    User u;
    u.UserName = "bob";
    EXPECT_TRUE(store->add(u).ok());
}

INSTANTIATE_TEST_SUITE_P(Files, StartLock,
                         ::testing::Values(HeldFile{"TPLDATA.DAT", TableId::Assignment},
                                           HeldFile{"USERS.DAT", TableId::Users}),
                         [](const auto& info) {
                             return std::string(info.param.table == TableId::Users ? "Users"
                                                                                   : "Data");
                         });

// The lock file is made writable by the group sharing the folder, whatever the umask says of it.
TEST(StationLockFile, IsMadeWritableByTheGroupSharingTheFolder) {
    test::TempFolder folder;
    const mode_t saved = ::umask(022);
    auto store = test::connectStation(folder.path());
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat((folder.path() / "TPLDATA.LCK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// A lock file that cannot be opened for writing refuses the connection, naming the file: a
// station never runs without its locks.
TEST(StationLockFile, ALockFileThatCannotBeWrittenRefusesTheStation) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "TPLDATA.LCK");  // not openable for writing
    Error e;
    auto store = Store::connect(test::testOptions(folder.path()), e);
    EXPECT_FALSE(store);
    EXPECT_EQ(e.code, kAccessDenied);
    EXPECT_NE(e.message.find((folder.path() / "TPLDATA.LCK").string()), std::string::npos)
        << e.message;
    EXPECT_NE(e.message.find("permissions rwx"), std::string::npos) << e.message;
}

}  // namespace
}  // namespace tp::store
