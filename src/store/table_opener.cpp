// The failure ladder of opening a table: 32 → wait and retry; 2 → upgrade, else create; 46 → the
// keys need the user's consent; 47 → upgrade; 36/88/90 → upgrade once; anything left → warning 30
// followed by "Disk Error". Warnings 1 to 5 end the program themselves when shown.
#include "store/table_opener.h"

#include <sqlite3.h>

namespace tp::store {

// Every successful open, including a table that is already open, sends the conversion command when
// one is set, then reports Opened with no warning.
OpenAttempt TableOpener::opened(TableId table) {
    if (!conversionCommand_.empty()) store_.sendCommand(table, conversionCommand_);
    return {};
}

// The low byte of driverCode is SQLite's primary result code, so extended codes count too: e.g.
// 267, an extended CORRUPT code, masks to 11, SQLITE_CORRUPT.
bool meansDamage(const Error& error) {
    if (error.code == kInvalidFile) return true;
    const int base = error.driverCode & 0xff;
    return error.code == kDriverError && (base == SQLITE_CORRUPT || base == SQLITE_NOTADB);
}

OpenAttempt TableOpener::failed(TableId table, int warning, const Error& error,
                                std::string_view halt) {
    return {.status = OpenStatus::Failed,
            .warning = {.number = warning, .a1 = tableDef(table).label, .a2 = {}, .error = error},
            .haltText = halt};
}

OpenAttempt TableOpener::open(TableId table, ShareMode mode) {
    Error e = store_.open(table, mode);
    // A locked table is retried exactly once, after asking the store to wait recoverSeconds_
    // seconds.
    if (e.code == kFileLocked) {
        store_.sendCommand(table, "Recover=" + std::to_string(recoverSeconds_));
        e = store_.open(table, mode);
    }
    if (e.ok() || e.code == kAlreadyOpen) return opened(table);

    switch (e.code) {
        case kFileNotFound: {
            // An upgrade is tried first; when it fails or the table still cannot be opened, the
            // table is created and then opened.
            Error up = store_.upgrade(table);
            if (up.ok() && store_.open(table, mode).ok()) return opened(table);
            if (Error created = store_.create(table))
                return failed(table, warnings::kFileCreationError, created);
            if (Error reopened = store_.open(table, mode))
                return failed(table, warnings::kCreatedFileOpenError, reopened);
            return opened(table);
        }
        case kInvalidKeyFile:
            return {.status = OpenStatus::KeysNeedRebuild,
                    .warning = {.number = warnings::kInvalidKey,
                                .a1 = tableDef(table).label,
                                .a2 = {},
                                .error = e},
                    .haltText = {}};
        case kLayoutDiffers: {
            Error up = store_.upgrade(table);
            if (!up) up = store_.open(table, mode);
            if (up) return failed(table, warnings::kInvalidFile, up);
            return opened(table);
        }
        case kInvalidFilter:
        case kInvalidFile:
        case kDriverError: {
            // When the reopen reports the table missing, the first open's error is shown instead,
            // since it tells why the table could not be opened.
            Error up = store_.upgrade(table);
            Error again = up ? up : store_.open(table, mode);
            if (again)
                return failed(table, warnings::kFileAccessError,
                              again.code == kFileNotFound ? e : again, kDiskError);
            return opened(table);
        }
        default:
            return failed(table, warnings::kFileAccessError, e, kDiskError);
    }
}

OpenAttempt TableOpener::rebuildKeys(TableId table, ShareMode mode) {
    Error rebuilt = store_.rebuildKeys(table);
    if (!rebuilt) rebuilt = store_.open(table, mode);
    if (rebuilt) return failed(table, warnings::kKeyRebuildError, rebuilt);
    return opened(table);
}

}  // namespace tp::store
