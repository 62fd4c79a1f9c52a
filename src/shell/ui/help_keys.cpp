// The key is kept as a dynamic property of the window, so any widget can carry one without a
// common base class.
#include "shell/ui/help_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

namespace {
constexpr const char* kHelpKeyProperty = "tpHelpKey";
}

void setHelpKey(QWidget& window, std::string_view key) {
    window.setProperty(kHelpKeyProperty, toQString(key));
}

std::string helpKeyOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant key = widget->property(kHelpKeyProperty);
        if (key.isValid() && !key.toString().isEmpty()) return toStdString(key.toString());
    }
    return {};
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    open_(helpKeyOf(focus ? focus : static_cast<QWidget*>(watched)));
    return true;
}

}  // namespace tp::shell::ui
