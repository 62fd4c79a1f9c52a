// Each migration on its own against a bare file, and the runner: versions advance once, a second
// run changes nothing, and the owner key made by one station opens for another.
#include <gtest/gtest.h>

#include "store/migrations/migrations.h"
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
    Context ctx{db, "main", KdfParams::minimal(), "Devur"};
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
