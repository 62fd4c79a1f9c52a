// The data folder looked at before the store connects to it, so that a folder that cannot be used
// is reported before anything is created or typed: a configured folder that is missing (an
// unmounted share must never become a new, empty installation), a folder or data file that cannot
// be written, and a pair of data files of which one is missing while the other holds data. The
// checks are values; prepareDataFolder runs the dialogue.
#pragma once

#include <filesystem>
#include <string>

#include "shell/prompter.h"
#include "store/translator.h"

namespace tp::shell {

enum class FolderState {
    Ready,              // the folder and its files can be used (or are to be made new)
    MissingDefault,     // the program's own default folder does not exist yet: it is made
    MissingConfigured,  // the folder the settings name does not exist
    NotWritable,        // the folder or one of the data files cannot be written
    UsersFileMissing,   // USERS.DAT is missing while TPLDATA.DAT holds data
    DataFileMissing,    // TPLDATA.DAT is missing while USERS.DAT holds data
};

struct FolderCheck {
    FolderState state = FolderState::Ready;
    std::filesystem::path file;  // the file concerned (the folder itself for the folder states)
    std::string reason;          // NotWritable: the system's reason
};

// `configured`: the folder was named in the settings rather than being the program's default.
FolderCheck checkDataFolder(const std::filesystem::path& folder, bool configured);

// The backup copies of `base` ("USERS", "TPLDATA") present in the folder, newest first, joined by
// ", "; the translation of "none" when there are none.
std::string backupsOf(const std::filesystem::path& folder, const std::string& base,
                      const Translator& translator);

// The backups of `base` beside it and how to restore from one: the end of every message about a
// lost or damaged data file.
std::string restoreAdvice(const std::filesystem::path& folder, const std::string& base,
                          const Translator& translator);

// Checks the folder and talks to the user: makes the default folder, asks before making a
// configured folder that is missing (No by default), and reports a folder or pair of files that
// cannot be used. False when the program has been ended through the prompter.
bool prepareDataFolder(const std::filesystem::path& folder, bool configured, Prompter& prompter,
                       const Translator& translator);

}  // namespace tp::shell
