// Asking the user for the name of a file to write. The core says what kind of file it wants and
// gets back a path, or nothing when the user cancelled; the desktop program asks through its
// save-file dialog and tests answer with a path of their own. Asking never changes the program's
// current folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tp::shell {

// One entry of the dialog's type list: "Text" and "*.txt".
struct FileFilter {
    std::string description;
    std::string pattern;
};

struct SaveFileQuestion {
    std::string title;  // translated
    std::vector<FileFilter> filters;
};

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // The file the user chose to write, or nothing when he cancelled.
    virtual std::optional<std::filesystem::path> chooseSaveFile(
        const SaveFileQuestion& question) = 0;
};

}  // namespace tp::shell
