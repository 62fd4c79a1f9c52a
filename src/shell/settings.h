// The program's settings files and folders. TASKPILM.INI (section "Main": the main frame's
// placement, Language, DataFolder) and TASKPIL.INI (section "TodayView": Secondary) live in one
// configuration folder named by the environment; the data folder is "data" inside it unless
// Main/DataFolder names another. The environment is passed in, so that nothing here reads
// process-wide state.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "shell/ini_file.h"

namespace tp::shell {

inline constexpr std::string_view kMainIniFile = "TASKPILM.INI";
inline constexpr std::string_view kTodayIniFile = "TASKPIL.INI";
inline constexpr std::string_view kMainSection = "Main";
inline constexpr std::string_view kTodaySection = "TodayView";

// Environment variables as the program sees them.
class Environment {
  public:
    virtual ~Environment();
    // The variable's value; nothing when it is not set.
    virtual std::optional<std::string> get(std::string_view name) const = 0;
};

// The environment of the running process.
class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
};

// A fixed set of variables, for tests and for callers that build their own.
class MapEnvironment final : public Environment {
  public:
    MapEnvironment() = default;
    explicit MapEnvironment(std::map<std::string, std::string, std::less<>> values)
        : values_(std::move(values)) {}
    std::optional<std::string> get(std::string_view name) const override;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// The configuration folder: TASKPILOT_HOME when set and not empty, else
// $XDG_CONFIG_HOME/taskpilot, else $HOME/.config/taskpilot (the current folder standing in for
// a missing HOME).
std::filesystem::path configFolder(const Environment& environment);

class Settings {
  public:
    // Reads both files from the configuration folder. A missing, unreadable or damaged file never
    // stops the program: its keys read as absent. A file that exists but could not be read is
    // remembered and never overwritten by save().
    static Settings load(const Environment& environment);
    // The same with the configuration folder given directly.
    static Settings load(std::filesystem::path folder);

    const std::filesystem::path& configFolder() const { return folder_; }
    // Main/DataFolder when set (relative to the configuration folder unless absolute), else the
    // folder "data" in the configuration folder.
    std::filesystem::path dataFolder() const;
    // True when Main/DataFolder names the folder (a folder the user chose, perhaps on a share).
    bool dataFolderConfigured() const;

    // TASKPILM.INI and TASKPIL.INI, for the keys the program reads and writes.
    IniFile& mainFile() { return main_.ini; }
    const IniFile& mainFile() const { return main_.ini; }
    IniFile& todayFile() { return today_.ini; }
    const IniFile& todayFile() const { return today_.ini; }

    // Main/Language, empty when absent.
    std::string language() const;
    // TodayView/Secondary: the saved option of the Assignments Due Now view, 0 when absent.
    long todaySecondary() const;
    void setTodaySecondary(long value);

    // Writes each file that was changed since it was loaded or saved. Stops at the first failure
    // and returns it; a file that could not be read is not written and gives its read error.
    std::error_code save();

  private:
    struct File {
        std::filesystem::path path;
        IniFile ini;
        std::error_code readError;  // set when the file exists but could not be read

        void load(std::filesystem::path where);
        std::error_code save();
    };

    std::filesystem::path folder_;
    File main_;
    File today_;
};

}  // namespace tp::shell
