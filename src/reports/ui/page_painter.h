// Drawing report pages with QPainter: the one renderer behind the printer, PDF files and the
// preview's page images. Items are placed in device units computed from points, and fonts are
// given in points, so every device shows the same page at its own resolution; text is drawn as
// text, so a PDF can be searched and copied.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "reports/page.h"

class QPainter;
class QPrinter;

namespace tp::reports::ui {

// Draws the page on a device whose origin is the paper's top left corner, `dotsPerPoint` device
// units to the point.
void paintPage(QPainter& painter, const Page& page, double dotsPerPoint);

// The page as an image `scale` pixels to the point, white paper.
QImage pageImage(const Page& page, const PageSize& size, double scale);

// Writes the pages to a PDF file; false with a reason when the file could not be written.
bool writePdf(const std::vector<Page>& pages, const PageSize& size, const QString& path,
              QString* error = nullptr);

// Sends the pages to the printer (already set up: queue, copies, file), one sheet each.
bool printPages(QPrinter& printer, const std::vector<Page>& pages, const PageSize& size);

}  // namespace tp::reports::ui
