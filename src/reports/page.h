// The finished pages of a report: positioned items (text runs with a font role and an alignment,
// lines, boxes) in points (1/72 inch), measured from the page's top left corner. Every output
// (printer, PDF, preview images, plain text) draws the same items, so what is previewed is what is
// printed; pages hold items, never bitmaps, so a long report stays small in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp::reports {

// The sizes of the printed faces; each output picks a face for each role.
enum class FontRole : std::uint8_t {
    Title,    // the report's title, large and bold
    Heading,  // captions and column headings, bold
    Body,     // the values
    Small,    // the page footer
};
enum class Align : std::uint8_t { Left, Center, Right };

// The height of a printed line and the point size of each role.
float pointSize(FontRole role);
float lineHeight(FontRole role);
// How many characters of a role fit in a width, reckoned with a generous mean character width
// (the core measures no fonts; outputs shorten a run that still does not fit).
int charactersIn(float width, FontRole role);

struct PageItem {
    enum class Kind : std::uint8_t { Text, Line, Box };
    Kind kind = Kind::Text;
    FontRole role = FontRole::Body;
    Align align = Align::Left;
    bool ticked = false;  // a box with a cross (an option caption that is on)
    // Text: the run's box (the text sits on its top and is aligned within the width);
    // Line: from (x, y) to (x + w, y + h); Box: its rectangle.
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

struct Page {
    std::vector<PageItem> items;
};

struct PageSize {
    std::string name;
    float width = 0;   // points
    float height = 0;  // points
    static PageSize a4();
    static PageSize letter();
};

// The text runs of a page in reading order (top to bottom, then left to right), each run's words
// separated by single blanks; one line per printed line.
std::string pageText(const Page& page);
// Every text run of the pages, pages separated by a form feed.
std::string pagesText(const std::vector<Page>& pages);

}  // namespace tp::reports
