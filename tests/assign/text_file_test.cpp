// The assignment text file: its fixed line layout (read back from the file written), the repeat
// line only for repeating assignments, the comments in slices of 58 characters ending with three
// blank ones, lines cut to 60 characters, and that cancelling or failing leaves no file behind.
#include "assign/text_file.h"

#include <gtest/gtest.h>

#include "assign/assignment_form_fixture.h"
#include "store/line_file.h"
#include "support/temp_folder.h"

namespace tp::assign::test {
namespace {

// Each test gets a fresh translator, a scripted file chooser and an empty temporary folder. The
// chooser has no answer until a test sets `files.answer`, so a save without one is cancelled.
class TextFileTest : public ::testing::Test {
  protected:
    // The sample is a non-repeating assignment with no close date set, so its layout has no repeat
    // line and an empty "Date Concluded:" line. `isoDate` turns its due and assigned dates into
    // 2026-03-17 and 2026-03-10.
    Assignment sample() {
        Assignment a;
        a.AssignNumber = 7;
        a.Name = "Quarterly report";
        a.Person = "bob";
        a.Priority = 3;
        a.DueDate = dayNumber(2026, 3, 17);
        a.AssignedDate = dayNumber(2026, 3, 10);
        a.UserName = "ann";
        a.RepeatType = "No Repeats";
        return a;
    }
    // Uses empty `RuleTexts` and ISO dates. The project defaults to empty, so the project line
    // reads just "Project:".
    std::vector<std::string> lines(const Assignment& a, std::string_view project = "") {
        return assignmentTextLines(a, project, english, RuleTexts{}, isoDate);
    }
    // Writes the lines through the file dialog's answer and reads the file back.
    std::vector<std::string> written(const std::vector<std::string>& text) {
        // The answer is set right before saving, so the dialog returns out.txt inside the
        // temporary folder. Reading the lines back through `LineFile` checks what the file holds,
        // which includes the cut to 60 characters that `assignmentTextLines` itself does not make.
        files.answer = folder.path() / "out.txt";
        const TextFileResult r = saveAssignmentText(text, files, english);
        EXPECT_EQ(r.outcome, TextFileOutcome::Written) << r.error.describe();
        std::vector<std::string> back;
        EXPECT_TRUE(store::LineFile(folder.path() / "out.txt").read(back).ok());
        return back;
    }

