// dBase III layout: a 32-byte header (version, date YY MM DD with YY counted from 1900, record
// count, header length, record length, language driver byte at 29), 32 bytes per field descriptor
// (name padded with zero bytes to 11, type, length, decimal count 0), the 0x0D terminator, the
// fixed-width records, 0x1A. All numbers little-endian. The record count is written as 0 first
// and set when the table is complete.
#include <charconv>
#include <cstring>

#include "export/cp1252.h"
#include "export/table_writer.h"
#include "store/dates.h"

namespace tp::exporting {

namespace {

constexpr char kVersion = 0x03;
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr std::size_t kCountOffset = 4;

void putLittle(char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A number right-aligned in `width` characters; false (and `width` asterisks) when it is wider.
bool appendRightAligned(std::int64_t value, std::size_t width, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length > width) {
        out.append(width, '*');
        return false;
    }
    out.append(width - length, ' ');
    out.append(digits, length);
    return true;
}

void padTo(std::string& out, std::size_t start, std::size_t width) {
    const std::size_t used = out.size() - start;
    if (used < width) out.append(width - used, ' ');
}

}  // namespace

bool DbaseWriter::writeHead(Long today) {
    const std::size_t fields = columns_.size();
    std::size_t recordLength = 1;
    for (const Column& c : columns_)
        recordLength += static_cast<std::size_t>(c.def->width);
    std::string head(32 + 32 * fields + 1, '\0');
    const YearMonthDay date = fromDayNumber(today);
    head[0] = kVersion;
    head[1] = static_cast<char>(date.year >= 1900 ? date.year - 1900 : 0);
    head[2] = static_cast<char>(date.month);
    head[3] = static_cast<char>(date.day);
    putLittle(&head[8], static_cast<std::uint32_t>(head.size()), 2);
    putLittle(&head[10], static_cast<std::uint32_t>(recordLength), 2);
    head[29] = static_cast<char>(kCp1252LanguageDriver);
    for (std::size_t i = 0; i < fields; ++i) {
        const ExportColumn& c = *columns_[i].def;
        char* d = &head[32 + 32 * i];
        std::memcpy(d, c.name.data(), std::min<std::size_t>(c.name.size(), 10));
        d[11] = c.conversion == Conversion::Date ? 'D' : 'C';
        d[16] = static_cast<char>(c.width);
    }
    head.back() = kHeaderEnd;
    return file_.write(head);
}

bool DbaseWriter::append(const store::Row& row) {
    std::string& r = line_;
    r.assign(1, ' ');
    for (const Column& c : columns_) {
        const store::Value& v = row.values[static_cast<std::size_t>(c.slot)];
        const auto width = static_cast<std::size_t>(c.def->width);
        const std::size_t start = r.size();
        switch (c.def->conversion) {
            case Conversion::Copy:
                if (appendCp1252(std::get<std::string>(v), r, width)) ++replaced_;
                break;
            case Conversion::NumberText:
                appendNumberText(std::get<std::int64_t>(v), r);
                break;
            case Conversion::Date:
            case Conversion::IsoDateText:
                appendDate(static_cast<Long>(std::get<std::int64_t>(v)),
                           c.def->conversion == Conversion::IsoDateText, r);
                break;
            case Conversion::YesF:
            case Conversion::YesN:
                r += flagLetter(c.def->conversion, std::get<std::int64_t>(v));
                break;
            case Conversion::DigitText:
                if (!appendRightAligned(std::get<std::int64_t>(v), width, r)) ++tooWide_;
                break;
            case Conversion::Memo:
                break;
        }
        padTo(r, start, width);
    }
    ++records_;
    return file_.write(r);
}

bool DbaseWriter::writeTail() {
    char count[4];
    putLittle(count, static_cast<std::uint32_t>(records_), 4);
    return file_.write(std::string_view(&kFileEnd, 1)) &&
           file_.rewrite(kCountOffset, std::string_view(count, 4));
}

}  // namespace tp::exporting
