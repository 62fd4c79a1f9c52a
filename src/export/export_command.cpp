// The command refuses a data folder without data files instead of letting the store create empty
// ones there, so a mistyped --data never exports (and leaves behind) an empty installation.
#include "export/export_command.h"

#include "export/export_texts.h"
#include "shell/owner_password.h"
#include "store/store.h"

namespace tp::exporting {

namespace fs = std::filesystem;

namespace {

// translated-texts begin
constexpr std::string_view kUsage = "Usage: taskpilot export --dbase|--csv FOLDER [--data FOLDER]";
constexpr std::string_view kNoDataFile = "There is no data file %1 in the folder %2.";
constexpr std::string_view kCannotConnect = "The data files in %1 cannot be opened: %2";
// translated-texts end

constexpr std::string_view kDataFileName = "TPLDATA.DAT";

}  // namespace

// Each option may appear once, and --dbase or --csv takes the next argument as the output folder.
// A second format, a repeated --data, an option with no value after it, or any other word is
// copied into `error` and ends parsing: ["--csv", "out", "--data"] sets error to "--data". With no
// format at all, or an empty folder, the result is nothing and `error` stays empty.
std::optional<ExportCommand> parseExportCommand(std::span<const std::string_view> args,
                                                std::string& error) {
    ExportCommand command;
    bool format = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "--dbase" || a == "--csv") && hasValue && !format) {
            command.format = a == "--csv" ? ExportFormat::Csv : ExportFormat::DBase;
            command.folder = args[++i];
            format = true;
        } else if (a == "--data" && hasValue && !command.dataFolder) {
            command.dataFolder = fs::path(args[++i]);
        } else {
            error = std::string(a);
            return std::nullopt;
        }
    }
    // This case leaves `error` empty, so the caller prints only the usage line.
    if (!format || command.folder.empty()) return std::nullopt;
    return command;
}

std::string exportUsage(const Translator& tr) {
    return tr.translate(kUsage);
}

// The checks run in this order: parse the arguments, check for the data file, connect, start the
// run. Each failure writes one message to `err` and returns kExitUsage before anything is
// exported.
int runExportCommand(std::span<const std::string_view> args, const shell::Settings& settings,
                     const Clock& clock, const Translator& tr, std::ostream& out,
                     std::ostream& err) {
    std::string wrong;
    const std::optional<ExportCommand> command = parseExportCommand(args, wrong);
    if (!command) {
        // `wrong` is empty when only the format or folder was missing, and then just the usage
        // line is printed.
        if (!wrong.empty()) err << wrong << '\n';
        err << exportUsage(tr) << '\n';
        return kExitUsage;
    }
    store::StoreOptions options;
    options.folder = command->dataFolder.value_or(settings.dataFolder());
    std::error_code ec;
    // The check runs before Store::connect. With the error_code overload, a path that cannot be
    // examined also counts as having no data file.
    if (!fs::is_regular_file(options.folder / kDataFileName, ec)) {
        err << mergeString(tr.translate(kNoDataFile), {kDataFileName, options.folder.string()})
            << '\n';
        return kExitUsage;
    }
    // The owner password this station kept, when the installation has its own.
    if (auto kept = shell::OwnerPasswords(settings.configFolder()).find(options.folder))
        options.ownerPassword = *kept;
    store::Error error;
    const std::unique_ptr<store::Store> store = store::Store::connect(options, error);
    if (!store) {
        err << mergeString(tr.translate(kCannotConnect),
                           {options.folder.string(), error.describe()})
            << '\n';
        return kExitUsage;
    }
    // The run uses the default page size, and the date for the dBase headers comes from the clock.
    ExportRun run(*store, command->format, command->folder, today(clock));
    if (!run.start()) {
        err << startErrorText(run, tr) << '\n';
        return kExitUsage;
    }
    // Runs every table and publishes the files. The reports are final only after this call.
    run.runToEnd();
    for (const TableReport& r : run.reports()) {
        const std::string line = tableSummary(r, tr);
        out << line << '\n';
        // A table that was not written appears on both streams, so a scheduled run that keeps only
        // `err` still sees it.
        if (r.outcome != TableOutcome::Written) err << line << '\n';
    }
    out << runSummary(run, tr) << '\n';
    if (!run.complete()) err << runSummary(run, tr) << '\n';
    // kExitIncomplete covers any table that was not written, a run that was cancelled, and a run
    // that never finished.
    return run.complete() ? 0 : kExitIncomplete;
}

}  // namespace tp::exporting
