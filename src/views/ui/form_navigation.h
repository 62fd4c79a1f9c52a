// Navigation from inside a form that a list window opened: a small toolbar (and Alt+key shortcuts)
// with the list's movements. A modal form blocks the frame's own navigation toolbar, so the form
// offers the same buttons: pressing one leaves the form the way its OK button does and hands the
// movement back through session.navigation; the list that opened the form carries it out and opens
// the form again (ListPresenter::openForm).
#pragma once

#include <QObject>
#include <functional>

#include "shell/session.h"

class QDialog;
class QToolBar;

namespace tp::views::ui {

// How a form uses it, in its dialog's constructor:
//     auto* navigation = new FormNavigation(*this, session, [this] { return saveAndClose(); });
//     layout->addWidget(navigation->toolBar());
// where the function runs the form's OK (checks and save) and returns true when the form closed.
// A form not opened from a list hides the toolbar, which also turns its shortcuts off.
class FormNavigation final : public QObject {
    Q_OBJECT

  public:
    FormNavigation(QDialog& form, shell::Session& session, std::function<bool()> leave);

    // The buttons, for the form's layout (owned by the form).
    QToolBar* toolBar() const { return bar_; }
    // Hands the navigation back and leaves the form; when the form stays open (its checks
    // failed) the request is withdrawn and false returned.
    bool navigate(shell::Navigation navigation);

  private:
    shell::Session& session_;
    std::function<bool()> leave_;
    QToolBar* bar_ = nullptr;
};

}  // namespace tp::views::ui
