// Which tables this station uses and how, as seen by the other stations: one byte per table in the
// lock file TPLDATA.LCK, locked shared for ordinary use and exclusively for an exclusive open.
// Open-file-description locks belong to the Store's own descriptor, so two Stores in one process
// act as two stations, and the kernel drops them when a station dies.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tp::store {

class StationLock {
  public:
    StationLock() = default;
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

    // Opens (creating, writable by the folder's group) the lock file for writing. Empty when done,
    // else why not, naming the file and its permissions: a station never runs without its locks.
    std::string openFile(const std::filesystem::path& path);
    // Takes the table's byte shared or exclusive, waiting up to waitMs; false when others hold it.
    // `waiting` is called once when the first try fails and the wait begins.
    bool acquire(int table, bool exclusive, int waitMs, const std::function<void()>& waiting = {});
    void release(int table);

  private:
    int fd_ = -1;
};

}  // namespace tp::store
