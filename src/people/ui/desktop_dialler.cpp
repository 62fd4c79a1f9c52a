// The called party has no place in a "tel:" URI (RFC 3966 carries the number only), so only the
// destination is handed over. The handler query is given two seconds; one that does not answer
// counts as no handler.
#include "people/ui/desktop_dialler.h"

#include <QProcess>
#include <QStringList>

#include "shell/ui/qt_text.h"

namespace tp::people::ui {

namespace {
constexpr int kQueryWaitMs = 2000;
}

bool DesktopDialler::hasHandler() const {
    QProcess query;
    query.start(query_, {QStringLiteral("query"), QStringLiteral("default"),
                         QStringLiteral("x-scheme-handler/tel")});
    if (!query.waitForFinished(kQueryWaitMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

DialReport DesktopDialler::dial(const DialRequest& request) {
    if (request.destination.empty()) return DialReport::NoNumber;
    if (!hasHandler()) return DialReport::NoHandler;
    return QProcess::startDetached(launcher_, {shell::ui::toQString(telUri(request.destination))})
               ? DialReport::Handed
               : DialReport::NoHandler;
}

}  // namespace tp::people::ui
