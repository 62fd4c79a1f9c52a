// The placement rules over the "Main" section of TASKPILM.INI. Positions may be negative (a frame
// on a screen left of the primary one); only an XPosit of exactly 0 means "nothing saved".
#include "shell/placement.h"

#include "shell/settings.h"
#include "store/casefold.h"

namespace tp::shell {
namespace {

int numberOf(const IniFile& file, std::string_view key) {
    return static_cast<int>(file.number(kMainSection, key));
}

}  // namespace

FrameGeometry::~FrameGeometry() = default;

void restorePlacement(const IniFile& mainFile, FrameGeometry& frame) {
    const int x = numberOf(mainFile, "XPosit");
    if (x == 0) return;
    if (!frame.isMaximized()) {
        const int y = numberOf(mainFile, "YPosit");
        if (frame.canResize()) {
            const int width = numberOf(mainFile, "Width");
            const int height = numberOf(mainFile, "Height");
            if (width != 0 && height != 0) {
                frame.move(x, y);
                frame.resize(width, height);
            }
        } else {
            frame.move(x, y);
        }
    }
    const auto maximize = mainFile.get(kMainSection, "Maximize");
    frame.setMaximized(maximize && store::foldCase(*maximize) == "yes");
}

void savePlacement(FrameGeometry& frame, IniFile& mainFile) {
    const bool maximized = frame.isMaximized();
    if (maximized) frame.setMaximized(false);
    if (frame.isMinimized()) return;
    const FrameRect restored = frame.restoredGeometry();
    mainFile.set(kMainSection, "Maximize", maximized ? "Yes" : "No");
    mainFile.setNumber(kMainSection, "XPosit", restored.x);
    mainFile.setNumber(kMainSection, "YPosit", restored.y);
    mainFile.setNumber(kMainSection, "Width", restored.width);
    mainFile.setNumber(kMainSection, "Height", restored.height);
}

}  // namespace tp::shell
