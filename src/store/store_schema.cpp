// The stored structure of the tables: SQL generated from the declared description, the check made
// when a table is opened (2 missing, 47 layout differs, 46 keys differ), creation, the structure
// upgrade that rebuilds a table under the declared layout keeping its records, key rebuilds and the
// owner key of the encrypted tables.
#include <set>

#include "store/casefold.h"
#include "store/migrations/migrations.h"
#include "store/store_impl.h"

namespace tp::store {

namespace {

// Builds the column list inside CREATE TABLE. Every table starts with _rid and _version; the
// mirror form drops AUTOINCREMENT and never takes the encrypted branch, so a mirror of an
// encrypted table still gets one plain column per value. declaredColumns must list the same names,
// or checkStructure reports the layout as different right after creation.
std::string columnsDdl(const TableDef& def, bool mirror) {
    std::string s =
        mirror ? "\"_rid\" INTEGER PRIMARY KEY" : "\"_rid\" INTEGER PRIMARY KEY AUTOINCREMENT";
    s += ", \"_version\" INTEGER NOT NULL DEFAULT 1";
    // Encrypted stored tables keep all values sealed in _blob; the only other columns are one _h_
    // column per unique key, which indexDdl covers with a unique index.
    if (def.encrypted && !mirror) {
        s += ", \"_blob\" BLOB NOT NULL";
        for (const auto& k : def.keys)
            if (k.unique) s += ", " + sqlName("_h_" + k.name) + " BLOB";
        return s;
    }
    // A field spans f.dims consecutive slots from f.slot, one column each; e.g. dims 3 at slot 4
    // gives the columns for slots 4, 5 and 6. String slots default to '' and all others to 0, so
    // an insert that omits them still meets NOT NULL.
    for (const auto& f : def.fields)
        for (int i = 0; i < f.dims; ++i)
            s += ", " + sqlName(def.columnName(f.slot + i)) +
                 (f.type == FieldType::String ? " TEXT NOT NULL DEFAULT ''"
                                              : " INTEGER NOT NULL DEFAULT 0");
    for (const auto& m : def.memos)
        s += ", " + sqlName(m.name) + " TEXT NOT NULL DEFAULT ''";
    // Fold columns come last, one for each field that needsFold selects, under the name foldColumn
    // gives it.
    for (std::size_t f = 0; f < def.fields.size(); ++f)
        if (needsFold(def, static_cast<int>(f)))
            s += ", " + sqlName(foldColumn(def, static_cast<int>(f))) + " TEXT NOT NULL DEFAULT ''";
    return s;
}

// The index of a key over plain columns: `create` is the statement's start up to the index's
// name, `index` the name (with its schema) and `table` the table it is on.
std::string keyIndexSql(const TableDef& def, const KeyDef& k, const std::string& create,
                        const std::string& index, const std::string& table) {
    // Components are joined in key order, each with DESC when marked descending; a non-empty
    // keepPredicate makes this a partial index over only the rows it keeps.
    std::string cols;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        if (i) cols += ", ";
        cols += keyColumn(def, k, static_cast<int>(i));
        if (k.components[i].descending) cols += " DESC";
    }
    std::string s = create + index + " ON " + table + " (" + cols + ")";
    const std::string keep = keepPredicate(def, k);
    if (!keep.empty()) s += " WHERE " + keep;
    return s;
}

// CREATE INDEX statements of the stored table (tableName without schema).
std::vector<std::string> indexDdl(const TableDef& def, const char* schema) {
    // Statements come key by key in declaration order, then path by path, and checkStructure looks
    // for each one verbatim, so any change to this text marks the keys of existing files as
    // invalid.
    std::vector<std::string> out;
    for (const auto& k : def.keys) {
        // An encrypted table has no value columns to index: a non-unique key gets no index at all,
        // and a unique key is enforced through a unique index on its _h_ column.
        if (def.encrypted) {
            if (!k.unique) continue;
            out.push_back("CREATE UNIQUE INDEX " + std::string(schema) + "." +
                          sqlName(keyIndexName(def, k)) + " ON " + sqlName(def.storedName) + " (" +
                          sqlName("_h_" + k.name) + ")");
            continue;
        }
        out.push_back(keyIndexSql(def, k, k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ",
                                  std::string(schema) + "." + sqlName(keyIndexName(def, k)),
                                  sqlName(def.storedName)));
    }
    for (auto& s : pathIndexDdl(def, schema))
        out.push_back(std::move(s));
    return out;
}

}  // namespace

