// The delete a form runs for request Delete, without showing its window: the standard delete
// confirmation, the cascading delete of the record, and on failure the offer to try again.
#pragma once

#include <functional>

#include "shell/session.h"
#include "shell/window_request.h"
#include "store/integrity.h"

namespace tp::shell {

// Completed only when the record was deleted. `busy` (when given) is told when the delete starts
// (true) and ends (false), for the busy cursor.
WindowResult confirmedDelete(Session& session, store::Integrity& integrity, store::TableId table,
                             const store::Stamp& stamp, const std::function<void(bool)>& busy = {});

}  // namespace tp::shell
