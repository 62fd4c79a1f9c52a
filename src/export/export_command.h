// The export without a window, for runs scheduled by an administrator:
//   taskpilot export --dbase|--csv FOLDER [--data FOLDER]
// The data folder is the one the program's settings name unless --data gives another; the owner
// password is the program's. One summary line per table and a closing line go to `out`; a table
// that was not written, and the closing line then, go to `err` as well. The exit
// code is 0 only when every table was written completely (1 when a table was not, 2 for a
// command that cannot run at all).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "export/table_writer.h"
#include "shell/settings.h"
#include "store/dates.h"
#include "store/translator.h"

namespace tp::exporting {

inline constexpr std::string_view kExportCommand = "export";
inline constexpr int kExitIncomplete = 1;
inline constexpr int kExitUsage = 2;

struct ExportCommand {
    ExportFormat format = ExportFormat::DBase;
    std::filesystem::path folder;
    std::optional<std::filesystem::path> dataFolder;
};

// The arguments after "export"; nothing, with the reason in `error`, when they are not a command.
std::optional<ExportCommand> parseExportCommand(std::span<const std::string_view> args,
                                                std::string& error);
// The usage line shown with a command that cannot be parsed.
std::string exportUsage(const Translator& tr);

// Parses and runs the command; returns the exit code.
int runExportCommand(std::span<const std::string_view> args, const shell::Settings& settings,
                     const Clock& clock, const Translator& tr, std::ostream& out,
                     std::ostream& err);

}  // namespace tp::exporting
