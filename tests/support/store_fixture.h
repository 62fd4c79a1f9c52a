// A station on a fresh temporary data folder, with a cheap owner-key derivation so tests stay fast.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "store/store.h"
#include "support/temp_folder.h"

namespace tp::test {

inline store::StoreOptions testOptions(const std::filesystem::path& folder) {
    store::StoreOptions o;
    o.folder = folder;
    o.kdf = store::KdfParams::minimal();
    return o;
}

// Opens a second (or further) station on the same folder.
std::unique_ptr<store::Store> connectStation(const std::filesystem::path& folder,
                                             int lockWaitMs = 2000);
// Creates (when missing) and opens the tables for a station.
void openTables(store::Store& s, std::initializer_list<store::TableId> tables);

// The row numbers of every record a cursor gives in pages of `n`, forward from where it stands or
// backward; a read error fails the test and ends the list.
std::vector<std::int64_t> readIds(store::Store& s, store::Cursor c, bool forward, int n);
// Places `expected` and `actual` (two reads of one view) at `at`, as that record and as its key
// values, and expects both to read the same records from there, forward and backward.
void expectSameReadsFrom(store::Store& s, const store::Cursor& expected,
                         const store::Cursor& actual, const store::StoredRow& at);

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store = connectStation(folder.path()); }
    TempFolder folder;
    std::unique_ptr<store::Store> store;
};

}  // namespace tp::test