// Named like key indexes: the stored table's name, an underscore, then the path's own name.
std::string pathIndexName(const TableDef& def, const AccessPath& path) {
    return def.storedName + "_" + path.name;
}

// Builds the WHERE text of a path index: the keep predicate of the path's key, then each test
// ANDed on, comparing the field's column with = or, when differs is set, with <>.
std::string pathCondition(const TableDef& def, const AccessPath& path) {
    std::string cond = keepPredicate(def, def.keys[static_cast<std::size_t>(path.key)]);
    for (const PathTest& t : path.when) {
        if (!cond.empty()) cond += " AND ";
        cond += sqlName(def.fields[static_cast<std::size_t>(t.field)].name) +
                (t.differs ? " <> " : " = ");
        // Values are written into the text rather than bound, since SQLite accepts no parameters
        // in the WHERE of CREATE INDEX. Each single quote is doubled, e.g. O'Neil becomes
        // 'O''Neil', and COLLATE BINARY makes the match case-exact; integers are written in
        // decimal.
        if (const auto* text = std::get_if<std::string>(&t.value)) {
            std::string quoted = "'";
            for (char ch : *text)
                quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
            cond += quoted + "' COLLATE BINARY";
        } else {
            cond += std::to_string(std::get<std::int64_t>(t.value));
        }
    }
    return cond;
}

// Each path index leads with the path's fields and continues with its key's columns; e.g. a path
// on the assignment due-date key with field Person indexes Person, DueDate, Priority and keeps
// only the rows pathCondition accepts.
std::vector<std::string> pathIndexDdl(const TableDef& def, const char* schema) {
    std::vector<std::string> out;
    for (const auto& p : def.paths) {
        const KeyDef& k = def.keys[static_cast<std::size_t>(p.key)];
        std::string cols;
        for (int f : p.fields)
            cols += sqlName(def.fields[static_cast<std::size_t>(f)].name) + ", ";
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) cols += ", ";
            cols += keyColumn(def, k, static_cast<int>(i));
            if (k.components[i].descending) cols += " DESC";
        }
        std::string s = "CREATE INDEX " + std::string(schema) + "." +
                        sqlName(pathIndexName(def, p)) + " ON " + sqlName(def.storedName) + " (" +
                        cols + ")";
        const std::string cond = pathCondition(def, p);
        if (!cond.empty()) s += " WHERE " + cond;
        out.push_back(s);
    }
    return out;
}

namespace {

// The column names a stored table must have, as a set: checkStructure compares it with
// storedColumns, so column order does not matter but any missing or extra name does.
std::set<std::string> declaredColumns(const TableDef& def) {
    std::set<std::string> cols{"_rid", "_version"};
    if (def.encrypted) {
        cols.insert("_blob");
        for (const auto& k : def.keys)
            if (k.unique) cols.insert("_h_" + k.name);
        return cols;
    }
    for (int slot = 0; slot < def.valueCount; ++slot)
        cols.insert(def.columnName(slot));
    for (std::size_t f = 0; f < def.fields.size(); ++f)
        if (needsFold(def, static_cast<int>(f))) cols.insert(foldColumn(def, static_cast<int>(f)));
    return cols;
}

std::set<std::string> storedColumns(SQLite::Database& db, const TableDef& def) {
    std::set<std::string> cols;
    SQLite::Statement st(db, std::string("PRAGMA ") + schemaName(def) + ".table_info(" +
                                 sqlName(def.storedName) + ")");
    while (st.executeStep())
        cols.insert(st.getColumn(1).getString());
    return cols;
}

// Records the declaration's layout and key texts under the stored name; checkStructure compares
// these on every open, so creation, upgrade and key rebuild each end by calling this.
void registerTable(SQLite::Database& db, const TableDef& def) {
    SQLite::Statement st(db, std::string("INSERT OR REPLACE INTO ") + schemaName(def) +
                                 "._tp_tables (name, layout, keys) VALUES (?, ?, ?)");
    st.bind(1, def.storedName);
    st.bind(2, def.layoutText());
    st.bind(3, def.keysText());
    st.exec();
}

void createIndexes(SQLite::Database& db, const TableDef& def) {
    for (const auto& sql : indexDdl(def, schemaName(def)))
        db.exec(sql);
}

// Drops every index on the table that has SQL text; automatic indexes behind UNIQUE or PRIMARY KEY
// constraints have NULL sql and cannot be dropped. Names are collected first and the reading
// statement is closed with its scope before any DROP runs, so no schema change happens while
// sqlite_master is still being read.
void dropIndexes(SQLite::Database& db, const TableDef& def) {
    const char* schema = schemaName(def);
    std::vector<std::string> names;
    {
        SQLite::Statement st(db, std::string("SELECT name FROM ") + schema +
                                     ".sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
                                     "sql IS NOT NULL");
        st.bind(1, def.storedName);
        while (st.executeStep())
            names.push_back(st.getColumn(0).getString());
    }
    for (const auto& n : names)
        db.exec("DROP INDEX " + std::string(schema) + "." + sqlName(n));
}

}  // namespace

