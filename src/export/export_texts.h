// What an export tells the user, the same in the window and on the command line: why it could not
// start, one line per table (written, cut short by a read error, not written, cancelled, with the
// fields that could not be written exactly), and one closing line. Every text is translated.
#pragma once

#include <string>

#include "export/export_run.h"
#include "store/translator.h"

namespace tp::exporting {

// Why the run could not start; empty when it started.
std::string startErrorText(const ExportRun& run, const Translator& tr);
// One line for a table whose run is over: "ASSIGNMENT: 1200 records written to ASSIGNME.DBF."
std::string tableSummary(const TableReport& report, const Translator& tr);
// The closing line: all tables written, or how many were not.
std::string runSummary(const ExportRun& run, const Translator& tr);
// The title of the export window of a format.
std::string windowTitle(ExportFormat format, const Translator& tr);

}  // namespace tp::exporting
