// INI files kept as their lines: each line remembers its text and, when it is a header or an entry,
// its folded section and key, so that a rewrite changes only the lines whose values were set. The
// file is replaced with POSIX calls (mkstemp, fsync, rename) because a plain stream gives no way to
// be sure the new text is on disk before it takes the old file's name.
#include "shell/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

#include "store/casefold.h"

namespace tp::shell {
namespace {

// Only spaces and tabs count as blanks when finding where a value starts after its "=".
constexpr std::string_view kBlanks = " \t";

// Must be called right after the failing POSIX call, before anything else can change errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Writes all of `text` to `fd`, retrying short writes.
bool writeAll(int fd, std::string_view text) {
    // write() may accept fewer bytes than asked, so the unwritten rest is sent again. A call
    // interrupted by a signal (EINTR) is simply repeated. Any other failure returns false and
    // leaves errno for lastError().
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    // Only a byte order mark at the very start is dropped, so text() never writes one back.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    IniFile file;
    std::string section;
    while (!text.empty()) {
        // A last line without LF is taken whole, and a final LF adds no empty line. For example,
        // "a\nb" and "a\nb\n" both give two lines.
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The CR of a CR LF is removed here and text() ends every line with LF only, so a
        // rewritten file has LF endings.
        if (raw.ends_with('\r')) raw.remove_suffix(1);

        Line line;
        line.text = raw;
        const std::string_view body = store::trimBlanks(raw);
        const auto equals = raw.find('=');
        // Blank lines and lines starting with ';' or '#' after blanks stay Kind::Other and are
        // written back untouched.
        if (body.empty() || body.front() == ';' || body.front() == '#') {
            // blank line or comment
        } else if (body.front() == '[' && body.find(']') != std::string_view::npos) {
            section = store::foldCase(store::trimBlanks(body.substr(1, body.find(']') - 1)));
            line.kind = Kind::Section;
        } else if (equals != std::string_view::npos &&
                   !store::trimBlanks(raw.substr(0, equals)).empty()) {
            line.kind = Kind::Entry;
            line.key = store::foldCase(store::trimBlanks(raw.substr(0, equals)));
            // For "Key = 5", valueStart is 6. When nothing follows the blanks, valueStart is the
            // line's end, so set() appends the value there.
            const auto value = raw.find_first_not_of(kBlanks, equals + 1);
            line.valueStart = value == std::string_view::npos ? raw.size() : value;
        }
        // Every line, comments included, records the section it sits in, so set() can find a
        // section's header and its last entry.
        line.section = section;
        file.lines_.push_back(std::move(line));
    }
    return file;
}

IniFile IniFile::read(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    if (std::filesystem::is_directory(path, error)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    // Any failure to open a path that exists is reported as permission_denied, and a path that
    // does not exist as no_such_file_or_directory.
    if (!in) {
        error = std::filesystem::exists(path)
                    ? std::make_error_code(std::errc::permission_denied)
                    : std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Only bad() marks a read failure; the eof and fail bits set by reading to the end are normal.
    if (in.bad()) {
        error = std::make_error_code(std::errc::io_error);
        return {};
    }
    error.clear();
    return parse(text);
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    const std::string s = store::foldCase(section);
    const std::string k = store::foldCase(key);
    // The first matching entry wins, the same one set() changes; later duplicates are ignored.
    for (const Line& line : lines_) {
        if (line.kind == Kind::Entry && line.section == s && line.key == k)
            return std::string(
                store::trimBlanks(std::string_view(line.text).substr(line.valueStart)));
    }
    return std::nullopt;
}

long IniFile::number(std::string_view section, std::string_view key) const {
    const auto value = get(section, key);
    if (!value) return 0;
    std::string_view digits = *value;
    // from_chars rejects a leading '+' but accepts '-'. It stops at the first non-digit ("12ab"
    // gives 12) and leaves result at 0 when no digits follow or the number is out of range.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    long result = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    return result;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string s = store::foldCase(section);
    const std::string k = store::foldCase(key);
    std::optional<std::size_t> header;
    std::optional<std::size_t> lastEntry;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.section != s) continue;
        if (line.kind == Kind::Section && !header) header = i;
        if (line.kind != Kind::Entry) continue;
        if (line.key == k) {
            // An identical value changes nothing and leaves modified() as it was.
            if (std::string_view(line.text).substr(line.valueStart) == value) return;
            // Everything before valueStart is kept: "Size = 5" set to "7" becomes "Size = 7".
            line.text.replace(line.valueStart, std::string::npos, value);
            modified_ = true;
            return;
        }
        lastEntry = i;
    }

    Line entry;
    entry.text = std::string(store::trimBlanks(key)) + "=";
    entry.valueStart = entry.text.size();
    entry.text += value;
    entry.kind = Kind::Entry;
    entry.section = s;
    entry.key = k;
    modified_ = true;
    if (lastEntry || header || s.empty()) {
        const std::size_t at = lastEntry ? *lastEntry + 1 : header ? *header + 1 : 0;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        return;
    }
    // A blank line separates the new section from the text before it. It takes the previous last
    // line's section so it stays in that section.
    if (!lines_.empty() && !store::trimBlanks(lines_.back().text).empty()) {
        Line blank;
        blank.section = lines_.back().section;
        lines_.push_back(std::move(blank));
    }
    Line opening;
    opening.text = "[" + std::string(store::trimBlanks(section)) + "]";
    opening.kind = Kind::Section;
    opening.section = s;
    lines_.push_back(std::move(opening));
    lines_.push_back(std::move(entry));
}

void IniFile::setNumber(std::string_view section, std::string_view key, long value) {
    set(section, key, std::to_string(value));
}

std::string IniFile::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += '\n';
    }
    return out;
}

std::error_code IniFile::write(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    // The temporary file lives in the target's folder, which must exist first. rename replaces a
    // file in one step only within one file system.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) return error;
    }
    // mkstemp replaces the XXXXXX in place and creates the file with mode 0600, hence the fchmod
    // below.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return lastError();

    // The new file takes the permissions of the one it replaces, or rw-r--r-- when there is none.
    struct stat old {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // fsync runs only after a complete write, so the new text is on disk before it takes the old
    // file's name.
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text()) && ::fsync(fd) == 0;
    if (written)
        error.clear();
    else
        error = lastError();
    // A close failure is reported only when nothing failed before it.
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = lastError();
    // On any failure the temporary file is removed and `path` is not touched.
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    // modified() is cleared only after a successful rename.
    modified_ = false;
    return {};
}

}  // namespace tp::shell
