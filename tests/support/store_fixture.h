// A station on a fresh temporary data folder, with a cheap owner-key derivation so tests stay fast.
#pragma once

#include <gtest/gtest.h>

#include <memory>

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

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store = connectStation(folder.path()); }
    TempFolder folder;
    std::unique_ptr<store::Store> store;
};

}  // namespace tp::test
