// Runs a registered window and records its result in the session, so callers may read either.
#include "shell/windows.h"

namespace tp::shell {

WindowResult WindowTable::run(WindowId id, Session& session) {
    const auto it = runners_.find(id);
    const WindowResult result =
        it == runners_.end() ? WindowResult::Cancelled : it->second(session);
    session.windowResult = result;
    return result;
}

}  // namespace tp::shell
