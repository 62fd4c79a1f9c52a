// The plain-text output and its transliteration table. Items are grouped into printed lines by
// their vertical middle, so an option box and its caption, or a caption and its value in another
// face, print on one line.
#include "reports/plain_text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "reports/composer.h"

namespace tp::reports {

namespace {

constexpr float kColumnWidth = 7.2f;  // points per character: ten to the inch

// U+00A0 to U+00FF.
constexpr const char* kLatin1[96] = {
    " ",   "!",   "c",   "GBP", "?", "JPY", "|",  "S",  "\"", "(c)", "a",  "<<", "-", "-",
    "(R)", "-",   "deg", "+/-", "2", "3",   "'",  "u",  "P",  ".",   ",",  "1",  "o", ">>",
    "1/4", "1/2", "3/4", "?",   "A", "A",   "A",  "A",  "A",  "A",   "AE", "C",  "E", "E",
    "E",   "E",   "I",   "I",   "I", "I",   "D",  "N",  "O",  "O",   "O",  "O",  "O", "x",
    "O",   "U",   "U",   "U",   "U", "Y",   "TH", "ss", "a",  "a",   "a",  "a",  "a", "a",
    "ae",  "c",   "e",   "e",   "e", "e",   "i",  "i",  "i",  "i",   "d",  "n",  "o", "o",
    "o",   "o",   "o",   "/",   "o", "u",   "u",  "u",  "u",  "y",   "th", "y"};

// U+0100 to U+017F, one letter each; the four ligatures are handled apart.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo..RrRrRrSs"
    "SsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

std::string transliterate(char32_t c) {
    if (c >= 0xA0 && c <= 0xFF) return kLatin1[c - 0xA0];
    switch (c) {
        case 0x132:
            return "IJ";
        case 0x133:
            return "ij";
        case 0x152:
            return "OE";
        case 0x153:
            return "oe";
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2032:
            return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033:
            return "\"";
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212:
            return "-";
        case 0x2026:
            return "...";
        case 0x2022:
            return "*";
        case 0x20AC:
            return "EUR";
        case 0x2122:
            return "TM";
        case 0x2007:
        case 0x2009:
        case 0x202F:
            return " ";
        default:
            break;
    }
    if (c >= 0x100 && c <= 0x17F) return std::string(1, kLatinExtendedA[c - 0x100]);
    if (c >= 0x300 && c <= 0x36F) return {};  // a combining accent: its letter printed already
    return "?";
}

// One code point of UTF-8 text from position i (advanced past it); a malformed byte is one
// character of its own that transliterates to "?".
char32_t decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    char32_t c = b & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

// Writes `text` into the line from column `at`, after a blank when it would overwrite text
// already there.
void place(std::string& line, int at, const std::string& text) {
    std::size_t column = static_cast<std::size_t>(std::max(0, at));
    const std::size_t used = line.find_last_not_of(' ');
    if (used != std::string::npos && column <= used) column = used + 2;
    if (line.size() < column) line.resize(column, ' ');
    line.replace(column, std::min(text.size(), line.size() - column), text);
}

int column(float x) {
    return static_cast<int>(std::lround((x - kMargin) / kColumnWidth));
}

}  // namespace

std::string toAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = decode(utf8, i);
        if (c == '\n' || (c >= 0x20 && c < 0x7F))
            out += static_cast<char>(c);
        else if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out += transliterate(c);
    }
    return out;
}

std::string plainText(const std::vector<Page>& pages) {
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) out += '\f';
        // Items of one printed line, by their vertical middle in whole points, left to right.
        std::map<long, std::vector<const PageItem*>> lines;
        for (const PageItem& item : pages[p].items)
            lines[std::lround(item.y + item.h / 2)].push_back(&item);
        for (auto& [middle, items] : lines) {
            std::stable_sort(items.begin(), items.end(),
                             [](const PageItem* a, const PageItem* b) { return a->x < b->x; });
            std::string line;
            for (const PageItem* item : items) {
                switch (item->kind) {
                    case PageItem::Kind::Line:
                        place(line, column(item->x),
                              std::string(static_cast<std::size_t>(item->w / kColumnWidth), '-'));
                        break;
                    case PageItem::Kind::Box:
                        place(line, column(item->x), item->ticked ? "[X]" : "[ ]");
                        break;
                    case PageItem::Kind::Text: {
                        const std::string text = toAscii(item->text);
                        const int width = static_cast<int>(text.size());
                        int at = column(item->x);
                        if (item->align == Align::Right) at = column(item->x + item->w) - width;
                        if (item->align == Align::Center)
                            at = column(item->x + item->w / 2) - width / 2;
                        place(line, at, text);
                        break;
                    }
                }
            }
            line.erase(line.find_last_not_of(' ') + 1);
            out += line;
            out += '\n';
        }
    }
    return out;
}

}  // namespace tp::reports
