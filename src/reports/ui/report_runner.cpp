// The progress window lays pages out in slices of about 40 ms between event-loop turns, so a click
// on Cancel takes effect within a tenth of a second, while the slices are long enough that the
// event loop costs next to nothing against the layout itself.
#include "reports/ui/report_runner.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/ui/page_painter.h"
#include "reports/ui/preview_window.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_file_chooser.h"
#include "shell/ui/qt_text.h"

namespace tp::reports::ui {

namespace {

using shell::ui::toQString;
using shell::ui::toStdString;

// translated-texts begin
constexpr const char* kGenerating = "Generating Report";
constexpr const char* kCancel = "Cancel";
constexpr const char* kPdfTitle = "Save the report as PDF";
constexpr const char* kPdfType = "PDF files";
constexpr const char* kPdfNotWritten = "The file %1 could not be written.";
// translated-texts end

constexpr std::string_view kPrinterKey = "Printer";
// The time is checked only between calls to job.step, so a slice can run past 40 ms by the length
// of one step of 64 records.
constexpr int kSliceMs = 40;
constexpr int kRecordsPerCheck = 64;

// Passed to ReportJob as its way of writing a day as a short date.
std::string shortDate(Long day) {
    return toStdString(shell::ui::shortDateText(day));
}

// The page the printer prints on, A4 unless it is US Letter (or another size it names).
PageSize pageSizeOf(const QPrinter& printer) {
    // An unknown or invalid page size is treated as A4; any other named size keeps its name and
    // its size in points.
    const QPageSize page = printer.pageLayout().pageSize();
    if (page.id() == QPageSize::Letter) return PageSize::letter();
    if (page.id() == QPageSize::A4 || !page.isValid()) return PageSize::a4();
    const QSizeF points = page.size(QPageSize::Point);
    return {toStdString(page.name()), static_cast<float>(points.width()),
            static_cast<float>(points.height())};
}

void rememberPrinter(shell::Session& session, const QPrinter& printer) {
    // Only a real printer with a name is stored; output to a PDF or other file leaves the stored
    // name as it was. A failure to save the settings is ignored.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return;
    session.settings.mainFile().set(shell::kMainSection, kPrinterKey,
                                    toStdString(printer.printerName()));
    static_cast<void>(session.settings.save());
}

void presetPrinter(shell::Session& session, QPrinter& printer) {
    const auto name = session.settings.mainFile().get(shell::kMainSection, kPrinterKey);
    // With no stored name, or an empty one, the printer keeps Qt's default choice.
    if (name && !name->empty()) printer.setPrinterName(toQString(*name));
}

// True when the file was written.
bool saveAsPdf(shell::Session& session, const std::vector<Page>& pages, const PageSize& size,
               QWidget* parent) {
    const Translator& tr = session.translator;
    shell::ui::QtFileChooser files(parent);
    const auto path =
        files.chooseSaveFile({tr.translate(kPdfTitle), {{tr.translate(kPdfType), "*.pdf"}}});
    // Cancelling the file chooser returns false without a message.
    if (!path) return false;
    QString error;
    if (writePdf(pages, size, toQString(path->string()), &error)) return true;
    // The message gives the path and, on a new line, the reason writePdf gave.
    MessageBox box;
    box.text =
        mergeString(tr.translate(kPdfNotWritten), {path->string()}) + "\n" + toStdString(error);
    session.prompter.show(box);
    return false;
}

class DesktopOutputs final : public ReportOutputs {
  public:
    DesktopOutputs(shell::Session& s, const ReportDesk& desk, QWidget* parent)
        : session_(s), desk_(desk), parent_(parent) {}

    bool preview(const std::vector<Page>& pages, const PageSize& size) override {
        // A preview given in the desk replaces the Report Preview window. The Save as PDF callback
        // holds pages and size by reference, which stay valid while runPreview runs.
        if (desk_.preview) return desk_.preview(pages, size, parent_);
        return runPreview({pages, size, session_.translator,
                           [&](QWidget* owner) { saveAsPdf(session_, pages, size, owner); }},
                          parent_);
    }
    bool print(const std::vector<Page>& pages, const PageSize& size) override {
        // Saving as PDF replaces printing entirely: no print dialog, and nothing is remembered
        // about the printer.
        if (desk_.toPdf) return saveAsPdf(session_, pages, size, parent_);
        QPrinter printer(QPrinter::HighResolution);
        presetPrinter(session_, printer);
        // When the user cancels the printer choice, nothing is printed and the printer is not
        // stored.
        if (!desk_.choosePrinter(printer, parent_)) return false;
        rememberPrinter(session_, printer);
        shell::ui::showBusy(true);
        const bool printed = printPages(printer, pages, size);
        shell::ui::showBusy(false);
        return printed;
    }

  private:
    shell::Session& session_;
    const ReportDesk& desk_;
    QWidget* parent_;
};

}  // namespace

bool showPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

JobEnd runReportWindow(shell::Session& session, ReportKind kind, QWidget* parent,
                       const ReportDesk& desk) {
    // This printer only supplies the preset printer's page size for the layout; printing later
    // sets up a printer of its own.
    QPrinter printer;
    presetPrinter(session, printer);
    ReportJob job(session, kind, shortDate, pageSizeOf(printer));
    shell::ui::QtFileChooser files(parent);
    // When the job does not start, it ends at once without a progress window.
    if (!job.start(files)) return job.end();

    const Translator& tr = session.translator;
    QDialog progress(parent);
    progress.setObjectName(QStringLiteral("reportProgress"));
    progress.setWindowTitle(toQString(tr.translate(kGenerating)));
    auto* layout = new QVBoxLayout(&progress);
    auto* label = new QLabel(toQString(job.progressText()), &progress);
    label->setObjectName(QStringLiteral("progressText"));
    label->setMinimumWidth(240);
    layout->addWidget(label);
    auto* cancel = new QPushButton(toQString(tr.translate(kCancel)), &progress);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    bool cancelled = false;
    // Cancel, Escape and closing the window all set the same flag, which the loop reads after each
    // turn of the event loop.
    QObject::connect(cancel, &QPushButton::clicked, &progress, [&] { cancelled = true; });
    QObject::connect(&progress, &QDialog::rejected, &progress, [&] { cancelled = true; });
    progress.setModal(true);
    progress.show();
    shell::ui::showBusy(true);
    int shown = -1;
    for (bool more = true; more && !cancelled;) {
        QElapsedTimer slice;
        slice.start();
        while (more && slice.elapsed() < kSliceMs)
            more = job.step(kRecordsPerCheck);
        // The label is rewritten only when the percentage changes, not after every slice.
        if (job.percent() != shown) {
            shown = job.percent();
            label->setText(toQString(job.progressText()));
        }
        // Handles the clicks and repaints that came during the slice; this is the only point where
        // Cancel can take effect.
        QApplication::processEvents();
    }
    shell::ui::showBusy(false);
    progress.hide();
    // A cancelled job is told so before it ends and never reaches the preview or the printer.
    if (cancelled) {
        job.cancel();
        return job.end();
    }
    DesktopOutputs outputs(session, desk, parent);
    return job.finish(outputs);
}

}  // namespace tp::reports::ui
