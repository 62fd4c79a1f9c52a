// The frame's placement through the Qt window: a saved maximized placement comes back maximized
// over the saved normal position and size, saving it again writes that normal placement (not the
// maximized one), and a minimized frame writes nothing and stays minimized.
#include <QTest>

#include "shell/placement.h"
#include "shell/settings.h"
#include "shell/ui/frame_geometry.h"
#include "shell/ui/main_frame.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

IniFile placementFile(std::string_view maximize) {
    IniFile file;
    file.setNumber(kMainSection, "XPosit", 120);
    file.setNumber(kMainSection, "YPosit", 90);
    file.setNumber(kMainSection, "Width", 700);
    file.setNumber(kMainSection, "Height", 480);
    file.set(kMainSection, "Maximize", maximize);
    return file;
}

class FrameGeometryTest : public ::testing::Test {
  protected:
    IdentityTranslator translator;
    MainFrame frame{translator};
    WidgetFrameGeometry geometry{frame};
};

TEST_F(FrameGeometryTest, MaximizedPlacementComesBackAndIsSavedWithItsNormalGeometry) {
    restorePlacement(placementFile("Yes"), geometry);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.normalGeometry(), QRect(120, 90, 700, 480));

    IniFile saved;
    savePlacement(geometry, saved);
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_EQ(saved.get(kMainSection, "Maximize"), "Yes");
    EXPECT_EQ(saved.number(kMainSection, "XPosit"), 120);
    EXPECT_EQ(saved.number(kMainSection, "YPosit"), 90);
    EXPECT_EQ(saved.number(kMainSection, "Width"), 700);
    EXPECT_EQ(saved.number(kMainSection, "Height"), 480);
}

TEST_F(FrameGeometryTest, UnmaximizingAMinimizedFrameKeepsItMinimizedAndSavesNothing) {
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    geometry.setMaximized(false);
    EXPECT_EQ(frame.windowState(), Qt::WindowMinimized);

    IniFile saved;
    savePlacement(geometry, saved);
    EXPECT_EQ(saved.text(), "");
}

TEST_F(FrameGeometryTest, FixedSizeFrameCannotBeResized) {
    EXPECT_TRUE(geometry.canResize());
    frame.setFixedSize(640, 480);
    EXPECT_FALSE(geometry.canResize());
}

}  // namespace
}  // namespace tp::shell::ui
