// Runs the pending migrations of one file. Each runs in its own IMMEDIATE transaction together with
// the version bump, so two stations starting at once apply it once and a crash applies it fully or
// not at all.
#include "store/migrations/migrations.h"

#include <sqlite3.h>

#include <algorithm>

namespace tp::store::migrations {

namespace {

int fileVersion(Context& c) {
    SQLite::Statement st(c.db, "PRAGMA " + c.schema + ".user_version");
    st.executeStep();
    return st.getColumn(0).getInt();
}

}  // namespace

Error migrate(Context& c) {
    struct UsualWait {
        Context& c;
        ~UsualWait() { c.wait.install(c.db.getHandle(), c.lockWaitMs); }
    } usual{c};
    try {
        c.wait.install(c.db.getHandle(), std::max(c.lockWaitMs, kMigrationWaitMs));
        // A new file gives the pages freed by large deletions back to the file system on request
        // (Store::releaseFreePages). SQLite takes the mode when the file's first page is written,
        // so it is set before the first migration's transaction, under the same wait; a file that
        // holds anything keeps its mode (the pragma would write its header at every start).
        if (fileVersion(c) == 0 &&
            c.db.execAndGet("PRAGMA " + c.schema + ".page_count").getInt64() == 0)
            c.db.exec("PRAGMA " + c.schema + ".auto_vacuum = INCREMENTAL");
        for (const auto& m : all()) {
            if (fileVersion(c) >= m.version) continue;
            SQLite::Transaction tx(c.db, SQLite::TransactionBehavior::IMMEDIATE);
            if (fileVersion(c) < m.version) {  // another station may have applied it meanwhile
                m.apply(c);
                c.db.exec("PRAGMA " + c.schema + ".user_version = " + std::to_string(m.version));
            }
            tx.commit();
        }
        return {};
    } catch (const SQLite::Exception& e) {
        int code = e.getErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Error::of(kFileLocked, e.what());
        return Error::driver(e.getExtendedErrorCode(), e.what());
    }
}

}  // namespace tp::store::migrations
