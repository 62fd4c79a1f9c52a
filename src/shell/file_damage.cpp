// Texts of damage and failed backups, each ending with the backups present and how to restore one.
#include "shell/file_damage.h"

#include "shell/data_folder.h"

#include <utility>
#include <vector>

namespace tp::shell {

namespace {

std::string baseName(const std::filesystem::path& file) {
    // For ".../TPLDATA.DAT" the stem is "TPLDATA", the base to which backupsOf adds ".BK1" and
    // ".BAK".
    return file.stem().string();
}

}  // namespace

std::string damageText(const std::filesystem::path& file, const std::string& detail,
                       const Translator& tr) {
    // Backups are looked for in the damaged file's own folder.
    return mergeString(tr.translate("The file %1 is damaged: %2. Nothing more is written to it."),
                       {file.string(), detail}) +
           "\n" + restoreAdvice(file.parent_path(), baseName(file), tr);
}

MessageBox damageBox(const std::filesystem::path& file, const std::string& detail,
                     const Translator& tr) {
    return {.caption = tr.translate("Damaged File"),
            .text = damageText(file, detail, tr),
            .icon = Icon::Warning,
            .buttons = kOk,
            .defaultButton = kOk};
}

std::string backupFailureText(const store::BackupFiles& copies, const std::filesystem::path& folder,
                              const Translator& tr) {
    // An empty text tells the caller there is nothing to show.
    if (copies.complete) return {};
    const std::string what =
        copies.damaged ? tr.translate(
                             "The backup found a damaged data file: %1. The older copies have "
                             "been kept.")
                       : tr.translate(
                             "The backup copies could not be made: %1. The older copies have been "
                             "kept.");
    // The backup covers both files, so both backup lists follow the failure. copies.failure fills
    // %1.
    return mergeString(what, {copies.failure}) + "\n" +
           mergeString(tr.translate("Backups of the users file there: %1."),
                       {backupsOf(folder, "USERS", tr)}) +
           "\n" +
           mergeString(tr.translate("Backups of the data file there: %1."),
                       {backupsOf(folder, "TPLDATA", tr)});
}

FileCheck checkDataFiles(store::Store& store, const Translator& tr) {
    const std::filesystem::path folder = store.options().folder;
    FileCheck result;
    std::vector<std::string> parts;
    using Checked = std::pair<store::FileId, const char*>;
    // Both files are checked even when the first one fails, so a single check reports every
    // problem.
    for (const auto& [file, name] : {Checked{store::FileId::Data, "TPLDATA.DAT"},
                                     Checked{store::FileId::Users, "USERS.DAT"}}) {
        std::string verdict;
        // A set Error means the check itself could not run, which is told apart from a verdict of
        // damage.
        if (const store::Error e = store.quickCheck(file, verdict)) {
            result.sound = false;
            parts.push_back(mergeString(tr.translate("The file %1 could not be checked: %2."),
                                        {(folder / name).string(), e.describe()}));
        } else if (verdict != "ok") {
            result.sound = false;
            parts.push_back(damageText(folder / name, verdict, tr));
        }
    }
    // The "both are sound" sentence is added only when neither file gave an error or a bad
    // verdict.
    if (result.sound)
        parts.push_back(
            mergeString(tr.translate("%1 and %2 were checked: both are sound."),
                        {(folder / "TPLDATA.DAT").string(), (folder / "USERS.DAT").string()}));
    // Parts are separated by a blank line. Two damaged files give two paragraphs, each with its
    // own backups.
    for (const std::string& part : parts)
        result.text += (result.text.empty() ? "" : "\n\n") + part;
    return result;
}

}  // namespace tp::shell
