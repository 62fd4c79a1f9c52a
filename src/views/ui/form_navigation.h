// Navigation from inside a form that a list window opened: a small toolbar (and Alt+key shortcuts)
// with the list's movements. A modal form blocks the frame's own navigation toolbar, so the form
// offers the same buttons: pressing one leaves the form the way its OK button does, and the form's
// outcome hands the movement back; the list that opened the form carries it out and opens the form
// again (shell::runFromList). The toolbar itself keeps no state.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "shell/window_request.h"
#include "store/translator.h"

class QDialog;
class QToolBar;

namespace tp::views::ui {

// The navigation a key stands for: the same keys move a list and, with Alt, a form opened from
// it (End, Home, Page Down, Page Up, Down, Up; Insert for Insert Record).
std::optional<shell::Navigation> navigationOfKey(int key);

// How a form uses it, in its dialog's constructor:
//     auto* navigation = new FormNavigation(*this, request, translator,
//                                           [this](shell::Navigation n) { leave(n); });
//     layout->addWidget(navigation->toolBar());
// where leave(n) runs the form's OK for that navigation (presenter.ok(n)). A form not opened from a
// list hides the toolbar, which also turns its shortcuts off.
class FormNavigation final : public QObject {
    Q_OBJECT

  public:
    FormNavigation(QDialog& form, const shell::WindowRequest& request, const Translator& translator,
                   std::function<void(shell::Navigation)> leave);

    // The buttons, for the form's layout (owned by the form).
    QToolBar* toolBar() const { return bar_; }

  private:
    std::function<void(shell::Navigation)> leave_;
    QToolBar* bar_ = nullptr;
};

}  // namespace tp::views::ui
