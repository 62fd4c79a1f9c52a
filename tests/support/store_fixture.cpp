// Station helpers for store tests: connect, then create and open tables, failing the test loudly.
#include "support/store_fixture.h"

namespace tp::test {

std::unique_ptr<store::Store> connectStation(const std::filesystem::path& folder, int lockWaitMs) {
    store::Error e;
    auto o = testOptions(folder);
    o.lockWaitMs = lockWaitMs;
    auto s = store::Store::connect(o, e);
    EXPECT_TRUE(e.ok()) << e.describe();
    return s;
}

void openTables(store::Store& s, std::initializer_list<store::TableId> tables) {
    for (auto t : tables) {
        store::Error e = s.open(t);
        if (e.code == store::kFileNotFound) {
            e = s.create(t);
            ASSERT_TRUE(e.ok()) << e.describe();
            e = s.open(t);
        }
        ASSERT_TRUE(e.ok()) << store::tableDef(t).label << ": " << e.describe();
    }
}

}  // namespace tp::test
