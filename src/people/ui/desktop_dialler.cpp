// The called party has no place in a "tel:" URI (RFC 3966 carries the number only), so only the
// destination is handed over.
#include "people/ui/desktop_dialler.h"

#include <QProcess>
#include <QStringList>

#include "shell/ui/qt_text.h"

namespace tp::people::ui {

void DesktopDialler::dial(const DialRequest& request) {
    if (request.destination.empty()) return;
    QProcess::startDetached(launcher_, {shell::ui::toQString(telUri(request.destination))});
}

}  // namespace tp::people::ui
