// The writers of one exported table: the dBase III file and the CSV file. Both take the table's
// records as generic rows (in the order they are read) and write them under a temporary name
// (OutputFile); the run publishes the file once the whole table is written. Both count the fields
// they could not write exactly, so that the export reports them instead of losing them silently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/output_file.h"
#include "export/tables.h"
#include "store/row.h"

namespace tp::exporting {

enum class ExportFormat { DBase, Csv };

class TableWriter {
  public:
    // `memos`: whether the format writes the memo columns.
    explicit TableWriter(bool memos) : memos_(memos) {}
    virtual ~TableWriter() = default;

    // Creates the temporary file for `finalPath` and writes what precedes the records. `today` is
    // the day number written as the date of the last update.
    bool begin(const ExportTable& table, const std::filesystem::path& finalPath, Long today);
    // Appends one record of the table.
    virtual bool append(const store::Row& row) = 0;
    // Writes what follows the records and closes the file (still under its temporary name).
    bool end();

    OutputFile& file() { return file_; }
    std::int64_t records() const { return records_; }
    // Fields that held a character code page 1252 cannot hold (written as "?").
    std::int64_t replacedFields() const { return replaced_; }
    // Numbers too wide for their column (written as "*").
    std::int64_t tooWideFields() const { return tooWide_; }

  protected:
    struct Column {
        const ExportColumn* def;
        int slot;
    };
    virtual bool writeHead(Long today) = 0;
    virtual bool writeTail() { return true; }

    const ExportTable* table_ = nullptr;
    std::vector<Column> columns_;  // the columns this format writes, with their source slots
    OutputFile file_;
    std::string line_;  // the record being built, reused for every record
    std::int64_t records_ = 0;
    std::int64_t replaced_ = 0;
    std::int64_t tooWide_ = 0;

  private:
    bool memos_;
};

std::unique_ptr<TableWriter> makeTableWriter(ExportFormat format);

// The dBase III file: version 0x03, the update date, the record count, header and record lengths,
// one descriptor per column (C, or D for dates), the 0x0D terminator; each record starts with the
// deletion flag (blank); 0x1A ends the file. Text is in code page 1252, named by the header's
// language driver byte. Memo columns are not written.
class DbaseWriter final : public TableWriter {
  public:
    DbaseWriter() : TableWriter(false) {}
    bool append(const store::Row& row) override;

  private:
    bool writeHead(Long today) override;
    bool writeTail() override;
};

// The CSV file: UTF-8 without byte order mark, a header row of the column names, RFC 4180
// quoting (a field holding a comma, a double quote or a line break is quoted, its quotes
// doubled), lines ending in CR LF, dates as YYYY-MM-DD, numbers without padding, memos included.
class CsvWriter final : public TableWriter {
  public:
    CsvWriter() : TableWriter(true) {}
    bool append(const store::Row& row) override;

  private:
    bool writeHead(Long today) override;
    void appendField(std::string_view text);
};

}  // namespace tp::exporting
