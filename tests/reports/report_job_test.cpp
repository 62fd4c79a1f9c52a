// The common report run around the engine: the text file asked for only when there is something
// to print, a cancelled file dialog printing nothing, the preview deciding whether anything is
// printed, the text file written in ASCII, and the progress text.
#include "reports/report_job.h"

#include <fstream>
#include <sstream>

#include "reports/plain_text.h"
#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

// Records every save-file question it is asked and returns the preset answer; leaving the answer
// empty acts as a cancelled dialog.
class ScriptedFiles final : public shell::FileChooser {
  public:
    std::optional<std::filesystem::path> answer;
    std::vector<shell::SaveFileQuestion> asked;
    std::optional<std::filesystem::path> chooseSaveFile(
        const shell::SaveFileQuestion& question) override {
        asked.push_back(question);
        return answer;
    }
};

class RecordingOutputs final : public ReportOutputs {
  public:
    bool printInPreview = true;
    int previews = 0;
    std::vector<std::vector<Page>> printed;
    // The return value stands for the user's choice in the preview: true prints, false leaves
    // without printing.
    bool preview(const std::vector<Page>&, const PageSize&) override {
        ++previews;
        return printInPreview;
    }
    // Keeps a copy of each set of printed pages and always reports success.
    bool print(const std::vector<Page>& pages, const PageSize&) override {
        printed.push_back(pages);
        return true;
    }
};

class ReportJobTest : public ReportTest {
  protected:
    // One assignment due yesterday, spelled with accented letters so the ASCII file conversion can
    // be checked. View All is on here; the nothing-to-print test turns it off.
    ReportJobTest() {
        setViewAll(1);
        add(assignment("Réunion à Zürich", "ANNE", "BOB", kToday - 1));
        options().SummaryFormat = 1;
        options().ListBy = 1;
    }
    // When start returns false (for example a cancelled file dialog or nothing to print), the job
    // ends at once. Otherwise, progress is sampled after start and again after every step of 3.
    JobEnd runJob() {
        ReportJob job(session(), ReportKind::AssignmentsDueSummary, isoDate, PageSize::a4());
        if (!job.start(files)) return job.end();
        progress.push_back(job.progressText());
        // step returns true while records remain, so the loop body stays empty.
        while (job.step(3)) {
        }
        progress.push_back(job.progressText());
        return job.finish(outputs);
    }
    std::string read(const std::filesystem::path& path) {
        // The file is read in binary so its bytes can be checked unchanged.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ScriptedFiles files;
    RecordingOutputs outputs;
    std::vector<std::string> progress;
};

TEST_F(ReportJobTest, CancelledFileDialogPrintsNothing) {
    options().PrintToFile = 1;
    options().Preview = 0;
    // files.answer is empty, so the dialog counts as cancelled.
    EXPECT_EQ(runJob(), JobEnd::Cancelled);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "File name for text files");
    EXPECT_EQ(files.asked[0].filters.at(0).description, "ASCII TextFiles");
    EXPECT_EQ(files.asked[0].filters.at(0).pattern, "*.TXT");
    EXPECT_TRUE(outputs.printed.empty());
    EXPECT_EQ(outputs.previews, 0);
}

TEST_F(ReportJobTest, PrintToFileWritesAsciiText) {
    options().PrintToFile = 1;
    options().Preview = 0;
    files.answer = folder.path() / "due.txt";
    EXPECT_EQ(runJob(), JobEnd::WrittenToFile);
    const std::string text = read(*files.answer);
    // In the ASCII file the accents are dropped ("Réunion à Zürich" becomes "Reunion a Zurich"),
    // and every byte is below 0x80.
    EXPECT_NE(text.find("Reunion a Zurich"), std::string::npos) << text;
    for (unsigned char c : text)
        EXPECT_LT(c, 0x80);
    EXPECT_TRUE(outputs.printed.empty());
    // The first record was read before the first step; the end is 100 %.
    ASSERT_EQ(progress.size(), 2u);
    // The first value depends on how much was read before stepping began, so only its form is
    // checked.
    EXPECT_NE(progress[0].find("% Completed"), std::string::npos);
    EXPECT_EQ(progress[1], "100% Completed");
}

TEST_F(ReportJobTest, PreviewDecidesWhetherAnythingIsPrinted) {
    options().Preview = 1;
    outputs.printInPreview = false;
    // Declining in the preview ends the job as NotPrinted without calling print.
    EXPECT_EQ(runJob(), JobEnd::NotPrinted);
    EXPECT_EQ(outputs.previews, 1);
    EXPECT_TRUE(outputs.printed.empty());

    outputs.printInPreview = true;
    EXPECT_EQ(runJob(), JobEnd::Printed);
    ASSERT_EQ(outputs.printed.size(), 1u);
    EXPECT_NE(pagesText(outputs.printed[0]).find("Réunion à Zürich"), std::string::npos);

    // To a file after the preview: nothing is written when the preview is left.
    options().PrintToFile = 1;
    files.answer = folder.path() / "after-preview.txt";
    outputs.printInPreview = false;
    EXPECT_EQ(runJob(), JobEnd::NotPrinted);
    // Leaving the preview means the chosen file is never created.
    EXPECT_FALSE(std::filesystem::exists(*files.answer));
}

TEST_F(ReportJobTest, NothingToPrintAsksForNoFile) {
    // Logged in as NOBODY with View All off, no assignment qualifies. The job then ends without
    // asking for a file and without showing a message.
    login("NOBODY", 0);
    setViewAll(0);
    options().PrintToFile = 1;
    EXPECT_EQ(runJob(), JobEnd::NothingToPrint);
    EXPECT_TRUE(files.asked.empty());
    EXPECT_TRUE(station->prompter.shown.empty());
}

TEST_F(ReportJobTest, UnwritableFileIsReportedAndLeavesNothing) {
    options().PrintToFile = 1;
    // The parent folder does not exist. The job fails, shows one message, and does not create the
    // folder.
    files.answer = folder.path() / "missing folder" / "due.txt";
    EXPECT_EQ(runJob(), JobEnd::Failed);
    ASSERT_EQ(station->prompter.shown.size(), 1u);
    EXPECT_NE(station->prompter.shown[0].text.find("could not be written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing folder"));
}

}  // namespace
}  // namespace tp::reports::test
