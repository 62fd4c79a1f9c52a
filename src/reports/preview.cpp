// The preview's paging and layout. In No Zoom the cells are cut from the client area with three
// units between them (and 18 units kept for the status bar), then narrowed to the page's
// proportion; paging moves by the pages shown, and Next only while a page remains after them.
#include "reports/preview.h"

#include <algorithm>

namespace tp::reports {

namespace {

// translated-texts begin
constexpr const char* kPageOf = "Page %1 of %2";
// Translation keys for the status texts; %1, %2 and %3 are filled by mergeString in order. For
// example, pagesStatus gives "Pages" the first page shown, the last page shown and the page count.
constexpr const char* kPagesOf = "Pages %1-%2 of %3";
constexpr const char* kNoZoom = "No Zoom";
constexpr const char* kZoomPageWidth = "Zoom (Page Width)";
constexpr const char* kZoom50 = "Zoom (50%)";
constexpr const char* kZoom75 = "Zoom (75%)";
constexpr const char* kZoom100 = "Zoom (100%)";
constexpr const char* kZoom200 = "Zoom (200%)";
constexpr const char* kZoom300 = "Zoom (300%)";
constexpr const char* kPageEntryTip = "Enter a page number from 1 to %1";
// translated-texts end

constexpr int kMaxThumbnails = 99;

}  // namespace

// The page count is kept at 1 or more so that showPage's clamp always has a valid range. Both page
// sizes are kept at 1.0 or more so that the ratio in layout and the Page Width factor never divide
// by zero.
PreviewPresenter::PreviewPresenter(const Translator& tr, int pageCount, double pageWidth,
                                   double pageHeight)
    : tr_(tr),
      count_(std::max(1, pageCount)),
      pageWidth_(std::max(1.0, pageWidth)),
      pageHeight_(std::max(1.0, pageHeight)) {}

std::vector<PreviewCell> PreviewPresenter::layout(int width, int height) const {
    if (zoomed()) return {};
    // across_ cells share the width, with 3 units between them and 1 unit kept at each edge. For
    // example, width 400 and Across 2 gives (400 - 5) / 2 = 197, with cells at x 1 and 201.
    int cellWidth = (width - (3 * across_ - 1)) / across_;
    int cellHeight = (height - 18 - (3 * down_ - 1)) / down_;
    if (cellWidth <= 0 || cellHeight <= 0) return {};
    const double ratio = pageHeight_ / pageWidth_;
    // If the page is taller than the cell, the width shrinks to match; otherwise the height does.
    // For example, page 612x792 (ratio 1.294) in a 197x300 cell: 1.294 < 1.52, so the height
    // becomes 254.
    if (ratio > static_cast<double>(cellHeight) / cellWidth)
        cellWidth = static_cast<int>(cellHeight / ratio);
    else
        cellHeight = static_cast<int>(cellWidth * ratio);
    std::vector<PreviewCell> cells;
    for (int row = 0; row < down_; ++row) {
        for (int column = 0; column < across_; ++column) {
            // Pages are laid out row by row from the current page.
            const int page = current_ + row * across_ + column;
            // Returning early leaves the grid's trailing cells empty on the last screen.
            if (page > count_) return cells;
            cells.push_back({page, 1 + column * (cellWidth + 3), 1 + row * (cellHeight + 3),
                             cellWidth, cellHeight});
        }
    }
    return cells;
}

double PreviewPresenter::factor(int width) const {
    switch (zoom_) {
        case Zoom::PageWidth:
            // Page Width scales the page's width at 100 % to the window width, which is why that
            // zoom has no horizontal scroll bar.
            return width / pageWidth_;
        case Zoom::P50:
            return 0.5;
        case Zoom::P75:
            return 0.75;
        case Zoom::P100:
        case Zoom::None:
            return 1.0;
        case Zoom::P200:
            return 2.0;
        case Zoom::P300:
            return 3.0;
    }
    // Reached only for a value outside the enumerators.
    return 1.0;
}

int PreviewPresenter::lastShown() const {
    // For example, 10 pages, current 9 and 4 per screen give min(10, 12) = 10.
    return std::min(count_, current_ + step() - 1);
}

void PreviewPresenter::next() {
    // In that case current stays at 9, since 13 > 10. This matches nextEnabled, which is false
    // because lastShown is already 10.
    if (current_ + step() <= count_) current_ += step();
}

void PreviewPresenter::previous() {
    // From page 3 with 4 per screen this goes to 1, so the first screen always starts at page 1.
    current_ = std::max(1, current_ - step());
}

void PreviewPresenter::showPage(int page) {
    current_ = std::clamp(page, 1, count_);
}

// Changing the grid changes step(), so paging then moves by the new Across x Down.
void PreviewPresenter::setAcross(int across) {
    across_ = std::clamp(across, 1, kMaxThumbnails);
    zoom_ = Zoom::None;
}

void PreviewPresenter::setDown(int down) {
    down_ = std::clamp(down, 1, kMaxThumbnails);
    zoom_ = Zoom::None;
}

void PreviewPresenter::setZoom(Zoom zoom) {
    zoom_ = zoom;
}

void PreviewPresenter::clickThumbnail(int k) {
    // k counts from the current page. A click past the last page, or any click while zoomed,
    // changes nothing. Zooming makes step() 1, so paging then moves page by page.
    if (zoomed() || k < 0 || current_ + k > count_) return;
    current_ += k;
    zoom_ = Zoom::PageWidth;
}

void PreviewPresenter::clickZoomedPage() {
    if (zoomed()) zoom_ = Zoom::None;
}

std::string PreviewPresenter::pagesStatus() const {
    const std::string count = std::to_string(count_);
    const int last = lastShown();
    // The single-page form is used when only one page is shown, or when the current page is the
    // last.
    if (last == current_ || current_ == count_)
        return mergeString(tr_.translate(kPageOf), {std::to_string(current_), count});
    return mergeString(tr_.translate(kPagesOf),
                       {std::to_string(current_), std::to_string(last), count});
}

std::string PreviewPresenter::zoomStatus() const {
    switch (zoom_) {
        case Zoom::None:
            return tr_.translate(kNoZoom);
        case Zoom::PageWidth:
            return tr_.translate(kZoomPageWidth);
        case Zoom::P50:
            return tr_.translate(kZoom50);
        case Zoom::P75:
            return tr_.translate(kZoom75);
        case Zoom::P100:
            return tr_.translate(kZoom100);
        case Zoom::P200:
            return tr_.translate(kZoom200);
        case Zoom::P300:
            return tr_.translate(kZoom300);
    }
    return {};
}

std::string PreviewPresenter::pageEntryTip() const {
    return mergeString(tr_.translate(kPageEntryTip), {std::to_string(count_)});
}

}  // namespace tp::reports
