// The program's own icons (resources/icons/*.svg, compiled in as Qt resources). SVG files are
// rendered here into pixmaps at the usual sizes, so the icons stay sharp without depending on an
// icon engine plugin being found at run time.
#pragma once

#include <QIcon>

namespace tp::shell::ui {

enum class IconId {
    Logo,
    AddAssignment,       // ADDASS
    DueNow,              // DUENOW
    Reminders,           // REMIND
    AddPerson,           // ADDPERS
    BrowsePeople,        // BRWSPEO
    LookForwardGeneral,  // LFGEN
    LookForwardPerson,   // LFPERS
    HistoryGeneral,      // HISGEN
    HistoryPerson,       // HISPERS
    // The navigation toolbar of list windows and forms.
    LastPage,
    FirstPage,
    NextPage,
    PriorPage,
    NextRecord,
    PriorRecord,
    InsertRecord,
    ChangeRecord,
    DeleteRecord,
    Help,
};

// The icon, rendered at 16, 24, 32, 48 and 64 pixels; a null icon if the resource is missing.
QIcon icon(IconId id);
// The resource path of the icon's SVG file (":/icons/...").
QString iconPath(IconId id);

}  // namespace tp::shell::ui
