// Confirmation is standard warning 32 (OK to delete); a failed delete shows the routine's own
// warning and then warning 18, whose Yes tries again.
#include "people/confirmed_delete.h"

namespace tp::people {

shell::WindowResult confirmedDelete(shell::Session& session, store::Integrity& integrity,
                                    store::TableId table, const store::Stamp& stamp,
                                    const std::function<void(bool)>& busy) {
    if (session.warnings.show(32, store::Error::none()) != kOk)
        return shell::WindowResult::Cancelled;
    for (;;) {
        if (busy) busy(true);
        const store::RoutineResult r = integrity.deleteRecord(table, stamp);
        if (busy) busy(false);
        if (r.ok()) return shell::WindowResult::Completed;
        if (r.warning) session.warnings.show(*r.warning);
        if (session.warnings.show(18, store::Error::none()) != kYes)
            return shell::WindowResult::Cancelled;
    }
}

}  // namespace tp::people
