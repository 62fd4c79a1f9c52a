// The "Report Selection" window: a thin view over SelectionPresenter. Print runs the chosen
// report with the options ticked here and closes the window; Cancel closes it. The selectors and
// "Cal" open their windows through `windows`.
#pragma once

#include "reports/ui/report_runner.h"
#include "shell/windows.h"

class QWidget;

namespace tp::reports::ui {

// Opens the window modally over `parent`.
void runReportSelection(shell::Session& session, shell::Windows& windows, QWidget* parent,
                        const ReportDesk& desk = {showPrintDialog, nullptr});

}  // namespace tp::reports::ui
