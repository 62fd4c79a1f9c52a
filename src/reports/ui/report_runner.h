// Running a report in the desktop program: the progress window "Generating Report" with its
// percentage and Cancel, the preview, Qt's print dialog (the printer chosen last is remembered in
// this station's settings) and "Save as PDF". The page size follows the printer's page.
#pragma once

#include <functional>

#include "reports/report_job.h"

class QPrinter;
class QWidget;

namespace tp::reports::ui {

struct ReportDesk {
    // Sets the printer up before printing (the print dialog); false when the user cancelled.
    // The printer comes preset to the printer chosen last at this station.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    // Shows the preview; true when the user chose Print. Null: the Report Preview window.
    std::function<bool(const std::vector<Page>&, const PageSize&, QWidget* parent)> preview;
    // The pages go to a PDF file chosen by the user instead of the printer.
    bool toPdf = false;
};

// Qt's print dialog.
bool showPrintDialog(QPrinter& printer, QWidget* parent);

// Runs the report of the kind with the session's report options and returns how it ended.
JobEnd runReportWindow(shell::Session& session, ReportKind kind, QWidget* parent,
                       const ReportDesk& desk = {showPrintDialog, nullptr});

}  // namespace tp::reports::ui
