// Runs a registered window and records its result in the session, so callers may read either.
// The calendar leaves its date in the report options, where lookUpDate() takes it from.
#include "shell/windows.h"

namespace tp::shell {

WindowResult WindowTable::run(WindowId id, Session& session) {
    const auto it = runners_.find(id);
    const WindowResult result =
        it == runners_.end() ? WindowResult::Cancelled : it->second(session);
    session.windowResult = result;
    return result;
}

std::optional<Long> lookUpDate(Session& session, Windows& windows) {
    return session.lookUpDate([&]() -> std::optional<Long> {
        if (windows.run(WindowId::Calendar, session) != WindowResult::Completed)
            return std::nullopt;
        return session.reportOptions.CalendarDate;
    });
}

}  // namespace tp::shell
