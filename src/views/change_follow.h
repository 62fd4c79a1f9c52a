// How open lists follow the work of other stations: one cheap change signal per station
// (store::ChangeSignal, SQLite's data_version of both files) tells whether anything was committed
// since the last tick; every open list then reads its page again in place when it can
// (ListPresenter::followTick). The ticks come from the desktop program's timer while it is idle;
// tests drive them one by one.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "shell/settings.h"
#include "store/change_signal.h"
#include "store/store.h"

namespace tp::views {

class ListPresenter;

// Main/FollowOtherStations in TASKPILM.INI: "0" (or "no", "off", "false") turns the following
// off; anything else, or nothing, leaves it on.
inline constexpr std::string_view kFollowStationsKey = "FollowOtherStations";
bool followsOtherStations(const shell::Settings& settings);

class ChangeWatch {
  public:
    // The signal of the store's data folder; a signal that cannot be opened never reports a
    // change (the lists then refresh as before, when their window becomes active again).
    explicit ChangeWatch(const store::Store& store);
    // Reads the change signal; true when it differs from the last tick's (the first tick only
    // takes it). A read that fails counts as no change, and the next tick compares with the last
    // stamp read.
    bool tick();

  private:
    std::unique_ptr<store::ChangeSignal> signal_;
    std::optional<store::ChangeStamp> last_;
};

// One tick over the open lists: the signal read once and handed to each. Returns whether something
// was committed since the last tick.
bool followTick(ChangeWatch& watch, std::span<ListPresenter* const> lists);

}  // namespace tp::views
