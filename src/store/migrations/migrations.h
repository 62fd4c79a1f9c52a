// Numbered changes to the files' own bookkeeping, applied in order at connect to each file whose
// `PRAGMA user_version` is below them; one file per migration. Table layouts themselves follow the
// declared structure through the structure upgrade; a migration is for what that cannot infer.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>
#include <vector>

#include "store/crypto.h"
#include "store/error.h"
#include "store/lock_wait.h"

namespace tp::store::migrations {

struct Context {
    SQLite::Database& db;
    std::string schema;  // "main" (TPLDATA.DAT) or "users" (USERS.DAT)
    KdfParams kdf;       // cost of a newly made owner key
    std::string ownerPassword;
    int lockWaitMs;  // the connection's usual wait for other stations' locks
    LockWait& wait;  // the connection's busy handler
};

// How long a station waits for another station that is applying a migration to the same file
// (a few seconds on a large file) before it gives up its connection as locked.
inline constexpr int kMigrationWaitMs = 60000;

struct Migration {
    int version;
    const char* name;
    void (*apply)(Context& context);  // throws SQLite::Exception on failure
};

// The text sealed under the owner key; opening it proves the owner password right.
inline constexpr const char* kOwnerCheckText = "taskpilot owner key";

void createRegistry(Context& context);           // m0001_registry.cpp
void createOwnerKey(Context& context);           // m0002_owner_key.cpp
void createAccessPaths(Context& context);        // m0003_access_paths.cpp
void renumberAnniversaryDays(Context& context);  // m0004_anniversary_days.cpp
void addViewPaths(Context& context);             // m0005_view_paths.cpp

inline const std::vector<Migration>& all() {
    static const std::vector<Migration> list{
        {1, "registry", &createRegistry},
        {2, "owner key", &createOwnerKey},
        {3, "access paths", &createAccessPaths},
        {4, "anniversary days", &renumberAnniversaryDays},
        {5, "access paths of the views", &addViewPaths},
    };
    return list;
}

// Applies every migration above the file's version, each in its own transaction, waiting up to
// kMigrationWaitMs for the file; the connection's usual wait is set back afterwards.
Error migrate(Context& context);

}  // namespace tp::store::migrations
