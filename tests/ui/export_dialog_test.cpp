// The export window as a person sees it: the progress bars move while the export runs (the event
// loop keeps turning, so the window is never frozen) and Cancel stops it mid-table with no file
// changed; left alone it runs to the end, closes, and the closing message lists every table.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "export/ui/export_dialog.h"
#include "ui_fixture.h"

namespace tp::exporting::ui {
namespace {

namespace fs = std::filesystem;

class FixedFolder final : public FolderChooser {
  public:
    explicit FixedFolder(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<fs::path> chooseFolder(const FolderQuestion&) override { return folder_; }

  private:
    fs::path folder_;
};

class ExportDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Enough records that, read one per step, the export spans many slices of the event loop.
        ASSERT_TRUE(ui.store->begin({}).ok());
        for (Long n = 1; n <= 3000; ++n) {
            Assignment a;
            a.AssignNumber = n;
            a.Name = "Assignment " + std::to_string(n);
            ASSERT_TRUE(ui.store->add(a).ok());
        }
        ASSERT_TRUE(ui.store->commit().ok());
        ASSERT_TRUE(window.open());
    }

    test::UiSession ui;
    test::TempFolder out;
    FixedFolder folders{out.path()};
    ExportWindow window{*ui.session, ExportFormat::DBase, folders, 1};
};

// One step per slice: the window shows the run before it ends, however fast the machine.
TEST_F(ExportDialogTest, ProgressMovesAndCancelStopsWithNoFileChanged) {
    ExportDialog dialog(window, nullptr, 0);
    EXPECT_EQ(dialog.windowTitle(), "Export data files to DBase III format");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tableBar()->value() > 0; }, 60000));
    EXPECT_EQ(dialog.tableLabel()->text(), "Table 1 of 12: ASSIGNMENT");
    ASSERT_FALSE(window.run()->finished()) << "the export must still be running for this test";
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(window.run()->cancelled());
    EXPECT_EQ(fs::directory_iterator(out.path()), fs::directory_iterator());
    window.close();
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Export cancelled: no file was changed.");
}

TEST_F(ExportDialogTest, RunsToTheEndAndCloses) {
    ExportDialog dialog(window, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 120000));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.overallBar()->value(), 100);
    window.close();
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].icon, Icon::Information);
    EXPECT_EQ(
        ui.prompter.shown[0].text.rfind("ASSIGNMENT: 3000 records written to ASSIGNME.DBF.\n", 0),
        0u);
    EXPECT_TRUE(fs::exists(out.path() / "ANNIVERS.DBF"));
}

TEST_F(ExportDialogTest, EscapeCancelsLikeTheButton) {
    ExportDialog dialog(window, nullptr, 0);
    ASSERT_TRUE(test::showActive(dialog));
    test::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(window.run()->cancelled());
    EXPECT_EQ(fs::directory_iterator(out.path()), fs::directory_iterator());
}

}  // namespace
}  // namespace tp::exporting::ui
