// What both writers share: resolving the columns of their format to Row slots and the begin/end
// around the records.
#include "export/table_writer.h"

namespace tp::exporting {

bool TableWriter::begin(const ExportTable& table, const std::filesystem::path& finalPath,
                        Long today) {
    table_ = &table;
    columns_.clear();
    for (const ExportColumn& c : table.columns)
        if (memos_ || c.conversion != Conversion::Memo) columns_.push_back({&c, slotOf(table, c)});
    records_ = replaced_ = tooWide_ = 0;
    return file_.create(finalPath) && writeHead(today);
}

bool TableWriter::end() {
    return writeTail() && file_.close();
}

std::unique_ptr<TableWriter> makeTableWriter(ExportFormat format) {
    if (format == ExportFormat::Csv) return std::make_unique<CsvWriter>();
    return std::make_unique<DbaseWriter>();
}

}  // namespace tp::exporting
