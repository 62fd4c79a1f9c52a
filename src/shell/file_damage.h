// What the user is told when a data file turns out damaged or a backup could not be made: the file,
// what was found, that nothing more is written to it or that the older copies were kept, and the
// backups beside it. Texts only; the caller shows them.
#pragma once

#include <filesystem>
#include <string>

#include "store/backup.h"
#include "store/message_box.h"
#include "store/store.h"
#include "store/translator.h"

namespace tp::shell {

// The message for a damaged data file (its full name) and SQLite's words about the damage.
std::string damageText(const std::filesystem::path& file, const std::string& detail,
                       const Translator& translator);

// The "Damaged File" box carrying damageText, with OK only.
MessageBox damageBox(const std::filesystem::path& file, const std::string& detail,
                     const Translator& translator);

// The message for copies that were not made; empty when they were.
std::string backupFailureText(const store::BackupFiles& copies, const std::filesystem::path& folder,
                              const Translator& translator);

// An administrator's check of both data files with SQLite's quick check. A damaged file stops
// every write of the store (as damage met while working does); the text names each damaged file
// with its backups, or says that both are sound.
struct FileCheck {
    bool sound = true;
    std::string text;
};
FileCheck checkDataFiles(store::Store& store, const Translator& translator);

}  // namespace tp::shell
