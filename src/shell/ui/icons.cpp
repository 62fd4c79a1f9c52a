// The icons are in a static library, so their resource is registered explicitly before the first
// use: the linker would otherwise drop the resource's self-registering object.
#include "shell/ui/icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The function-local static runs Q_INIT_RESOURCE once, on the first call, and C++ makes that first
// initialization thread-safe. Q_INIT_RESOURCE cannot be used inside a namespace, which is why this
// function is at global scope.
static void registerIconResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace tp::shell::ui {

// The switch has no default, so a compiler can warn when an IconId has no case. A value outside
// the enum falls through to an empty path.
QString iconPath(IconId id) {
    switch (id) {
        case IconId::Logo:
            return QStringLiteral(":/icons/logo.svg");
        case IconId::AddAssignment:
            return QStringLiteral(":/icons/addass.svg");
        case IconId::DueNow:
            return QStringLiteral(":/icons/duenow.svg");
        case IconId::Reminders:
            return QStringLiteral(":/icons/remind.svg");
        case IconId::AddPerson:
            return QStringLiteral(":/icons/addpers.svg");
        case IconId::BrowsePeople:
            return QStringLiteral(":/icons/brwspeo.svg");
        case IconId::LookForwardGeneral:
            return QStringLiteral(":/icons/lfgen.svg");
        case IconId::LookForwardPerson:
            return QStringLiteral(":/icons/lfpers.svg");
        case IconId::HistoryGeneral:
            return QStringLiteral(":/icons/hisgen.svg");
        case IconId::HistoryPerson:
            return QStringLiteral(":/icons/hispers.svg");
        case IconId::LastPage:
            return QStringLiteral(":/icons/navlast.svg");
        case IconId::FirstPage:
            return QStringLiteral(":/icons/navfirst.svg");
        case IconId::NextPage:
            return QStringLiteral(":/icons/navnextpage.svg");
        case IconId::PriorPage:
            return QStringLiteral(":/icons/navpriorpage.svg");
        case IconId::NextRecord:
            return QStringLiteral(":/icons/navnext.svg");
        case IconId::PriorRecord:
            return QStringLiteral(":/icons/navprior.svg");
        case IconId::InsertRecord:
            return QStringLiteral(":/icons/recinsert.svg");
        case IconId::ChangeRecord:
            return QStringLiteral(":/icons/recchange.svg");
        case IconId::DeleteRecord:
            return QStringLiteral(":/icons/recdelete.svg");
        case IconId::Help:
            return QStringLiteral(":/icons/help.svg");
    }
    return {};
}

QIcon icon(IconId id) {
    registerIconResources();
    QSvgRenderer renderer(iconPath(id));
    // The renderer is invalid when the resource is missing or does not parse; the caller then gets
    // a null icon.
    if (!renderer.isValid()) return {};
    QIcon result;
    // One pixmap per size, so QIcon uses the nearest size drawn rather than scaling a single
    // image.
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's pixels are uninitialized, so it is cleared to transparent before the SVG
        // is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The whole SVG is scaled to fill the square pixmap.
        renderer.render(&painter);
        // Painting ends before the pixmap is copied into the icon, so no painter is still active
        // on it.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}  // namespace tp::shell::ui
