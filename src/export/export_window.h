// The export window ("Export data files to DBase III format", or to CSV): asks for the folder once
// per export, offering the one chosen last time (remembered in the station's settings file), opens
// the twelve tables through the open routine, runs the export in steps while the view shows the
// progress of the table and of the whole with Cancel, and at the end tells what was written.
// Presenter only: the Qt view drives step() from its event loop, so the window never freezes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "export/export_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"

namespace tp::exporting {

// Main/ExportFolder in TASKPILM.INI: the folder of the last export.
inline constexpr std::string_view kExportFolderKey = "ExportFolder";

struct FolderQuestion {
    std::string title;               // translated
    std::filesystem::path proposed;  // the folder offered; empty for none
};

// Asking the user for a folder; the desktop program asks through its folder dialog.
class FolderChooser {
  public:
    virtual ~FolderChooser() = default;
    // The folder chosen, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> chooseFolder(const FolderQuestion& question) = 0;
};

class ExportWindow {
  public:
    // `pageSize`: records read per step.
    ExportWindow(shell::Session& session, ExportFormat format, FolderChooser& folders,
                 int pageSize = 1000);
    ~ExportWindow();

    // Asks for the folder and remembers it, opens the tables and starts the export. False when the
    // user cancelled or the export cannot start (the reason has been shown then); nothing is
    // written in either case.
    bool open();
    // One bounded piece of the export; false once it is finished.
    bool step();
    // Cancels the export: no file is changed.
    void cancel();
    // After the export: shows what was written (one line per table and the closing line), as an
    // information when every table was written, else as a warning, and releases the tables.
    void close();

    std::string title() const;
    std::string busyText() const;   // "Exporting Files"
    std::string tableText() const;  // "Table 2 of 12: PEOPLE"
    std::string cancelText() const;
    int tablePercent() const;
    int overallPercent() const;
    // The lines close() shows.
    std::string summary() const;
    const ExportRun* run() const { return run_.get(); }

  private:
    shell::Session& session_;
    ExportFormat format_;
    FolderChooser& folders_;
    int pageSize_;
    shell::WindowTables tables_;
    std::unique_ptr<ExportRun> run_;
};

}  // namespace tp::exporting
