// A small reader and writer of INI files: "[Section]" lines and "Key=Value" lines, sections and
// keys compared without regard to letter case. Every line the program does not change is written
// back exactly as it was read (comments, unknown keys, lines that do not parse), and a file is
// replaced through a temporary file and a rename, so that no reader ever sees half a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tp::shell {

class IniFile {
  public:
    // The lines of `text`; lines end with LF or CR LF, a leading UTF-8 byte order mark is dropped.
    // Lines before the first section header belong to the section named "".
    static IniFile parse(std::string_view text);
    // Reads the file at `path`. When it cannot be read (missing, a folder, no permission) the
    // result is empty and `error` says why; otherwise `error` is cleared.
    static IniFile read(const std::filesystem::path& path, std::error_code& error);

    // The value of the first `key` of `section`, without surrounding blanks; nothing when absent.
    // Everything after the first "=" is the value: there are no quotes and no trailing comments.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // The value read as a whole number the way atoi reads it: optional blanks, an optional sign
    // and the digits that follow; 0 when the key is absent or the value starts with no number.
    long number(std::string_view section, std::string_view key) const;

    // Sets the first `key` of `section` to `value` (one line, no line break), keeping the key's
    // spelling and what precedes the value. A new key goes after the last key of the section;
    // a new section is added at the end of the file.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void setNumber(std::string_view section, std::string_view key, long value);

    // The whole file, every line ended by LF.
    std::string text() const;
    // True when a set() changed a value since the file was parsed, read or written.
    bool modified() const { return modified_; }

    // Writes text() to `path`: to a temporary file in the same folder (created when missing),
    // flushed to disk, then renamed over `path`. On failure `path` is left as it was.
    std::error_code write(const std::filesystem::path& path);

  private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string section;         // folded name of the section the line belongs to (or opens)
        std::string key;             // folded key of an entry
        std::size_t valueStart = 0;  // where the value begins in `text` (entries)
    };

    std::vector<Line> lines_;
    bool modified_ = false;
};

}  // namespace tp::shell
