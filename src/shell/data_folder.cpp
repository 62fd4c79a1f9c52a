// Folder checks with the system's own answers: writing is tried (a probe file made and removed,
// the data files opened for writing) rather than guessed from permission bits, so that read-only
// mounts, access lists and ownership all count.
#include "shell/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "store/casefold.h"

namespace tp::shell {

namespace fs = std::filesystem;

namespace {

// The two files checked as a pair: each is tested for writing, and each is tested for holding data
// against the other's presence.
constexpr const char* kDataFile = "TPLDATA.DAT";
constexpr const char* kUsersFile = "USERS.DAT";

bool holdsData(const fs::path& file) {
    std::error_code ec;
    // The !ec test is needed because file_size on failure returns the all-ones value, which is
    // above 0. An empty file counts as holding nothing, so an empty file beside a missing partner
    // is not reported.
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

// The reason the folder cannot be written, empty when it can.
std::string writeProblem(const fs::path& folder) {
    // The process id in the name keeps programs started at the same time apart. With O_EXCL, a
    // successful open means a new entry really was created, so read-only mounts and access lists
    // are caught.
    const fs::path probe = folder / (".taskpilot-write-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The system's text for errno, such as the one for EACCES or EROFS, becomes
    // FolderCheck::reason.
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Callers take an empty result to mean writable.
std::string fileWriteProblem(const fs::path& file) {
    std::error_code ec;
    // An absent file is no problem here, since the folder probe has already shown that new files
    // can be made. An error from exists also counts as absent.
    if (!fs::exists(file, ec)) return {};
    // There is no O_CREAT or O_TRUNC, so the file is neither made nor emptied; only the right to
    // open it for both reading and writing is tried.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace

// The order of the steps matters: existence, then the folder probe, then each file, then the pair
// rule. A write problem is therefore reported before a missing partner.
FolderCheck checkDataFolder(const fs::path& folder, bool configured) {
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return {
            configured ? FolderState::MissingConfigured : FolderState::MissingDefault, folder, {}};
    if (std::string why = writeProblem(folder); !why.empty())
        return {FolderState::NotWritable, folder, why};
    // TPLDATA.DAT is tried before USERS.DAT. The first failure is returned with that file's own
    // path.
    for (const char* name : {kDataFile, kUsersFile})
        if (std::string why = fileWriteProblem(folder / name); !why.empty())
            return {FolderState::NotWritable, folder / name, why};
    const bool data = holdsData(folder / kDataFile);
    const bool users = holdsData(folder / kUsersFile);
    // If TPLDATA.DAT is, say, 4096 bytes and USERS.DAT is absent, the result is UsersFileMissing.
    // If both are absent, the result is Ready, and the folder is taken as a new installation.
    if (data && !fs::exists(folder / kUsersFile, ec))
        return {FolderState::UsersFileMissing, folder / kUsersFile, {}};
    if (users && !fs::exists(folder / kDataFile, ec))
        return {FolderState::DataFileMissing, folder / kDataFile, {}};
    // A default FolderCheck is Ready, with an empty path and an empty reason.
    return {};
}

std::string backupsOf(const fs::path& folder, const std::string& base,
                      const Translator& translator) {
    std::string found;
    std::error_code ec;
    // Names are listed in this order, .BK1 then .BAK. For "USERS" with both files present, the
    // result is "USERS.BK1, USERS.BAK". Only regular files count.
    for (const char* extension : {".BK1", ".BAK"}) {
        if (!fs::is_regular_file(folder / (base + extension), ec)) continue;
        found += (found.empty() ? "" : ", ") + base + extension;
    }
    return found.empty() ? translator.translate("none") : found;
}

std::string restoreAdvice(const fs::path& folder, const std::string& base, const Translator& tr) {
    return mergeString(tr.translate("Backups of it in that folder: %1."),
                       {backupsOf(folder, base, tr)}) +
           "\n\n" +
           tr.translate("Restore the file from a backup (see the README) and start again.");
}

namespace {

// The box is shown first, then the program is ended with the same text.
void endWith(Prompter& prompter, const Translator& tr, const std::string& text) {
    MessageBox box;
    box.caption = tr.translate("Data Folder");
    box.text = text;
    prompter.show(box);
    prompter.endProgram(text);
}

std::string pairText(const FolderCheck& check, const fs::path& folder, const Translator& tr) {
    const bool usersMissing = check.state == FolderState::UsersFileMissing;
    // Any state other than UsersFileMissing is taken as DataFileMissing, so this suits only the
    // two pair states. The base names the missing file, so its backups are the ones listed.
    const std::string missing = usersMissing ? kUsersFile : kDataFile;
    const std::string other = usersMissing ? kDataFile : kUsersFile;
    const std::string base = usersMissing ? "USERS" : "TPLDATA";
    return mergeString(tr.translate("The file %1 is missing in %2 while %3 holds data. Nothing "
                                    "has been changed."),
                       {missing, folder.string(), other}) +
           "\n" + restoreAdvice(folder, base, tr);
}

}  // namespace

bool prepareDataFolder(const fs::path& folder, bool configured, Prompter& prompter,
                       const Translator& tr) {
    const FolderCheck check = checkDataFolder(folder, configured);
    switch (check.state) {
        case FolderState::Ready:
            return true;
        case FolderState::MissingDefault:
        case FolderState::MissingConfigured: {
            // The default folder is made without asking. A configured folder that is missing may
            // be a share that is not connected, so the user is asked first.
            if (check.state == FolderState::MissingConfigured) {
                MessageBox box;
                box.caption = tr.translate("Data Folder");
                box.text = mergeString(tr.translate("The data folder %1 does not exist. If it is "
                                                    "on a network share, check that the share is "
                                                    "connected."),
                                       {folder.string()}) +
                           "\n\n" +
                           tr.translate("Do you want to create a new, empty installation there?");
                box.icon = Icon::Question;
                box.buttons = kYes | kNo;
                box.defaultButton = kNo;
                // Any answer but Yes ends the program with the question's text.
                if (prompter.show(box) != kYes) {
                    prompter.endProgram(box.text);
                    return false;
                }
            }
            std::error_code ec;
            // create_directories makes any missing parent folders too.
            if (fs::create_directories(folder, ec); ec) {
                endWith(prompter, tr,
                        mergeString(tr.translate("The data folder %1 cannot be created: %2."),
                                    {folder.string(), ec.message()}));
                return false;
            }
            // The new folder is empty, and its files are not checked again.
            return true;
        }
        case FolderState::NotWritable:
            endWith(prompter, tr,
                    mergeString(tr.translate("%1 cannot be written: %2. Ask your System "
                                             "Administrator for write access to the data folder "
                                             "and its files."),
                                {check.file.string(), check.reason}));
            return false;
        case FolderState::UsersFileMissing:
        case FolderState::DataFileMissing:
            endWith(prompter, tr, pairText(check, folder, tr));
            return false;
    }
    // This is reached only by a value outside the enum's six states.
    return false;
}

}  // namespace tp::shell
