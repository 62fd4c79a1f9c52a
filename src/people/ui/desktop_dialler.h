// The Dialler of the desktop program: the number goes to the desktop as a "tel:" URI, which the
// softphone or phone-link program registered for that scheme answers. Before handing it over the
// dialler asks the desktop which program takes "tel:" links (xdg-mime, a query that answers at
// once), so the user learns when none is there instead of pressing a button that does nothing.
// The launcher is started detached (QProcess::startDetached), so the window never waits for the
// call. A direct launcher rather than QDesktopServices::openUrl, because openUrl goes through the
// platform plug-in, which does nothing on the offscreen platform the tests run on.
#pragma once

#include <QString>

#include "people/dialler.h"

namespace tp::people::ui {

class DesktopDialler final : public Dialler {
  public:
    // `launcher` opens a URI with the desktop's handler (xdg-open); `query`, run as
    // `query query default x-scheme-handler/tel`, names that handler or prints nothing (xdg-mime).
    explicit DesktopDialler(QString launcher = QStringLiteral("xdg-open"),
                            QString query = QStringLiteral("xdg-mime"))
        : launcher_(std::move(launcher)), query_(std::move(query)) {}

    // A blank number places no call.
    DialReport dial(const DialRequest& request) override;

  private:
    bool hasHandler() const;

    QString launcher_;
    QString query_;
};

}  // namespace tp::people::ui