    IdentityTranslator english;
    ScriptedFiles files;
    tp::test::TempFolder folder;
};

TEST_F(TextFileTest, ARepeatingAssignmentLineByLine) {
    Assignment a = sample();
    a.RepeatType = "Weeks after Last Due";
    a.RepNumber = 2;
    a.CloseDate = dayNumber(2026, 3, 12);
    // 130 characters: two full slices of 58 and one of 14.
    a.GeneralMemo = std::string(58, 'a') + std::string(58, 'b') + std::string(14, 'c');
    // Counted from zero, the repeat text sits at index 11, between the due date and the date
    // assigned, and index 13 is "Date Assigned". The three memo slices are followed by three empty
    // lines, so the file has 31 lines in all.
    const std::vector<std::string> expected = {
        "",
        "",
        "         ASSIGNMENT INFORMATION",
        "",
        "",
        "Assignment: Quarterly report",
        "",
        "Person: bob" + std::string(12 + 10, ' ') + "Priority: 3",
        "",
        "Due Date: 2026-03-17",
        "",
        "Due every 2 week(s) after previous due date.",
        "",
        "Date Assigned: 2026-03-10",
        "",
        "Assigned by: ann",
        "",
        "Date Concluded: 2026-03-12",
        "",
        "",
        "Project: Finance",
        "",
        "",
        "COMMENTS:",
        "",
        std::string(58, 'a'),
        std::string(58, 'b'),
        std::string(14, 'c'),
        "",
        "",
        "",
    };
    EXPECT_EQ(written(lines(a, "Finance")), expected);
}

// Compared with the 31 lines above, this file drops the repeat line and its blank (29 lines) and
// the three memo slices, giving 26. "Date Assigned" moves up from index 13 to 11, and the file
// ends with "COMMENTS:", a blank, and the three empty comment lines.
TEST_F(TextFileTest, WithoutRepeatsOrCommentsTheFileEndsWithThreeEmptyCommentLines) {
    const std::vector<std::string> text = written(lines(sample()));
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text[10], "") << "no repeat line before the date assigned";
    EXPECT_EQ(text[11], "Date Assigned: 2026-03-10");
    EXPECT_EQ(text[15], "Date Concluded:") << "blank while open";
    EXPECT_EQ(text[18], "Project:");
    EXPECT_EQ(std::vector(text.end() - 5, text.end()),
              (std::vector<std::string>{"COMMENTS:", "", "", "", ""}));
    EXPECT_EQ(text.size(), 26u);
}

// "Set Weekdays" keeps the repeat slot, unlike "No Repeats". Index 11 holds an empty repeat text
// and "Date Assigned" stays at index 13, as in the repeating layout.
TEST_F(TextFileTest, SetWeekdaysGiveAnEmptyRepeatLine) {
    Assignment a = sample();
    a.RepeatType = "Set Weekdays";
    a.SetDayRept = {0, 1, 0, 0, 1, 0, 0};
    const std::vector<std::string> text = lines(a);
    EXPECT_EQ(text[11], "");
    EXPECT_EQ(text[12], "");
    EXPECT_EQ(text[13], "Date Assigned: 2026-03-10");
}

// "Assignment: " is 12 characters, so a 50-character name makes a 62-character line in the layout.
// Only the written file cuts it to 60, which leaves 48 n's. The memo's newline does not split it,
// so "first\nsecond" is one slice. The slices start two lines after "COMMENTS:" because a blank
// line comes first.
TEST_F(TextFileTest, CommentsAreSlicedWithoutRegardToLineBreaksAndLinesAreCutAt60) {
    Assignment a = sample();
    a.Name = std::string(50, 'n');
    a.GeneralMemo = "first\nsecond";
    const std::vector<std::string> text = lines(a);
    EXPECT_EQ(text[5].size(), 62u) << "the line file cuts, not the layout";
    const auto comments = std::find(text.begin(), text.end(), "COMMENTS:") + 2;
    EXPECT_EQ(std::vector(comments, text.end()),
              (std::vector<std::string>{"first\nsecond", "", "", ""}));
    EXPECT_EQ(written(text)[5], "Assignment: " + std::string(48, 'n'));
}

// Only two labels are mapped. Index 21 is where "COMMENTS:" falls in the 26-line layout of a
// non-repeating assignment.
TEST_F(TextFileTest, LabelsFollowTheLanguage) {
    shell::test::MapTranslator french;
    french.texts = {{"Assignment", "Tâche"}, {"COMMENTS", "COMMENTAIRES"}};
    const std::vector<std::string> text =
        assignmentTextLines(sample(), "", french, RuleTexts{}, isoDate);
    EXPECT_EQ(text[5], "Tâche: Quarterly report");
    EXPECT_EQ(text[21], "COMMENTAIRES:");
}

// No answer is set, so the chooser cancels. The test still checks that exactly one question was
// asked, with its title and a single "*.txt" text filter, and that nothing was created in the
// folder.
TEST_F(TextFileTest, CancellingTheDialogWritesNothing) {
    const TextFileResult r = saveAssignmentText(lines(sample()), files, english);
    EXPECT_EQ(r.outcome, TextFileOutcome::Cancelled);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "Save Assignment as Text File");
    ASSERT_EQ(files.asked[0].filters.size(), 1u);
    EXPECT_EQ(files.asked[0].filters[0].description, "Text");
    EXPECT_EQ(files.asked[0].filters[0].pattern, "*.txt");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A directory already stands at the chosen path, so the save reports `Failed` with its error set.
// The directory is left untouched. A folder count of exactly one shows that any temporary file
// used along the way was removed.
TEST_F(TextFileTest, AFileThatCannotBeWrittenLeavesNothingBehind) {
    // A folder where the file should go: the finished file cannot take its place.
    std::filesystem::create_directory(folder.path() / "taken.txt");
    files.answer = folder.path() / "taken.txt";
    const TextFileResult r = saveAssignmentText(lines(sample()), files, english);
    EXPECT_EQ(r.outcome, TextFileOutcome::Failed);
    EXPECT_TRUE(r.error);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "no temporary file is left";
}

}  // namespace
}  // namespace tp::assign::test
