// One output file of an export, written under a temporary name beside its final name and moved
// there only when the caller publishes it, so a file under a final name is always complete. Writes
// are buffered; the first bytes can be written again at the end (a header that holds a count).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tp::exporting {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // a file neither published nor discarded is discarded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `finalPath` in the same folder. False with error() when it
    // cannot be created.
    bool create(const std::filesystem::path& finalPath);
    bool write(std::string_view bytes);
    // Writes `bytes` at `offset` from the start of the file (after everything is flushed).
    bool rewrite(std::size_t offset, std::string_view bytes);
    // Flushes, syncs and closes the temporary file (still under its temporary name).
    bool close();
    // Moves the closed file to its final name, replacing a file of that name.
    bool publish();
    // Closes and removes the temporary file.
    void discard();

    const std::filesystem::path& finalPath() const { return final_; }
    const std::filesystem::path& temporaryPath() const { return temp_; }
    // What failed last, as the operating system says it.
    const std::string& error() const { return error_; }

  private:
    bool flush();
    bool fail();  // records errno and returns false

    int fd_ = -1;
    std::filesystem::path final_;
    std::filesystem::path temp_;
    std::string buffer_;
    std::string error_;
    bool exists_ = false;  // the temporary file is on disk
};

}  // namespace tp::exporting
