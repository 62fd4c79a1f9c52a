// How records are stored: the canonical form of values, fold columns for case-insensitive keys,
// binding and reading of columns, and the encrypted tables (sealed blobs with keyed-hash columns
// for their unique keys, read through a decrypted temp mirror that is rebuilt when any station
// wrote).
#include <algorithm>
#include <cstring>
#include <limits>

#include "store/casefold.h"
#include "store/store_impl.h"

namespace tp::store {

// Wraps a name in double quotes and doubles each embedded quote, so ab"c becomes "ab""c"; the
// result can be spliced into SQL as a column, index or table identifier.
std::string sqlName(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

namespace {

// Saturates rather than wraps: Long takes the int32 range, Short the int16 range, and Byte 0..255,
// so 300 stored in a Byte becomes 255 and -5 becomes 0. String values pass through unchanged.
std::int64_t clampTo(FieldType t, std::int64_t v) {
    auto clamp = [v](std::int64_t lo, std::int64_t hi) { return std::min(std::max(v, lo), hi); };
    switch (t) {
        case FieldType::Long:
            return clamp(std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
        case FieldType::Short:
            return clamp(std::numeric_limits<std::int16_t>::min(),
                         std::numeric_limits<std::int16_t>::max());
        case FieldType::Byte:
            return clamp(0, 255);
        case FieldType::String:
            break;
    }
    return v;
}

// Numbers are rendered in decimal, so 42 becomes "42"; that text is what key hashes and the
// serialized form see.
std::string textOf(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return std::to_string(std::get<std::int64_t>(v));
}

// Text is parsed with std::stoll, which skips leading whitespace and stops at the first non-digit,
// so " 12abc" gives 12. Text with no leading number, or one out of range for int64, gives 0
// because the exception is swallowed.
std::int64_t numberOf(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    try {
        return std::stoll(std::get<std::string>(v));
    } catch (...) {
        return 0;
    }
}

// Writes four bytes least significant first, so 0x01020304 is appended as 04 03 02 01.
void putU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Fails without moving `at` when fewer than four bytes remain; on success it reads little-endian
// and advances `at` by 4.
bool getU32(const Bytes& b, std::size_t& at, std::uint32_t& v) {
    if (at + 4 > b.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    at += 4;
    return true;
}

}  // namespace

// Columns come in the order _rid, _version if asked, every value slot, then one fold column per
// folded field in field order. bindValues binds in that same order starting after _rid/_version.
// For example, two slots plus one folded field with a version gives five placeholders.
std::string plainInsertSql(const std::string& table, const TableDef& def, bool withVersion) {
    std::string names = "\"_rid\"", marks = "?";
    if (withVersion) {
        names += ", \"_version\"";
        marks += ", ?";
    }
    for (int slot = 0; slot < def.valueCount; ++slot) {
        names += ", " + sqlName(def.columnName(slot));
        marks += ", ?";
    }
    for (std::size_t f = 0; f < def.fields.size(); ++f)
        if (needsFold(def, static_cast<int>(f))) {
            names += ", " + sqlName(foldColumn(def, static_cast<int>(f)));
            marks += ", ?";
        }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
}

// `element` indexes into an array field (dims > 1). A slot missing from a short input row becomes
// "" or 0 by the field's type instead of being normalized.
Value normalizedField(const FieldDef& f, int element, const Row& in) {
    const auto s = static_cast<std::size_t>(f.slot + element);
    if (s < in.values.size()) return normalizedField(f, in.values[s]);
    return f.type == FieldType::String ? Value(std::string()) : Value(std::int64_t{0});
}

// A string field is cut to its width; a numeric field is parsed and then clamped, so the text
// "300" given to a Byte field becomes 255.
Value normalizedField(const FieldDef& f, const Value& v) {
    if (f.type == FieldType::String) return fitText(textOf(v), f.width);
    return clampTo(f.type, numberOf(v));
}

// Treats "" and 0 as empty; the variant must hold one of the two alternatives or std::get throws.
bool isEmptyValue(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return s->empty();
    return std::get<std::int64_t>(v) == 0;
}

// Starts from emptyRow, so slots covered by no field or memo keep their empty defaults. Memo text
// is cut to maxBytes only when the input row reaches that slot.
Row normalized(const TableDef& def, const Row& in) {
    Row row = emptyRow(def);
    for (const auto& f : def.fields)
        for (int i = 0; i < f.dims; ++i)
            row.values[static_cast<std::size_t>(f.slot + i)] = normalizedField(f, i, in);
    for (const auto& m : def.memos) {
        std::size_t s = static_cast<std::size_t>(m.slot);
        if (s < in.values.size()) row.values[s] = cutBytes(textOf(in.values[s]), m.maxBytes);
    }
    return row;
}

// Only string fields that are a component of at least one case-insensitive key get a fold column.
// A field used only in case-sensitive keys compares on its own column.
bool needsFold(const TableDef& def, int field) {
    if (def.fields[field].type != FieldType::String) return false;
    for (const auto& k : def.keys) {
        if (k.caseSensitive) continue;
        for (const auto& c : k.components)
            if (c.field == field) return true;
    }
    return false;
}

// The name is returned unquoted; callers wrap it in sqlName before putting it in SQL.
std::string foldColumn(const TableDef& def, int field) {
    return "_f_" + def.fields[field].name;
}

// Returns an already quoted name. For a case-insensitive string component it is the fold column,
// so values compared against it must be folded first.
std::string keyColumn(const TableDef& def, const KeyDef& key, int component) {
    int field = key.components[component].field;
    if (def.fields[field].type == FieldType::String && !key.caseSensitive)
        return sqlName(foldColumn(def, field));
    return sqlName(def.fields[field].name);
}

// Returns "" when the key keeps empty records. Otherwise it excludes rows whose every component is
// empty, e.g. key (name, num) gives NOT ("name" = '' AND "num" = 0). It tests the fields' own
// columns, never the fold columns.
std::string keepPredicate(const TableDef& def, const KeyDef& key) {
    if (key.keepEmpty) return {};
    std::string s = "NOT (";
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const auto& f = def.fields[key.components[i].field];
        if (i) s += " AND ";
        s += sqlName(f.name) + (f.type == FieldType::String ? " = ''" : " = 0");
    }
    return s + ")";
}

// Each slot is written as: u32 name length, the name, a tag byte (1 text, 0 number), u32 value
// length, then the value, with numbers as decimal text. For instance, a slot "id" holding 7
// becomes 02 00 00 00 'i' 'd' 00 01 00 00 00 '7'.
Bytes serializeRow(const TableDef& def, const Row& row) {
    Bytes b;
    for (int slot = 0; slot < def.valueCount; ++slot) {
        std::string name = def.columnName(slot);
        std::string value;
        unsigned char tag = 0;
        if (const auto* s = std::get_if<std::string>(&row.values[slot])) {
            tag = 1;
            value = *s;
        } else {
            value = std::to_string(std::get<std::int64_t>(row.values[slot]));
        }
        putU32(b, static_cast<std::uint32_t>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(tag);
        putU32(b, static_cast<std::uint32_t>(value.size()));
        b.insert(b.end(), value.begin(), value.end());
    }
    return b;
}

// Values are matched by column name, so a record sealed under an older layout still reads.
std::optional<Row> deserializeRow(const TableDef& def, const Bytes& b) {
    Row row = emptyRow(def);
    std::size_t at = 0;
    while (at < b.size()) {
        std::uint32_t n = 0, len = 0;
        // The bound check covers the name plus the tag byte that follows it; any truncated entry
        // makes the whole blob unreadable (nullopt).
        if (!getU32(b, at, n) || at + n + 1 > b.size()) return std::nullopt;
        std::string name(b.begin() + at, b.begin() + at + n);
        at += n;
        unsigned char tag = b[at++];
        if (!getU32(b, at, len) || at + len > b.size()) return std::nullopt;
        std::string value(b.begin() + at, b.begin() + at + len);
        at += len;
        // An entry whose name matches no current column is skipped, and slots absent from the blob
        // keep emptyRow values.
        for (int slot = 0; slot < def.valueCount; ++slot) {
            if (def.columnName(slot) != name) continue;
            // Any tag other than 1 is read as a number via numberOf, so non-numeric text under
            // such a tag becomes 0.
            if (tag == 1)
                row.values[slot] = value;
            else
                row.values[slot] = numberOf(Value(value));
        }
    }
    // Normalizing again fits values sealed under other widths or types to the current definitions.
    return normalized(def, row);
}

// Binds from `index` upward, first every value slot and then the folded copy of each folded
// field's first slot. This matches plainInsertSql's column order. That slot must hold a string, or
// std::get throws.
void Store::Impl::bindValues(SQLite::Statement& st, int index, const TableDef& def,
                             const Row& row) {
    for (int slot = 0; slot < def.valueCount; ++slot) {
        const Value& v = row.values[slot];
        if (const auto* s = std::get_if<std::string>(&v))
            st.bind(index++, *s);
        else
            st.bind(index++, static_cast<std::int64_t>(std::get<std::int64_t>(v)));
    }
    for (std::size_t f = 0; f < def.fields.size(); ++f)
        if (needsFold(def, static_cast<int>(f)))
            st.bind(index++, foldCase(std::get<std::string>(row.values[def.fields[f].slot])));
}

void ReadStmt::check(int rc) {
    // Any non-OK result from a bind is turned into an SQLite::Exception carrying the connection's
    // handle and code.
    if (rc != SQLITE_OK) throw SQLite::Exception(sqlite3_db_handle(s_), rc);
}

// SQLITE_STATIC means SQLite does not copy the text, so the string must stay alive and unchanged
// until the statement is reset or rebound.
void ReadStmt::bind(int index, const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        check(sqlite3_bind_text(s_, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC));
    else
        bind(index, std::get<std::int64_t>(v));
}

void ReadStmt::bind(int index, std::int64_t v) {
    check(sqlite3_bind_int64(s_, index, v));
}

// Returns true for each result row and false once the statement is done; any other code throws.
bool ReadStmt::step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw SQLite::Exception(sqlite3_db_handle(s_), rc);
    return false;
}

// Statements are cached by their exact SQL text and prepared once as persistent. The length passed
// includes the terminating NUL, and each later call with the same text reuses the cached handle.
ReadStmt Store::Impl::read(const std::string& sql) {
    auto it = reads.find(sql);
    if (it == reads.end()) {
        sqlite3_stmt* st = nullptr;
        const int rc =
            sqlite3_prepare_v3(db->getHandle(), sql.c_str(), static_cast<int>(sql.size()) + 1,
                               SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) throw SQLite::Exception(db->getHandle(), rc);
        it = reads.emplace(sql, PreparedRead(st)).first;
    }
    return ReadStmt(it->second.get());
}

namespace {

// A NULL column reads as "". When the value already holds a string it is assigned in place, so the
// existing buffer is reused from row to row.
void readText(sqlite3_stmt* st, int column, Value& v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const auto bytes = text ? static_cast<std::size_t>(sqlite3_column_bytes(st, column)) : 0;
    if (auto* s = std::get_if<std::string>(&v))
        s->assign(text ? text : "", bytes);
    else
        v.emplace<std::string>(text ? text : "", bytes);
}

}  // namespace

void Store::Impl::readRow(const ReadStmt& st, int column, const TableDef& def, Row& row) {
    sqlite3_stmt* h = st.get();
    // Resizing covers rows that arrive empty; only field and memo slots are overwritten, and
    // result column `column + slot` holds slot `slot`.
    row.values.resize(static_cast<std::size_t>(def.valueCount));
    for (const FieldDef& f : def.fields) {
        for (int i = 0; i < f.dims; ++i) {
            const int slot = f.slot + i;
            Value& v = row.values[static_cast<std::size_t>(slot)];
            if (f.type == FieldType::String)
                readText(h, column + slot, v);
            else
                v = static_cast<std::int64_t>(sqlite3_column_int64(h, column + slot));
        }
    }
    for (const MemoDef& m : def.memos)
        readText(h, column + m.slot, row.values[static_cast<std::size_t>(m.slot)]);
}

// `values` must already be large enough for every s.slot, since it is indexed without a bounds
// check.
void Store::Impl::readSlots(const ReadStmt& st, std::span<const ValueSlot> slots,
                            std::vector<Value>& values) {
    sqlite3_stmt* h = st.get();
    for (const ValueSlot& s : slots) {
        Value& v = values[static_cast<std::size_t>(s.slot)];
        if (s.text)
            readText(h, s.column, v);
        else
            v = static_cast<std::int64_t>(sqlite3_column_int64(h, s.column));
    }
}

// The decrypted copy is rebuilt only when something moved since the last build. That means the
// store-wide unscoped write count, this table's own write count, or the schema's data_version,
// which changes when another connection commits to that file.
Error Store::Impl::refreshMirror(const TableDef& def) {
    Mirror& m = mirrors[static_cast<int>(def.id)];
    try {
        std::int64_t version = 0;
        {
            auto dv = use(std::string("PRAGMA ") + schemaOf(def) + ".data_version");
            dv->executeStep();
            version = dv->getColumn(0).getInt64();
        }
        // This counter is compared with the one saved after the last successful build; wrote() is
        // called after this store's own writes to the table.
        const std::uint64_t own = tableWrites[static_cast<std::size_t>(def.id)];
        if (m.built && m.unscopedWrites == unscopedWrites && m.tableWrites == own &&
            m.dataVersion == version)
            return {};
        Error e;
        // Without the file's key the copy cannot be filled, so the key error is returned and the
        // mirror is left untouched.
        auto key = ownerKey(def.file, e);
        if (!key) return e;
        // The copy is filled in one savepoint with its indexes dropped and built again once it
        // is full: sorting every key once costs far less than keeping each index up to date
        // record by record, and a failure leaves the copy (and its indexes) as it was.
        std::string mirror = readTable(def);
        db->exec("SAVEPOINT tp_mirror");
        Error failed;
        try {
            // Indexes are dropped before the DELETE as well, so neither the clearing nor the
            // refill pays for index upkeep.
            for (const KeyDef& k : def.keys)
                db->exec("DROP INDEX IF EXISTS temp." + sqlName(mirrorIndexName(def, k)));
            db->exec("DELETE FROM " + mirror);
            SQLite::Statement& ins = statement(plainInsertSql(mirror, def, true));
            failed =
                readSealed(def, *key, [&](std::int64_t rid, std::int64_t rowVersion, Row&& row) {
                    Stmt insert(ins);
                    insert->bind(1, static_cast<std::int64_t>(rid));
                    insert->bind(2, static_cast<std::int64_t>(rowVersion));
                    bindValues(ins, 3, def, row);
                    insert->exec();
                });
            if (!failed)
                for (const std::string& sql : mirrorIndexDdl(def))
                    db->exec(sql);
        } catch (const std::exception& e) {
            failed = fromException(e);
        }
        // ROLLBACK TO restores the copy and its indexes but leaves the savepoint open, so RELEASE
        // must follow to close it.
        if (failed) {
            db->exec("ROLLBACK TO tp_mirror");
            db->exec("RELEASE tp_mirror");
            return failed;
        }
        db->exec("RELEASE tp_mirror");
        // The counters are saved only after a successful build, so a failed refresh is retried on
        // the next call.
        m.built = true;
        m.unscopedWrites = unscopedWrites;
        m.tableWrites = own;
        m.dataVersion = version;
        return {};
    } catch (const std::exception& e) {
        return fromException(e);
    }
}

// Each blob is unsealed with a binding built from the table's stored name and its row number, as
// writeEncrypted sealed it. The first record that fails to unseal or parse stops the scan with
// kAccessDenied, after earlier records have already been passed to `take`.
Error Store::Impl::readSealed(
    const TableDef& def, const SecretKey& key,
    const std::function<void(std::int64_t rid, std::int64_t version, Row&& row)>& take) {
    auto sel = use("SELECT \"_rid\", \"_version\", \"_blob\" FROM " + qualified(def));
    while (sel->executeStep()) {
        const std::int64_t rid = sel->getColumn(0).getInt64();
        auto blob = sel->getColumn(2);
        const auto* p = static_cast<const unsigned char*>(blob.getBlob());
        auto plain = unseal(key, Bytes(p, p + blob.getBytes()), recordBinding(def.storedName, rid));
        std::optional<Row> row = plain ? deserializeRow(def, *plain) : std::nullopt;
        if (!row)
            return Error::of(kAccessDenied, "a record of " + def.label + " cannot be decrypted");
        take(rid, sel->getColumn(1).getInt64(), std::move(*row));
    }
    return {};
}

// An insert takes its row number first (an empty text, inside a savepoint) because the sealed
// text is bound to the row it is stored in; `rid` > 0 asks for that row number.
Error Store::Impl::writeEncrypted(const TableDef& def, const Row& row, Stamp* stamp, bool insert,
                                  std::int64_t rid) {
    Error e;
    auto key = ownerKey(def.file, e);
    if (!key) return e;
    const Bytes plain = serializeRow(def, row);
    std::vector<std::string> hashCols;
    std::vector<std::optional<Bytes>> hashes;
    // Each unique key gets a column "_h_" plus the key's name. Components are joined with 0x1F
    // after each one, folded when the key ignores case, so ("Ab", 5) hashes "ab\x1f5\x1f" the same
    // as ("AB", 5).
    for (const auto& k : def.keys) {
        if (!k.unique) continue;
        hashCols.push_back(sqlName("_h_" + k.name));
        std::string joined;
        bool allEmpty = true;
        for (const auto& c : k.components) {
            const Value& v = row.values[def.fields[c.field].slot];
            std::string t = textOf(v);
            // Both "" and the text "0" count as empty, so a string component holding "0" is
            // treated like a zero number.
            if (!(t.empty() || t == "0")) allEmpty = false;
            joined += (k.caseSensitive ? t : foldCase(t)) + '\x1f';
        }
        // An all-empty key that is not kept stores NULL instead of a hash, so such records carry
        // no hash value for that key.
        hashes.push_back(allEmpty && !k.keepEmpty ? std::nullopt
                                                  : std::optional<Bytes>(keyedHash(*key, joined)));
    }
    const auto bindHashes = [&hashes](SQLite::Statement& st, int& i) {
        for (const auto& h : hashes) {
            if (h)
                st.bind(i++, h->data(), static_cast<int>(h->size()));
            else
                st.bind(i++);
        }
    };
    if (insert) {
        LocalSavepoint sp(*db, "tp_seal");
        // The version starts at 1 and the blob starts empty; the first placeholder is the row
        // number, bound NULL so SQLite picks one, or bound to `rid` when it is positive.
        std::string cols = "\"_rid\", \"_version\", \"_blob\"", marks = "?, 1, x''";
        for (const auto& h : hashCols) {
            cols += ", " + h;
            marks += ", ?";
        }
        auto st = use("INSERT INTO " + qualified(def) + " (" + cols + ") VALUES (" + marks +
                      ") RETURNING \"_rid\", \"_version\"");
        int i = 1;
        if (rid > 0)
            st->bind(i++, static_cast<std::int64_t>(rid));
        else
            st->bind(i++);
        bindHashes(*st, i);
        const auto added = runReturning(*st);
        if (!added) return Error::of(kNoRecord);
        // The real blob can only be sealed once the row number is known, because the row number is
        // part of the binding.
        const Bytes sealed = seal(*key, plain, recordBinding(def.storedName, added->first));
        auto fill = use("UPDATE " + qualified(def) + " SET \"_blob\" = ? WHERE \"_rid\" = ?");
        fill->bind(1, sealed.data(), static_cast<int>(sealed.size()));
        fill->bind(2, static_cast<std::int64_t>(added->first));
        fill->exec();
        sp.release();
        wrote(def.id);
        if (stamp) *stamp = Stamp{Position{added->first}, added->second, false};
        return {};
    }
    // The update path dereferences `stamp`, so a non-null stamp is required. The blob is bound to
    // the record's existing row number.
    const Bytes sealed = seal(*key, plain, recordBinding(def.storedName, stamp->pos.id));
    std::string sql =
        "UPDATE " + qualified(def) + " SET \"_version\" = \"_version\" + 1, \"_blob\" = ?";
    for (const auto& h : hashCols)
        sql += ", " + h + " = ?";
    sql += " WHERE \"_rid\" = ?";
    // A watched stamp updates only if the stored version still equals the stamp's. When no row
    // comes back, that reads as kChangedElsewhere rather than kNoRecord.
    if (stamp->watched) sql += " AND \"_version\" = ?";
    sql += " RETURNING \"_rid\", \"_version\"";
    auto st = use(sql);
    int i = 1;
    st->bind(i++, sealed.data(), static_cast<int>(sealed.size()));
    bindHashes(*st, i);
    st->bind(i++, static_cast<std::int64_t>(stamp->pos.id));
    if (stamp->watched) st->bind(i++, static_cast<std::int64_t>(stamp->version));
    auto returned = runReturning(*st);
    // wrote() is called even when nothing matched, so the mirror may be rebuilt on the next read.
    wrote(def.id);
    if (!returned) return Error::of(stamp->watched ? kChangedElsewhere : kNoRecord);
    // The stamp takes the new version (the old one plus 1), ready for the next watched write.
    stamp->pos.id = returned->first;
    stamp->version = returned->second;
    return {};
}

}  // namespace tp::store
