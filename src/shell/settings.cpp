// Resolution of the configuration and data folders and loading and saving of the two settings
// files. A missing file is the normal first start and reads as empty; only a file that exists and
// cannot be read is guarded, so that saving never replaces settings the program did not see.
#include "shell/settings.h"

#include <cstdlib>

namespace tp::shell {
namespace {

// The variable's value when it is set and not empty.
std::optional<std::string> nonEmpty(const Environment& environment, std::string_view name) {
    auto value = environment.get(name);
    if (value && value->empty()) value.reset();
    return value;
}

}  // namespace

Environment::~Environment() = default;

std::optional<std::string> ProcessEnvironment::get(std::string_view name) const {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> MapEnvironment::get(std::string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::filesystem::path configFolder(const Environment& environment) {
    if (auto home = nonEmpty(environment, "TASKPILOT_HOME")) return *home;
    if (auto xdg = nonEmpty(environment, "XDG_CONFIG_HOME"))
        return std::filesystem::path(*xdg) / "taskpilot";
    const auto home = nonEmpty(environment, "HOME");
    return std::filesystem::path(home ? *home : ".") / ".config" / "taskpilot";
}

void Settings::File::load(std::filesystem::path where) {
    path = std::move(where);
    std::error_code error;
    ini = IniFile::read(path, error);
    if (error != std::errc::no_such_file_or_directory) readError = error;
}

std::error_code Settings::File::save() {
    if (!ini.modified()) return {};
    if (readError) return readError;
    return ini.write(path);
}

Settings Settings::load(const Environment& environment) {
    return load(shell::configFolder(environment));
}

Settings Settings::load(std::filesystem::path folder) {
    Settings settings;
    settings.folder_ = std::move(folder);
    settings.main_.load(settings.folder_ / kMainIniFile);
    settings.today_.load(settings.folder_ / kTodayIniFile);
    return settings;
}

std::filesystem::path Settings::dataFolder() const {
    const auto named = main_.ini.get(kMainSection, "DataFolder");
    if (!named || named->empty()) return folder_ / "data";
    return (folder_ / *named).lexically_normal();  // an absolute name replaces the folder
}

bool Settings::dataFolderConfigured() const {
    const auto named = main_.ini.get(kMainSection, "DataFolder");
    return named && !named->empty();
}

std::string Settings::language() const {
    return main_.ini.get(kMainSection, "Language").value_or("");
}

long Settings::todaySecondary() const {
    return today_.ini.number(kTodaySection, "Secondary");
}

void Settings::setTodaySecondary(long value) {
    today_.ini.setNumber(kTodaySection, "Secondary", value);
}

std::error_code Settings::save() {
    if (auto error = main_.save()) return error;
    return today_.save();
}

}  // namespace tp::shell
