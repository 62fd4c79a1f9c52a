// The QPainter renderer. A run that is still wider than its box on a given device is shortened
// with an ellipsis rather than spilling over its neighbour. PDF files are written through a
// QSaveFile, so a failed write leaves no half-written file behind.
#include "reports/ui/page_painter.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>

namespace tp::reports::ui {

namespace {

constexpr int kPdfResolution = 600;

QFont fontFor(FontRole role) {
    // A new font is built for each text item from its role. Title and Heading are the only bold
    // roles.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize(role));
    font.setBold(role == FontRole::Title || role == FontRole::Heading);
    // No ligatures: a PDF reader would give "ﬃ" for the "ffi" of "Office", and a search for the
    // word in the file would miss it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

Qt::Alignment alignmentOf(Align align) {
    switch (align) {
        case Align::Left:
            return Qt::AlignLeft;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
    }
    // This is reached only by a value outside the Align enum.
    return Qt::AlignLeft;
}

QPageSize qtPageSize(const PageSize& size) {
    // Sizes are given in points. FuzzyMatch lets Qt take a standard paper size when the given size
    // is close to one.
    return QPageSize(QSizeF(size.width, size.height), QPageSize::Point,
                     QString::fromStdString(size.name), QPageSize::FuzzyMatch);
}

}  // namespace

// k turns page points into device units, and the pen is 0.6 points wide at any k. Saving and
// restoring the painter leaves the caller's pen, brush and font unchanged.
void paintPage(QPainter& painter, const Page& page, double k) {
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(0.6 * k);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const PageItem& item : page.items) {
        const QRectF box(item.x * k, item.y * k, item.w * k, item.h * k);
        switch (item.kind) {
            case PageItem::Kind::Text: {
                if (item.text.empty()) break;
                const QFont font = fontFor(item.role);
                painter.setFont(font);
                // The metrics are taken on the painter's device, so eliding follows that device's
                // resolution and not the screen's.
                const QFontMetricsF metrics(painter.font(), painter.device());
                const QString text = metrics.elidedText(QString::fromStdString(item.text),
                                                        Qt::ElideRight, box.width());
                painter.drawText(box, alignmentOf(item.align) | Qt::AlignVCenter, text);
                break;
            }
            case PageItem::Kind::Line:
                // A line item runs from its box's top-left corner to its bottom-right corner, so a
                // height of 0 gives a horizontal rule.
                painter.drawLine(box.topLeft(), box.bottomRight());
                break;
            case PageItem::Kind::Box:
                painter.drawRect(box);
                // A ticked box gets both diagonals drawn across it.
                if (item.ticked) {
                    painter.drawLine(box.topLeft(), box.bottomRight());
                    painter.drawLine(box.bottomLeft(), box.topRight());
                }
                break;
        }
    }
    painter.restore();
}

QImage pageImage(const Page& page, const PageSize& size, double scale) {
    // Sizes are rounded up so the whole page fits. For example, 612 by 792 points at scale 2 gives
    // a 1224 by 1584 image.
    QImage image(static_cast<int>(std::ceil(size.width * scale)),
                 static_cast<int>(std::ceil(size.height * scale)), QImage::Format_RGB32);
    // Fonts are sized by the image's resolution: `scale` pixels to the point is 72 x scale dpi.
    const int dotsPerMeter = static_cast<int>(std::lround(scale * 72.0 / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // Format_RGB32 starts with undefined pixels, so the page is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, scale);
    return image;
}

bool writePdf(const std::vector<Page>& pages, const PageSize& size, const QString& path,
              QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    {
        // The writer and painter live in this inner scope. When they are destroyed, the PDF is
        // finished into the file before commit.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(qtPageSize(size));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("TASKPILOT Multi-User"));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            if (error) *error = QStringLiteral("PDF");
            // Cancelling writing makes sure the target path is never replaced by a partial file.
            file.cancelWriting();
            return false;
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            paintPage(painter, pages[i], kPdfResolution / 72.0);
        }
    }
    // Commit is where the written data replaces the target. Its failure is reported with the
    // file's own error text.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool printPages(QPrinter& printer, const std::vector<Page>& pages, const PageSize& size) {
    // With full page on, coordinate 0,0 is the paper's corner, matching the zero margins used for
    // the PDF.
    printer.setFullPage(true);
    printer.setPageSize(qtPageSize(size));
    QPainter painter(&printer);
    if (!painter.isActive()) return false;
    // The scale comes from the printer's own resolution, so any dpi the printer chose is honoured.
    const double k = printer.resolution() / 72.0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A failed page break stops printing and returns false.
        if (i > 0 && !printer.newPage()) return false;
        paintPage(painter, pages[i], k);
    }
    // The result of end() becomes the result, so a failure to finish the job is reported as not
    // printed.
    return painter.end();
}

}  // namespace tp::reports::ui
