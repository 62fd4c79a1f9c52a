// What the user is told when a data file turns out damaged or a backup could not be made: the file,
// what was found, that nothing more is written to it or that the older copies were kept, and the
// backups beside it. Texts only; the caller shows them.
#pragma once

#include <filesystem>
#include <string>

#include "store/backup.h"
#include "store/translator.h"

namespace tp::shell {

// The message for a damaged data file (its full name) and SQLite's words about the damage.
std::string damageText(const std::filesystem::path& file, const std::string& detail,
                       const Translator& translator);

// The message for copies that were not made; empty when they were.
std::string backupFailureText(const store::BackupFiles& copies, const std::filesystem::path& folder,
                              const Translator& translator);

}  // namespace tp::shell
