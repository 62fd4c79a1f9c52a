// ASCIFILE: a plain text file of lines of at most 60 characters, one record per line, no keys.
// It is rewritten as a whole: the lines go to a temporary file in the same folder that then
// replaces the target in one rename, so a failure never leaves half a file behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/error.h"

namespace tp::store {

inline constexpr int kLineWidth = 60;

class LineFile {
  public:
    explicit LineFile(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

    // Empties the lines held for writing.
    void empty() { lines_.clear(); }
    // Adds a line, cut to 60 characters (whole UTF-8 characters) without trailing blanks.
    void add(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    // Writes the lines held, replacing the file; the file is untouched when this fails.
    Error write() const;
    // Reads the file's lines (line ends \n or \r\n).
    Error read(std::vector<std::string>& out) const;

  private:
    std::filesystem::path path_;
    std::vector<std::string> lines_;
};

}  // namespace tp::store
