// Page layout: a header (title, subtitles, option boxes, column headings) and a footer ("Printed
// On", "Page: N of M") on every page, bands stacked between them. The footer's page number is a
// placeholder until finish() knows how many pages there are.
#include "reports/composer.h"

#include "store/translator.h"

namespace tp::reports {

namespace {

// The side of an option box, in points; box() centres it vertically on its line.
constexpr float kBoxSize = 7.0f;
// The space above and below a rule; each rule adds twice this to a band's height.
constexpr float kRuleGap = 3.0f;

// The byte length of the first `count` characters of UTF-8 text (or all of it).
std::size_t prefixBytes(std::string_view text, int count) {
    std::size_t i = 0;
    while (i < text.size() && count > 0) {
        // Each step passes one lead byte and then its continuation bytes (10xxxxxx). With "éa" and
        // count 1, the result is 2, the two bytes of é.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        --count;
    }
    return i;
}

int characters(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

void wrapParagraph(std::string_view text, int fit, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        if (word.empty()) break;
        // Lengths are counted in characters. With fit 10, "alpha beta" (10) stays on one line and
        // "gamma" starts the next.
        if (!line.empty() && characters(line) + 1 + characters(word) > fit) {
            out.push_back(std::move(line));
            line.clear();
        }
        // A word longer than a line (line is empty here) is cut into lines of its own.
        while (characters(word) > fit) {
            // With fit 4, "abcdefghij" gives "abcd" and "efgh", and the rest, "ij", begins the
            // current line.
            const std::size_t cut = prefixBytes(word, fit);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // The last line is pushed even when it is empty, so a blank paragraph keeps its empty line.
    out.push_back(std::move(line));
}

}  // namespace

Band& Band::line(FontRole role) {
    lineTop_ = height_;
    lineRole_ = role;
    lineOpen_ = true;
    height_ += tp::reports::lineHeight(role);
    return *this;
}

Band& Band::cell(float x, float width, std::string text, Align align) {
    if (!lineOpen_) line(lineRole_);
    return cell(x, width, std::move(text), lineRole_, align);
}

Band& Band::cell(float x, float width, std::string text, FontRole role, Align align) {
    if (!lineOpen_) line(role);
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.role = role;
    item.align = align;
    item.x = x;
    item.y = lineTop_;
    item.w = width;
    // The cell's height is the line's, not its own role's, so a caption in another role keeps the
    // line's height.
    item.h = tp::reports::lineHeight(lineRole_);
    item.text = std::move(text);
    items_.push_back(std::move(item));
    return *this;
}

Band& Band::box(float x, bool ticked) {
    if (!lineOpen_) line(lineRole_);
    PageItem item;
    item.kind = PageItem::Kind::Box;
    item.ticked = ticked;
    item.x = x;
    // The box is centred on the line: with a line height of 11, it sits 2 points below the line's
    // top.
    item.y = lineTop_ + (tp::reports::lineHeight(lineRole_) - kBoxSize) / 2;
    item.w = kBoxSize;
    item.h = kBoxSize;
    items_.push_back(std::move(item));
    return *this;
}

Band& Band::rule(float width) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    // The rule lies kRuleGap below the band's bottom, and the band grows by two gaps. The line is
    // closed, so the next cell opens a new one.
    item.y = height_ + kRuleGap;
    item.w = width;
    items_.push_back(std::move(item));
    height_ += 2 * kRuleGap;
    lineOpen_ = false;
    return *this;
}

Band& Band::gap(float height) {
    height_ += height;
    lineOpen_ = false;
    return *this;
}

std::vector<std::string> wrapText(std::string_view text, float width, FontRole role) {
    const int fit = charactersIn(width, role);
    std::vector<std::string> out;
    std::size_t i = 0;
    // The <= lets a text ending in a break produce a final empty paragraph, which is removed
    // below. An empty text yields one empty line.
    while (i <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        wrapParagraph(text.substr(i, end - i), fit, out);
        // CR LF counts as one break: in "a\r\nb", end moves from 1 to 2 and the next paragraph
        // starts at 3.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        i = end + 1;
    }
    // A text ending in a line break has no empty last line.
    while (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

PageComposer::PageComposer(PageSize size, PageFrame frame)
    : size_(std::move(size)), frame_(std::move(frame)) {}

float PageComposer::bottom() const {
    // Body bands end above the footer: its Small line and its rule's two gaps are kept free above
    // the bottom margin.
    return size_.height - kMargin - lineHeight(FontRole::Small) - 2 * kRuleGap;
}

void PageComposer::startPage() {
    // A closed page keeps no spare capacity: a long report is held whole for the preview.
    if (!pages_.empty()) pages_.back().items.shrink_to_fit();
    pages_.emplace_back();
    Band header;
    const float w = width();
    header.line(FontRole::Title).cell(0, w, frame_.title);
    for (const std::string& subtitle : frame_.subtitles)
        header.line(FontRole::Heading).cell(0, w, subtitle);
    if (!frame_.options.empty()) {
        header.line(FontRole::Body);
        // The options share the width evenly. With w 500 and two options, step is 250, and each
        // caption starts 11 points after its box and is 235 wide.
        const float step = w / static_cast<float>(frame_.options.size());
        float x = 0;
        for (const PageFrame::Option& option : frame_.options) {
            header.box(x, option.on).cell(x + kBoxSize + 4, step - kBoxSize - 8, option.caption);
            x += step;
        }
    }
    header.rule(w);
    Page& page = pages_.back();
    for (const PageItem& item : header.items()) {
        page.items.push_back(item);
        page.items.back().x += kMargin;
        page.items.back().y += kMargin;
    }
    y_ = kMargin + header.height();
    pageHasBody_ = false;
    if (!frame_.columns.empty()) {
        // The column band is copied because rule() appends to it, so the frame's band stays
        // without the rule for the next page.
        Band columns = frame_.columns;
        columns.rule(w);
        for (const PageItem& item : columns.items()) {
            page.items.push_back(item);
            page.items.back().x += kMargin;
            page.items.back().y += y_;
        }
        y_ += columns.height();
    }

    // The footer: a rule, "Printed On" at the left, the page number at the right.
    const float footTop = bottom();
    Band footer;
    footer.rule(w);
    footer.line(FontRole::Small)
        .cell(0, w / 2, frame_.printedOn)
        .cell(w / 2, w / 2, std::string(), Align::Right);
    for (const PageItem& item : footer.items()) {
        page.items.push_back(item);
        page.items.back().x += kMargin;
        page.items.back().y += footTop;
    }
    numberItems_.push_back(page.items.size() - 1);
}

void PageComposer::add(const Band& band, float keep) {
    // A new page starts before the first band, or when this band plus keep would pass the bottom.
    // A page with no body yet always takes the band, so an oversized band cannot start new pages
    // without end.
    if (pages_.empty() || (pageHasBody_ && y_ + band.height() + keep > bottom())) startPage();
    Page& page = pages_.back();
    for (const PageItem& item : band.items()) {
        page.items.push_back(item);
        page.items.back().x += kMargin;
        page.items.back().y += y_;
    }
    y_ += band.height();
    pageHasBody_ = true;
}

void PageComposer::addText(const Band& caption, float x, std::string_view text) {
    const std::vector<std::string> lines = wrapText(text, width() - x, FontRole::Body);
    // The caption asks to keep one body line after it, so it is not left alone at the foot of a
    // page.
    add(caption, lineHeight(FontRole::Body));
    for (const std::string& line : lines) {
        Band band;
        band.line(FontRole::Body).cell(x, width() - x, line);
        add(band);
    }
}

std::vector<Page> PageComposer::finish() {
    if (!pages_.empty()) pages_.back().items.shrink_to_fit();
    // Each page's number cell is filled only now, when the total is known: the third of five pages
    // gets the page label, then 3 and 5 merged into pageOf.
    const std::string total = std::to_string(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        pages_[i].items[numberItems_[i]].text =
            frame_.pageLabel + ' ' + mergeString(frame_.pageOf, {number, total});
    }
    numberItems_.clear();
    return std::move(pages_);
}

}  // namespace tp::reports
