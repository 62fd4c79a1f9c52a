// Resolves the folders from the environment once per call; nothing is cached globally.
#include "data_folder.h"

#include <cstdlib>

namespace tp::app {

std::filesystem::path configFolder() {
    if (const char* home = std::getenv("TASKPILOT_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "taskpilot";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "taskpilot";
}

std::filesystem::path dataFolder() {
    return configFolder() / "data";
}

}  // namespace tp::app
