// The export without a window: the arguments it takes, the exit code (0 only when every table was
// written), one summary line per table on stdout and errors on stderr, and a data folder without
// data files refused instead of filled with new empty ones.
#include <sstream>

#include "export/export_command.h"
#include "export_fixture.h"

namespace tp::exporting::test {
namespace {

namespace fs = std::filesystem;

// Each case gives the arguments, whether they parse, and the expected format, folder, data folder
// and the argument reported as wrong. Options may come in any order and --data is optional. A
// missing folder after an option reports that option, a second format reports the second, and no
// arguments or no format reports no argument at all.
TEST(ExportCommandArguments, AreParsedOrRefused) {
    struct Case {
        std::vector<std::string_view> args;
        bool ok;
        ExportFormat format;
        const char* folder;
        const char* data;
        const char* wrong;
    };
    const Case cases[] = {
        {{"--dbase", "out"}, true, ExportFormat::DBase, "out", "", ""},
        {{"--csv", "out", "--data", "d"}, true, ExportFormat::Csv, "out", "d", ""},
        {{"--data", "d", "--dbase", "out"}, true, ExportFormat::DBase, "out", "d", ""},
        {{}, false, {}, "", "", ""},
        {{"--dbase"}, false, {}, "", "", "--dbase"},
        {{"--csv", "out", "--data"}, false, {}, "", "", "--data"},
        {{"--xml", "out"}, false, {}, "", "", "--xml"},
        {{"--dbase", "a", "--csv", "b"}, false, {}, "", "", "--csv"},
        {{"--data", "d"}, false, {}, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string wrong;
        const auto command = parseExportCommand(c.args, wrong);
        ASSERT_EQ(command.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(wrong, c.wrong);
        if (!command) continue;
        EXPECT_EQ(command->format, c.format);
        EXPECT_EQ(command->folder, c.folder);
        // An absent data folder compares as an empty string.
        EXPECT_EQ(command->dataFolder.value_or(""), c.data);
    }
}

class ExportCommandTest : public ExportTest {
  protected:
    // Clears both streams, loads the settings from the config folder (empty unless a test writes
    // TASKPILM.INI there), and runs with a fixed clock at kToday.
    int run(std::vector<std::string_view> args) {
        out_.str("");
        err_.str("");
        const shell::Settings settings = shell::Settings::load(config.path());
        const FixedClock clock({kToday, 0});
        return runExportCommand(args, settings, clock, IdentityTranslator(), out_, err_);
    }
    tp::test::TempFolder config;
    std::ostringstream out_, err_;
};

TEST_F(ExportCommandTest, WritesEveryTableAndSaysSoPerTable) {
    const std::string target = out().string(), folder = data().string();
    EXPECT_EQ(run({"--dbase", target, "--data", folder}), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");
    const std::string printed = out_.str();
    // Twelve table lines and the run summary make 13 in all; ASSIGNMENT comes first, and USERS is
    // reported under its table name though its file is USERSDBF.DBF.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 13) << printed;
    EXPECT_EQ(printed.rfind("ASSIGNMENT: 2 records written to ASSIGNME.DBF. 1 fields held", 0), 0u);
    EXPECT_NE(printed.find("\nUSERS: 2 records written to USERSDBF.DBF.\n"), std::string::npos);
    EXPECT_NE(printed.find("\nExport complete: 12 tables written to " + target + ".\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(out() / "ANNIVERS.DBF"));

    // A CSV run into the same folder, which now holds the dBase files, also succeeds.
    EXPECT_EQ(run({"--csv", target, "--data", folder}), 0) << err_.str();
    EXPECT_TRUE(fs::exists(out() / "USERS.CSV"));
}

TEST_F(ExportCommandTest, AnIncompleteExportFailsWithTheTableOnStderr) {
    // Dropping PROJUSER makes that one table fail to read.
    ASSERT_TRUE(store().execRaw("DROP TABLE PROJUSER").ok());
    EXPECT_EQ(run({"--dbase", out().string(), "--data", data().string()}), kExitIncomplete);
    const std::string errors = err_.str();
    // The failed table's line opens stderr and the incomplete summary follows it there, while
    // PROJASSN.DBF is still written.
    EXPECT_EQ(errors.rfind("PROJUSER: reading stopped with an error after 0 records: ", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("\nExport incomplete: 1 of 12 tables were not written.\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out() / "PROJUSER.DBF"));
    EXPECT_TRUE(fs::exists(out() / "PROJASSN.DBF"));
}

TEST_F(ExportCommandTest, RefusesWhatCannotRun) {
    const fs::path empty = config.path() / "empty";
    fs::create_directory(empty);
    // An empty data folder is refused with the usage exit code instead of being given a new data
    // file.
    EXPECT_EQ(run({"--dbase", out().string(), "--data", empty.string()}), kExitUsage);
    EXPECT_EQ(err_.str(),
              "There is no data file TPLDATA.DAT in the folder " + empty.string() + ".\n");
    EXPECT_EQ(fileNames(empty), "");  // no new data files made there

    EXPECT_EQ(run({"--csv", (out() / "nowhere").string(), "--data", data().string()}), kExitUsage);
    EXPECT_EQ(err_.str(), "The folder " + (out() / "nowhere").string() + " does not exist.\n");

    // An unknown option prints that option, then the usage line, on stderr only; none of the
    // refused runs wrote anything to out().
    EXPECT_EQ(run({"--pdf", "x"}), kExitUsage);
    EXPECT_EQ(err_.str(), "--pdf\nUsage: taskpilot export --dbase|--csv FOLDER [--data FOLDER]\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(fileNames(out()), "");
}

TEST_F(ExportCommandTest, TakesTheDataFolderFromTheSettings) {
    // With no --data argument, the DataFolder under [Main] in TASKPILM.INI names the data folder.
    std::ofstream(config.path() / "TASKPILM.INI")
        << "[Main]\nDataFolder=" << data().string() << "\n";
    EXPECT_EQ(run({"--csv", out().string()}), 0) << err_.str();
    EXPECT_TRUE(fs::exists(out() / "ASSIGNME.CSV"));
}

}  // namespace
}  // namespace tp::exporting::test
