// How a station waits for another station's lock on its SQLite connection: it retries with short,
// widening pauses until its limit runs out, and tells an observer once when a wait begins. The
// observer is what lets the shell show that the station waits, and a test act at the moment the
// wait starts instead of after a guessed delay.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>

namespace tp::store {

using LockWaitObserver = std::function<void()>;

class LockWait {
  public:
    LockWait() = default;
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // Makes this the connection's busy handler with a limit of `limitMs` (0: no wait). The object
    // must outlive the connection or be replaced on it first.
    void install(sqlite3* db, int limitMs);
    // Called on the waiting thread at the start of every wait with a limit above 0, before the
    // first pause.
    void setObserver(LockWaitObserver observer) { observer_ = std::move(observer); }
    // Tells the observer that a wait begins; for waits this connection does not run itself.
    void started() const {
        if (observer_) observer_();
    }

  private:
    static int retry(void* self, int count);

    LockWaitObserver observer_;
    int limitMs_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace tp::store
