// One export of the twelve tables to a folder, run in small steps so that a window can show its
// progress and stay responsive between them (and offer Cancel), and a command can run it to the
// end. Each table is read in physical order one page at a time, with no statement or transaction
// held between pages, so other stations keep working while it runs, and memory stays flat.
//
// Every file is written under a temporary name. When the run ends, each table written completely
// replaces the file of its name; a table that could not be read or written completely leaves no
// file under its name (an earlier export's file of that name is removed, so the folder never
// passes old data off as this run's). A cancelled run removes its temporary files and leaves the
// folder exactly as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/table_writer.h"
#include "export/tables.h"
#include "store/store.h"

namespace tp::exporting {

enum class TableOutcome {
    Pending,      // not finished yet
    Written,      // every record written; the file is in place (or will be when the run ends)
    ReadFailed,   // the table could not be read to its end; no file
    WriteFailed,  // the file could not be written; no file
    Cancelled,    // the run was cancelled; no file
};

struct TableReport {
    const ExportTable* table = nullptr;
    std::string label;     // "ASSIGNMENT"
    std::string fileName;  // "ASSIGNME.DBF"
    TableOutcome outcome = TableOutcome::Pending;
    std::int64_t expected = 0;  // records counted when the run started (for progress)
    std::int64_t written = 0;   // records written (before the failure, for a failed table)
    std::int64_t replacedFields = 0;
    std::int64_t tooWideFields = 0;
    std::string error;  // what failed (the store's or the system's text)
};

struct ExportProgress {
    int table = 0;  // index of the table being written (tables while finishing)
    int tables = 0;
    std::int64_t tableDone = 0, tableTotal = 0;
    std::int64_t allDone = 0, allTotal = 0;
};

class ExportRun {
  public:
    // `today` is the date written into the dBase headers; `pageSize` the records read per step.
    ExportRun(store::Store& store, ExportFormat format, std::filesystem::path folder, Long today,
              int pageSize = 1000);
    ~ExportRun();  // an unfinished run is cancelled
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    enum class StartProblem { None, NoFolder, NotWritable };
    // Checks that the folder exists and takes files, and counts the records. False, with the
    // problem and the system's text (startError()), when the export cannot start; nothing is
    // written then.
    bool start();
    StartProblem startProblem() const { return startProblem_; }
    const std::string& startError() const { return startError_; }

    // Does one bounded piece of work (opening a table, one page of records, or publishing the
    // files at the end). False once the run is finished.
    bool step();
    // Runs every remaining step.
    void runToEnd();
    // Stops the run: temporary files are removed and no file is published.
    void cancel();

    bool finished() const { return finished_; }
    bool cancelled() const { return cancelled_; }
    // True when the run finished and every table was written completely.
    bool complete() const;
    ExportProgress progress() const;
    const std::vector<TableReport>& reports() const { return reports_; }
    const std::filesystem::path& folder() const { return folder_; }
    ExportFormat format() const { return format_; }

  private:
    void beginTable();
    void readPage();
    void endTable(TableOutcome outcome, std::string error);
    void publish();

    store::Store& store_;
    ExportFormat format_;
    std::filesystem::path folder_;
    Long today_;
    int pageSize_;
    StartProblem startProblem_ = StartProblem::None;
    std::string startError_;
    std::vector<TableReport> reports_;
    std::vector<std::unique_ptr<TableWriter>> writers_;  // one per table, kept until published
    std::size_t current_ = 0;
    bool tableOpen_ = false;  // the current table is open at the store and its file begun
    store::Cursor cursor_;
    std::vector<store::StoredRow> page_;
    bool started_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace tp::exporting
