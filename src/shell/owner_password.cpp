// The kept owner passwords live in <configuration folder>/private/OWNERPW.INI, section
// "OwnerPassword", keyed by the data folder's absolute path. The folder is made 0700 before the
// file is written, so the file is never readable by another user, even while it is replaced.
#include "shell/owner_password.h"

#include "shell/ini_file.h"

namespace tp::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "OwnerPassword";

// Different relative names of one data folder give one key; when the absolute path fails, the name
// as given is normalized.
std::string folderKey(const fs::path& dataFolder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(dataFolder, ec);
    return (ec ? dataFolder : absolute).lexically_normal().string();
}

}  // namespace

OwnerPasswords::OwnerPasswords(const fs::path& configFolder)
    : file_(configFolder / "private" / "OWNERPW.INI") {}

std::optional<std::string> OwnerPasswords::find(const fs::path& dataFolder) const {
    std::error_code ec;
    const IniFile ini = IniFile::read(file_, ec);
    // A file that is missing or cannot be read gives nothing, the same as no entry.
    if (ec) return std::nullopt;
    return ini.get(kSection, folderKey(dataFolder));
}

std::error_code OwnerPasswords::keep(const fs::path& dataFolder, std::string_view password) {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (ec) return ec;
    // owner_all with replace drops group and other rights even on a folder that already existed.
    fs::permissions(file_.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return ec;
    // A missing or unreadable file is not an error here: the entry is set in whatever was read,
    // empty if nothing was.
    std::error_code readError;
    IniFile ini = IniFile::read(file_, readError);
    ini.set(kSection, folderKey(dataFolder), password);
    if (const std::error_code e = ini.write(file_)) return e;
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    return ec;
}

bool unlockOwnerKey(store::Store& store, OwnerPasswords& kept,
                    const std::function<std::optional<std::string>(bool again)>& ask) {
    const fs::path folder = store.options().folder;
    // A kept password is tried before any is asked for.
    if (const auto password = kept.find(folder)) store.useOwnerPassword(*password);
    bool typed = false;
    for (;;) {
        const store::Error e = store.checkOwnerKey();
        if (e.code != store::kAccessDenied) {
            // Only a typed password that opened the tables is kept; a kept one that works is not
            // rewritten.
            if (typed && e.ok()) kept.keep(folder, store.options().ownerPassword);
            return true;
        }
        const std::optional<std::string> answer = ask(typed);
        if (!answer) return false;
        store.useOwnerPassword(*answer);
        // typed makes the next ask say the last answer was wrong.
        typed = true;
    }
}

}  // namespace tp::shell
