// The export window of the desktop program: "Exporting Files", the current table with its progress
// bar, the whole export's progress bar and Cancel. The export runs in slices of a few dozen
// milliseconds between which the event loop runs, so the window repaints and Cancel (or Esc, or
// closing the window) is heard at once. Also the folder dialog behind the core's FolderChooser.
#pragma once

#include <QDialog>

#include "export/export_window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tp::exporting::ui {

class ExportDialog final : public QDialog {
    Q_OBJECT

  public:
    // The presenter must have been opened; the dialog starts the export when it is shown and
    // closes itself when the export is finished or cancelled.
    // `sliceMs`: how long one slice of the run may take before the window updates; a slice runs
    // at least one step, so 0 updates the window after every step.
    ExportDialog(ExportWindow& presenter, QWidget* parent, int sliceMs = 30);

    QLabel* tableLabel() const { return table_; }
    QProgressBar* tableBar() const { return tableBar_; }
    QProgressBar* overallBar() const { return overallBar_; }
    QPushButton* cancelButton() const { return cancel_; }

    void reject() override;  // cancels the export

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void advance();  // one slice of the export, then the next one is queued
    void showProgress();

    ExportWindow& presenter_;
    QLabel* table_ = nullptr;
    QProgressBar* tableBar_ = nullptr;
    QProgressBar* overallBar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool started_ = false;
    int sliceMs_;
};

// Qt's folder dialog, opening at the proposed folder.
class QtFolderChooser final : public FolderChooser {
  public:
    explicit QtFolderChooser(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> chooseFolder(const FolderQuestion& question) override;

  private:
    QWidget* parent_;
};

// The whole export as the frame's items run it: folder, window, and the closing message.
void runExport(shell::Session& session, ExportFormat format, FolderChooser& folders,
               QWidget* parent);

}  // namespace tp::exporting::ui
