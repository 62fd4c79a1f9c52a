// Confirmation is standard warning 32 (OK to delete); a failed delete shows the routine's own
// warning and then warning 18, whose Yes tries again.
#include "shell/confirmed_delete.h"

namespace tp::shell {

WindowResult confirmedDelete(Session& session, store::Integrity& integrity, store::TableId table,
                             const store::Stamp& stamp, const std::function<void(bool)>& busy) {
    if (session.warnings.show(store::warnings::kConfirmDelete, store::Error::none()) != kOk)
        return WindowResult::Cancelled;
    for (;;) {
        if (busy) busy(true);
        const store::RoutineResult r = integrity.deleteRecord(table, stamp);
        if (busy) busy(false);
        if (r.ok()) return WindowResult::Completed;
        if (r.warning) session.warnings.show(*r.warning);
        if (session.warnings.show(store::warnings::kDeleteAgain, store::Error::none()) != kYes)
            return WindowResult::Cancelled;
    }
}

}  // namespace tp::shell
