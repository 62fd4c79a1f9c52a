// Migration 6: every sealed record is bound to its table and row. Records sealed before named
// nothing in their associated data, so a record copied over another still opened there; each is
// opened as it was written and sealed again, bound to the row that holds it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/migrations/migrations.h"

namespace tp::store::migrations {

namespace {

// Lists the schema's tables, other than sqlite* and _tp* names, that have a _blob column. The
// ESCAPE clause makes the underscore after _tp literal, since LIKE otherwise lets _ match any
// character.
std::vector<std::string> sealedTables(Context& c) {
    std::vector<std::string> names;
    SQLite::Statement tables(c.db, "SELECT name FROM " + c.schema +
                                       ".sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite%' AND name NOT LIKE '\\_tp%' ESCAPE '\\'");
    while (tables.executeStep())
        names.push_back(tables.getColumn(0).getString());
    std::vector<std::string> sealed;
    for (const std::string& name : names) {
        SQLite::Statement columns(c.db,
                                  "SELECT count(*) FROM pragma_table_info(?, ?) WHERE name "
                                  "= '_blob'");
        columns.bind(1, name);
        columns.bind(2, c.schema);
        columns.executeStep();
        if (columns.getColumn(0).getInt() > 0) sealed.push_back(name);
    }
    return sealed;
}

}  // namespace

void bindSealedRecords(Context& c) {
    // The key is derived lazily and once. A file with no sealed table never derives it.
    std::optional<SecretKey> key;
    for (const std::string& table : sealedTables(c)) {
        if (!key) key = openOwnerKey(c.db, c.schema, c.ownerPassword);
        // A wrong password throws here. migrate then reports a driver error, and the open
        // transaction is not committed.
        if (!key) throw SQLite::Exception("the owner password does not open the encrypted tables");
        const std::string qualified = c.schema + ".\"" + table + "\"";
        // All rows of a table are read and resealed before any is written. The reads therefore
        // finish before the updates to the same table begin.
        std::vector<std::pair<std::int64_t, Bytes>> resealed;
        SQLite::Statement read(c.db, "SELECT \"_rid\", \"_blob\" FROM " + qualified);
        while (read.executeStep()) {
            const std::int64_t rid = read.getColumn(0).getInt64();
            const auto blob = read.getColumn(1);
            const auto* p = static_cast<const unsigned char*>(blob.getBlob());
            const auto plain = unseal(*key, Bytes(p, p + blob.getBytes()));
            // One record that cannot be opened stops the whole migration. As its transaction is
            // not committed, no table keeps rows resealed by it.
            if (!plain) throw SQLite::Exception("a record of " + table + " cannot be decrypted");
            // recordBinding ties the sealed value to this table name and rowid.
            resealed.emplace_back(rid, seal(*key, *plain, recordBinding(table, rid)));
        }
        SQLite::Statement write(c.db,
                                "UPDATE " + qualified + " SET \"_blob\" = ? WHERE \"_rid\" = ?");
        for (const auto& [rid, sealed] : resealed) {
            write.bind(1, sealed.data(), static_cast<int>(sealed.size()));
            write.bind(2, static_cast<std::int64_t>(rid));
            write.exec();
            write.reset();
        }
    }
}

}  // namespace tp::store::migrations
