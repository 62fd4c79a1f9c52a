// Counts are written as plain decimal numbers; texts with more than three values are built from
// two translated pieces, because a translated text merges at most three.
#include "export/export_texts.h"

namespace tp::exporting {

namespace {

// translated-texts begin
constexpr std::string_view kNoFolder = "The folder %1 does not exist.";
// %1 is the folder and %2 the system's text from startError().
constexpr std::string_view kNotWritable = "No file can be written in the folder %1: %2";
// %1 is the table label, %2 the record count and %3 the file name.
constexpr std::string_view kWritten = "%1: %2 records written to %3.";
constexpr std::string_view kReadFailed = "%1: reading stopped with an error after %2 records: %3";
constexpr std::string_view kWriteFailed = "%1: writing %2 failed: %3";
constexpr std::string_view kNotWritten = "%1 was not written.";
constexpr std::string_view kCancelled = "%1: cancelled; %2 was not written.";
// %1 is the count of fields that were replaced. This text and kTooWide are appended after the
// table's line.
constexpr std::string_view kReplaced =
    "%1 fields held characters that code page 1252 cannot hold; they were written as \"?\".";
constexpr std::string_view kTooWide =
    "%1 numbers were too wide for their column; they were written as \"*\".";
constexpr std::string_view kAllWritten = "Export complete: %1 tables written to %2.";
constexpr std::string_view kSomeMissing = "Export incomplete: %1 of %2 tables were not written.";
constexpr std::string_view kRunCancelled = "Export cancelled: no file was changed.";
constexpr std::string_view kDBaseTitle = "Export data files to DBase III format";
constexpr std::string_view kCsvTitle = "Export data files to CSV format";
// translated-texts end

std::string merge(const Translator& tr, std::string_view text,
                  std::initializer_list<std::string_view> values) {
    // Translates the text first and then puts the values in for %1, %2 and so on.
    return mergeString(tr.translate(text), values);
}

}  // namespace

// The return after the switch covers a value outside the three listed problems.
std::string startErrorText(const ExportRun& run, const Translator& tr) {
    const std::string folder = run.folder().string();
    switch (run.startProblem()) {
        case ExportRun::StartProblem::None:
            return {};
        case ExportRun::StartProblem::NoFolder:
            return merge(tr, kNoFolder, {folder});
        case ExportRun::StartProblem::NotWritable:
            return merge(tr, kNotWritable, {folder, run.startError()});
    }
    return {};
}

// Pending reads like Written. Each failure line is two translated pieces joined by a space,
// because each piece merges at most three values: "ASSIGNMENT: writing ASSIGNME.DBF failed:
// <error> ASSIGNME.DBF was not written." Cancelled returns at once, with no notes on replaced or
// too-wide fields.
std::string tableSummary(const TableReport& r, const Translator& tr) {
    const std::string written = std::to_string(r.written);
    std::string line;
    switch (r.outcome) {
        case TableOutcome::Pending:
        case TableOutcome::Written:
            line = merge(tr, kWritten, {r.label, written, r.fileName});
            break;
        case TableOutcome::ReadFailed:
            line = merge(tr, kReadFailed, {r.label, written, r.error}) + " " +
                   merge(tr, kNotWritten, {r.fileName});
            break;
        case TableOutcome::WriteFailed:
            line = merge(tr, kWriteFailed, {r.label, r.fileName, r.error}) + " " +
                   merge(tr, kNotWritten, {r.fileName});
            break;
        case TableOutcome::Cancelled:
            return merge(tr, kCancelled, {r.label, r.fileName});
    }
    // A note is added only when its count is above 0, so a clean table gets a single sentence.
    if (r.replacedFields > 0)
        line += " " + merge(tr, kReplaced, {std::to_string(r.replacedFields)});
    if (r.tooWideFields > 0) line += " " + merge(tr, kTooWide, {std::to_string(r.tooWideFields)});
    return line;
}

// A cancelled run gets its own line before anything is counted. Otherwise every table not Written
// is counted, Pending included: with 12 tables of which 2 failed, it reads "Export incomplete: 2
// of 12 tables were not written."
std::string runSummary(const ExportRun& run, const Translator& tr) {
    if (run.cancelled()) return tr.translate(kRunCancelled);
    const auto& reports = run.reports();
    std::size_t missing = 0;
    for (const TableReport& r : reports)
        if (r.outcome != TableOutcome::Written) ++missing;
    if (missing == 0)
        return merge(tr, kAllWritten, {std::to_string(reports.size()), run.folder().string()});
    return merge(tr, kSomeMissing, {std::to_string(missing), std::to_string(reports.size())});
}

std::string windowTitle(ExportFormat format, const Translator& tr) {
    return tr.translate(format == ExportFormat::DBase ? kDBaseTitle : kCsvTitle);
}

}  // namespace tp::exporting
