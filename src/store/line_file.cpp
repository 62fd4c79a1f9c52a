// Writes through a temporary file beside the target, flushed and synced before the rename.
#include "store/line_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "store/casefold.h"

namespace tp::store {

void LineFile::add(std::string_view line) {
    lines_.push_back(fitText(line, kLineWidth));
}

Error LineFile::write() const {
    // The temporary file sits in the target's own folder, named with a leading dot and a suffix
    // mkstemp fills in, so the final rename never crosses file systems.
    std::string tmp =
        (path_.parent_path() / ("." + path_.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file with owner-only permissions, which the chmod before the rename
    // widens.
    int fd = mkstemp(tmp.data());
    if (fd < 0) return Error::of(kAccessDenied, std::strerror(errno));
    std::string text;
    for (const auto& l : lines_)
        text += l + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    // A write may take fewer bytes than asked, so the loop advances by what it got and retries
    // calls interrupted by a signal.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Error e = Error::of(kAccessDenied, std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return e;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Syncing before the rename makes the new contents durable before they replace the old file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Error e = Error::of(kAccessDenied, std::strerror(errno));
        ::unlink(tmp.c_str());
        return e;
    }
    ::chmod(tmp.c_str(), 0644);
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        Error e = Error::of(kAccessDenied, std::strerror(errno));
        ::unlink(tmp.c_str());
        return e;
    }
    return {};
}

Error LineFile::read(std::vector<std::string>& out) const {
    std::ifstream f(path_, std::ios::binary);
    if (!f) return Error::of(kFileNotFound, path_.string());
    // Output is cleared only once the file has opened, so a missing file leaves it as it was.
    out.clear();
    std::string line;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return {};
}

}  // namespace tp::store
