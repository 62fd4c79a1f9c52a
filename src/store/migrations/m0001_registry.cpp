// Migration 1: the bookkeeping tables of a data file. _tp_meta holds named values (the owner key's
// salt, cost and check value); _tp_tables holds the layout and keys text each table was made with.
#include "store/migrations/migrations.h"

namespace tp::store::migrations {

void createRegistry(Context& c) {
    c.db.exec("CREATE TABLE IF NOT EXISTS " + c.schema +
              "._tp_meta (name TEXT PRIMARY KEY, value BLOB NOT NULL)");
    c.db.exec("CREATE TABLE IF NOT EXISTS " + c.schema +
              "._tp_tables (name TEXT PRIMARY KEY, layout TEXT NOT NULL, keys TEXT NOT NULL)");
}

}  // namespace tp::store::migrations
