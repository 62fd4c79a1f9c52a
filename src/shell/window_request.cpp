// A window's run: the navigation a form closed for is handed back only when the form really
// ended, so a navigation button whose save failed leaves the form open and the list where it is.
#include "shell/window_request.h"

#include "shell/window_tables.h"

namespace tp::shell {

bool FormRun::mayDiscard(bool changed, shell::StandardWarnings& warnings) {
    return !changed || warnings.show(store::warnings::kConfirmCancel, store::Error::none()) == kYes;
}

WindowResult FormRun::cancelEdits(bool changed, shell::StandardWarnings& warnings,
                                  const std::function<WindowResult()>& discard) {
    if (ended()) return result_;
    if (!mayDiscard(changed, warnings)) return WindowResult::None;
    return end(discard ? discard() : WindowResult::Cancelled);
}

WindowResult FormRun::leaveFor(Navigation navigation, const std::function<WindowResult()>& ok) {
    const WindowResult result = ok();
    if (ended()) navigation_ = navigation;
    return result;
}

bool FormRun::openTables(WindowTables& tables, std::initializer_list<store::TableId> ids) {
    if (tables.open(ids)) return true;
    end(WindowResult::Cancelled);
    return false;
}

WindowOutcome FormRun::outcome(const store::Position& current) const {
    WindowOutcome o(ended() ? result_ : WindowResult::Cancelled, navigation_);
    if (!o.completed())
        o.record = request_.record;
    else if (request_.action != RequestedAction::Delete)
        o.record = current;
    return o;
}

}  // namespace tp::shell
