// Runs registered windows; an unregistered one is cancelled at once. The calendar leaves its date
// in the report options, where lookUpDate() takes it from. runFromList is the one loop that
// carries out the navigation a form hands back to the list that opened it.
#include "shell/windows.h"

namespace tp::shell {

WindowOutcome WindowTable::run(WindowId id, Session& session, const WindowRequest& request) {
    const auto it = runners_.find(id);
    if (it == runners_.end()) return {WindowResult::Cancelled, Navigation::None, request.record};
    return it->second(session, request);
}

std::optional<Long> lookUpDate(Session& session, Windows& windows) {
    return session.lookUpDate([&]() -> std::optional<Long> {
        if (!windows.run(WindowId::Calendar, session, {RequestedAction::Select}).completed())
            return std::nullopt;
        return session.reportOptions.CalendarDate;
    });
}

ListedRun runFromList(Windows& windows, Session& session, WindowId form, RequestedAction action,
                      ListedRecords& records) {
    ListedRun run;
    for (;;) {
        WindowRequest request{action, {}, true};
        if (!records.ready(request)) {
            run.stopped = true;
            return run;
        }
        run.outcome = windows.run(form, session, request);
        records.ran(request, run.outcome);
        const Navigation navigation = run.outcome.navigation;
        if (navigation == Navigation::None) return run;
        if (navigation == Navigation::InsertRecord ||
            (navigation == Navigation::NextRecord && action == RequestedAction::Insert)) {
            action = RequestedAction::Insert;
            continue;
        }
        action = RequestedAction::Change;
        if (!records.move(navigation)) return run;
    }
}

}  // namespace tp::shell
