// The export window's presenter: the folder asked once and remembered in the station's settings
// file, nothing written when the question is cancelled or the folder refused (with the reason
// shown), the progress texts, and the closing message listing every table.
#include <fstream>

#include "export/export_window.h"
#include "support/station_harness.h"

namespace tp::exporting {
namespace {

namespace fs = std::filesystem;

// Records every question the window asks and returns the same scripted answer each time. An empty
// answer stands for a cancelled question.
class ScriptedFolders final : public FolderChooser {
  public:
    std::optional<fs::path> answer;
    std::vector<FolderQuestion> asked;
    std::optional<fs::path> chooseFolder(const FolderQuestion& question) override {
        asked.push_back(question);
        return answer;
    }
};

class ExportWindowTest : public shell::test::StartedStationTest {
  protected:
    // Stores one assignment so that the ASSIGNMENT table has exactly one record to export, which
    // the closing message later reports as "1 records written".
    void prepare() override {
        Assignment a;
        a.AssignNumber = 1;
        a.Name = "Export me";
        ASSERT_TRUE(station->store->add(a).ok());
    }
    shell::Session& session() { return station->session; }
    std::vector<MessageBox>& shown() { return station->prompter.shown; }
    tp::test::TempFolder out;
    // Shared by every window built in one test, so `asked` collects the questions of all of them
    // in order.
    ScriptedFolders folders;
};

TEST_F(ExportWindowTest, CancelledQuestionWritesNothing) {
    ExportWindow window(session(), ExportFormat::DBase, folders);
    EXPECT_FALSE(window.open());
    ASSERT_EQ(folders.asked.size(), 1u);
    EXPECT_EQ(folders.asked[0].title, "Choose the folder for the exported files");
    // Nothing has been remembered yet, so the question proposes an empty path rather than any
    // default folder.
    EXPECT_EQ(folders.asked[0].proposed, fs::path());
    EXPECT_EQ(window.run(), nullptr);
    window.close();
    EXPECT_TRUE(shown().empty());
    // A cancelled question must leave the settings file without an ExportFolder entry.
    EXPECT_FALSE(session().settings.mainFile().get("Main", "ExportFolder"));
}

TEST_F(ExportWindowTest, RunsWithProgressThenListsEveryTableAndRemembersTheFolder) {
    folders.answer = out.path();
    {
        ExportWindow window(session(), ExportFormat::DBase, folders, 1);
        ASSERT_TRUE(window.open());
        EXPECT_EQ(window.title(), "Export data files to DBase III format");
        EXPECT_EQ(window.busyText(), "Exporting Files");
        EXPECT_EQ(window.tableText(), "Table 1 of 12: ASSIGNMENT");
        EXPECT_EQ(window.tablePercent(), 0);
        EXPECT_EQ(window.overallPercent(), 0);
        // The progress table index counts from zero, so index 1 is the second table, shown as
        // "Table 2 of 12". run() is only dereferenced because open() succeeded.
        while (window.run()->progress().table < 1)
            ASSERT_TRUE(window.step());
        EXPECT_EQ(window.tableText(), "Table 2 of 12: PEOPLE");
        EXPECT_GT(window.overallPercent(), 0);
        // Drains the remaining work; step() returns false once nothing is left.
        while (window.step()) {
        }
        EXPECT_EQ(window.overallPercent(), 100);
        window.close();
    }
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Export data files to DBase III format");
    EXPECT_EQ(shown()[0].icon, Icon::Information);
    const std::string& text = shown()[0].text;
    // Each of the 12 table lines ends in a newline, while the final "Export complete" line has
    // none, so there are exactly 12 newline characters.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;
    // rfind with position 0 returning 0 is a starts-with test: the ASSIGNMENT line must come
    // first.
    EXPECT_EQ(text.rfind("ASSIGNMENT: 1 records written to ASSIGNME.DBF.\n", 0), 0u) << text;
    EXPECT_TRUE(
        text.ends_with("Export complete: 12 tables written to " + out.path().string() + "."))
        << text;
    EXPECT_TRUE(fs::exists(out.path() / "ASSIGNME.DBF"));

    // Remembered in TASKPILM.INI and offered by the next export.
    std::ifstream ini(session().settings.configFolder() / "TASKPILM.INI");
    const std::string saved((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(saved.find("ExportFolder=" + out.path().string()), std::string::npos) << saved;
    // The next question is cancelled; the second window is only opened to see which folder it
    // proposes.
    folders.answer.reset();
    ExportWindow next(session(), ExportFormat::Csv, folders);
    EXPECT_FALSE(next.open());
    EXPECT_EQ(folders.asked.back().proposed, out.path());
}

TEST_F(ExportWindowTest, RefusedFolderIsExplainedAndNothingRuns) {
    // A subfolder that is never created, so the window refuses it and shows a warning naming the
    // path.
    folders.answer = out.path() / "gone";
    ExportWindow window(session(), ExportFormat::Csv, folders);
    EXPECT_FALSE(window.open());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Export data files to CSV format");
    EXPECT_EQ(shown()[0].icon, Icon::Warning);
    EXPECT_EQ(shown()[0].text, "The folder " + (out.path() / "gone").string() + " does not exist.");
    EXPECT_EQ(window.run(), nullptr);
    // A refused folder leaves no run, so step() has nothing to advance.
    EXPECT_FALSE(window.step());
}

TEST_F(ExportWindowTest, CancelChangesNoFileAndSaysSo) {
    folders.answer = out.path();
    ExportWindow window(session(), ExportFormat::DBase, folders, 1);
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(window.step());
    // Cancels after one step, once work has begun. The export folder must still be empty
    // afterwards.
    window.cancel();
    EXPECT_FALSE(window.step());
    window.close();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].icon, Icon::Warning);
    EXPECT_EQ(shown()[0].text, "Export cancelled: no file was changed.");
    // An iterator over the folder that equals the end iterator means the folder holds no entries.
    EXPECT_EQ(fs::directory_iterator(out.path()), fs::directory_iterator());
}

}  // namespace
}  // namespace tp::exporting
