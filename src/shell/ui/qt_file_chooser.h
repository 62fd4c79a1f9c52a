// The save-file dialog of the desktop program behind the core's FileChooser: Qt's file dialog
// with the question's title and type list, the first type's extension added to a name typed
// without one.
#pragma once

#include "shell/file_chooser.h"

class QWidget;

namespace tp::shell::ui {

class QtFileChooser final : public FileChooser {
  public:
    explicit QtFileChooser(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> chooseSaveFile(const SaveFileQuestion& question) override;

  private:
    QWidget* parent_;
};

}  // namespace tp::shell::ui
