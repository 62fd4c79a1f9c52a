// Where a window that accompanies another (the help beside the form it explains) is put: to the
// right of the caller when it fits on the screen, else to its left, else on the side with more
// room; its top level with the caller's, both moved as little as needed to keep it on the screen.
#pragma once

#include "shell/placement.h"

namespace tp::shell {

// The position and size for a window of `width` by `height` beside `caller`, within `screen`.
FrameRect besideOf(const FrameRect& caller, int width, int height, const FrameRect& screen);

}  // namespace tp::shell
