// The window state flags are changed one at a time, so that un-maximizing a minimized window leaves
// it minimized. The normal geometry is taken before un-maximizing, because the window system
// reports the window's restored geometry only after the change has gone through.
#include "shell/ui/frame_geometry.h"

#include <QWidget>

namespace tp::shell::ui {

bool WidgetFrameGeometry::isMaximized() const {
    return window_.windowState().testFlag(Qt::WindowMaximized);
}

bool WidgetFrameGeometry::isMinimized() const {
    return window_.windowState().testFlag(Qt::WindowMinimized);
}

bool WidgetFrameGeometry::canResize() const {
    return window_.minimumSize() != window_.maximumSize();
}

FrameRect WidgetFrameGeometry::restoredGeometry() const {
    const QRect normal = unmaximizedTo_.value_or(window_.normalGeometry());
    return {normal.x(), normal.y(), normal.width(), normal.height()};
}

void WidgetFrameGeometry::move(int x, int y) {
    unmaximizedTo_.reset();
    window_.setGeometry(QRect(QPoint(x, y), window_.size()));
}

void WidgetFrameGeometry::resize(int width, int height) {
    unmaximizedTo_.reset();
    window_.resize(width, height);
}

void WidgetFrameGeometry::setMaximized(bool maximized) {
    Qt::WindowStates state = window_.windowState();
    if (!maximized && state.testFlag(Qt::WindowMaximized))
        unmaximizedTo_ = window_.normalGeometry();
    else if (maximized)
        unmaximizedTo_.reset();
    state.setFlag(Qt::WindowMaximized, maximized);
    window_.setWindowState(state);
}

}  // namespace tp::shell::ui
