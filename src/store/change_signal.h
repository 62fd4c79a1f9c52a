// The cheap signal that something was committed to a data folder: SQLite's data_version of both
// files, read on a small read-only connection of the station's own. data_version moves when a
// connection other than the one reading it commits, so this connection sees the commits of other
// stations and of the station's own store alike. Each read is one short statement per file,
// finished before the call returns: no read transaction stays open and no commit of another
// station waits for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "store/error.h"

struct sqlite3;

namespace tp::store {

struct ChangeStamp {
    std::int64_t data = 0;   // TPLDATA.DAT
    std::int64_t users = 0;  // USERS.DAT
    bool operator==(const ChangeStamp&) const = default;
};

class ChangeSignal {
  public:
    // Opens the connection on the two files of a data folder (90 when they cannot be opened).
    static std::unique_ptr<ChangeSignal> open(const std::filesystem::path& dataFile,
                                              const std::filesystem::path& usersFile, Error& error);
    ~ChangeSignal();
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    Error read(ChangeStamp& out);

  private:
    explicit ChangeSignal(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

}  // namespace tp::store
