// Saving and restoring the main frame's placement in section "Main" of TASKPILM.INI (XPosit,
// YPosit, Width, Height, Maximize). The frame is reached through FrameGeometry, which the desktop
// view implements over its window, so these rules run and are tested without a display.
#pragma once

#include "shell/ini_file.h"

namespace tp::shell {

// A position and size in screen pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const FrameRect&) const = default;
};

// What the placement rules need of the frame window.
class FrameGeometry {
  public:
    virtual ~FrameGeometry();
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    // Whether the user may change the frame's size.
    virtual bool canResize() const = 0;
    // Position and size of the frame as it is, or would be, when neither maximized nor minimized.
    virtual FrameRect restoredGeometry() const = 0;
    virtual void move(int x, int y) = 0;
    virtual void resize(int width, int height) = 0;
    // Maximizes or un-maximizes the frame; a minimized frame stays minimized.
    virtual void setMaximized(bool maximized) = 0;
};

// When the frame opens. XPosit 0 or absent: nothing. Otherwise, if the frame is not maximized, it
// is moved to XPosit/YPosit, and sized to Width/Height too when it can be resized; a resizable
// frame is only placed when Width and Height are both non-zero. Then the frame is maximized
// exactly when Maximize reads "Yes" (letter case ignored).
void restorePlacement(const IniFile& mainFile, FrameGeometry& frame);

// When the frame closes: un-maximizes it, then, unless it is minimized, writes Maximize ("Yes" when
// it was maximized, else "No") and the restored position and size. A minimized frame writes
// nothing. The caller saves the file.
void savePlacement(FrameGeometry& frame, IniFile& mainFile);

}  // namespace tp::shell
