// POSIX files: mkstemp for a fresh temporary name that no other export can take, a 1 MB write
// buffer, fsync before the rename so that a published file survives a crash whole.
#include "export/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tp::exporting {

namespace {
// 1 << 20 is 1,048,576 bytes; write() flushes before the buffer would grow past this.
constexpr std::size_t kBufferBytes = 1 << 20;
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::fail() {
    error_ = std::strerror(errno);
    return false;
}

// Any earlier temporary file is discarded first. mkstemp replaces the X's in place, which is why
// it gets the string's writable data; /out/PEOPLE.DBF gets a hidden .PEOPLE.DBF.XXXXXX beside it,
// so the later rename stays within one folder.
bool OutputFile::create(const std::filesystem::path& finalPath) {
    discard();
    final_ = finalPath;
    std::string name =
        (finalPath.parent_path() / ("." + finalPath.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) return fail();
    temp_ = name;
    exists_ = true;
    ::fchmod(fd_, 0644);
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    return true;
}

// Retries writes interrupted by a signal and loops over short writes; a write of zero bytes is
// reported as EIO.
bool OutputFile::flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return fail();
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    // A chunk larger than the whole buffer is still appended after the flush, so the buffer can
    // grow past 1 MB.
    if (buffer_.size() + bytes.size() > kBufferBytes && !flush()) return false;
    buffer_.append(bytes);
    return true;
}

// Flushing first puts every earlier byte on disk before the patch; pwrite leaves the file offset
// alone, so later writes still go to the end.
bool OutputFile::rewrite(std::size_t offset, std::string_view bytes) {
    if (fd_ < 0 || !flush()) return false;
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n != static_cast<ssize_t>(bytes.size())) {
        if (n >= 0) errno = EIO;
        return fail();
    }
    return true;
}

bool OutputFile::close() {
    if (fd_ < 0) return false;
    // Sync runs only after a good flush; a close error replaces ok only when nothing failed
    // before, so error() keeps the first failure.
    bool ok = flush() && (::fsync(fd_) == 0 || fail());
    if (::close(fd_) != 0 && ok) ok = fail();
    fd_ = -1;
    buffer_ = std::string();  // the file waits for publishing without its buffer
    return ok;
}

bool OutputFile::publish() {
    // Only a closed file whose temporary name still exists can be published; clearing exists_
    // afterwards stops discard() and the destructor from unlinking the temporary path.
    if (fd_ >= 0 || !exists_) return false;
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) return fail();
    exists_ = false;
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (exists_) ::unlink(temp_.c_str());
    exists_ = false;
    buffer_ = std::string();
}

}  // namespace tp::exporting
