// Byte-range open-file-description locks (F_OFD_SETLK) on the station lock file, polled until the
// wait runs out so that a locked table is reported instead of blocking the window.
#include "store/station_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tp::store {

StationLock::~StationLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool StationLock::openFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool StationLock::acquire(int table, bool exclusive, int waitMs) {
    if (fd_ < 0) return true;  // no lock file: nothing to coordinate
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = table;
    fl.l_len = 1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void StationLock::release(int table) {
    if (fd_ < 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = table;
    fl.l_len = 1;
    fcntl(fd_, F_OFD_SETLK, &fl);
}

}  // namespace tp::store
