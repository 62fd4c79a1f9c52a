// Byte-range open-file-description locks (F_OFD_SETLK) on the station lock file, polled until the
// wait runs out so that a locked table is reported instead of blocking the window. umask() is
// read by setting it back at once: there is no call that only reads it.
#include "store/station_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <thread>

namespace tp::store {

StationLock::~StationLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string StationLock::openFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        // Every station of the group sharing the folder must be able to lock it: read and write
        // for owner and group, for others what the umask allows.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, (0666 & ~mask) | 0660);
        return {};
    }
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ >= 0) return {};
    const std::string why = std::strerror(errno);
    std::string detail = "the lock file " + path.string() + " cannot be opened for writing";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        char bits[10] = "rwxrwxrwx";
        for (int i = 0; i < 9; ++i)
            if (!(st.st_mode & (0400 >> i))) bits[i] = '-';
        detail += " (permissions " + std::string(bits) + ", owner " + std::to_string(st.st_uid) +
                  ", group " + std::to_string(st.st_gid) + ")";
    }
    return detail + ": " + why;
}

bool StationLock::acquire(int table, bool exclusive, int waitMs,
                          const std::function<void()>& waiting) {
    if (fd_ < 0) return false;  // never run unlocked
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = table;
    fl.l_len = 1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (bool first = true;; first = false) {
        if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (first && waiting) waiting();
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
