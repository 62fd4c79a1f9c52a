// The check box reflects the option the view read when it opened, and every toggle goes straight
// to the view.
#include "views/ui/due_now_window.h"

#include <QCheckBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "shell/ui/qt_text.h"
#include "views/due_now.h"

namespace tp::views::ui {

namespace {
// translated-texts begin
constexpr const char* kIncludeSecondary = "Include secondary";
// translated-texts end
}  // namespace

ListWindow* showDueNowWindow(shell::ui::MainFrame& frame, shell::Session& session,
                             shell::Windows& windows, const assign::RuleTexts& texts,
                             assign::LongDateFormat longDate) {
    ListWindow* window =
        showListWindow(frame, makeDueNowList(session, windows, texts, std::move(longDate)));
    if (!window) return nullptr;
    auto* box = new QCheckBox(shell::ui::toQString(session.translator.translate(kIncludeSecondary)),
                              window);
    box->setObjectName(QStringLiteral("includeSecondary"));
    box->setChecked(includeSecondary(session));
    window->optionsLayout()->addWidget(box);
    QWidget::setTabOrder(box, window->tabBar());
    QObject::connect(box, &QCheckBox::toggled, window,
                     [window](bool checked) { setIncludeSecondary(window->presenter(), checked); });
    return window;
}

}  // namespace tp::views::ui
