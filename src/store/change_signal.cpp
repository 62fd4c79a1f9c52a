// The connection is read-only and never writes a journal; a file another station holds locked
// for its commit makes a read wait at most a moment (the busy timeout) and otherwise report no
// stamp, which the caller takes as "no change this time".
#include "store/change_signal.h"

#include <sqlite3.h>

#include <string>

namespace tp::store {

namespace {

constexpr int kBusyMs = 50;

Error sqliteError(sqlite3* db, int rc) {
    return Error::driver(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

Error version(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    }
    const Error e = rc == SQLITE_ROW ? Error{} : sqliteError(db, rc);
    sqlite3_finalize(st);
    return e;
}

}  // namespace

std::unique_ptr<ChangeSignal> ChangeSignal::open(const std::filesystem::path& dataFile,
                                                 const std::filesystem::path& usersFile,
                                                 Error& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        error = sqliteError(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    std::unique_ptr<ChangeSignal> signal(new ChangeSignal(db));
    sqlite3_stmt* attach = nullptr;
    int arc = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS users", -1, &attach, nullptr);
    if (arc == SQLITE_OK) {
        const std::string users = usersFile.string();
        sqlite3_bind_text(attach, 1, users.c_str(), -1, SQLITE_TRANSIENT);
        arc = sqlite3_step(attach);
    }
    sqlite3_finalize(attach);
    if (arc != SQLITE_DONE) {
        error = sqliteError(db, arc);
        return nullptr;
    }
    error = {};
    return signal;
}

ChangeSignal::~ChangeSignal() {
    sqlite3_close(db_);
}

Error ChangeSignal::read(ChangeStamp& out) {
    if (Error e = version(db_, "PRAGMA main.data_version", out.data)) return e;
    return version(db_, "PRAGMA users.data_version", out.users);
}

}  // namespace tp::store
