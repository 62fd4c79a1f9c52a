// Folding counts octets, as RFC 5545 does, and breaks only before the first byte of a UTF-8
// character; escaping validates the UTF-8 first, so a stored text with a broken byte sequence still
// gives a file every reader accepts.
#include "export/ics_text.h"

#include <cstdio>

#include "store/dates.h"

namespace tp::exporting {

namespace {

constexpr std::size_t kMaxOctets = 75;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t min = 0;
    char32_t code = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!continuation(b)) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string icsEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\\n";
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(text, i);
        if (n == 0) {
            out += kReplacement;
            ++i;
        } else if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
            ++i;  // a control character has no place in a TEXT value
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string icsDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    if (d.year == 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

std::string icsFold(std::string_view line) {
    std::string out;
    std::size_t room = kMaxOctets;  // octets left on the physical line
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        while (i + n < line.size() && continuation(static_cast<unsigned char>(line[i + n])))
            ++n;
        if (n > room) {
            out += "\r\n ";
            room = kMaxOctets - 1;
        }
        out.append(line.substr(i, n));
        room -= n;
        i += n;
    }
    return out + "\r\n";
}

void IcsLines::add(std::string_view name, std::string_view value) {
    std::string line(name);
    line += ':';
    line += value;
    out_ += icsFold(line);
}

void IcsLines::addText(std::string_view name, std::string_view text) {
    add(name, icsEscape(text));
}

std::string IcsLines::text() const {
    return out_;
}

}  // namespace tp::exporting
