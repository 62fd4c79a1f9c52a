// The busy handler behind every lock wait of a station's connection. SQLite calls it with the
// number of earlier calls for the same lock, so a count of 0 marks the start of a wait.
#include "store/lock_wait.h"

#include <algorithm>
#include <array>

namespace tp::store {

namespace {

// Pauses between tries, in milliseconds, widening as SQLite's own busy timeout does; the last one
// repeats.
constexpr std::array<int, 12> kPauses = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

}  // namespace

void LockWait::install(sqlite3* db, int limitMs) {
    limitMs_ = std::max(limitMs, 0);
    sqlite3_busy_handler(db, &LockWait::retry, this);
}

int LockWait::retry(void* self, int count) {
    auto& wait = *static_cast<LockWait*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        wait.start_ = now;
        if (wait.limitMs_ > 0) wait.started();
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - wait.start_).count();
    if (waited >= wait.limitMs_) return 0;
    const int pause =
        kPauses[std::min<std::size_t>(static_cast<std::size_t>(count), kPauses.size() - 1)];
    sqlite3_sleep(static_cast<int>(std::min<long long>(pause, wait.limitMs_ - waited)));
    return 1;
}

}  // namespace tp::store
