// The report run's steps around the engine. A text file is asked for only once there is something
// to print, and is written whole (temporary file renamed into place) only after the preview, when
// the user chose to print.
#include "reports/report_job.h"

#include <fstream>

#include "reports/plain_text.h"
#include "shell/stop.h"

namespace tp::reports {

namespace {

// translated-texts begin
constexpr const char* kFileTitle = "File name for text files";
constexpr const char* kFileType = "ASCII TextFiles";
constexpr const char* kCompleted = "% Completed";
// %1 is the chosen file's path.
constexpr const char* kNotWritten = "The file %1 could not be written.";
// translated-texts end

}  // namespace

// The text is written to path plus ".part" and then renamed onto path, so path receives only a
// complete write. On any failure the temporary file is removed and false is returned.
bool writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // The stream is tested after close, so a write that fails only when the buffer is flushed
        // still counts as a failure.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code e;
    std::filesystem::rename(temporary, path, e);
    if (e) std::filesystem::remove(temporary, e);
    return !e && std::filesystem::exists(path);
}

ReportJob::ReportJob(shell::Session& session, ReportKind kind, DateText shortDate, PageSize size)
    : session_(session),
      kind_(kind),
      shortDate_(std::move(shortDate)),
      size_(std::move(size)),
      tables_(session.store, session.opener) {}

// A failure marked stop goes through shell::stop with the error's description and the table label.
// Any other failure is shown as a warning.
void ReportJob::showFailure() {
    const RunFailure& f = run_->failure();
    end_ = JobEnd::Failed;
    if (f.stop) {
        shell::stop(session_.prompter, session_.translator, f.error.describe() + " " + f.table);
        return;
    }
    session_.warnings.show(f.warning, f.error, f.table);
}

// The order matters: the tables are opened before the run begins. The file chooser comes only
// after begin reports something to print, so an empty report never asks for a file. Returns true
// when step calls should follow.
bool ReportJob::start(shell::FileChooser& files) {
    ReportContext context = reportContext(session_, shortDate_);
    context.pageSize = size_;
    ReportDefinition definition = makeReport(kind_, context);
    if (!tables_.open(definition.tables)) {
        end_ = JobEnd::Failed;
        return false;
    }
    run_ = std::make_unique<ReportRun>(session_.store, std::move(definition), size_);
    const RunStatus status = run_->begin();
    if (status == RunStatus::Failed) {
        showFailure();
        return false;
    }
    if (status == RunStatus::NothingToPrint) {
        end_ = JobEnd::NothingToPrint;
        return false;
    }
    if (session_.reportOptions.PrintToFile == 1) {
        const Translator& tr = session_.translator;
        textFile_ =
            files.chooseSaveFile({tr.translate(kFileTitle), {{tr.translate(kFileType), "*.TXT"}}});
        // Cancelling the chooser ends the job as Cancelled, before any record is processed.
        if (!textFile_) {
            end_ = JobEnd::Cancelled;
            return false;
        }
    }
    return true;
}

// Each call advances the run by up to `records` records. It returns false once the run has
// finished or failed, and a failure is shown here.
bool ReportJob::step(int records) {
    if (!run_ || run_->status() != RunStatus::Running) return false;
    if (run_->advance(records) == RunStatus::Failed) showFailure();
    return run_->status() == RunStatus::Running;
}

void ReportJob::cancel() {
    if (run_) run_->cancel();
    end_ = JobEnd::Cancelled;
}

std::string ReportJob::progressText() const {
    // For example, 42 becomes "42% Completed".
    return std::to_string(percent()) + session_.translator.translate(kCompleted);
}

JobEnd ReportJob::finish(ReportOutputs& outputs) {
    // Unless the run finished, this returns the end already recorded by start, step or cancel.
    if (!run_ || run_->status() != RunStatus::Finished) return end_;
    const std::vector<Page> pages = run_->takePages();
    // A declined preview stops here, so neither the file nor the printer gets the pages.
    if (session_.reportOptions.Preview == 1 && !outputs.preview(pages, size_))
        return end_ = JobEnd::NotPrinted;
    // A chosen text file takes the place of the printer.
    if (textFile_) {
        if (writeTextFile(*textFile_, plainText(pages))) return end_ = JobEnd::WrittenToFile;
        MessageBox box;
        box.text = mergeString(session_.translator.translate(kNotWritten), {textFile_->string()});
        box.icon = Icon::Warning;
        session_.prompter.show(box);
        return end_ = JobEnd::Failed;
    }
    return end_ = outputs.print(pages, size_) ? JobEnd::Printed : JobEnd::NotPrinted;
}

}  // namespace tp::reports
