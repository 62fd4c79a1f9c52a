// The common run of every report, from the tables it opens to the pages printed: the view opened
// and read up to the first record printed (no output and no message when there is none), the
// text file asked for when printing to a file, the pages laid out in steps while a progress window
// shows "N% Completed" and offers Cancel, then the preview or the output. Errors are shown as the
// standard warnings; the outputs themselves (printer, preview, progress) are the caller's.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/catalogue.h"
#include "shell/file_chooser.h"
#include "shell/window_tables.h"

namespace tp::reports {

// Where finished pages go; the desktop program shows its windows, tests record.
class ReportOutputs {
  public:
    virtual ~ReportOutputs() = default;
    // Shows the pages in the preview; true when the user chose Print there.
    virtual bool preview(const std::vector<Page>& pages, const PageSize& size) = 0;
    // Sends the pages to the printer (the user may still cancel its dialog); true when sent.
    virtual bool print(const std::vector<Page>& pages, const PageSize& size) = 0;
};

enum class JobEnd {
    Printed,         // sent to the printer
    WrittenToFile,   // the text file was written
    NotPrinted,      // the preview was left without printing, or the printer was not chosen
    NothingToPrint,  // no record passed the checks
    Cancelled,       // the file dialog or the progress window was cancelled
    Failed,          // a warning or a stop was shown
};

class ReportJob {
  public:
    ReportJob(shell::Session& session, ReportKind kind, DateText shortDate, PageSize size);

    // Steps 1 to 4 of the run: opens the tables, the view, reads to the first record printed and,
    // when printing to a file, asks for its name. False when the run has already ended (see end()).
    bool start(shell::FileChooser& files);
    // Lays out up to `records` records; false when no more steps are needed.
    bool step(int records);
    void cancel();
    // "N% Completed", translated.
    std::string progressText() const;
    int percent() const { return run_ ? run_->percent() : 0; }
    // Step 7: the preview and the printer, or the text file. Call once the steps are done.
    JobEnd finish(ReportOutputs& outputs);
    // How the run ended (meaningful once start() or finish() returned, or after cancel()).
    JobEnd end() const { return end_; }
    const std::optional<std::filesystem::path>& textFile() const { return textFile_; }

  private:
    void showFailure();

    shell::Session& session_;
    ReportKind kind_;
    DateText shortDate_;
    PageSize size_;
    shell::WindowTables tables_;
    std::unique_ptr<ReportRun> run_;
    std::optional<std::filesystem::path> textFile_;
    JobEnd end_ = JobEnd::Failed;
};

// Writes the text whole or not at all: into a temporary file beside the target, then renamed
// over it. False (and no file left behind) when it could not be written.
bool writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tp::reports