// The name is bound as a parameter, while the schema is placed into the SQL text; only an exact
// table name counts.
bool tableExists(SQLite::Database& db, const char* schema, const std::string& name) {
    SQLite::Statement st(db, std::string("SELECT count(*) FROM ") + schema +
                                 ".sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, name);
    st.executeStep();
    return st.getColumn(0).getInt() > 0;
}

std::string keyIndexName(const TableDef& def, const KeyDef& key) {
    return def.storedName + "_" + key.name;
}

// The temp mirror's column list: no AUTOINCREMENT, and plain value columns even for encrypted
// tables.
std::string mirrorColumnsDdl(const TableDef& def) {
    return columnsDdl(def, true);
}

std::string mirrorIndexName(const TableDef& def, const KeyDef& key) {
    return "m_" + keyIndexName(def, key);
}

// Mirror indexes live in the temp schema on m_ plus the stored name, one per key, never unique and
// without path indexes; IF NOT EXISTS lets this run again on a mirror that already has them.
std::vector<std::string> mirrorIndexDdl(const TableDef& def) {
    std::vector<std::string> out;
    for (const auto& k : def.keys)
        out.push_back(keyIndexSql(def, k, "CREATE INDEX IF NOT EXISTS ",
                                  "temp." + sqlName(mirrorIndexName(def, k)),
                                  sqlName("m_" + def.storedName)));
    return out;
}

// Checks in this order: file error, table present, layout text and actual columns, key text, every
// expected index statement, and for encrypted tables the owner key. A locked file gets one
// prepareFiles attempt first. A missing _tp_tables row leaves layout and keys empty, which are
// then compared like any stored text. The first failure returned decides what TableOpener does
// next.
Error Store::Impl::checkStructure(const TableDef& def) {
    // A reference into fileError, so the test after prepareFiles reads the entry as it stands
    // then.
    const Error& fe = fileError[static_cast<int>(def.file)];
    if (fe.code == kFileLocked)
        if (Error e = prepareFiles()) return e;
    if (fe) return fe;
    try {
        const char* schema = schemaOf(def);
        if (!tableExists(*db, schema, def.storedName)) return Error::of(kFileNotFound, def.label);
        std::string layout, keys;
        {
            SQLite::Statement st(*db, std::string("SELECT layout, keys FROM ") + schema +
                                          "._tp_tables WHERE name = ?");
            st.bind(1, def.storedName);
            if (st.executeStep()) {
                layout = st.getColumn(0).getString();
                keys = st.getColumn(1).getString();
            }
        }
        // Both the registered text and the real columns must match, so a table changed without
        // re-registering is still caught.
        if (layout != def.layoutText() || storedColumns(*db, def) != declaredColumns(def))
            return Error::of(kLayoutDiffers, def.label);
        if (keys != def.keysText()) return Error::of(kInvalidKeyFile, def.label);
        std::set<std::string> have;
        {
            SQLite::Statement st(*db, std::string("SELECT sql FROM ") + schema +
                                          ".sqlite_master WHERE type = 'index' AND tbl_name = ?");
            st.bind(1, def.storedName);
            // Automatic indexes have NULL sql and are skipped; indexes beyond the declared ones do
            // not fail the check.
            while (st.executeStep())
                if (!st.getColumn(0).isNull()) have.insert(st.getColumn(0).getString());
        }
        for (const auto& sql : indexDdl(def, schema)) {
            // sqlite_master keeps the statement without the schema qualifier of the index name
            std::string stored = sql;
            // The schema qualifier precedes everything else in the generated statement, so the
            // first occurrence found is that qualifier.
            auto dot = stored.find(std::string(schema) + ".");
            if (dot != std::string::npos) stored.erase(dot, std::string(schema).size() + 1);
            if (!have.count(stored)) return Error::of(kInvalidKeyFile, def.label);
        }
        // Opening the owner key here makes a wrong password show up when the table is opened
        // rather than on the first read.
        if (def.encrypted) {
            Error e;
            if (!ownerKey(def.file, e)) return e;
        }
        return {};
    } catch (const std::exception& e) {
        return fromException(e);
    }
}

// Runs schema steps in one savepoint: all of them take effect, or none.
template <class Steps>
Error Store::Impl::schemaChange(const TableDef& def, Steps steps) {
    // Unlike checkStructure, a locked file is not retried here; the stored file error is returned
    // as is.
    const Error& fe = fileError[static_cast<int>(def.file)];
    if (fe) return fe;
    try {
        // The savepoint is released only after every step returns; a throw from a step skips the
        // release and reaches the catch below.
        LocalSavepoint sp(*db, "tp_schema");
        steps();
        sp.release();
        wrote();
        return {};
    } catch (const std::exception& e) {
        return fromException(e);
    }
}

// Stations that find the same table missing may create it at the same moment: a table that exists
// once the attempt is over counts as created (the next open checks its structure as always).
Error Store::Impl::createTable(const TableDef& def) {
    const auto exists = [&] { return tableExists(*db, schemaOf(def), def.storedName); };
    const Error e = schemaChange(def, [&] {
        // An existing table is left alone, and the empty change still counts as success.
        if (exists()) return;
        db->exec("CREATE TABLE " + qualified(def) + " (" + columnsDdl(def, false) + ")");
        createIndexes(*db, def);
        registerTable(*db, def);
    });
    // On failure the table is looked for again, since another station may have created it
    // meanwhile; if that look itself throws, the original error is returned.
    if (!e) return e;
    try {
        return exists() ? Error{} : e;
    } catch (const std::exception&) {
        return e;
    }
}

// Drops every droppable index, recreates the declared ones and re-registers the key text, all
// inside one savepoint.
Error Store::Impl::rebuildIndexes(const TableDef& def) {
    return schemaChange(def, [&] {
        dropIndexes(*db, def);
        createIndexes(*db, def);
        registerTable(*db, def);
    });
}

// Rebuilds the table under the declared layout: every stored record is read by column name (or
// decrypted by value name), cut to the declared widths and written into a new table that then
// takes the old one's place, all in one savepoint so a failure leaves the old table untouched.
Error Store::Impl::upgradeTable(const TableDef& def) {
    const Error& fe = fileError[static_cast<int>(def.file)];
    if (fe) return fe;
    try {
        const char* schema = schemaOf(def);
        if (!tableExists(*db, schema, def.storedName)) return Error::of(kFileNotFound, def.label);
        // The owner key is obtained before the savepoint starts, so a wrong password ends the
        // upgrade with nothing changed.
        std::optional<SecretKey> key;
        if (def.encrypted) {
            Error e;
            key = ownerKey(def.file, e);
            if (!key) return e;
        }
        std::set<std::string> have = storedColumns(*db, def);
        LocalSavepoint sp(*db, "tp_upgrade");
        // The new table is built beside the old one under the suffix __new and takes its name only
        // after every record has been read.
        std::string fresh = def.storedName + "__new";
        db->exec("CREATE TABLE " + std::string(schema) + "." + sqlName(fresh) + " (" +
                 columnsDdl(def, false) + ")");
        // The row number comes first: a sealed record is opened with it.
        std::string oldCols = sqlName("_rid");
        // have is a std::set, so the other columns follow in name order; the loop below matches
        // them by name, not position.
        for (const auto& c : have)
            if (c != "_rid") oldCols += ", " + sqlName(c);
        SQLite::Statement sel(*db, "SELECT " + oldCols + " FROM " + qualified(def));
        std::vector<std::pair<std::int64_t, Row>> rows;
        while (sel.executeStep()) {
            // Starting from emptyRow keeps the declared default for every value the old table has
            // no column for; the type of each default also decides below whether a column is read
            // as text or as an integer.
            Row row = emptyRow(def);
            std::int64_t rid = 0;
            for (int i = 0; i < sel.getColumnCount(); ++i) {
                std::string name = sel.getColumnName(i);
                auto col = sel.getColumn(i);
                if (name == "_rid") rid = col.getInt64();
                // The blob is opened with the row number it was sealed for, through recordBinding;
                // a record that fails to unseal or deserialize stops the upgrade with
                // kAccessDenied.
                if (name == "_blob" && key) {
                    const auto* p = static_cast<const unsigned char*>(col.getBlob());
                    auto plain = unseal(*key, Bytes(p, p + col.getBytes()),
                                        recordBinding(def.storedName, rid));
                    auto r = plain ? deserializeRow(def, *plain) : std::nullopt;
                    if (!r) return Error::of(kAccessDenied, "a record cannot be decrypted");
                    row = *r;
                }
                // For plain tables each column goes to the slot whose column name matches; a NULL
                // leaves the default in place.
                for (int slot = 0; slot < def.valueCount && !def.encrypted; ++slot) {
                    if (def.columnName(slot) != name) continue;
                    if (col.isNull()) continue;
                    if (std::holds_alternative<std::string>(row.values[slot]))
                        row.values[slot] = col.getString();
                    else
                        row.values[slot] = static_cast<std::int64_t>(col.getInt64());
                }
            }
            rows.emplace_back(rid, normalized(def, row));
        }
        // The select must be reset before DROP TABLE, since SQLite refuses to drop a table while a
        // statement on it is still active.
        sel.reset();
        db->exec("DROP TABLE " + qualified(def));
        db->exec("ALTER TABLE " + std::string(schema) + "." + sqlName(fresh) + " RENAME TO " +
                 sqlName(def.storedName));
        registerTable(*db, def);
        // Records go back with their original _rid, so row numbers, and for encrypted tables the
        // binding each seal uses, are kept; plain rows bind the row number as parameter 1 and the
        // values from parameter 2.
        for (auto& [rid, row] : rows) {
            Stamp stamp;
            if (def.encrypted) {
                if (Error e = writeEncrypted(def, row, &stamp, true, rid)) return e;
                continue;
            }
            auto ins = use(plainInsertSql(qualified(def), def));
            ins->bind(1, static_cast<std::int64_t>(rid));
            bindValues(*ins, 2, def, row);
            ins->exec();
        }
        // Indexes are built after the data, so a unique key that the normalized rows now violate
        // makes this throw and the whole upgrade is undone.
        createIndexes(*db, def);
        sp.release();
        wrote(def.id);
        // The table's temp mirror is reset to a default Mirror.
        mirrors[static_cast<int>(def.id)] = Mirror{};
        return {};
    } catch (const std::exception& e) {
        return fromException(e);
    }
}

// Tables of the users file take their key from the users schema, all others from main. Keys are
// cached by salt, so a password is opened once per salt; a wrong password gives kAccessDenied, and
// an exception while reading the key material gives kInvalidFile.
std::optional<SecretKey> Store::Impl::ownerKey(FileId file, Error& error) {
    const char* schema = file == FileId::Users ? "users" : "main";
    try {
        const Bytes salt = migrations::ownerKeySalt(*db, schema);
        if (auto it = keys.find(salt); it != keys.end()) return it->second;
        auto key = migrations::openOwnerKey(*db, schema, options.ownerPassword);
        if (!key) {
            error =
                Error::of(kAccessDenied, "the owner password does not open the encrypted tables");
            return std::nullopt;
        }
        keys.emplace(salt, *key);
        return key;
    } catch (const std::exception& e) {
        error = Error::of(kInvalidFile, "the owner key of the file is missing or damaged");
        return std::nullopt;
    }
}

}  // namespace tp::store
