// The Report Preview window's rules without its widgets: which pages are shown where (thumbnails
// Across x Down, or one page zoomed), paging, the page entry's limits, clicks, what is enabled and
// the status texts. The view draws the cells this presenter lays out and nothing else, so only
// the pages on screen are ever rendered.
#pragma once

#include <string>
#include <vector>

#include "store/translator.h"

namespace tp::reports {

enum class Zoom { None, PageWidth, P50, P75, P100, P200, P300 };

// Where one page is drawn in No Zoom, in window units from the client area's top left.
struct PreviewCell {
    int page = 0;  // 1-based
    int x = 0, y = 0, width = 0, height = 0;
};

class PreviewPresenter {
  public:
    // `pageWidth` and `pageHeight`: the first page's size in window units at 100 %.
    PreviewPresenter(const Translator& tr, int pageCount, double pageWidth, double pageHeight);

    int pageCount() const { return count_; }
    int current() const { return current_; }
    int across() const { return across_; }
    int down() const { return down_; }
    Zoom zoom() const { return zoom_; }
    bool zoomed() const { return zoom_ != Zoom::None; }

    // The thumbnails for a client area of width x height (No Zoom only; empty when zoomed):
    // cells past the last page are left out.
    std::vector<PreviewCell> layout(int width, int height) const;
    // The zoomed page's scale against its size at 100 % for a window `width` wide.
    double factor(int width) const;
    // Page Width fits the width: no horizontal scroll bar then.
    bool horizontalScrollBar() const { return zoom_ != Zoom::PageWidth; }
    // The last page shown.
    int lastShown() const;

    // ---- What the user does ----
    void next();
    void previous();
    // The page entry and the jump window: an out-of-range number becomes the nearest limit.
    void showPage(int page);
    void setAcross(int across);  // 1 to 99; switches to No Zoom
    void setDown(int down);      // 1 to 99; switches to No Zoom
    void setZoom(Zoom zoom);
    // A click on the k-th thumbnail (0-based) makes its page current at page width.
    void clickThumbnail(int k);
    // A click on the zoomed page goes back to the thumbnails.
    void clickZoomedPage();

    // ---- Enabled controls ----
    bool nextEnabled() const { return lastShown() < count_; }
    bool previousEnabled() const { return current_ > 1; }
    // The page entry, Across, Down and the View menu: only for a report of several pages.
    bool pagingEnabled() const { return count_ > 1; }

    // ---- Texts ----
    std::string pagesStatus() const;  // status bar, second zone
    std::string zoomStatus() const;   // status bar, third zone
    std::string pageEntryTip() const;

  private:
    int step() const { return zoomed() ? 1 : across_ * down_; }

    const Translator& tr_;
    int count_;
    double pageWidth_;
    double pageHeight_;
    int current_ = 1;
    int across_ = 1;
    int down_ = 1;
    Zoom zoom_ = Zoom::None;
};

}  // namespace tp::reports
