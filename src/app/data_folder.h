// Where the program keeps its settings and data: TASKPILOT_HOME when set, otherwise the XDG
// configuration folder (~/.config/taskpilot); the data files live in its "data" folder.
#pragma once

#include <filesystem>

namespace tp::app {

std::filesystem::path configFolder();
std::filesystem::path dataFolder();

}  // namespace tp::app
