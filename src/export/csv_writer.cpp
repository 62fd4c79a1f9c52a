// CSV per RFC 4180: fields separated by commas, records by CR LF, a field quoted only when it
// holds a comma, a double quote, CR or LF. Text stays UTF-8, so nothing is replaced.
#include <charconv>

#include "export/table_writer.h"

namespace tp::exporting {

namespace {

// Writes the value in decimal. Any 64-bit integer takes at most 20 characters with its sign, so
// the 24-byte buffer always holds the result.
void appendNumber(std::int64_t value, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

// A field is quoted only when it holds a comma, a double quote, CR or LF, and each double quote
// inside is doubled: a"b is written as "a""b".
void CsvWriter::appendField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line_ += text;
        return;
    }
    line_ += '"';
    for (const char ch : text) {
        if (ch == '"') line_ += '"';
        line_ += ch;
    }
    line_ += '"';
}

// The date argument is not used. The header line is the column names joined by commas, and they
// are written without the quoting check.
bool CsvWriter::writeHead(Long) {
    line_.clear();
    for (const Column& c : columns_) {
        if (!line_.empty()) line_ += ',';
        line_ += c.def->name;
    }
    line_ += "\r\n";
    return file_.write(line_);
}

// Builds one record in line_, one field per column in column order, from the value at the column's
// slot. Each conversion reads the variant alternative it expects; std::get throws
// std::bad_variant_access if the row holds the other one.
bool CsvWriter::append(const store::Row& row) {
    line_.clear();
    bool first = true;
    for (const Column& c : columns_) {
        if (!first) line_ += ',';
        first = false;
        const store::Value& v = row.values[static_cast<std::size_t>(c.slot)];
        switch (c.def->conversion) {
            case Conversion::Copy:
            case Conversion::Memo:
                appendField(std::get<std::string>(v));
                break;
            case Conversion::NumberText:
            case Conversion::DigitText:
                appendNumber(std::get<std::int64_t>(v), line_);
                break;
            case Conversion::Date:
            case Conversion::IsoDateText:
                // Both date conversions pass true, which is the form the dBase writer uses only
                // for IsoDateText, so the CSV file writes every date in that one form.
                appendDate(static_cast<Long>(std::get<std::int64_t>(v)), true, line_);
                break;
            case Conversion::YesF:
            case Conversion::YesN:
                line_ += flagLetter(c.def->conversion, std::get<std::int64_t>(v));
                break;
        }
    }
    line_ += "\r\n";
    ++records_;
    return file_.write(line_);
}

}  // namespace tp::exporting
