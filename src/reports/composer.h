// Laying bands out on pages. A band is a small group of items that prints together (one record's
// line, a caption with its values); the composer puts each band below the previous one and starts
// a new page, with the page's header and column headings, when the band would run into the
// footer. Page numbers read "N of M", so the footers are completed when the last page is closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/page.h"

namespace tp::reports {

// Items placed relative to the band's top left corner, on the page's printable width.
class Band {
  public:
    // Starts a new line of the role below the previous one; cells go on the current line.
    Band& line(FontRole role = FontRole::Body);
    // A text run on the current line (a line of the role is started when there is none).
    Band& cell(float x, float width, std::string text, Align align = Align::Left);
    // A run in another role than the line's (a bold caption before its value).
    Band& cell(float x, float width, std::string text, FontRole role, Align align = Align::Left);
    // A small box on the current line, crossed when ticked (an option caption).
    Band& box(float x, bool ticked);
    // A horizontal line across `width` at the band's current bottom.
    Band& rule(float width);
    Band& gap(float height);

    float height() const { return height_; }
    bool empty() const { return items_.empty(); }
    const std::vector<PageItem>& items() const { return items_; }

  private:
    std::vector<PageItem> items_;
    float lineTop_ = 0;
    float height_ = 0;
    FontRole lineRole_ = FontRole::Body;
    bool lineOpen_ = false;
};

// A text broken into lines that fit `width` in the role: at its own line breaks (CR, LF or both)
// and between words; a word longer than a line is cut.
std::vector<std::string> wrapText(std::string_view text, float width, FontRole role);

// What every page of a report carries.
struct PageFrame {
    std::string title;                   // translated, with its date or name appended
    std::vector<std::string> subtitles;  // lines under the title ("For" and a person)
    struct Option {
        std::string caption;  // translated
        bool on = false;
    };
    std::vector<Option> options;  // captions with a box, crossed when the option is on
    Band columns;                 // column headings under the header; may be empty
    std::string printedOn;        // "Printed On" and today's date, translated
    std::string pageLabel;        // "Page:" translated
    std::string pageOf;           // "%1 of %2" translated
};

inline constexpr float kMargin = 36.0f;

class PageComposer {
  public:
    PageComposer(PageSize size, PageFrame frame);

    // The width bands are laid out on.
    float width() const { return size_.width - 2 * kMargin; }
    // Puts the band below the previous one, on a new page when it does not fit, or when `keep`
    // points more (the band that must follow it on the same page) would not fit after it.
    void add(const Band& band, float keep = 0);
    // Lines of text, each a band of its own, so a long text runs on over the next pages; the
    // caption band stays with the first line.
    void addText(const Band& caption, float x, std::string_view text);
    // Closes the last page, fills every footer's "N of M" and hands the pages over.
    std::vector<Page> finish();
    int pageCount() const { return static_cast<int>(pages_.size()); }

  private:
    void startPage();
    float bottom() const;

    PageSize size_;
    PageFrame frame_;
    std::vector<Page> pages_;
    std::vector<std::size_t> numberItems_;  // per page: the item that shows "N of M"
    float y_ = 0;
    bool pageHasBody_ = false;
};

}  // namespace tp::reports
