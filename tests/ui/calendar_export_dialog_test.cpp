// The calendar export window as a person uses it: the radio buttons chosen are what OK writes,
// OK writes the file and closes the window, and a cancelled file question leaves the window open
// with nothing written. In French the window's texts come from the shipped translation file.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "export/ui/calendar_dialog.h"
#include "ui_fixture.h"

namespace tp::exporting::ui {
namespace {

namespace fs = std::filesystem;

// ScriptedFile answers every save-file question with `answer`, whatever the question asks; an
// empty answer plays the part of the user cancelling.
class ScriptedFile final : public shell::FileChooser {
  public:
    std::optional<fs::path> answer;
    std::optional<fs::path> chooseSaveFile(const shell::SaveFileQuestion&) override {
        return answer;
    }
};

// contents reads the whole file in binary mode, so the CRLF line ends are kept for the checks
// below.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CalendarExportDialogTest : public ::testing::Test {
  protected:
    // SetUp logs in ANNE and stores one assignment due on the fixed day that ANNE gave to CARL. It
    // also points the save answer at anne.ics in a temporary folder.
    void SetUp() override {
        ui.session->GlobalUser = "ANNE";
        Assignment a;
        a.AssignNumber = 1;
        a.Name = "Report";
        a.Person = "CARL";
        a.UserName = "ANNE";
        a.DueDate = test::fixedToday();
        a.Priority = 3;
        a.RepeatType = "No Repeats";
        // An ASSERT in SetUp stops the test before its body runs if the store rejects the
        // assignment.
        ASSERT_TRUE(ui.store->add(a).ok());
        files.answer = out.path() / "anne.ics";
    }

    test::UiSession ui;
    test::TempFolder out;
    ScriptedFile files;
    assign::RuleTexts texts;
    // The window is declared after the session, chooser and texts, because it is built from them.
    CalendarExportWindow window{*ui.session, files, texts};
};

// The dialog starts on Both. The test switches to GivenBy and all-day events before accept(),
// which writes the file, shows one information message and closes the dialog.
TEST_F(CalendarExportDialogTest, OkWritesWhatTheButtonsShowAndCloses) {
    CalendarDialog dialog(window, nullptr);
    ASSERT_TRUE(test::showActive(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Export to Calendar (iCalendar)");
    EXPECT_TRUE(dialog.assignmentsButton(users::OwnAssignments::Both)->isChecked());
    dialog.assignmentsButton(users::OwnAssignments::GivenBy)->click();
    dialog.formButton(AssignmentForm::AllDayEvent)->click();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // window.choice keeps the chosen assignments option after the dialog has closed.
    EXPECT_EQ(window.choice.assignments, users::OwnAssignments::GivenBy);
    const std::string text = contents(*files.answer);
    // Each searched line includes its CRLF ending, so the check also covers the iCalendar line
    // ends.
    EXPECT_NE(text.find("BEGIN:VEVENT\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY:Report\r\n"), std::string::npos) << text;
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].icon, Icon::Information);
}

// With no file answer, accept() leaves the dialog shown, shows no message and writes nothing.
// reject() then closes it before it is destroyed.
TEST_F(CalendarExportDialogTest, CancelledFileQuestionKeepsTheWindowOpen) {
    files.answer.reset();
    CalendarDialog dialog(window, nullptr);
    ASSERT_TRUE(test::showActive(dialog));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ui.prompter.shown.empty());
    EXPECT_EQ(fs::directory_iterator(out.path()), fs::directory_iterator());
    dialog.reject();
}

TEST(CalendarExportDialogFrench, ShowsTheTranslatedTexts) {
    test::UiSession ui("fr_FR.UTF-8");
    ScriptedFile files;
    assign::RuleTexts texts;
    CalendarExportWindow window(*ui.session, files, texts);
    CalendarDialog dialog(window, nullptr);
    // fromUtf8 is needed because the expected texts hold non-ASCII characters such as the curly
    // apostrophe, â and à.
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Exporter vers l’agenda (iCalendar)"));
    EXPECT_EQ(dialog.formButton(AssignmentForm::Task)->text(),
              QString::fromUtf8("Tâche (à faire)"));
}

}  // namespace
}  // namespace tp::exporting::ui
