// UTF-8 decoding with a table for the 27 characters code page 1252 places in 0x80-0x9F; the
// other bytes 0xA0-0xFF are the same code points as Latin-1. Plain ASCII runs are copied without
// decoding, which is what almost every field holds.
#include "export/cp1252.h"

#include <array>
#include <cstdint>

namespace tp::exporting {

namespace {

// Code points of bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point in code page 1252, or 0 when it has none.
unsigned char byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Decodes one UTF-8 character at `i`, advancing `i`; returns false for a malformed sequence (then
// `i` has moved past its first byte).
bool decode(std::string_view s, std::size_t& i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    int more = 0;
    if (lead < 0x80) {
        c = lead;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        c = lead & 0x1F;
        more = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        c = lead & 0x0F;
        more = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        c = lead & 0x07;
        more = 3;
    } else {
        return false;
    }
    if (i + static_cast<std::size_t>(more) > s.size()) return false;
    for (int k = 0; k < more; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(more);
    static constexpr std::array<char32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
    return c >= kMinimum[static_cast<std::size_t>(more)] && c <= 0x10FFFF &&
           !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

bool appendCp1252(std::string_view utf8, std::string& out, std::size_t maxChars) {
    bool replaced = false;
    std::size_t i = 0;
    for (std::size_t written = 0; i < utf8.size() && written < maxChars; ++written) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        char32_t c = 0;
        const unsigned char b = decode(utf8, i, c) ? byteOf(c) : 0;
        if (b == 0) replaced = true;
        out += b == 0 ? '?' : static_cast<char>(b);
    }
    return replaced;
}

}  // namespace tp::exporting
