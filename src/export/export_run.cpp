// The run is a small state machine over the tables: begin (open the table, create its temporary
// file), read pages until the end of the table or an error, end (close the file and the table),
// and after the last table publish. Any read error other than the end of the table stops that
// table: it is reported with the records written so far and its file is dropped.
#include "export/export_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tp::exporting {

namespace fs = std::filesystem;

// Builds one report and one writer for each export table, in the order exportTables() gives them.
// reports_ and writers_ are then indexed alike by current_. The file name is chosen by the format,
// and a page size of zero or less becomes 1.
ExportRun::ExportRun(store::Store& store, ExportFormat format, fs::path folder, Long today,
                     int pageSize)
    : store_(store),
      format_(format),
      folder_(std::move(folder)),
      today_(today),
      pageSize_(pageSize > 0 ? pageSize : 1) {
    for (const ExportTable& t : exportTables()) {
        TableReport r;
        r.table = &t;
        r.label = store::tableDef(t.table).label;
        r.fileName = format == ExportFormat::DBase ? t.dbaseFile : t.csvFile;
        reports_.push_back(std::move(r));
        writers_.push_back(makeTableWriter(format));
    }
}

// Only a run that started and did not finish is cancelled here. A run whose start() failed holds
// no files.
ExportRun::~ExportRun() {
    if (started_ && !finished_) cancel();
}

bool ExportRun::start() {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        startProblem_ = StartProblem::NoFolder;
        // ec is clear when the path exists but is not a directory, so startError_ is empty then.
        startError_ = ec ? ec.message() : std::string();
        return false;
    }
    // A probe file shows now, before anything is written, whether the folder takes new files.
    std::string probe = (folder_ / ".export-probe.XXXXXX").string();
    // mkstemp overwrites the XXXXXX in the buffer it is given, which is why it gets the data of a
    // mutable std::string and not a c_str().
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        startProblem_ = StartProblem::NotWritable;
        startError_ = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    for (TableReport& r : reports_) {
        std::int64_t n = 0;
        // A count that fails leaves expected at 0. Only the progress figures use this number.
        if (store_.count(r.table->table, n).ok()) r.expected = n;
    }
    started_ = true;
    return true;
}

// Each call does exactly one of three things: publish, begin a table, or read a page. The call
// that publishes returns false, because publish() sets finished_. Every later call returns false
// at the first check.
bool ExportRun::step() {
    if (!started_ || finished_) return false;
    if (current_ == reports_.size()) {
        publish();
        return false;
    }
    if (!tableOpen_)
        beginTable();
    else
        readPage();
    return true;
}

void ExportRun::runToEnd() {
    while (step()) {
    }
}

// When open() fails, tableOpen_ is still false, so endTable does not close the table. tableOpen_
// is set before w.begin, so a file that cannot be begun still closes the open table.
void ExportRun::beginTable() {
    TableReport& r = reports_[current_];
    if (store::Error e = store_.open(r.table->table)) {
        endTable(TableOutcome::ReadFailed, e.describe());
        return;
    }
    tableOpen_ = true;
    TableWriter& w = *writers_[current_];
    if (!w.begin(*r.table, folder_ / r.fileName, today_)) {
        endTable(TableOutcome::WriteFailed, w.file().error());
        return;
    }
    cursor_ = store::Cursor(store::ReadOrder{r.table->table, ""});
    store_.setToStart(cursor_);
}

// The end-of-file code comes back as an error value, so it is checked before the general error
// test. Only there is the file finished with w.end(). The rows of a page are appended in order;
// the first append that fails ends the table, and the rows already written stay counted in
// `written`.
void ExportRun::readPage() {
    TableWriter& w = *writers_[current_];
    const store::Error e = store_.nextPage(cursor_, pageSize_, page_);
    if (e.code == store::kEndOfFile) {
        if (w.end())
            endTable(TableOutcome::Written, {});
        else
            endTable(TableOutcome::WriteFailed, w.file().error());
        return;
    }
    if (e) {
        endTable(TableOutcome::ReadFailed, e.describe());
        return;
    }
    for (const store::StoredRow& row : page_)
        if (!w.append(row.row)) {
            endTable(TableOutcome::WriteFailed, w.file().error());
            return;
        }
}

// Copies the writer's counts into the report and drops the temporary file of any table not
// written. It always advances current_, so the next step begins the next table, or publishes after
// the last one.
void ExportRun::endTable(TableOutcome outcome, std::string error) {
    TableReport& r = reports_[current_];
    TableWriter& w = *writers_[current_];
    r.outcome = outcome;
    r.error = std::move(error);
    r.written = w.records();
    r.replacedFields = w.replacedFields();
    r.tooWideFields = w.tooWideFields();
    if (outcome != TableOutcome::Written) w.file().discard();
    if (tableOpen_) store_.close(r.table->table);
    tableOpen_ = false;
    page_.clear();
    ++current_;
}

// Publishes the temporary file of each written table under its final name; a publish that fails
// turns that table into WriteFailed. For every table not written, a file of that name left by an
// earlier export is removed.
void ExportRun::publish() {
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        TableReport& r = reports_[i];
        if (r.outcome == TableOutcome::Written && !writers_[i]->file().publish()) {
            r.outcome = TableOutcome::WriteFailed;
            r.error = writers_[i]->file().error();
            writers_[i]->file().discard();
        }
        if (r.outcome != TableOutcome::Written) {
            std::error_code ec;
            fs::remove(folder_ / r.fileName, ec);
        }
    }
    writers_.clear();
    finished_ = true;
}

// Discards the temporary file of every table, including tables already written but not yet
// published, and marks those tables and the pending ones Cancelled. ReadFailed and WriteFailed
// keep their outcome. No file under a final name is touched.
void ExportRun::cancel() {
    if (finished_) return;
    if (tableOpen_) store_.close(reports_[current_].table->table);
    tableOpen_ = false;
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        writers_[i]->file().discard();
        if (reports_[i].outcome == TableOutcome::Pending ||
            reports_[i].outcome == TableOutcome::Written) {
            reports_[i].outcome = TableOutcome::Cancelled;
        }
    }
    writers_.clear();
    cancelled_ = finished_ = true;
}

// Pending also counts as not written, so a run stopped early is never complete.
bool ExportRun::complete() const {
    if (!finished_ || cancelled_) return false;
    for (const TableReport& r : reports_)
        if (r.outcome != TableOutcome::Written) return false;
    return true;
}

// A table already passed counts max(expected, written) in both the done and the total figures:
// expected 500 and written 520 gives 520 of 520. The open table counts its written records, capped
// at expected, against expected. Later tables add only expected to the total. tableDone and
// tableTotal stay 0 while no table is open.
ExportProgress ExportRun::progress() const {
    ExportProgress p;
    p.tables = static_cast<int>(reports_.size());
    p.table = static_cast<int>(current_);
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        const TableReport& r = reports_[i];
        std::int64_t done = i < current_ ? std::max(r.expected, r.written) : 0;
        if (i == current_ && tableOpen_) {
            done = std::min(writers_[i]->records(), r.expected);
            p.tableDone = done;
            p.tableTotal = r.expected;
        }
        p.allDone += done;
        p.allTotal += std::max(r.expected, i < current_ ? r.written : 0);
    }
    return p;
}

}  // namespace tp::exporting
