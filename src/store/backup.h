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

// What became of the copies of one backup.
struct BackupFiles {
    bool complete = true;  // both copies made, checked sound and rotated into place
    bool damaged = false;  // a copy failed SQLite's quick check: its source file is damaged
    std::string failure;   // the first file that failed and why (English, for the message)
};

struct BackupOutcome {
    bool backedUp = false;  // the settings were stamped and the copies attempted
    BackupFiles copies;     // when backedUp: whether the copies were made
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
    BackupFiles makeCopies(const BackupProgress& progress = {});

    // True when the interval is above 0 and strictly more than that many hours have passed since
    // the stamped date and time, counted exactly in hundredths of a second. A date in the future
    // (a clock set back) is never due; date and time 0 always are.
    static bool due(const SystemPref& settings, Long today, Long now);

  private:
    Store& store_;
    const Clock& clock_;
};

// The file steps of a backup in the data folder, for TPLDATA and USERS as one pair: snapshot X.DAT
// to a temporary file, check the copy with SQLite's quick check, and only when both copies are
// made and sound delete X.BAK, rename X.BK1 to X.BAK and the copy to X.BK1. Both snapshots are
// taken in one read transaction over both files, so a transaction spanning the two files is in
// both copies or in neither; other stations' commits wait for it within their lock wait
// (lockWaitMs) while it runs. A failed or damaged copy leaves both older generations of both files
// as they were and no temporary file, and is reported in the result.
BackupFiles makeBackupFiles(const std::filesystem::path& folder, int lockWaitMs,
                            const BackupProgress& progress = {});

// Removes the super-journals (TPLDATA.DAT-mj...) that writers killed during a two-file commit
// left behind and that no journal names any more; run at backup time under this station's write
// locks on both files. Returns the number removed (0 when the locks could not be had).
int removeStaleSuperJournals(Store& store);

}  // namespace tp::store
