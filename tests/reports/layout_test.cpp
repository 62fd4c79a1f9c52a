// Laying out and writing pages without a store: text wrapping, pages breaking between bands with
// a caption kept with its text, the plain-text output and its transliteration.
#include <gtest/gtest.h>

#include "reports/composer.h"
#include "reports/plain_text.h"

namespace tp::reports {
namespace {

TEST(WrapText, BreaksAtLineBreaksAndBetweenWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Ten body characters at 0.55 of the point size each, plus 0.1 of slack, so ten characters fit
    // and an eleventh does not.
    const float tenChars = 10 * pointSize(FontRole::Body) * 0.55f + 0.1f;
    // An empty text still gives one empty line. CR LF, LF and CR each break once, and a trailing
    // break adds no line while a blank middle line stays. A word wider than the limit is cut every
    // ten characters, and each é counts as one character rather than two bytes, so eleven of them
    // give ten and one.
    const Case cases[] = {
        {"", tenChars, {""}},
        {"short", tenChars, {"short"}},
        {"one two three four", tenChars, {"one two", "three four"}},
        {"a\r\nb\nc\rd", tenChars, {"a", "b", "c", "d"}},
        {"ends here\r\n", tenChars, {"ends here"}},
        {"blank\n\nline", tenChars, {"blank", "", "line"}},
        {"abcdefghijklmnopqrstuvwxyz", tenChars, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"ééééééééééé", tenChars, {"éééééééééé", "é"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(c.text, c.width, FontRole::Body), c.lines) << c.text;
}

PageFrame simpleFrame() {
    PageFrame f;
    f.title = "Title";
    f.printedOn = "Printed On today";
    f.pageLabel = "Page:";
    // The footer fills %1 and %2 with the page number and the page count, as the last page's
    // "Page: n of n" check shows.
    f.pageOf = "%1 of %2";
    return f;
}

TEST(PageComposer, BreaksPagesBetweenBandsAndKeepsCaptionsWithTheirText) {
    PageComposer composer(PageSize::letter(), simpleFrame());
    int lines = 0;
    // Adds one-line bands until a second page opens; lines is incremented after the band that
    // opened it, so lines - 1 names that band.
    for (; composer.pageCount() < 2; ++lines) {
        Band band;
        band.line().cell(0, 100, "Line " + std::to_string(lines));
        composer.add(band);
    }
    // The band that started page 2 printed there whole, below the header.
    Band caption;
    caption.line(FontRole::Heading).cell(0, 100, "Caption");
    // 2000 x's wrap over many lines and possibly pages, which is the case where a caption could be
    // left alone at the bottom of a page.
    composer.addText(caption, 20, std::string(2000, 'x'));
    const std::vector<Page> pages = composer.finish();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pageText(pages[1]).find("Line " + std::to_string(lines - 1)), std::string::npos);
    const std::string last = pageText(pages.back());
    EXPECT_NE(
        last.find("Page: " + std::to_string(pages.size()) + " of " + std::to_string(pages.size())),
        std::string::npos);
    // Every caption is followed by at least one line of its text on its page.
    for (const Page& page : pages) {
        const std::string t = pageText(page);
        const std::size_t at = t.find("Caption");
        // Searching from the caption's position checks that its text follows it on the same page.
        if (at != std::string::npos) EXPECT_NE(t.find("xxxx", at), std::string::npos);
    }
}

TEST(PlainText, TransliteratesInsteadOfDropping) {
    struct Case {
        const char* utf8;
        const char* ascii;
    };
    // Multi-letter forms such as ss, AE and EUR are spelled out in full, and a tab becomes a
    // single space.
    const Case cases[] = {
        {"plain", "plain"},
        {"é è ê ë É", "e e e e E"},
        {"Straße", "Strasse"},
        {"Æon œuvre Œ", "AEon oeuvre OE"},
        {"Łódź Škoda ĳ", "Lodz Skoda ij"},
        {"“quoted” ‘single’ – — …", "\"quoted\" 'single' - - ..."},
        {"5 €", "5 EUR"},
        {"e\xcc\x81t\xc3\xa9", "ete"},  // a combining accent is left off its letter
        {"日本", "??"},                 // no ASCII form: shown, not dropped
        {"bad\xff byte", "bad? byte"},  // malformed UTF-8
        {"tab\there", "tab here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toAscii(c.utf8), c.ascii) << c.utf8;
}

// Columns come out at 7.2 points each. Café, 72 points in, starts at column 10, and "Right",
// right-aligned in 72 points, ends at column 10 after five spaces. The 36-point rule gives five
// dashes, and Option's 36-point offset puts it at column 5.
TEST(PlainText, PlacesRunsAtTheirColumnsWithBoxesAndRules) {
    Page page;
    auto text = [&](float x, float y, float w, std::string s, Align align = Align::Left) {
        PageItem item;
        item.x = x;
        item.y = y;
        item.w = w;
        item.h = 12;
        item.align = align;
        item.text = std::move(s);
        page.items.push_back(item);
    };
    text(kMargin, 40, 100, "Left");
    text(kMargin + 72, 40, 100, "Café");
    text(kMargin, 40 + 12, 72, "Right", Align::Right);
    PageItem box;
    box.kind = PageItem::Kind::Box;
    box.ticked = true;
    box.x = kMargin;
    // The box sits 2.5 points below Option's top and still lands on Option's row, where it prints
    // as [X] because it is ticked.
    box.y = 70 + 2.5f;
    box.w = box.h = 7;
    page.items.push_back(box);
    text(kMargin + 36, 70, 60, "Option");
    PageItem rule;
    rule.kind = PageItem::Kind::Line;
    rule.x = kMargin;
    rule.y = 100;
    rule.w = 36;
    page.items.push_back(rule);
    // Pages are joined by a form feed, with none after the last page.
    EXPECT_EQ(plainText({page, page}),
              "Left      Cafe\n     Right\n[X]  Option\n-----\n\f"
              "Left      Cafe\n     Right\n[X]  Option\n-----\n");
}

}  // namespace
}  // namespace tp::reports
