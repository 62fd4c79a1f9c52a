// Migration 3: the access paths (extra indexes a list limited to one user seeks by) on tables that
// a file already holds. Tables made later get them with their keys; a table that is still missing
// is left to be made in full when it is first opened.
#include <string>

#include "store/migrations/migrations.h"
#include "store/store_impl.h"

namespace tp::store::migrations {

void createAccessPaths(Context& c) {
    const FileId file = c.schema == "users" ? FileId::Users : FileId::Data;
    for (const TableDef* def : allTables()) {
        if (def->file != file || def->paths.empty()) continue;
        SQLite::Statement has(c.db, "SELECT count(*) FROM " + c.schema +
                                        ".sqlite_master WHERE type = 'table' AND name = ?");
        has.bind(1, def->storedName);
        has.executeStep();
        if (has.getColumn(0).getInt() == 0) continue;
        for (std::string sql : pathIndexDdl(*def, c.schema.c_str())) {
            sql.insert(sizeof("CREATE INDEX ") - 1, "IF NOT EXISTS ");
            c.db.exec(sql);
        }
    }
}

}  // namespace tp::store::migrations
