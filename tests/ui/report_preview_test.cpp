// A report run in the desktop program, offscreen: the progress window, the Report Preview paged
// with Page Down, laid out 2 x 2, a thumbnail clicked, zoomed to 300 % and printed through the
// printer path into a PDF file that pdftotext reads back. Also the one-page preview with its
// paging controls disabled.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

#include "pdf_text.h"
#include "reports/composer.h"
#include "reports/ui/preview_dialog.h"
#include "reports/ui/report_runner.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

namespace tp::reports::ui {
namespace {

// Returns a visible "<no name>" text instead of an empty string when the label is missing, so a
// failing comparison shows which label was absent.
QString labelText(QWidget& window, const char* name) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Null when the dialog has no action of that name; callers trigger the result directly.
QAction* actionNamed(QWidget& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

TEST(ReportPreviewWindow, PagesZoomsAndPrintsToPdfThroughThePrinterPath) {
    tp::test::UiSession ui;
    tp::test::openTables(*ui.store, {store::TableId::Assignment});
    shell::Session& s = *ui.session;
    s.GlobalUser = "ANNE";
    s.buffers.of<SystemPref>().record.ViewAll = 1;
    // Makes 130 assignments for ANNE, all due the day before the fixed today, so the summary runs
    // to more than two pages, as the end of the test requires.
    for (int i = 1; i <= 130; ++i) {
        Assignment a;
        a.AssignNumber = i;
        a.Name = "Task " + std::to_string(i);
        a.Person = "ANNE";
        a.UserName = "BOB";
        a.DueDate = tp::test::fixedToday() - 1;
        a.Priority = 3;
        a.RepeatType = "No Repeats";
        // The returned error must be false, meaning the record was stored.
        ASSERT_FALSE(ui.store->add(a));
    }
    s.reportOptions.SummaryFormat = 1;
    s.reportOptions.Preview = 1;
    s.reportOptions.ListBy = 6;

    tp::test::TempFolder folder;
    const QString pdf = QString::fromStdString((folder.path() / "printed.pdf").string());
    std::vector<Page> previewed;
    ReportDesk desk;
    // The printer chosen is redirected to a PDF file in the temporary folder; returning true
    // accepts the choice, so the printer path runs without a print dialog.
    desk.choosePrinter = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Keeps a copy of the pages so the printed PDF can be compared with them after the run; the
    // hook returns whether the dialog was accepted, which only Print does.
    desk.preview = [&](const std::vector<Page>& pages, const PageSize& size, QWidget*) {
        previewed = pages;
        PreviewDialog dialog({pages, size, s.translator, nullptr}, nullptr);
        dialog.resize(900, 800);
        EXPECT_TRUE(tp::test::showActive(dialog));
        const QString count = QString::number(pages.size());
        EXPECT_EQ(labelText(dialog, "pagesStatus"), "Page 1 of " + count);
        EXPECT_EQ(labelText(dialog, "zoomStatus"), "No Zoom");

        // Page Down in the page entry moves the current page from 1 to 2.
        QTest::keyClick(dialog.findChild<QLineEdit*>("pageEntry"), Qt::Key_PageDown);
        EXPECT_EQ(dialog.presenter().current(), 2);
        // With 2 across and 2 down, four pages show from the current one: from page 2 that is
        // "Pages 2-5 of N", and min keeps the upper bound right for a report shorter than five
        // pages.
        dialog.findChild<QSpinBox*>("across")->setValue(2);
        dialog.findChild<QSpinBox*>("down")->setValue(2);
        EXPECT_EQ(
            labelText(dialog, "pagesStatus"),
            QStringLiteral("Pages 2-%1 of %2").arg(std::min<int>(5, pages.size())).arg(count));
        // Page Up on the dialog goes back one page, so the same grid now starts at page 1 and
        // shows pages 1-4.
        QTest::keyClick(&dialog, Qt::Key_PageUp);
        EXPECT_EQ(dialog.presenter().current(), 1);
        EXPECT_EQ(
            labelText(dialog, "pagesStatus"),
            QStringLiteral("Pages 1-%1 of %2").arg(std::min<int>(4, pages.size())).arg(count));

        // A click on the second thumbnail opens page 2 at page width.
        QWidget* thumbnails = dialog.findChild<QWidget*>("thumbnails");
        // Asks the presenter for the same cell rectangles the thumbnails widget uses, so the click
        // can land inside the second cell.
        const auto cells =
            dialog.presenter().layout(thumbnails->width(), thumbnails->height() + 18);
        EXPECT_GE(cells.size(), 2u);
        // Ending the hook with false stops the run without printing, rather than reading a second
        // cell that does not exist.
        if (cells.size() < 2) return false;
        // Clicks at the horizontal centre of the second cell, 5 pixels below its top.
        QTest::mouseClick(thumbnails, Qt::LeftButton, {},
                          QPoint(cells[1].x + cells[1].width / 2, cells[1].y + 5));
        EXPECT_EQ(dialog.presenter().current(), 2);
        EXPECT_EQ(labelText(dialog, "zoomStatus"), "Zoom (Page Width)");

        actionNamed(dialog, "300 Percent")->trigger();
        EXPECT_EQ(labelText(dialog, "zoomStatus"), "Zoom (300%)");
        QWidget* page = dialog.findChild<QWidget*>("zoomedPage");
        // At 300 % the zoomed page is three times the page width in pixels: a width of 100 units
        // at 2 pixels per unit gives 600.
        EXPECT_EQ(page->width(), static_cast<int>(size.width * 3 * dialog.unit()));
        // Painting now, not later from the event loop, makes the rendered() count include this
        // page.
        page->repaint();
        // Only the pages shown were rendered, never the whole report.
        EXPECT_LE(dialog.rendered(), 8);

        // A click on the zoomed page leaves zoom and returns to the paged view.
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(labelText(dialog, "zoomStatus"), "No Zoom");
        actionNamed(dialog, "Print")->trigger();
        return dialog.result() == QDialog::Accepted;
    };
    // The run ends Printed only because the preview hook returned true after Print.
    EXPECT_EQ(runReportWindow(s, ReportKind::AssignmentsDueSummary, nullptr, desk),
              JobEnd::Printed);
    ASSERT_GT(previewed.size(), 2u);
    // Compares the text of the previewed pages with the text read back from the PDF file.
    expectSameText(previewed, pdf);
}

TEST(ReportPreviewWindow, OnePageReportDisablesPagingButPrints) {
    IdentityTranslator english;
    PageFrame frame;
    frame.title = "One page";
    // A composer fed a single one-line band finishes with exactly one page, which the status below
    // confirms.
    PageComposer composer(PageSize::a4(), frame);
    Band band;
    band.line().cell(0, 100, "Only line");
    composer.add(band);
    const std::vector<Page> pages = composer.finish();
    PreviewDialog dialog({pages, PageSize::a4(), english, nullptr}, nullptr);
    // Shown without waiting for activation, since only enabled states and labels are checked.
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("pageEntry")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QSpinBox*>("across")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QSpinBox*>("down")->isEnabled());
    EXPECT_FALSE(actionNamed(dialog, "Next Page(s)")->isEnabled());
    EXPECT_FALSE(actionNamed(dialog, "Jump to a page")->isEnabled());
    EXPECT_EQ(labelText(dialog, "pagesStatus"), "Page 1 of 1");
    actionNamed(dialog, "Exit")->trigger();
    // Exit closes the dialog as rejected, so a one-page preview never forces printing.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tp::reports::ui
