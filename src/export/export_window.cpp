// The folder is remembered as soon as it is chosen (a failed export still offers it next time, so
// the user can retry after freeing the folder). Percentages are of records; a table or export
// without records counts as done once it is passed.
#include "export/export_window.h"

#include "export/export_texts.h"

namespace tp::exporting {

namespace {

// translated-texts begin
constexpr std::string_view kChooseFolder = "Choose the folder for the exported files";
// The text shown while the run works, from busyText().
constexpr std::string_view kExportingFiles = "Exporting Files";
constexpr std::string_view kTableOf = "Table %1 of %2: %3";
constexpr std::string_view kCancel = "Cancel";
// translated-texts end

int percent(std::int64_t done, std::int64_t total) {
    // A total of 0 or less gives 0. Integer division truncates, and the result is capped at 100: 2
    // of 3 gives 66, and 5 of 4 gives 100.
    if (total <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(100, done * 100 / total));
}

}  // namespace

// Only stores the references and sets up the holder for the tables. Nothing is opened until
// open().
ExportWindow::ExportWindow(shell::Session& session, ExportFormat format, FolderChooser& folders,
                           int pageSize)
    : session_(session),
      format_(format),
      folders_(folders),
      pageSize_(pageSize),
      tables_(session.store, session.opener) {}

ExportWindow::~ExportWindow() = default;

// First asks for a folder, offering the one remembered in the main settings file. Choosing none
// returns false with nothing changed. The chosen folder is saved before the tables are opened and
// the run is started. If the run cannot start, the reason is shown, the run is dropped and the
// tables are released, so the window has no run.
bool ExportWindow::open() {
    shell::IniFile& ini = session_.settings.mainFile();
    FolderQuestion question{session_.translator.translate(kChooseFolder),
                            ini.get(shell::kMainSection, kExportFolderKey).value_or("")};
    const std::optional<std::filesystem::path> folder = folders_.chooseFolder(question);
    if (!folder) return false;
    ini.set(shell::kMainSection, kExportFolderKey, folder->string());
    session_.settings.save();  // a settings file that cannot be written only forgets the folder

    std::vector<store::TableId> ids;
    for (const ExportTable& t : exportTables())
        ids.push_back(t.table);
    if (!tables_.open(ids)) return false;  // the program has been ended
    run_ =
        std::make_unique<ExportRun>(session_.store, format_, *folder, session_.today(), pageSize_);
    if (run_->start()) return true;
    session_.prompter.show(
        {title(), startErrorText(*run_, session_.translator), Icon::Warning, kOk, kOk});
    run_.reset();
    tables_.release();
    return false;
}

// False when no run was created, which ends the caller's stepping at once.
bool ExportWindow::step() {
    return run_ && run_->step();
}

// Keeps run_, so close() can still show the cancelled summary.
void ExportWindow::cancel() {
    if (run_) run_->cancel();
}

// Cancels a run that has not finished, releases the tables, and shows the summary. The Information
// icon is used only for a complete run. run_ is kept, so the progress texts still read from it
// afterwards.
void ExportWindow::close() {
    if (!run_) return;
    if (!run_->finished()) run_->cancel();
    tables_.release();
    session_.prompter.show(
        {title(), summary(), run_->complete() ? Icon::Information : Icon::Warning, kOk, kOk});
}

std::string ExportWindow::title() const {
    return windowTitle(format_, session_.translator);
}

std::string ExportWindow::busyText() const {
    return session_.translator.translate(kExportingFiles);
}

std::string ExportWindow::cancelText() const {
    return session_.translator.translate(kCancel);
}

// While the files are being published, p.table equals the number of tables, so the index is capped
// at the last table: with 12 tables this shows "Table 12 of 12" and not 13. The number shown
// counts from 1.
std::string ExportWindow::tableText() const {
    if (!run_) return {};
    const ExportProgress p = run_->progress();
    const std::size_t shown =
        std::min<std::size_t>(static_cast<std::size_t>(p.table), run_->reports().size() - 1);
    return mergeString(
        session_.translator.translate(kTableOf),
        {std::to_string(shown + 1), std::to_string(p.tables), run_->reports()[shown].label});
}

// This is 0 whenever no table is open, which includes between tables.
int ExportWindow::tablePercent() const {
    if (!run_) return 0;
    const ExportProgress p = run_->progress();
    return percent(p.tableDone, p.tableTotal);
}

// A finished run shows 100 whatever its outcome, so a run with no records at all still ends full.
// Before that, the figure is of records over all tables.
int ExportWindow::overallPercent() const {
    if (!run_) return 0;
    const ExportProgress p = run_->progress();
    if (run_->finished()) return 100;
    return percent(p.allDone, p.allTotal);
}

// A cancelled run shows only the closing line. Otherwise each table's line comes first, one per
// line.
std::string ExportWindow::summary() const {
    if (!run_) return {};
    std::string text;
    if (!run_->cancelled())
        for (const TableReport& r : run_->reports())
            text += tableSummary(r, session_.translator) + "\n";
    return text + runSummary(*run_, session_.translator);
}

}  // namespace tp::exporting
