// The form's navigation buttons share the frame toolbar's icons and tips; each has an Alt shortcut
// (Alt with the key the list itself uses), since plain arrows and Page keys belong to the form's
// fields.
#include "views/ui/form_navigation.h"

#include <QAction>
#include <QDialog>
#include <QToolBar>

#include "shell/ui/frame_items.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"

namespace tp::views::ui {

namespace {

using shell::Navigation;
using shell::ui::IconId;
namespace frame = shell::ui::frame;

// One navigation button: the movement it hands back, its icon, the frame toolbar's tip key (used
// untranslated as the action's object name and translated as its text), and the key that, with
// Alt, is its shortcut.
struct Button {
    Navigation navigation;
    IconId icon;
    std::string_view tip;
    Qt::Key key;
};

// navigationOfKey scans this table in order and returns the first match, so a key listed twice
// would only ever give its first navigation; the toolbar shows the buttons in this order too.
constexpr Button kButtons[] = {
    {Navigation::LastPage, IconId::LastPage, frame::kTipLastPage, Qt::Key_End},
    {Navigation::FirstPage, IconId::FirstPage, frame::kTipFirstPage, Qt::Key_Home},
    {Navigation::NextPage, IconId::NextPage, frame::kTipNextPage, Qt::Key_PageDown},
    {Navigation::PriorPage, IconId::PriorPage, frame::kTipPriorPage, Qt::Key_PageUp},
    {Navigation::NextRecord, IconId::NextRecord, frame::kTipNextRecord, Qt::Key_Down},
    {Navigation::PriorRecord, IconId::PriorRecord, frame::kTipPriorRecord, Qt::Key_Up},
    {Navigation::InsertRecord, IconId::InsertRecord, frame::kTipInsertRecord, Qt::Key_Insert},
};

}  // namespace

// A linear search over the seven buttons; any other key, e.g. Qt::Key_Left or Qt::Key_F1, gives
// nullopt.
std::optional<Navigation> navigationOfKey(int key) {
    for (const Button& b : kButtons)
        if (b.key == key) return b.navigation;
    return std::nullopt;
}

// The object is a child of the form, so leave_ lives exactly as long as the dialog whose OK it
// runs.
FormNavigation::FormNavigation(QDialog& form, const shell::WindowRequest& request,
                               const Translator& translator,
                               std::function<void(shell::Navigation)> leave)
    : QObject(&form), leave_(std::move(leave)) {
    bar_ = new QToolBar(&form);
    bar_->setObjectName(QStringLiteral("formNavigation"));
    bar_->setIconSize(QSize(16, 16));
    for (const Button& b : kButtons) {
        // Qt::ALT | Qt::Key_Down makes Alt+Down, leaving plain Down to the form's fields.
        const QKeySequence shortcut(Qt::ALT | b.key);
        QAction* action = bar_->addAction(shell::ui::icon(b.icon), QString());
        // The untranslated tip stays the same in every language, so the action can be found by
        // name whatever the translation.
        action->setObjectName(shell::ui::toQString(b.tip));
        const QString tip = shell::ui::toQString(translator.translate(b.tip));
        action->setText(tip);
        // The tip names the shortcut as the platform writes it, e.g. the translated "Next Record"
        // followed by " (Alt+Down)".
        action->setToolTip(tip + QStringLiteral(" (") +
                           shortcut.toString(QKeySequence::NativeText) + QStringLiteral(")"));
        action->setShortcut(shortcut);
        // Window context makes the shortcut fire from whichever field of the form has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // The navigation is captured by value, so each action hands back its own movement.
        connect(action, &QAction::triggered, this,
                [this, navigation = b.navigation] { leave_(navigation); });
    }
    bar_->setVisible(request.fromList);
}

}  // namespace tp::views::ui
