// The signal is compared, not accumulated: any difference from the last stamp read is a change, so
// a counter that another connection reset (a file replaced from a backup) is a change too.
#include "views/change_follow.h"

#include "store/casefold.h"
#include "views/list_presenter.h"

namespace tp::views {

bool followsOtherStations(const shell::Settings& settings) {
    const std::optional<std::string> value =
        settings.mainFile().get(shell::kMainSection, kFollowStationsKey);
    if (!value) return true;
    const std::string v = store::foldCase(store::trimBlanks(*value));
    return v != "0" && v != "no" && v != "off" && v != "false";
}

ChangeWatch::ChangeWatch(const store::Store& store) {
    store::Error error;
    signal_ = store::ChangeSignal::open(store.dataFile(), store.usersFile(), error);
}

bool ChangeWatch::tick() {
    store::ChangeStamp now;
    if (!signal_ || signal_->read(now)) return false;
    const bool changed = last_ && *last_ != now;
    last_ = now;
    return changed;
}

bool followTick(ChangeWatch& watch, std::span<ListPresenter* const> lists) {
    const bool changed = watch.tick();
    for (ListPresenter* list : lists)
        list->followTick(changed);
    return changed;
}

}  // namespace tp::views
