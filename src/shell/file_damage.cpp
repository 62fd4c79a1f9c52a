// Texts of damage and failed backups, each ending with the backups present and how to restore one.
#include "shell/file_damage.h"

#include "shell/data_folder.h"

namespace tp::shell {

namespace {

std::string baseName(const std::filesystem::path& file) {
    return file.stem().string();
}

}  // namespace

std::string damageText(const std::filesystem::path& file, const std::string& detail,
                       const Translator& tr) {
    return mergeString(tr.translate("The file %1 is damaged: %2. Nothing more is written to it."),
                       {file.string(), detail}) +
           "\n" + restoreAdvice(file.parent_path(), baseName(file), tr);
}

std::string backupFailureText(const store::BackupFiles& copies, const std::filesystem::path& folder,
                              const Translator& tr) {
    if (copies.complete) return {};
    const std::string what =
        copies.damaged ? tr.translate(
                             "The backup found a damaged data file: %1. The older copies have "
                             "been kept.")
                       : tr.translate(
                             "The backup copies could not be made: %1. The older copies have been "
                             "kept.");
    return mergeString(what, {copies.failure}) + "\n" +
           mergeString(tr.translate("Backups of the users file there: %1."),
                       {backupsOf(folder, "USERS", tr)}) +
           "\n" +
           mergeString(tr.translate("Backups of the data file there: %1."),
                       {backupsOf(folder, "TPLDATA", tr)});
}

}  // namespace tp::shell
