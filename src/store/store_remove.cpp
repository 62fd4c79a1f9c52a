// Deletes of many records at once: the children of a batch of parents by the parents' key values
// and the parents by their positions, each with one statement per 64 records instead of a read
// and a delete per record. Lists are padded to a multiple of 8 (the last entry repeated), so a
// few cached statements serve every batch size. Not for the encrypted tables (sealed key columns).
// Also what a long run of such deletes asks of a file: its free pages given back at the end, its
// journal kept between the run's transactions.
#include <algorithm>

#include "store/casefold.h"
#include "store/store_impl.h"

namespace tp::store {

namespace {

constexpr std::size_t kChunk = 64;

// Runs (through `use`, the connection's cached statements) the statement `sql(slots)` (its lists
// sized for `slots` entries) over `count` entries in chunks of kChunk, padded to a multiple of 8
// with the chunk's last entry repeated; `bind(st, entry, slot, slots)` binds one entry in its slot.
// Adds the rows deleted to `removed`.
template <class Use, class Sql, class Bind>
void removeInChunks(Use use, Sql sql, std::size_t count, Bind bind, std::int64_t& removed) {
    for (std::size_t first = 0; first < count; first += kChunk) {
        const std::size_t n = std::min(kChunk, count - first);
        const std::size_t slots = (n + 7) / 8 * 8;
        auto st = use(sql(slots));
        for (std::size_t i = 0; i < slots; ++i)
            bind(*st, first + std::min(i, n - 1), i, slots);
        removed += st->exec();
    }
}

void bindValue(SQLite::Statement& st, int index, const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        st.bind(index, *s);
    else
        st.bind(index, static_cast<std::int64_t>(std::get<std::int64_t>(v)));
}

// The records whose first `width` components of the key equal one of `slots` tuples, bound in
// order. One component is an IN list; several are one equality term per tuple (each an index
// search: SQLite scans the whole index for a row-value IN list), each with the key's keep
// predicate so its partial index serves.
std::string matchWhere(const TableDef& def, const KeyDef& key, std::size_t width,
                       std::size_t slots) {
    const std::string keep = keepPredicate(def, key);
    if (width == 1) {
        std::string in = keyColumn(def, key, 0) + " IN (";
        for (std::size_t i = 0; i < slots; ++i)
            in += i ? ", ?" : "?";
        in += ")";
        return keep.empty() ? in : keep + " AND " + in;
    }
    std::string term = "(";
    for (std::size_t c = 0; c < width; ++c)
        term += (c ? " AND " : "") + keyColumn(def, key, static_cast<int>(c)) + " = ?";
    term += (keep.empty() ? "" : " AND " + keep) + ")";
    std::string where = "(";
    for (std::size_t i = 0; i < slots; ++i)
        where += (i ? " OR " : "") + term;
    return where + ")";
}

}  // namespace

Error Store::removeMatching(const ReadOrder& order, int components, std::span<const Row> probes,
                            std::int64_t* removed) {
    const TableDef& def = tableDef(order.table);
    const KeyDef* key = def.findKey(order.key);
    if (!key || components < 1 || components > static_cast<int>(key->components.size()))
        return Error::of(kInvalidKeyFile, "removeMatching needs leading components of a key");
    if (def.encrypted) return Error::of(kInvalidKeyFile, "removeMatching on an encrypted table");
    const auto width = static_cast<std::size_t>(components);
    // The probes' values as the index compares them.
    std::vector<Value> values;
    values.reserve(probes.size() * width);
    for (const Row& probe : probes)
        for (std::size_t c = 0; c < width; ++c) {
            const FieldDef& f = def.fields[key->components[c].field];
            Value v = normalizedField(f, 0, probe);
            if (f.type == FieldType::String && !key->caseSensitive)
                v = foldCase(std::get<std::string>(v));
            values.push_back(std::move(v));
        }
    std::int64_t n = 0;
    try {
        removeInChunks(
            [this](const std::string& sql) { return impl_->use(sql); },
            [&](std::size_t slots) {
                return "DELETE FROM " + Impl::qualified(def) + " WHERE " +
                       matchWhere(def, *key, width, slots);
            },
            probes.size(),
            [&](SQLite::Statement& st, std::size_t entry, std::size_t slot, std::size_t) {
                for (std::size_t c = 0; c < width; ++c)
                    bindValue(st, static_cast<int>(slot * width + c + 1),
                              values[entry * width + c]);
            },
            n);
        impl_->wrote(order.table);
    } catch (const std::exception& ex) {
        return impl_->fromException(ex);
    }
    if (removed) *removed = n;
    return {};
}

// The IN list of positions makes each entry one search by row number; the version list beside it
// only filters what the positions found.
Error Store::removeEach(TableId table, std::span<const Stamp> stamps) {
    const TableDef& def = tableDef(table);
    std::int64_t n = 0;
    try {
        removeInChunks(
            [this](const std::string& sql) { return impl_->use(sql); },
            [&](std::size_t slots) {
                std::string ids, pairs;
                for (std::size_t i = 0; i < slots; ++i) {
                    ids += i ? ", ?" : "?";
                    pairs += i ? ", (?, ?)" : "(?, ?)";
                }
                return "DELETE FROM " + Impl::qualified(def) + " WHERE \"_rid\" IN (" + ids +
                       ") AND (\"_rid\", \"_version\") IN (VALUES " + pairs + ")";
            },
            stamps.size(),
            [&](SQLite::Statement& st, std::size_t entry, std::size_t slot, std::size_t slots) {
                const auto id = static_cast<std::int64_t>(stamps[entry].pos.id);
                const auto at = static_cast<int>(slot);
                st.bind(at + 1, id);
                st.bind(static_cast<int>(slots) + 2 * at + 1, id);
                st.bind(static_cast<int>(slots) + 2 * at + 2,
                        static_cast<std::int64_t>(stamps[entry].version));
            },
            n);
        impl_->wrote(table);
    } catch (const std::exception& ex) {
        return impl_->fromException(ex);
    }
    // Positions listed twice count once; a record gone or written since was not deleted.
    std::vector<std::int64_t> ids;
    ids.reserve(stamps.size());
    for (const Stamp& s : stamps)
        ids.push_back(s.pos.id);
    std::ranges::sort(ids);
    const auto repeated = std::ranges::unique(ids);
    if (n != static_cast<std::int64_t>(ids.size() - repeated.size()))
        return Error::of(kChangedElsewhere);
    return {};
}

// Only the file's own tables' lock is taken (begin with one of them), so a step of the data file
// does not wait for writers of the users file.
Error Store::releaseFreePages(FileId file, int pages, std::int64_t& left) {
    left = 0;
    const std::string schema = file == FileId::Users ? "users" : "main";
    TableId oneOfFile = TableId::Assignment;
    for (const TableDef* def : allTables())
        if (def->file == file) oneOfFile = def->id;
    try {
        constexpr int kIncremental = 2;
        if (impl_->db->execAndGet("PRAGMA " + schema + ".auto_vacuum").getInt() != kIncremental)
            return {};
    } catch (const std::exception& ex) {
        return impl_->fromException(ex);
    }
    if (Error e = begin({oneOfFile}, impl_->options.lockWaitMs)) return e;
    try {
        impl_->db->exec("PRAGMA " + schema + ".incremental_vacuum(" + std::to_string(pages) + ")");
        left = impl_->db->execAndGet("PRAGMA " + schema + ".freelist_count").getInt64();
    } catch (const std::exception& ex) {
        rollback();
        return impl_->fromException(ex);
    }
    return commit();
}

Error Store::keepJournal(FileId file, bool keep) {
    if (impl_->txDepth > 0)
        return Error::of(kTransactionFailed, "the journal mode changes between transactions only");
    const std::string schema = file == FileId::Users ? "users" : "main";
    const char* mode = keep ? "persist" : "delete";
    try {
        const std::string now =
            impl_->db->execAndGet("PRAGMA " + schema + ".journal_mode = " + mode).getString();
        if (now != mode) return Error::of(kTransactionFailed, "the journal mode stayed " + now);
        return {};
    } catch (const std::exception& ex) {
        return impl_->fromException(ex);
    }
}

}  // namespace tp::store
