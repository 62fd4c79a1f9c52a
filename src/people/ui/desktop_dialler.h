// The Dialler of the desktop program: the number goes to the desktop as a "tel:" URI, which the
// softphone or phone-link program registered for that scheme answers. The launcher is started
// detached (QProcess::startDetached), so the window never waits for the call: startDetached
// returns once the launcher runs, and neither its result nor the call's is examined. A direct
// launcher rather than QDesktopServices::openUrl, because openUrl goes through the platform
// plug-in, which does nothing on the offscreen platform the tests and screenshots run on.
#pragma once

#include <QString>

#include "people/dialler.h"

namespace tp::people::ui {

class DesktopDialler final : public Dialler {
  public:
    // `launcher` opens a URI with the desktop's handler; xdg-open on Linux desktops.
    explicit DesktopDialler(QString launcher = QStringLiteral("xdg-open"))
        : launcher_(std::move(launcher)) {}

    // A blank number places no call.
    void dial(const DialRequest& request) override;

  private:
    QString launcher_;
};

}  // namespace tp::people::ui
