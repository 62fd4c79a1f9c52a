// The preview's rules on its presenter: thumbnail cells, paging by the pages shown, the 2 x 2
// cases of a 4- and a 5-page report, the one-page report, the page entry's limits, clicks, zoom
// factors and the status texts.
#include "reports/preview.h"

#include <gtest/gtest.h>

namespace tp::reports {
namespace {

// Every presenter in these tests shares this one translator, so the status and tip texts are
// compared with the English literals as written.
const IdentityTranslator kEnglish;

// An A4 page at 100 %: 595 x 842 units.
PreviewPresenter preview(int pages) {
    // The page's height-to-width ratio is 842 / 595, about 1.415, and the expected cell sizes
    // below are derived from it.
    return PreviewPresenter(kEnglish, pages, 595, 842);
}

TEST(Preview, OpensOnPageOneWithOneWholePage) {
    PreviewPresenter p = preview(3);
    EXPECT_EQ(p.current(), 1);
    EXPECT_EQ(p.zoom(), Zoom::None);
    const auto cells = p.layout(800, 600);
    ASSERT_EQ(cells.size(), 1u);
    // Height limits: (600 - 18 - 2) = 580 high, 580 / ratio wide, at (1, 1).
    EXPECT_EQ(cells[0].height, 580);
    // 580 / 1.415 is about 409.9, and the cast cuts it to 409, which fits inside the 800-wide
    // area; that is why the height limits here.
    EXPECT_EQ(cells[0].width, static_cast<int>(580 / (842.0 / 595.0)));
    EXPECT_EQ(cells[0].x, 1);
    EXPECT_EQ(cells[0].y, 1);
    EXPECT_EQ(p.pagesStatus(), "Page 1 of 3");
    EXPECT_EQ(p.zoomStatus(), "No Zoom");
    EXPECT_EQ(p.pageEntryTip(), "Enter a page number from 1 to 3");
    // On page 1 of 3, only Next is enabled.
    EXPECT_FALSE(p.previousEnabled());
    EXPECT_TRUE(p.nextEnabled());
}

TEST(Preview, ThumbnailCellsAreCutRowByRowInProportion) {
    PreviewPresenter p = preview(10);
    p.setAcross(3);
    p.setDown(2);
    // A wide area: cell height (1000 - 18 - 5) / 2 = 488 limits; width follows the ratio.
    const auto cells = p.layout(3000, 1000);
    ASSERT_EQ(cells.size(), 6u);
    // 488 / 1.415 is about 344.8, so w is 344. Cells then step 347 across (x = 1, 348, 695) and
    // 491 down (y = 1, 492).
    const int w = static_cast<int>(488 / (842.0 / 595.0));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(cells[k].page, 1 + k);
        EXPECT_EQ(cells[k].x, 1 + (k % 3) * (w + 3));
        EXPECT_EQ(cells[k].y, 1 + (k / 3) * (488 + 3));
        EXPECT_EQ(cells[k].width, w);
        EXPECT_EQ(cells[k].height, 488);
    }
    // A tall area: cell width (300 - 8) / 3 = 97 limits.
    const auto narrow = p.layout(300, 2000);
    // In this tall area the height limit would be (2000 - 18 - 5) / 2 = 988, so the width of 97
    // limits instead and the height becomes 137.
    EXPECT_EQ(narrow[0].width, 97);
    EXPECT_EQ(narrow[0].height, static_cast<int>(97 * (842.0 / 595.0)));
    // The status counts the six pages the 3 x 2 grid shows, not only the current page.
    EXPECT_EQ(p.pagesStatus(), "Pages 1-6 of 10");
}

TEST(Preview, FivePagesTwoByTwo) {
    PreviewPresenter p = preview(5);
    p.setAcross(2);
    p.setDown(2);
    EXPECT_EQ(p.pagesStatus(), "Pages 1-4 of 5");
    // Next moves on by the four pages a 2 x 2 grid shows, so 1 becomes 5. Page 5 is the last page,
    // so only one cell is left.
    p.next();
    EXPECT_EQ(p.current(), 5);
    EXPECT_EQ(p.layout(800, 600).size(), 1u);
    EXPECT_EQ(p.pagesStatus(), "Page 5 of 5");
    EXPECT_FALSE(p.nextEnabled());
    p.next();
    EXPECT_EQ(p.current(), 5);
    // Previous steps back by four as well, from 5 to 1.
    p.previous();
    EXPECT_EQ(p.current(), 1);
    EXPECT_EQ(p.pagesStatus(), "Pages 1-4 of 5");
    EXPECT_FALSE(p.previousEnabled());
}

TEST(Preview, FourPagesTwoByTwoNextDoesNothing) {
    PreviewPresenter p = preview(4);
    p.setAcross(2);
    p.setDown(2);
    // All four pages already fit in one screen, so Next is disabled and calling it leaves page 1
    // in place.
    EXPECT_FALSE(p.nextEnabled());
    p.next();
    EXPECT_EQ(p.current(), 1);
    EXPECT_EQ(p.pagesStatus(), "Pages 1-4 of 4");
}

TEST(Preview, PreviousStopsAtPageOne) {
    PreviewPresenter p = preview(9);
    p.setAcross(2);
    p.setDown(2);
    p.showPage(3);
    // Stepping back four from page 3 would give -1; the presenter stops at page 1 instead.
    p.previous();
    EXPECT_EQ(p.current(), 1);
}

TEST(Preview, OnePageReportDisablesPaging) {
    PreviewPresenter p = preview(1);
    EXPECT_FALSE(p.pagingEnabled());
    EXPECT_FALSE(p.nextEnabled());
    EXPECT_FALSE(p.previousEnabled());
    EXPECT_EQ(p.pagesStatus(), "Page 1 of 1");
    // Two pages are enough to turn paging on.
    EXPECT_TRUE(preview(2).pagingEnabled());
}

TEST(Preview, PageEntryTakesTheNearestLimit) {
    PreviewPresenter p = preview(12);
    // Each pair is a typed page and the page shown. Anything below 1 goes to 1, anything above 12
    // goes to 12, and values in range are kept.
    const std::pair<int, int> cases[] = {{5, 5}, {0, 1}, {-3, 1}, {12, 12}, {13, 12}, {9999, 12}};
    for (const auto& [typed, shown] : cases) {
        p.showPage(typed);
        EXPECT_EQ(p.current(), shown) << typed;
    }
}

TEST(Preview, ClickingTheThirdThumbnailOfPagesFiveToEightOpensPageSevenAtPageWidth) {
    PreviewPresenter p = preview(10);
    p.setAcross(2);
    p.setDown(2);
    p.next();
    ASSERT_EQ(p.current(), 5);
    // The index is zero-based within the shown pages 5 to 8, so index 2 is page 7.
    p.clickThumbnail(2);
    EXPECT_EQ(p.current(), 7);
    EXPECT_EQ(p.zoom(), Zoom::PageWidth);
    EXPECT_EQ(p.pagesStatus(), "Page 7 of 10");
    EXPECT_EQ(p.zoomStatus(), "Zoom (Page Width)");
    EXPECT_FALSE(p.horizontalScrollBar());
    // While the view is zoomed, layout gives no thumbnail cells.
    EXPECT_TRUE(p.layout(800, 600).empty());
    p.clickZoomedPage();
    EXPECT_EQ(p.zoom(), Zoom::None);
    // The thumbnails come back starting at the zoomed page (7), not at 5 where the grid was
    // before.
    EXPECT_EQ(p.pagesStatus(), "Pages 7-10 of 10");
}

TEST(Preview, ZoomedModesPageByOneAndScaleThePage) {
    PreviewPresenter p = preview(3);
    struct Case {
        Zoom zoom;
        double factor;
        const char* status;
    };
    // Page Width scales the page to the width given: 1190 / 595 = 2.0. The percentage modes ignore
    // that width. Only the percentage modes show a horizontal scroll bar.
    const Case cases[] = {
        {Zoom::PageWidth, 1190.0 / 595.0, "Zoom (Page Width)"},
        {Zoom::P50, 0.5, "Zoom (50%)"},
        {Zoom::P75, 0.75, "Zoom (75%)"},
        {Zoom::P100, 1.0, "Zoom (100%)"},
        {Zoom::P200, 2.0, "Zoom (200%)"},
        {Zoom::P300, 3.0, "Zoom (300%)"},
    };
    for (const Case& c : cases) {
        p.setZoom(c.zoom);
        EXPECT_DOUBLE_EQ(p.factor(1190), c.factor);
        EXPECT_EQ(p.zoomStatus(), c.status);
        EXPECT_EQ(p.horizontalScrollBar(), c.zoom != Zoom::PageWidth);
    }
    p.setAcross(3);  // Across and Down switch back to the thumbnails
    EXPECT_EQ(p.zoom(), Zoom::None);
    p.setZoom(Zoom::P200);
    // While zoomed, Next and Previous move one page at a time and stop at the last page.
    p.next();
    p.next();
    EXPECT_EQ(p.current(), 3);
    EXPECT_EQ(p.pagesStatus(), "Page 3 of 3");
    p.next();
    EXPECT_EQ(p.current(), 3);
    p.previous();
    EXPECT_EQ(p.current(), 2);
    // Changing Down also leaves the zoom, the same way Across does.
    p.setDown(2);
    EXPECT_EQ(p.zoom(), Zoom::None);
}

}  // namespace
}  // namespace tp::reports
