// FrameGeometry over a Qt top-level window, for the placement rules of src/shell/placement.h.
// Positions are those of the window's client area, the same as normalGeometry() reports, so that a
// saved placement comes back to the same spot whatever frame the window manager draws.
#pragma once

#include <QRect>
#include <optional>

#include "shell/placement.h"

class QWidget;

namespace tp::shell::ui {

class WidgetFrameGeometry final : public FrameGeometry {
  public:
    explicit WidgetFrameGeometry(QWidget& window) : window_(window) {}

    bool isMaximized() const override;
    bool isMinimized() const override;
    // False for a window whose minimum and maximum sizes are equal.
    bool canResize() const override;
    // The window's normalGeometry(): where it is, or would be when neither maximized nor minimized.
    // Right after un-maximizing, the normal geometry the window had while maximized: the window
    // system moves the window back only later.
    FrameRect restoredGeometry() const override;
    void move(int x, int y) override;
    void resize(int width, int height) override;
    // Sets or clears only the maximized state; a minimized window stays minimized.
    void setMaximized(bool maximized) override;

  private:
    QWidget& window_;
    std::optional<QRect> unmaximizedTo_;  // set by setMaximized(false) on a maximized window
};

}  // namespace tp::shell::ui
