// The help window's place beside its caller, on a 1920 x 1080 screen whose usable area starts
// below a 40-pixel panel.
#include "shell/beside.h"

#include <gtest/gtest.h>

namespace tp::shell {
namespace {

// The screen runs from y 40 to 1080. The first caller's right edge is 700, and 700 + 500 fits, so
// the window goes right at the caller's top. For the third case, right needs 1700 + 500 > 1920 and
// left needs 300 − 500 < 0. The left gap (300) beats the right (220), so x clamps to 0. For the
// low caller, 900 + 600 > 1080, so y becomes 1080 − 600 = 480.
TEST(Beside, RightOfTheCallerWhenItFitsElseLeftElseTheRoomierSide) {
    const FrameRect screen{0, 40, 1920, 1040};
    struct Case {
        const char* what;
        FrameRect caller;
        int width, height;
        FrameRect expected;
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 600, 400}, 500, 600, {700, 100, 500, 600}},
        {"right edge full: left", {1000, 100, 800, 400}, 500, 600, {500, 100, 500, 600}},
        {"neither side: the roomier, on the screen",
         {300, 100, 1400, 400},
         500,
         600,
         {0, 100, 500, 600}},
        {"low caller: raised to stay on the screen",
         {100, 900, 600, 150},
         500,
         600,
         {700, 480, 500, 600}},
        {"caller above the usable area", {100, 0, 600, 150}, 500, 600, {700, 40, 500, 600}},
        {"larger than the screen: cut to it",
         {100, 100, 600, 400},
         2500,
         1500,
         {0, 40, 1920, 1040}},
    };
    // SCOPED_TRACE adds the case's label to any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideOf(c.caller, c.width, c.height, screen), c.expected);
    }
}

}  // namespace
}  // namespace tp::shell
