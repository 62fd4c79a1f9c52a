// The side is chosen by the room left on the screen; a window larger than the screen is cut to it.
#include "shell/beside.h"

#include <algorithm>

namespace tp::shell {

FrameRect besideOf(const FrameRect& caller, int width, int height, const FrameRect& screen) {
    FrameRect r;
    r.width = std::min(width, screen.width);
    r.height = std::min(height, screen.height);
    const int right = screen.x + screen.width - (caller.x + caller.width);
    const int left = caller.x - screen.x;
    if (right >= r.width)
        r.x = caller.x + caller.width;
    else if (left >= r.width)
        r.x = caller.x - r.width;
    else
        r.x = right >= left ? screen.x + screen.width - r.width : screen.x;
    r.y = std::clamp(caller.y, screen.y, screen.y + screen.height - r.height);
    return r;
}

}  // namespace tp::shell
