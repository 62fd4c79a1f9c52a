// The failure ladder of opening a table: 32 → wait and retry; 2 → upgrade, else create; 46 → ask,
// rebuild the keys; 47 → upgrade; 36/88/90 → upgrade once; anything left → warning 30 and
// "Disk Error". Warnings 1 to 5 end the program themselves through the prompter.
#include "store/open_routine.h"

namespace tp::store {

OpenRoutine::OpenRoutine(Store& store, StandardWarnings& warnings, Prompter& prompter,
                         const Translator& translator)
    : store_(store), warnings_(warnings), prompter_(prompter), tr_(translator) {}

// Sends the conversion command after every successful open. It returns true so that each success
// path can end with return done(table).
bool OpenRoutine::done(TableId table) {
    if (!conversionCommand_.empty()) store_.sendCommand(table, conversionCommand_);
    return true;
}

// Shows warning 30 with the table's label, then ends the program. The false it returns is what
// open hands back.
bool OpenRoutine::halt(TableId table, const Error& error) {
    warnings_.show(30, error, tableDef(table).label);
    prompter_.endProgram(tr_.translate("Disk Error"));
    return false;
}

bool OpenRoutine::open(TableId table, ShareMode mode) {
    const std::string label = tableDef(table).label;
    Error e = store_.open(table, mode);
    // A locked table gets one more try after the Recover command. Whatever that try returns,
    // including a second kFileLocked, goes through the switch below.
    if (e.code == kFileLocked) {
        store_.sendCommand(table, "Recover=" + std::to_string(recoverSeconds_));
        e = store_.open(table, mode);
    }
    // A table that is already open counts as opened.
    if (e.ok() || e.code == kAlreadyOpen) return done(table);

    switch (e.code) {
        case kFileNotFound: {
            // The upgrade is tried first. Creating runs only when the upgrade or the open after it
            // fails.
            Error up = store_.upgrade(table);
            if (up.ok() && store_.open(table, mode).ok()) return done(table);
            Error created = store_.create(table);
            if (created) {
                warnings_.show(4, created, label);
                return false;
            }
            Error reopened = store_.open(table, mode);
            if (reopened) {
                warnings_.show(5, reopened, label);
                return false;
            }
            return done(table);
        }
        case kInvalidKeyFile: {
            // Any button other than kYes ends the routine with false.
            if (warnings_.show(2, e, label) != kYes) return false;  // No ends the program
            Error rebuilt = store_.rebuildKeys(table);
            // An Error converts to true when it holds a failure. The open therefore runs only
            // after a rebuild that succeeded, and a failure of either step leads to warning 3.
            if (!rebuilt) rebuilt = store_.open(table, mode);
            if (rebuilt) {
                warnings_.show(3, rebuilt, label);
                return false;
            }
            return done(table);
        }
        case kLayoutDiffers: {
            Error up = store_.upgrade(table);
            if (!up) up = store_.open(table, mode);
            if (up) {
                warnings_.show(1, up, label);
                return false;
            }
            return done(table);
        }
        case kInvalidFilter:
        case kInvalidFile:
        case kDriverError: {
            Error up = store_.upgrade(table);
            Error again = up ? up : store_.open(table, mode);
            // When the retry reports a missing file, warning 30 shows the first error instead.
            if (again) return halt(table, again.code == kFileNotFound ? e : again);
            return done(table);
        }
        default:
            return halt(table, e);
    }
}

}  // namespace tp::store
