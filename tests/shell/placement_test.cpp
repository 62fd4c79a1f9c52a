// Tests of the main frame's placement: every branch of the restore rule on a fake frame that logs
// what was done to it, the save rule for normal, maximized and minimized frames, and a close and
// restart through the real TASKPILM.INI file.
#include "shell/placement.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tp::shell {
namespace {

// A frame that logs each change as a line of text and applies it to its own geometry. The tests
// compare the exact order of what restore and save do to a frame.
class FakeFrame final : public FrameGeometry {
  public:
    bool maximized = false;
    bool minimized = false;
    bool resizable = true;
    // These restored values are the ones the save tests expect to find written.
    FrameRect restored{10, 20, 300, 200};
    std::vector<std::string> calls;

    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool canResize() const override { return resizable; }
    FrameRect restoredGeometry() const override { return restored; }
    // Moving and resizing update restored, so restoredGeometry afterwards reports the applied
    // values.
    void move(int x, int y) override {
        restored.x = x;
        restored.y = y;
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void resize(int width, int height) override {
        restored.width = width;
        restored.height = height;
        calls.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    void setMaximized(bool on) override {
        maximized = on;
        calls.push_back(on ? "maximize" : "normal");
    }
};

using Calls = std::vector<std::string>;

// The cases trace the rule. An XPosit of 0 means nothing is applied, even with Maximize=Yes. A
// resizable frame without both sizes is not moved either and is only set normal. A frame that
// cannot resize is moved without needing a size. An already maximized frame only gets the saved
// Maximize state. A missing YPosit is read as 0.
TEST(Placement, RestoreFollowsEveryBranchOfTheRule) {
    constexpr std::string_view kFull = "[Main]\nXPosit=50\nYPosit=60\nWidth=800\nHeight=600\n";
    struct Case {
        std::string name;
        std::string ini;
        bool maximized;
        bool resizable;
        Calls expected;
    };
    const std::string full(kFull);
    const Case cases[] = {
        {"first start, no file", "", false, true, {}},
        {"XPosit 0",
         "[Main]\nXPosit=0\nYPosit=60\nWidth=800\nHeight=600\nMaximize=Yes\n",
         false,
         true,
         {}},
        {"all values",
         full + "Maximize=No\n",
         false,
         true,
         {"move 50 60", "resize 800 600", "normal"}},
        {"maximize yes",
         full + "Maximize=yes\n",
         false,
         true,
         {"move 50 60", "resize 800 600", "maximize"}},
        {"maximize absent", full, false, true, {"move 50 60", "resize 800 600", "normal"}},
        {"width 0", "[Main]\nXPosit=50\nYPosit=60\nWidth=0\nHeight=600\n", false, true, {"normal"}},
        {"height absent", "[Main]\nXPosit=50\nYPosit=60\nWidth=800\n", false, true, {"normal"}},
        {"not resizable", full + "Maximize=No\n", false, false, {"move 50 60", "normal"}},
        {"not resizable, no size",
         "[Main]\nXPosit=50\nYPosit=60\n",
         false,
         false,
         {"move 50 60", "normal"}},
        {"already maximized", full + "Maximize=Yes\n", true, true, {"maximize"}},
        {"maximized, saved normal", full + "Maximize=No\n", true, true, {"normal"}},
        {"left screen, no YPosit",
         "[Main]\nXPosit=-1280\nWidth=800\nHeight=600\n",
         false,
         true,
         {"move -1280 0", "resize 800 600", "normal"}},
    };
    for (const Case& c : cases) {
        FakeFrame frame;
        frame.maximized = c.maximized;
        frame.resizable = c.resizable;
        // Each case builds its settings from text alone, so an empty string stands for a first
        // start without a file.
        restorePlacement(IniFile::parse(c.ini), frame);
        EXPECT_EQ(frame.calls, c.expected) << c.name;
    }
}

// The present XPosit is updated in place, and the new keys follow it. The comment line and
// Language stay as they were. Saving a normal frame does nothing to the frame.
TEST(Placement, SavingANormalFrameWritesItsGeometry) {
    FakeFrame frame;
    IniFile ini = IniFile::parse("; mine\n[Main]\nLanguage=English\nXPosit=1\n");
    savePlacement(frame, ini);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(ini.text(),
              "; mine\n[Main]\nLanguage=English\nXPosit=10\nMaximize=No\nYPosit=20\n"
              "Width=300\nHeight=200\n");
}

// Saving a maximized frame puts the frame back to normal (the one logged call) and writes
// Maximize=Yes next to the restored geometry. A restart can then place the normal frame before
// maximizing it.
TEST(Placement, SavingAMaximizedFrameWritesYesWithTheRestoredGeometry) {
    FakeFrame frame;
    frame.maximized = true;
    IniFile ini;
    savePlacement(frame, ini);
    EXPECT_EQ(frame.calls, Calls{"normal"});
    EXPECT_EQ(ini.get("Main", "Maximize"), "Yes");
    EXPECT_EQ(ini.number("Main", "XPosit"), 10);
    EXPECT_EQ(ini.number("Main", "YPosit"), 20);
    EXPECT_EQ(ini.number("Main", "Width"), 300);
    EXPECT_EQ(ini.number("Main", "Height"), 200);
}

// A minimized frame, maximized or not, leaves the settings unmodified and their text byte for
// byte.
TEST(Placement, SavingAMinimizedFrameWritesNothing) {
    for (const bool maximized : {false, true}) {
        FakeFrame frame;
        frame.minimized = true;
        frame.maximized = maximized;
        IniFile ini = IniFile::parse("[Main]\nXPosit=5\nMaximize=No\n");
        savePlacement(frame, ini);
        EXPECT_FALSE(ini.modified()) << maximized;
        EXPECT_EQ(ini.text(), "[Main]\nXPosit=5\nMaximize=No\n");
    }
}

// The inner scope ends the first Settings before loading again, so the second load reads what was
// saved to TASKPILM.INI in the temporary folder.
TEST(Placement, MaximizedCloseComesBackMaximizedOverTheRestoredGeometry) {
    test::TempFolder temp;
    {
        Settings settings = Settings::load(temp.path());
        FakeFrame frame;
        frame.maximized = true;
        frame.restored = {40, 30, 1024, 700};
        savePlacement(frame, settings.mainFile());
        // save() is expected to return false here.
        ASSERT_FALSE(settings.save());
    }
    Settings settings = Settings::load(temp.path());
    FakeFrame frame;
    restorePlacement(settings.mainFile(), frame);
    EXPECT_EQ(frame.calls, (Calls{"move 40 30", "resize 1024 700", "maximize"}));
    // The frame ends with the saved rectangle under its maximized state.
    EXPECT_EQ(frame.restored, (FrameRect{40, 30, 1024, 700}));
}

TEST(Placement, MinimizedCloseLeavesTheFileUntouched) {
    test::TempFolder temp;
    const auto path = temp.path() / "TASKPILM.INI";
    constexpr std::string_view kBefore = "[Main]\r\nXPosit=7\r\n";
    // Written in binary with CRLF line ends, so the check below also covers the line ends.
    std::ofstream(path, std::ios::binary) << kBefore;

    Settings settings = Settings::load(temp.path());
    FakeFrame frame;
    frame.minimized = true;
    savePlacement(frame, settings.mainFile());
    ASSERT_FALSE(settings.save());
    std::ifstream in(path, std::ios::binary);
    // The file must stay byte for byte as written, CRLFs included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kBefore);
}

}  // namespace
}  // namespace tp::shell
