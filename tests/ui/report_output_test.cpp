// Report pages written by the Qt renderer and read back by an independent reader: pdftotext must
// find on every page of the PDF (written directly, and printed through a QPrinter) the words the
// page items hold, accents included. Page images come out at the size the scale asks for.
#include <gtest/gtest.h>

#include <QPrinter>

#include "pdf_text.h"
#include "reports/composer.h"
#include "reports/ui/page_painter.h"
#include "support/temp_folder.h"

namespace tp::reports::ui {
namespace {

std::vector<Page> samplePages(const PageSize& size = PageSize::a4()) {
    PageFrame frame;
    frame.title = "Assignments Due Now or Earlier 2026-03-10";
    frame.options = {{"Include Secondary", true}, {"Summary Format", false}};
    frame.columns.line(FontRole::Heading).cell(0, 200, "Assignment").cell(300, 100, "Person");
    frame.printedOn = "Printed On 2026-03-10";
    frame.pageLabel = "Page:";
    frame.pageOf = "%1 of %2";
    PageComposer composer(size, frame);
    for (int i = 0; i < 90; ++i) {
        Band band;
        band.line().cell(0, 200, "Réunion numéro " + std::to_string(i)).cell(300, 100, "Zoë");
        composer.add(band);
    }
    return composer.finish();
}

TEST(ReportOutput, PdfTextIsThePageItemsText) {
    tp::test::TempFolder folder;
    const std::vector<Page> pages = samplePages();
    ASSERT_GT(pages.size(), 1u);
    const QString path = QString::fromStdString((folder.path() / "report.pdf").string());
    QString error;
    ASSERT_TRUE(writePdf(pages, PageSize::a4(), path, &error)) << error.toStdString();
    expectSameText(pages, path);
}

TEST(ReportOutput, PrinterPathWritesTheSameText) {
    tp::test::TempFolder folder;
    const std::vector<Page> pages = samplePages(PageSize::letter());
    const QString path = QString::fromStdString((folder.path() / "printed.pdf").string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(printPages(printer, pages, PageSize::letter()));
    expectSameText(pages, path);
}

TEST(ReportOutput, UnwritablePdfFailsAndLeavesNothing) {
    tp::test::TempFolder folder;
    const auto missing = folder.path() / "no such folder" / "report.pdf";
    QString error;
    EXPECT_FALSE(
        writePdf(samplePages(), PageSize::a4(), QString::fromStdString(missing.string()), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ReportOutput, PageImagesFollowTheScale) {
    const std::vector<Page> pages = samplePages();
    for (double scale : {0.5, 1.0, 3.0}) {
        const QImage image = pageImage(pages[0], PageSize::letter(), scale);
        EXPECT_EQ(image.width(), static_cast<int>(std::ceil(612 * scale)));
        EXPECT_EQ(image.height(), static_cast<int>(std::ceil(792 * scale)));
        // Something is drawn: not every pixel is white.
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; y += 2)
            for (int x = 0; x < image.width() && !inked; x += 2)
                inked = image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(inked) << scale;
    }
}

}  // namespace
}  // namespace tp::reports::ui
