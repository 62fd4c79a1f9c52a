// The data file backup made when a station closes the program: two generations of copies (.BK1
// newest, .BAK before it) of TPLDATA.DAT and USERS.DAT, made once the interval of the settings
// record has passed. The copies are consistent snapshots taken through SQLite's online backup on a
// separate read-only connection while other stations keep working, written under a temporary name
// and renamed into place, so a copy is never a torn file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "store/dates.h"
#include "store/store.h"

namespace tp::store {

// Receives the share of the copying done, 0 to 100.
using BackupProgress = std::function<void(int percent)>;

struct BackupOutcome {
    bool backedUp = false;  // the settings were stamped and the copies made
    // The settings record could not be read or written: the caller shows a stop with stopText
    // (the store's error text followed by "2 SYSTEMPREF") and offers to end the program.
    std::optional<Error> stop;
    std::string stopText;
    // The failure was in stamping a backup that was due: a user who goes on after the stop gets
    // the copies through Backup::makeCopies().
    bool copiesPending = false;
};

class Backup {
  public:
    Backup(Store& store, const Clock& clock) : store_(store), clock_(clock) {}

    // The backup check of a closing station. Reads the settings record and, when the interval has
    // passed, stamps it with now and makes the copies. Reading, deciding and stamping run in one
    // write transaction, so of several stations closing together only one makes a given backup.
    BackupOutcome checkAndRun(const BackupProgress& progress = {});

    // Closes every table this station uses and makes the copies (see makeBackupFiles).
    void makeCopies(const BackupProgress& progress = {});

    // True when the interval is above 0 and strictly more than that many hours have passed since
    // the stamped date and time, counted exactly in hundredths of a second. A date in the future
    // (a clock set back) is never due; date and time 0 always are.
    static bool due(const SystemPref& settings, Long today, Long now);

  private:
    Store& store_;
    const Clock& clock_;
};

// The file steps of a backup in the data folder, for TPLDATA and USERS: delete X.BAK, rename X.BK1
// to X.BAK, snapshot X.DAT to X.BK1. Both snapshots are taken in one read transaction over both
// files, so a transaction spanning the two files is in both copies or in neither; other stations'
// commits wait for it within their lock wait (lockWaitMs) while it runs. A failed step is not
// reported and does not stop the steps after it; a failed snapshot leaves no temporary file. True
// when both snapshots were made.
bool makeBackupFiles(const std::filesystem::path& folder, int lockWaitMs,
                     const BackupProgress& progress = {});

}  // namespace tp::store
