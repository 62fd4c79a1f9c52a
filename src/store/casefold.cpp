// Letter case through the C library's Unicode tables in a private C.UTF-8 locale object, so the
// program's own locale is never touched. Folding maps each character to its small letter and the
// sharp s (ß, ẞ) to "ss", which is what a case-insensitive key of names needs.
#include "store/casefold.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <stdexcept>

namespace tp::store {
namespace {

// Owns an LC_CTYPE locale for "C.UTF-8" made with newlocale; the handle is null when that locale
// cannot be created. Copying is deleted so freelocale runs exactly once.
class Utf8Locale {
  public:
    Utf8Locale() : loc_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {}
    ~Utf8Locale() {
        if (loc_) freelocale(loc_);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    locale_t get() const { return loc_; }

  private:
    locale_t loc_;
};

locale_t utf8() {
    // A function-local static: built on the first call (C++ makes that initialisation thread-safe)
    // and freed at program exit.
    static const Utf8Locale loc;  // immutable after construction
    return loc.get();
}

// Decodes one UTF-8 sequence at s[i]; an invalid byte comes back marked with kRawByte so that it
// is copied through unchanged.
constexpr char32_t kRawByte = 0x80000000;

// Advances i past the whole sequence. Example: "é" is 0xC3 0xA9, so extra = 1, c starts as 0xC3 &
// 0x1F = 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
char32_t decode(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // Continuation bytes 0x80 to 0xBF get extra = 0, which the check below turns into a raw byte.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The last continuation byte sits at i + extra and must lie inside s. A raw result consumes
    // only the lead byte, so the bytes after it are decoded on their own.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return kRawByte | b;
    }
    // 0x3F >> extra keeps the payload bits of the lead byte: 5 for two-byte, 4 for three-byte and
    // 3 for four-byte sequences.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return kRawByte | b;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

// Raw bytes are copied as they are, and each decoded code point goes to map, which appends its own
// output. The output can be longer than the input (ß becomes "ss"), so the reserve is only a
// starting size.
template <class Map>
std::string mapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = decode(s, i);
        if (c & kRawByte)
            out += static_cast<char>(c & 0xFF);
        else
            map(c, out);
    }
    return out;
}

}  // namespace

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string foldCase(std::string_view utf8Text) {
    return mapChars(utf8Text, [](char32_t c, std::string& out) {
        // ASCII is handled directly, without the locale tables.
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        } else if (c == 0xDF || c == 0x1E9E) {
            out += "ss";
        } else {
            appendUtf8(static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8())), out);
        }
    });
}

std::string upperCase(std::string_view utf8Text) {
    return mapChars(utf8Text, [](char32_t c, std::string& out) {
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        } else if (c == 0xDF) {
            out += "SS";
        } else {
            appendUtf8(static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8())), out);
        }
    });
}

// Only spaces count as blanks here, not tabs. An all-blank text gives an empty string.
std::string trimRight(std::string_view s) {
    auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The result is a view into s, so s must outlive it.
std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Only A to Z are folded; every other byte must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Characters are counted with decode, so an invalid byte counts as one character. Trimming comes
// after the cut, so "ab  cd" cut to 4 characters gives "ab  " and then "ab".
std::string fitText(std::string_view utf8Text, int chars) {
    std::size_t i = 0;
    int n = 0;
    while (i < utf8Text.size() && n < chars) {
        decode(utf8Text, i);
        ++n;
    }
    return trimRight(utf8Text.substr(0, i));
}

// Steps back from position `bytes` while that byte is a continuation byte, so the cut falls at the
// start of a character. Example: "aé" (61 C3 A9) with bytes = 2 has end on A9, steps back to 1 and
// gives "a".
std::string cutBytes(std::string_view utf8Text, int bytes) {
    if (static_cast<int>(utf8Text.size()) <= bytes) return std::string(utf8Text);
    std::size_t end = static_cast<std::size_t>(bytes);
    while (end > 0 && (static_cast<unsigned char>(utf8Text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8Text.substr(0, end));
}

}  // namespace tp::store
