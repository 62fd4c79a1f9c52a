// Numbered changes to the files' own bookkeeping, applied in order at connect to each file whose
// `PRAGMA user_version` is below them; one file per migration. Table layouts themselves follow the
// declared structure through the structure upgrade; a migration is for what that cannot infer.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <optional>
#include <string>
#include <string_view>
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

// The owner key of `schema` when `password` opens it; nothing when it does not. Throws
// SQLite::Exception when the file has no owner key. ownerKeySalt tells keys of files apart.
std::optional<SecretKey> openOwnerKey(SQLite::Database& db, const std::string& schema,
                                      std::string_view password);
Bytes ownerKeySalt(SQLite::Database& db, const std::string& schema);
// A new salt and key for the context's password in place of the file's owner key.
void replaceOwnerKey(Context& context);

void createRegistry(Context& context);           // m0001_registry.cpp
void createOwnerKey(Context& context);           // m0002_owner_key.cpp
void createAccessPaths(Context& context);        // m0003_access_paths.cpp
void renumberAnniversaryDays(Context& context);  // m0004_anniversary_days.cpp
void addViewPaths(Context& context);             // m0005_view_paths.cpp
void bindSealedRecords(Context& context);        // m0006_bound_records.cpp
void addHistoryPaths(Context& context);          // m0007_history_paths.cpp

inline const std::vector<Migration>& all() {
    static const std::vector<Migration> list{
        {1, "registry", &createRegistry},
        {2, "owner key", &createOwnerKey},
        {3, "access paths", &createAccessPaths},
        {4, "anniversary days", &renumberAnniversaryDays},
        {5, "access paths of the views", &addViewPaths},
        {6, "sealed records bound to their rows", &bindSealedRecords},
        {7, "access paths of History", &addHistoryPaths},
    };
    return list;
}

// Applies every migration above the file's version, each in its own transaction, waiting up to
// kMigrationWaitMs for the file; the connection's usual wait is set back afterwards.
Error migrate(Context& context);

}  // namespace tp::store::migrations
