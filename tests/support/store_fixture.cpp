// Station helpers for store tests: connect, then create and open tables, failing the test loudly.
#include "support/store_fixture.h"

namespace tp::test {

// Connects with the test options (cheap key derivation) and the given lock wait. A connect error
// fails the test without stopping it and is shown through describe(); whatever connect gave is
// still returned, so the caller must not assume a usable store after a failure.
std::unique_ptr<store::Store> connectStation(const std::filesystem::path& folder, int lockWaitMs) {
    store::Error e;
    auto o = testOptions(folder);
    o.lockWaitMs = lockWaitMs;
    auto s = store::Store::connect(o, e);
    EXPECT_TRUE(e.ok()) << e.describe();
    return s;
}

// Tables are handled one at a time in the order given. ASSERT_TRUE returns from this function on
// failure, so a failing table leaves the ones after it unopened.
void openTables(store::Store& s, std::initializer_list<store::TableId> tables) {
    for (auto t : tables) {
        store::Error e = s.open(t);
        // Only a missing table file leads to create and a second open; any other open error goes
        // straight to the check below, which names the table by its label.
        if (e.code == store::kFileNotFound) {
            e = s.create(t);
            ASSERT_TRUE(e.ok()) << e.describe();
            e = s.open(t);
        }
        ASSERT_TRUE(e.ok()) << store::tableDef(t).label << ": " << e.describe();
    }
}

// The cursor is taken by value, so paging moves this copy and never the caller's cursor.
std::vector<std::int64_t> readIds(store::Store& s, store::Cursor c, bool forward, int n) {
    std::vector<std::int64_t> out;
    std::vector<store::StoredRow> page;
    for (;;) {
        const store::Error e = forward ? s.nextPage(c, n, page) : s.previousPage(c, n, page);
        // End of file is the normal end and returns the ids gathered so far; any other error fails
        // the test and also ends the list, so the loop cannot spin on a repeated error.
        if (e.code == store::kEndOfFile) return out;
        EXPECT_TRUE(e.ok()) << e.message;
        if (!e.ok()) return out;
        for (const auto& r : page)
            out.push_back(r.stamp.pos.id);
    }
}

void expectSameReadsFrom(store::Store& s, const store::Cursor& expected,
                         const store::Cursor& actual, const store::StoredRow& at) {
    // Two passes: first placed by the row's key values, then by the record itself. The trace names
    // the row and the pass in any failure message.
    for (bool atRecord : {false, true}) {
        SCOPED_TRACE("from row " + std::to_string(at.stamp.pos.id) +
                     (atRecord ? " as the record" : " as key values"));
        // Fresh copies each pass, so the second pass starts from the given cursors and not from
        // where the first pass left them.
        store::Cursor a = expected, b = actual;
        if (atRecord) {
            s.setToRecord(a, at);
            s.setToRecord(b, at);
        } else {
            s.setToValues(a, at.row);
            s.setToValues(b, at.row);
        }
        // Pages of 7 in each direction; the actual cursor's ids are compared against the expected
        // cursor's ids.
        EXPECT_EQ(readIds(s, b, true, 7), readIds(s, a, true, 7));
        EXPECT_EQ(readIds(s, b, false, 7), readIds(s, a, false, 7));
    }
}

}  // namespace tp::test
