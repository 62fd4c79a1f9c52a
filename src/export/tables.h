// What the export writes: the twelve tables in their order, each with its files and its columns
// (name, width, source field and conversion). The dBase files hold the columns that have a width;
// the CSV files hold every column, the memo columns included. No column reads a password, access
// level or preference: the USERS and USERPREF fields that hold them appear nowhere here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/schema.h"

namespace tp::exporting {

enum class Conversion {
    Copy,         // the text as stored (dBase: blank-padded to the width)
    NumberText,   // dBase: decimal right-aligned in 7 characters at the start of 13; CSV: decimal
    Date,         // dBase date YYYYMMDD (blank for 0); CSV: YYYY-MM-DD (empty for 0)
    YesF,         // "Y" for a flag that is set (not 0), otherwise "F"
    YesN,         // "Y" for a flag that is set (not 0), otherwise "N"
    DigitText,    // dBase: decimal right-aligned in the width; CSV: decimal
    IsoDateText,  // a date as YYYY-MM-DD text in a character column (blank for 0)
    Memo,         // CSV only: the memo's text
};

struct ExportColumn {
    std::string_view name;  // column name, at most 10 characters
    int width = 0;          // characters of the dBase column; 8 for dates; 0 for memos
    Conversion conversion = Conversion::Copy;
    std::string_view field;  // the source field or memo
    int element = 0;         // element of a dimensioned field (ASS:SetDayRept)
};

struct ExportTable {
    store::TableId table;
    std::string_view dbaseFile;
    std::string_view csvFile;
    std::vector<ExportColumn> columns;
};

// The twelve tables in the order they are exported.
const std::vector<ExportTable>& exportTables();

// The Row slot a column reads (a field element or a memo of the table).
int slotOf(const ExportTable& table, const ExportColumn& column);

// The number text of the dBase files: the decimal number right-aligned in 7 characters, no
// thousands separators; a number of more than 7 characters takes the room it needs.
void appendNumberText(std::int64_t value, std::string& out);
// Appends a date as YYYYMMDD (`dashes` false) or YYYY-MM-DD; nothing for 0 and for day numbers
// that are no date.
void appendDate(Long day, bool dashes, std::string& out);
// The letter of a YesF or YesN column for a flag's value.
char flagLetter(Conversion conversion, std::int64_t value);

}  // namespace tp::exporting
