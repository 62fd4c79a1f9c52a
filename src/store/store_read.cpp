// Reads: get by key, duplicate checks and reading in key or physical order through cursors. A page
// is one keyset query continuing from the last record read: a row-value comparison when every key
// component runs the same way as the tie-breaking rowid, otherwise a union of equality-prefix
// seeks, one per component, so every branch is an index search and no read ever counts past an
// offset. A read through many slices (a group's members) runs each slice's search on its own in
// one read transaction and merges their rows, instead of preparing one huge compound query. What a
// cursor's pages share (key, compiled filter, query texts) is worked out once per cursor; a page
// then only binds the anchor and reads its rows into storage the caller reuses.
#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "store/branch_rows.h"
#include "store/casefold.h"
#include "store/store_impl.h"

namespace tp::store {

namespace {

constexpr int kReadAhead = 16;
// The most slices a page reads in one compound query (see PagePlan::branchwise).
constexpr std::size_t kMostBranches = 16;
// How many parsed filters parsedFilter keeps.
constexpr std::size_t kFiltersKept = 16;
// How many rows of each table keepRows keeps.
constexpr std::size_t kRowsKept = 64;
// How many plans of reads by lists of key values are kept (see Impl::EachPlan).
constexpr std::size_t kEachPlansKept = 8;

const KeyDef* keyOf(const ReadOrder& order, Error& e) {
    if (order.key.empty()) return nullptr;
    const KeyDef* k = tableDef(order.table).findKey(order.key);
    if (!k) e = Error::of(kInvalidKeyFile, "unknown key " + order.key);
    return k;
}

// The value a key component is compared by: folded text for case-insensitive components.
Value keyValue(const FieldDef& f, const KeyDef& key, Value v) {
    if (f.type == FieldType::String && !key.caseSensitive)
        return foldCase(std::get<std::string>(v));
    return v;
}

Value keyValue(const TableDef& def, const KeyDef& key, int component, const Row& row) {
    const FieldDef& f = def.fields[key.components[component].field];
    return keyValue(f, key, row.values[f.slot]);
}

bool allEmpty(const TableDef& def, const KeyDef& key, const Row& row) {
    return std::ranges::all_of(key.components, [&](const KeyComponent& c) {
        return isEmptyValue(row.values[def.fields[c.field].slot]);
    });
}

std::string selectColumns(const TableDef& def) {
    std::string cols = "\"_rid\", \"_version\"";
    for (int slot = 0; slot < def.valueCount; ++slot)
        cols += ", " + sqlName(def.columnName(slot));
    return cols;
}

// The select list of each table, worked out once as the tables' descriptions are: every plan of
// a cursor (one per list opening) uses it.
const std::string& columnsOf(const TableDef& def) {
    static const std::array<std::string, kTableCount> lists = [] {
        std::array<std::string, kTableCount> out;
        for (const TableDef* d : allTables())
            out[static_cast<std::size_t>(d->id)] = selectColumns(*d);
        return out;
    }();
    return lists[static_cast<std::size_t>(def.id)];
}

void bindAll(SQLite::Statement& st, const std::vector<Value>& params) {
    int i = 1;
    for (const auto& v : params) {
        if (const auto* s = std::get_if<std::string>(&v))
            st.bind(i++, *s);
        else
            st.bind(i++, static_cast<std::int64_t>(std::get<std::int64_t>(v)));
    }
}

void bindAll(ReadStmt& st, const std::vector<Value>& params) {
    int i = 1;
    for (const auto& v : params)
        st.bind(i++, v);
}

// Conditions that every read of a key carries: the key's own "leave out empty" predicate (so the
// planner may use its partial index) and the compiled filter.
std::string baseWhere(const std::string& keep, const std::string& filterSql) {
    std::string w;
    if (!keep.empty()) w = keep;
    if (!filterSql.empty()) w += (w.empty() ? "(" : " AND (") + filterSql + ")";
    return w;
}

std::string joinWhere(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " AND " + b;
}

}  // namespace

// Where one placeholder of a page query takes its value from, in placeholder order.
struct ParamSource {
    enum Kind : std::uint8_t { Where, Key, Id, Slice } kind = Where;
    int index = 0;  // into the filter's parameters, the anchor's key values or the slices' values
    // For Key and Id of a slice's seek: the slice's bound on the side the read comes from (an
    // index into the slices' values; -1: none). An anchor before the bound seeks from the bound
    // instead (see PagePlan::branch).
    int bound = -1;
};

struct PageQuery {
    std::string sql;
    std::vector<ParamSource> params;
    bool nothing = false;  // the read cannot return anything (before the start, after the end)
};

// The part of a page read that depends only on the cursor's order and filter, and the page queries
// built from it so far (a list reads a few shapes over and over: from a record forwards and
// backwards, at key values, from either end, in batches of a few sizes).
struct PagePlan {
    explicit PagePlan(const TableDef& d) : def(d) {}

    const TableDef& def;
    // What the plan was made for: a cursor with the same of each may take it.
    ReadOrder order;
    std::string filterText;
    FilterBindings bindings;
    std::vector<KeySlice> slices;
    const KeyDef* key = nullptr;  // null: physical order
    Error error;                  // an unknown key, or a filter that cannot be used
    Error filterError;            // the filter's refusal, whatever else is wrong
    std::string table;
    std::string columns;
    std::string where;      // base conditions of a read continuing from a record or values
    std::string whereEnds;  // the same for a read from either end (see CompiledFilter::appendSql)
    std::vector<Value> whereParams;
    // The cursor's slices: the path of each, and the values of all of them in slice order, then
    // their bounds; where each slice's bounds are in sliceParams (-1: unbounded).
    std::vector<const AccessPath*> paths;
    std::vector<Value> sliceParams;
    std::vector<std::pair<int, int>> bounds;
    // The leading key components the paths' condition fixes (CloseDate = 0 of CLOSE_KEY) and
    // their values. A slice's pages seek by the components after them: SQLite would otherwise
    // take the condition's equality and sort every record of the slice to find one page.
    std::vector<std::int64_t> fixed;
    std::vector<int> firstValue;  // where each slice's values start in sliceParams
    std::vector<std::pair<int, PageQuery>> queries;  // by shape()
    // The branches of each shape read one at a time (see branchwise()), by shape(); storage for
    // the row ids of a merged page and for the key values of a branch's row.
    std::vector<std::pair<int, std::vector<PageQuery>>> branchQueries;
    std::vector<std::int64_t> poolIds;
    std::vector<Value> poolKeys;

    static int shape(Cursor::Anchor anchor, bool forward, int n) {
        return (n << 3) | (static_cast<int>(anchor) << 1) | (forward ? 1 : 0);
    }
    const PageQuery& query(Cursor::Anchor anchor, bool forward, int n) {
        const int s = shape(anchor, forward, n);
        for (const auto& [known, q] : queries)
            if (known == s) return q;
        // Reading on forwards from the end, or backwards from the start, finds nothing.
        const bool past = (forward && anchor == Cursor::Anchor::End) ||
                          (!forward && anchor == Cursor::Anchor::Start);
        return queries
            .emplace_back(s, past            ? PageQuery{{}, {}, true}
                             : !key          ? physical(anchor, forward, n)
                             : paths.empty() ? keyed(anchor, forward, n)
                                             : sliced(anchor, forward, n))
            .second;
    }

    void addWhereParams(PageQuery& q) const {
        for (int i = 0; i < static_cast<int>(whereParams.size()); ++i)
            q.params.push_back({ParamSource::Where, i});
    }
    // Order of component i (n = rowid) in the reading direction.
    bool descending(int i, bool forward) const {
        bool desc = i < static_cast<int>(key->components.size()) && key->components[i].descending;
        return forward ? desc : !desc;
    }
    std::string column(int i) const {
        return i < static_cast<int>(key->components.size()) ? keyColumn(def, *key, i) : "\"_rid\"";
    }
    std::string orderBy(int from, bool forward, bool aliases) const {
        std::string s;
        int n = static_cast<int>(key->components.size());
        for (int i = from; i <= n; ++i) {
            if (!s.empty()) s += ", ";
            s += aliases ? (i < n ? "_k" + std::to_string(i) : std::string("\"_rid\"")) : column(i);
            s += descending(i, forward) ? " DESC" : " ASC";
        }
        return s;
    }
    bool uniform() const {
        for (const auto& c : key->components)
            if (c.descending) return false;
        return true;
    }

    // "(k0, k1, "_rid") > (?, ?, ?)": where a read of a key that runs one way continues from its
    // anchor (a record, or key values that a forward read includes); its parameters are added.
    // `from`: the first component compared (those before it are known equal to the anchor's);
    // `bound`: see ParamSource::bound.
    std::string rowValueSeek(Cursor::Anchor anchor, bool forward, PageQuery& q, int from = 0,
                             int bound = -1) const;
    // Where a read through slices starts when the anchor's fixed components differ from the
    // slices' (every record of them lies after or before it); `nothing` when none can follow.
    Cursor::Anchor slicedAnchor(Cursor::Anchor anchor, const std::vector<Value>& anchorKey,
                                bool forward, bool& nothing) const;

    PageQuery physical(Cursor::Anchor anchor, bool forward, int n) const;
    PageQuery keyed(Cursor::Anchor anchor, bool forward, int n) const;
    PageQuery sliced(Cursor::Anchor anchor, bool forward, int n) const;

    // Reads of many slices run each slice's branch on its own and merge the rows here: SQLite
    // prepares a compound query in time that grows with its parts (400 of them took 0.3-0.7 s,
    // once per page shape a list reads), while a branch is one short query that every slice of
    // its path shares. The branches run in one read transaction, so they see one state of the
    // file as a single query does.
    bool branchwise() const { return paths.size() > kMostBranches; }
    const std::vector<PageQuery>& branches(Cursor::Anchor anchor, bool forward, int n);
    // `keysOnly`: the row id and the key's values only (a branch read on its own), otherwise the
    // whole record and the key's values (a part of the compound query).
    PageQuery branch(std::size_t s, Cursor::Anchor anchor, bool forward, int n,
                     bool keysOnly) const;
    // ", k0 AS _k0, ...": the key's columns after the record's, as the index compares them.
    std::string keyColumns() const;
    // The equality of slice s's path fields to its values, adding their parameters.
    std::string equality(std::size_t s, PageQuery& q) const;
    bool sameValues(std::size_t a, std::size_t b) const;
};

std::string PagePlan::rowValueSeek(Cursor::Anchor anchor, bool forward, PageQuery& q, int from,
                                   int bound) const {
    const int comps = static_cast<int>(key->components.size());
    const bool atValues = anchor == Cursor::Anchor::AtValues;
    const bool inclusive = atValues && forward;
    std::string lhs, rhs;
    const int width = atValues ? comps : comps + 1;
    if (width == from) return inclusive ? std::string() : std::string("0");
    for (int i = from; i < width; ++i) {
        lhs += (i > from ? ", " : "") + column(i);
        rhs += i > from ? ", ?" : "?";
    }
    for (int i = from; i < comps; ++i)
        q.params.push_back({ParamSource::Key, i, bound});
    if (!atValues) q.params.push_back({ParamSource::Id, 0, bound});
    const std::string op = forward ? (inclusive ? ">=" : ">") : "<";
    return "(" + lhs + ") " + op + " (" + rhs + ")";
}

PageQuery PagePlan::physical(Cursor::Anchor anchor, bool forward, int n) const {
    PageQuery q;
    std::string w = where;
    addWhereParams(q);
    if (anchor == Cursor::Anchor::AtRecord) {
        w = joinWhere(w, forward ? "\"_rid\" > ?" : "\"_rid\" < ?");
        q.params.push_back({ParamSource::Id, 0});
    }
    q.sql = "SELECT " + columns + " FROM " + table + (w.empty() ? "" : " WHERE " + w) +
            " ORDER BY \"_rid\"" + (forward ? " ASC" : " DESC") + " LIMIT " + std::to_string(n);
    return q;
}

PageQuery PagePlan::keyed(Cursor::Anchor anchor, bool forward, int n) const {
    PageQuery q;
    const int comps = static_cast<int>(key->components.size());
    const std::string limit = " LIMIT " + std::to_string(n);
    if (anchor == Cursor::Anchor::Start || anchor == Cursor::Anchor::End) {
        addWhereParams(q);
        q.sql = "SELECT " + columns + " FROM " + table +
                (whereEnds.empty() ? "" : " WHERE " + whereEnds) + " ORDER BY " +
                orderBy(0, forward, false) + limit;
        return q;
    }
    const bool inclusive = anchor == Cursor::Anchor::AtValues && forward;
    const bool atValues = anchor == Cursor::Anchor::AtValues;
    // Row values: one comparison over every component and the rowid, served by the index as a
    // range.
    if (uniform()) {
        addWhereParams(q);
        const std::string seek = rowValueSeek(anchor, forward, q);
        q.sql = "SELECT " + columns + " FROM " + table + " WHERE " + joinWhere(where, seek) +
                " ORDER BY " + orderBy(0, forward, false) + limit;
        return q;
    }
    // Mixed directions: branch j holds the records equal to the anchor in components 0..j-1 and
    // past it in component j; deeper branches come first in reading order.
    const std::string keyCols = keyColumns();
    std::string sql;
    int part = 0;
    auto addBranch = [&](int depth, bool strict) {
        std::string cond;
        addWhereParams(q);
        for (int i = 0; i < depth; ++i) {
            cond = joinWhere(cond, column(i) + " = ?");
            q.params.push_back({ParamSource::Key, i});
        }
        int orderFrom = depth;
        if (strict) {
            bool desc = descending(depth, forward);
            cond = joinWhere(cond, column(depth) + (desc ? " < ?" : " > ?"));
            q.params.push_back(depth < comps ? ParamSource{ParamSource::Key, depth}
                                             : ParamSource{ParamSource::Id, 0});
        }
        if (!sql.empty()) sql += " UNION ALL ";
        sql += "SELECT * FROM (SELECT " + columns + keyCols + ", " + std::to_string(part++) +
               " AS _b FROM " + table + " WHERE " + joinWhere(where, cond) + " ORDER BY " +
               orderBy(orderFrom, forward, false) + limit + ")";
    };
    if (inclusive) addBranch(comps, false);
    for (int depth = atValues ? comps - 1 : comps; depth >= 0; --depth)
        addBranch(depth, true);
    q.sql = sql + " ORDER BY _b ASC, " + orderBy(0, forward, true) + limit;
    return q;
}

std::string PagePlan::keyColumns() const {
    std::string keyCols;
    for (int i = 0; i < static_cast<int>(key->components.size()); ++i)
        keyCols += ", " + column(i) + " AS _k" + std::to_string(i);
    return keyCols;
}

std::string PagePlan::equality(std::size_t s, PageQuery& q) const {
    std::string cond;
    for (std::size_t f = 0; f < paths[s]->fields.size(); ++f) {
        const FieldDef& field = def.fields[static_cast<std::size_t>(paths[s]->fields[f])];
        cond = joinWhere(cond, sqlName(field.name) + " = ?");
        q.params.push_back({ParamSource::Slice, firstValue[s] + static_cast<int>(f)});
    }
    return cond;
}

bool PagePlan::sameValues(std::size_t a, std::size_t b) const {
    const auto at = [&](std::size_t s) { return sliceParams.begin() + firstValue[s]; };
    return std::equal(at(a), at(a) + static_cast<std::ptrdiff_t>(paths[a]->fields.size()), at(b));
}

// An index search of slice s's path that continues from the anchor and leaves out the records of
// the slices before it, in key order.
PageQuery PagePlan::branch(std::size_t s, Cursor::Anchor anchor, bool forward, int n,
                           bool keysOnly) const {
    PageQuery q;
    const bool seeks = anchor == Cursor::Anchor::AtValues || anchor == Cursor::Anchor::AtRecord;
    // From either end the key's first field serves the index after the slice's values (a user's
    // reminders up to today are one range of the user's path), unless the path's condition fixes
    // that field. Otherwise a read from the end walks every record the filter then leaves out.
    const std::string& base = !seeks && fixed.empty() ? whereEnds : where;
    addWhereParams(q);
    std::string cond = joinWhere(base, pathCondition(def, *paths[s]));
    cond = joinWhere(cond, equality(s, q));
    // Slices of paths with other conditions hold other records (see resolveSlices), and so do
    // slices of one path with other values.
    for (std::size_t before = 0; before < s; ++before)
        if (paths[before]->when == paths[s]->when &&
            (paths[before] != paths[s] || sameValues(before, s)))
            cond = joinWhere(cond, "NOT (" + equality(before, q) + ")");
    // A seek takes the bound on the side it comes from into its row value (the later of the
    // anchor and the bound): given both, SQLite starts the index range at the bound and walks
    // the records between the bound and the anchor on every page.
    const std::string bounded = column(static_cast<int>(fixed.size()));
    const auto [from, to] = bounds[s];
    if (from >= 0 && !(seeks && forward)) {
        cond = joinWhere(cond, bounded + " >= ?");
        q.params.push_back({ParamSource::Slice, from});
    }
    if (to >= 0 && !(seeks && !forward)) {
        cond = joinWhere(cond, bounded + " <= ?");
        q.params.push_back({ParamSource::Slice, to});
    }
    if (seeks)
        cond = joinWhere(cond, rowValueSeek(anchor, forward, q, static_cast<int>(fixed.size()),
                                            forward ? from : to));
    q.sql = "SELECT " + (keysOnly ? std::string("\"_rid\"") : columns) + keyColumns() + " FROM " +
            readTableName(def) + " INDEXED BY " + sqlName(pathIndexName(def, *paths[s])) +
            " WHERE " + cond + " ORDER BY " + orderBy(0, forward, false) + " LIMIT " +
            std::to_string(n);
    return q;
}

// One branch per slice; the branches' pages are merged in key order. One slice's branch is the
// page itself (a merge of one would only sort the page again).
PageQuery PagePlan::sliced(Cursor::Anchor anchor, bool forward, int n) const {
    if (paths.size() == 1) return branch(0, anchor, forward, n, false);
    PageQuery q;
    std::string sql;
    for (std::size_t s = 0; s < paths.size(); ++s) {
        const PageQuery b = branch(s, anchor, forward, n, false);
        if (!sql.empty()) sql += " UNION ALL ";
        sql += "SELECT * FROM (" + b.sql + ")";
        q.params.insert(q.params.end(), b.params.begin(), b.params.end());
    }
    q.sql = sql + " ORDER BY " + orderBy(0, forward, true) + " LIMIT " + std::to_string(n);
    return q;
}

const std::vector<PageQuery>& PagePlan::branches(Cursor::Anchor anchor, bool forward, int n) {
    const int s = shape(anchor, forward, n);
    for (const auto& [known, b] : branchQueries)
        if (known == s) return b;
    std::vector<PageQuery> made;
    for (std::size_t i = 0; i < paths.size(); ++i)
        made.push_back(branch(i, anchor, forward, n, true));
    return branchQueries.emplace_back(s, std::move(made)).second;
}

Cursor::Anchor PagePlan::slicedAnchor(Cursor::Anchor anchor, const std::vector<Value>& anchorKey,
                                      bool forward, bool& nothing) const {
    nothing = false;
    if (anchor != Cursor::Anchor::AtValues && anchor != Cursor::Anchor::AtRecord) return anchor;
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        const std::int64_t at = std::get<std::int64_t>(anchorKey.at(i));
        if (at == fixed[i]) continue;
        // before the slices' records: a forward read starts at their first, a backward one
        // finds none; after them the other way round
        const bool before = at < fixed[i];
        if (before == forward) return forward ? Cursor::Anchor::Start : Cursor::Anchor::End;
        nothing = true;
        return anchor;
    }
    return anchor;
}

namespace {

// Whether no record can meet the conditions of both paths: one field tested against two values
// for equality, or for equality and difference with the same value.
bool disjoint(const AccessPath& a, const AccessPath& b) {
    for (const PathTest& x : a.when)
        for (const PathTest& y : b.when)
            if (x.field == y.field && ((!x.differs && !y.differs && x.value != y.value) ||
                                       (x.differs != y.differs && x.value == y.value)))
                return true;
    return false;
}

// The leading key components a path's condition fixes to whole numbers, in key order.
std::vector<std::int64_t> fixedBy(const KeyDef& key, const AccessPath& path) {
    std::vector<std::int64_t> out;
    for (const KeyComponent& comp : key.components) {
        const auto it = std::find_if(path.when.begin(), path.when.end(), [&](const PathTest& t) {
            return t.field == comp.field && !t.differs &&
                   std::holds_alternative<std::int64_t>(t.value);
        });
        if (it == path.when.end()) break;
        out.push_back(std::get<std::int64_t>(it->value));
    }
    return out;
}

// The paths of a cursor's slices and their values, or the reason they cannot be read. Slices of
// paths with different conditions must hold records no other slice of them holds, and fix the
// same key components.
Error resolveSlices(const Cursor& c, PagePlan& p) {
    const TableDef& def = p.def;
    std::vector<std::pair<int, int>> bounds;
    std::vector<Value> boundValues;
    for (const KeySlice& slice : c.slices()) {
        const AccessPath* path = def.findPath(slice.path);
        const auto fail = [&](const std::string& why) {
            return Error::of(kInvalidKeyFile, "access path " + slice.path + ": " + why);
        };
        if (!path) return fail("unknown");
        if (!p.key || &def.keys[static_cast<std::size_t>(path->key)] != p.key || !p.uniform())
            return fail("does not lead into " + c.order().key + " read one way");
        for (const AccessPath* other : p.paths) {
            if (other->when == path->when
                    ? path->fields.empty() || other->fields.empty()
                    : !disjoint(*other, *path) || fixedBy(*p.key, *other) != fixedBy(*p.key, *path))
                return fail("holds records of " + other->name);
        }
        if (slice.values.size() != path->fields.size()) return fail("needs a value per field");
        p.firstValue.push_back(static_cast<int>(p.sliceParams.size()));
        for (std::size_t f = 0; f < path->fields.size(); ++f) {
            const bool text =
                def.fields[static_cast<std::size_t>(path->fields[f])].type == FieldType::String;
            if (std::holds_alternative<std::string>(slice.values[f]) != text)
                return fail("a value of the wrong kind");
            p.sliceParams.push_back(slice.values[f]);
        }
        p.paths.push_back(path);
        const std::size_t free = fixedBy(*p.key, *path).size();
        if ((slice.from || slice.to) && free == p.key->components.size())
            return fail("fixes every component of " + c.order().key);
        // A bound is compared as the index compares the component (folded text).
        const auto bound = [&](const std::optional<Value>& v) {
            if (!v) return -1;
            const FieldDef& f = def.fields[static_cast<std::size_t>(p.key->components[free].field)];
            boundValues.push_back(keyValue(f, *p.key, *v));
            return static_cast<int>(boundValues.size()) - 1;
        };
        const int from = bound(slice.from);
        bounds.emplace_back(from, bound(slice.to));
    }
    if (p.paths.empty()) return {};
    // the bounds follow every slice's values
    const int at = static_cast<int>(p.sliceParams.size());
    for (auto& [from, to] : bounds) {
        if (from >= 0) from += at;
        if (to >= 0) to += at;
    }
    p.sliceParams.insert(p.sliceParams.end(), boundValues.begin(), boundValues.end());
    p.bounds = std::move(bounds);
    p.fixed = fixedBy(*p.key, *p.paths.front());
    return {};
}

std::shared_ptr<PagePlan> makePlan(const Cursor& c) {
    const TableDef& def = tableDef(c.order().table);
    auto p = std::make_shared<PagePlan>(def);
    p->order = c.order();
    p->filterText = c.filter().text();
    p->bindings = c.bindings();
    p->slices = c.slices();
    p->key = keyOf(c.order(), p->error);
    if (!p->error)
        if (Error e = resolveSlices(c, *p)) p->error = e;
    // A read in key order names the key's index: otherwise an equality in the filter on a field
    // that leads another key (ASS:CloseDate = 0) makes SQLite fetch every match through that key
    // and sort them all to return one page.
    p->table = readTableName(def);
    if (p->key)
        p->table += " INDEXED BY " + sqlName(def.encrypted ? mirrorIndexName(def, *p->key)
                                                           : keyIndexName(def, *p->key));
    p->columns = columnsOf(def);
    std::string filterSql, filterSqlEnds;
    if (!c.filter().empty()) {
        const CompiledFilter compiled = c.filter().compile(def, c.bindings());
        if (!compiled.ok()) {
            p->filterError = Error::of(kInvalidFilter, compiled.error().describe());
            if (!p->error) p->error = p->filterError;
            return p;
        }
        compiled.appendSql(filterSql, p->whereParams);
        std::vector<Value> same;  // the parameters come in the same order either way
        const std::string first =
            p->key
                ? def.columnName(
                      def.fields[static_cast<std::size_t>(p->key->components.front().field)].slot)
                : std::string();
        compiled.appendSql(filterSqlEnds, same, first);
    }
    const std::string keep = p->key ? keepPredicate(def, *p->key) : std::string();
    p->where = baseWhere(keep, filterSql);
    p->whereEnds = p->key ? baseWhere(keep, filterSqlEnds) : p->where;
    return p;
}

// The anchor's key values as the index compares them; `normalize` brings values typed by a caller
// to their stored form first.
void anchorKey(const PagePlan& plan, const Row& row, bool normalize, std::vector<Value>& out) {
    out.clear();
    if (!plan.key) return;
    for (const KeyComponent& c : plan.key->components) {
        const FieldDef& f = plan.def.fields[static_cast<std::size_t>(c.field)];
        out.push_back(keyValue(
            f, *plan.key,
            normalize ? normalizedField(f, 0, row) : row.values[static_cast<std::size_t>(f.slot)]));
    }
}

}  // namespace

Cursor::Cursor(ReadOrder order, Filter filter, FilterBindings bindings,
               std::vector<KeySlice> slices)
    : order_(std::move(order)),
      filter_(std::move(filter)),
      bindings_(std::move(bindings)),
      slices_(std::move(slices)) {}

void Cursor::clearFilter() {
    filter_ = Filter();
    slices_.clear();  // they only narrowed what the filter kept
    plan_.reset();
    branchRows_.rows.reset();
    ahead_.clear();
}

PagePlan& Store::planOf(Cursor& c) {
    if (c.plan_) return *c.plan_;
    constexpr std::size_t kKeptPlans = 16;
    auto& kept = impl_->plans;
    const auto same = std::ranges::find_if(kept, [&c](const std::shared_ptr<PagePlan>& p) {
        return p->order == c.order() && p->filterText == c.filter().text() &&
               p->bindings == c.bindings() && p->slices == c.slices();
    });
    if (same != kept.end()) {
        c.plan_ = *same;
        std::rotate(same, same + 1, kept.end());
        return *c.plan_;
    }
    c.plan_ = makePlan(c);
    kept.push_back(c.plan_);
    if (kept.size() > kKeptPlans) kept.erase(kept.begin());
    return *c.plan_;
}

std::array<std::uint64_t, 3> Store::Impl::fileState(const TableDef& def) {
    ReadStmt dv = read(std::string("PRAGMA ") + schemaName(def) + ".data_version");
    dv.step();
    return {static_cast<std::uint64_t>(sqlite3_column_int64(dv.get(), 0)),
            tableWrites[static_cast<std::size_t>(def.id)], unscopedWrites};
}

void Store::setToStart(Cursor& c) {
    c.anchor_ = Cursor::Anchor::Start;
    c.ahead_.clear();
}

void Store::setToEnd(Cursor& c) {
    c.anchor_ = Cursor::Anchor::End;
    c.ahead_.clear();
}

void Store::setToValues(Cursor& c, const Row& values) {
    c.anchor_ = Cursor::Anchor::AtValues;
    anchorKey(planOf(c), values, true, c.anchorKey_);
    c.ahead_.clear();
}

void Store::setToRecord(Cursor& c, const StoredRow& record) {
    c.anchor_ = Cursor::Anchor::AtRecord;
    anchorKey(planOf(c), record.row, false, c.anchorKey_);
    c.anchorId_ = record.stamp.pos.id;
    c.ahead_.clear();
}

void Store::watchNext(Cursor& c) {
    c.watchNext_ = true;
}

namespace {

// The first text in reading order: the empty one forwards, backwards U+10FFFF (a noncharacter
// nobody stores, above every text the index holds). Kept for the statement: bound texts are not
// copied.
const Value& firstText(bool forward) {
    static const Value lowest = std::string(), highest = std::string("\xF4\x8F\xBF\xBF");
    return forward ? lowest : highest;
}

// Hands a page query's parameters, in order, to `bind` (a whole number or a Value), from the plan
// and the cursor's anchor. A seek whose slice bound lies past the anchor in reading order seeks
// from the bound: its value, then the first values of the components after it and of the rowid.
template <class Bind>
void eachParam(const PageQuery& q, const PagePlan& plan, bool forward, std::int64_t anchorId,
               const std::vector<Value>& anchorKey, Bind&& bind) {
    const auto bounded = static_cast<int>(plan.fixed.size());
    const auto fromBound = [&](const ParamSource& p) {
        if (p.bound < 0) return false;
        const int o = compareValues(anchorKey.at(static_cast<std::size_t>(bounded)),
                                    plan.sliceParams[static_cast<std::size_t>(p.bound)]);
        return forward ? o < 0 : o > 0;
    };
    for (const ParamSource& p : q.params) {
        const auto i = static_cast<std::size_t>(p.index);
        switch (p.kind) {
            case ParamSource::Id:
                if (fromBound(p))
                    bind(forward ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max());
                else
                    bind(anchorId);
                break;
            case ParamSource::Where:
                bind(plan.whereParams[i]);
                break;
            case ParamSource::Key:
                if (!fromBound(p)) {
                    bind(anchorKey.at(i));
                } else if (p.index == bounded) {
                    bind(plan.sliceParams[static_cast<std::size_t>(p.bound)]);
                } else {
                    const FieldDef& f =
                        plan.def.fields[static_cast<std::size_t>(plan.key->components[i].field)];
                    if (f.type == FieldType::String)
                        bind(firstText(forward));
                    else
                        bind(forward ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max());
                }
                break;
            case ParamSource::Slice:
                bind(plan.sliceParams[i]);
                break;
        }
    }
}

void bindQuery(ReadStmt& st, const PageQuery& q, const PagePlan& plan, bool forward,
               std::int64_t anchorId, const std::vector<Value>& anchorKey) {
    int index = 1;
    eachParam(q, plan, forward, anchorId, anchorKey,
              [&](const auto& value) { st.bind(index++, value); });
}

void readKeyValue(sqlite3_stmt* st, int column, Value& v) {
    if (sqlite3_column_type(st, column) == SQLITE_INTEGER) {
        v = static_cast<std::int64_t>(sqlite3_column_int64(st, column));
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    v = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

}  // namespace

std::string Store::pageSql(const Cursor& c, bool forward, int n) const {
    std::shared_ptr<PagePlan> plan = c.plan_ ? c.plan_ : makePlan(c);
    return plan->query(c.anchor_, forward, n).sql;
}

PageStatement Store::pageStatement(Cursor& c, bool forward, int n) {
    PageStatement out;
    PagePlan& plan = planOf(c);
    if (plan.error || plan.branchwise()) return out;
    bool beyond = false;
    const Cursor::Anchor anchor = plan.paths.empty()
                                      ? c.anchor_
                                      : plan.slicedAnchor(c.anchor_, c.anchorKey_, forward, beyond);
    if (beyond) return out;
    const PageQuery& q = plan.query(anchor, forward, n);
    out.sql = q.sql;
    eachParam(q, plan, forward, c.anchorId_, c.anchorKey_,
              [&out](const auto& value) { out.params.push_back(Value(value)); });
    return out;
}

Error Store::readPage(Cursor& c, bool forward, int n, std::vector<StoredRow>& out) {
    PagePlan& plan = planOf(c);
    const TableDef& def = plan.def;
    std::size_t used = 0;
    if (plan.error) {
        out.clear();
        return plan.error;
    }
    bool beyond = false;
    const Cursor::Anchor anchor = plan.paths.empty()
                                      ? c.anchor_
                                      : plan.slicedAnchor(c.anchor_, c.anchorKey_, forward, beyond);
    // Reading on forwards from the end, or backwards from the start, finds nothing.
    const bool past =
        (forward && anchor == Cursor::Anchor::End) || (!forward && anchor == Cursor::Anchor::Start);
    if (past || beyond) {
        out.clear();
        return Error::of(kEndOfFile);
    }
    const bool watch = c.watchNext_;
    c.watchNext_ = false;
    // Reads a record of the page from the statement's columns, reusing the storage of out[used].
    auto& spare = impl_->keptRows[static_cast<std::size_t>(def.id)];
    const auto take = [&](const ReadStmt& st) {
        if (used == out.size()) {
            out.emplace_back();
            if (!spare.empty()) {
                out.back() = std::move(spare.back());
                spare.pop_back();
            }
        }
        StoredRow& r = out[used++];
        Impl::readRow(st, 2, def, r.row);
        r.stamp = Stamp{Position{sqlite3_column_int64(st.get(), 0)},
                        sqlite3_column_int64(st.get(), 1), watch};
    };
    try {
        if (def.encrypted)
            if (Error m = impl_->refreshMirror(def)) {
                out.clear();
                return m;
            }
        if (!plan.branchwise()) {
            const PageQuery& q = plan.query(anchor, forward, n);
            ReadStmt st = impl_->read(q.sql);
            bindQuery(st, q, plan, forward, c.anchorId_, c.anchorKey_);
            while (st.step())
                take(st);
        } else {
            // Each branch gives the row ids and key values of up to n records past the anchor;
            // the first n of all of them in key order, then by position, are read whole. The
            // branches' rows the page before did not use serve this page while the file is
            // unchanged: only the branches left with fewer than n are searched again.
            LocalSavepoint snapshot(*impl_->db, "tp_page");
            const std::size_t width = plan.key->components.size();
            auto& kept = c.branchRows_.rows;
            if (!kept) kept = std::make_shared<BranchRows>();
            const bool edge = anchor == Cursor::Anchor::Start || anchor == Cursor::Anchor::End;
            const ReadPlace place{edge, &c.anchorKey_,
                                  anchor == Cursor::Anchor::AtRecord
                                      ? c.anchorId_
                                      : std::numeric_limits<std::int64_t>::min()};
            // An encrypted table is read from its copy, which may be made again between pages.
            kept->use(def.encrypted ? nullptr : &plan, forward, impl_->fileState(def), place,
                      plan.paths.size(), width);
            const std::vector<PageQuery>& queries = plan.branches(anchor, forward, n);
            plan.poolKeys.resize(width);
            for (std::size_t b = 0; b < queries.size(); ++b) {
                if (!kept->needs(b, n)) continue;
                kept->clear(b);
                ReadStmt st = impl_->read(queries[b].sql);
                bindQuery(st, queries[b], plan, forward, c.anchorId_, c.anchorKey_);
                int got = 0;
                for (; st.step(); ++got) {
                    for (std::size_t k = 0; k < width; ++k)
                        readKeyValue(st.get(), 1 + static_cast<int>(k), plan.poolKeys[k]);
                    kept->add(b, sqlite3_column_int64(st.get(), 0), plan.poolKeys);
                }
                kept->finish(b, got < n);
            }
            kept->merge(n, plan.poolIds);
            const std::string byId =
                "SELECT " + plan.columns + " FROM " + readTableName(def) + " WHERE \"_rid\" = ?";
            for (const std::int64_t id : plan.poolIds) {
                ReadStmt st = impl_->read(byId);
                st.bind(1, id);
                if (st.step()) take(st);  // the same state of the file: it is there
            }
            snapshot.release();
        }
    } catch (const std::exception& ex) {
        out.resize(used);
        c.branchRows_.rows.reset();  // a branch may be half read
        return impl_->fromException(ex);
    }
    out.resize(used);
    if (out.empty()) return Error::of(kEndOfFile);
    return {};
}

Error Store::nextPage(Cursor& c, int n, std::vector<StoredRow>& out) {
    c.ahead_.clear();
    Error e = readPage(c, true, n, out);
    if (!e) setToRecord(c, out.back());
    return e;
}

Error Store::previousPage(Cursor& c, int n, std::vector<StoredRow>& out) {
    c.ahead_.clear();
    Error e = readPage(c, false, n, out);
    if (!e) setToRecord(c, out.back());
    return e;
}

Error Store::next(Cursor& c, StoredRow& out) {
    bool fresh = c.watchNext_ || c.ahead_.empty() || c.aheadPos_ >= c.ahead_.size() ||
                 c.aheadGeneration_ != impl_->writeGeneration;
    if (fresh) {
        std::vector<StoredRow> page;
        int n = c.watchNext_ ? 1 : kReadAhead;
        if (Error e = readPage(c, true, n, page)) return e;
        c.ahead_ = std::move(page);
        c.aheadPos_ = 0;
        c.aheadGeneration_ = impl_->writeGeneration;
    }
    out = c.ahead_[c.aheadPos_++];
    auto ahead = std::move(c.ahead_);
    auto pos = c.aheadPos_;
    setToRecord(c, out);
    c.ahead_ = std::move(ahead);
    c.aheadPos_ = pos;
    return {};
}

Error Store::previous(Cursor& c, StoredRow& out) {
    std::vector<StoredRow> page;
    c.ahead_.clear();
    if (Error e = readPage(c, false, 1, page)) return e;
    out = std::move(page.front());
    setToRecord(c, out);
    return {};
}

Filter Store::parsedFilter(std::string_view text) {
    auto& kept = impl_->parsedFilters;
    const auto at =
        std::ranges::find_if(kept, [text](const Filter& f) { return f.text() == text; });
    if (at != kept.end()) return *at;
    if (kept.size() == kFiltersKept) kept.erase(kept.begin());
    return kept.emplace_back(Filter::parse(text));
}

void Store::keepRows(TableId table, std::vector<StoredRow>& rows) {
    auto& kept = impl_->keptRows[static_cast<std::size_t>(table)];
    for (StoredRow& r : rows)
        if (kept.size() < kRowsKept && r.row.values.capacity() > 0) kept.push_back(std::move(r));
    rows.clear();
}

Error Store::checkFilter(TableId table, const Filter& filter, const FilterBindings& bindings) {
    if (filter.empty()) return {};
    std::string sql;
    FilterError why;
    std::vector<Value> params;
    if (!filter.toSql(tableDef(table), bindings, sql, params, &why))
        return Error::of(kInvalidFilter, why.describe());
    return {};
}

Error Store::prepare(Cursor& c) {
    const PagePlan& plan = planOf(c);
    return plan.filterError ? plan.filterError : plan.error;
}

Error Store::get(const ReadOrder& order, Row& io, Stamp* stamp, bool watch) {
    const TableDef& def = tableDef(order.table);
    Error e;
    const KeyDef* key = keyOf(order, e);
    if (e) return e;
    if (!key) return Error::of(kInvalidKeyFile, "get needs a key");
    Row values = normalized(def, io);
    if (!key->keepEmpty && allEmpty(def, *key, values)) return Error::of(kNoRecord);
    std::string cond = keepPredicate(def, *key);
    std::vector<Value> params;
    for (int i = 0; i < static_cast<int>(key->components.size()); ++i) {
        cond = joinWhere(cond, keyColumn(def, *key, i) + " = ?");
        params.push_back(keyValue(def, *key, i, values));
    }
    return impl_->readFirst(def, cond, params, io, stamp, watch, key->unique);
}

// The plan of reading `slots` key values of `key` (see EachPlan): the values read are those of
// `fields` and the key's, or every slot of the records when no field is named.
std::unique_ptr<Store::Impl::EachPlan> Store::Impl::planEach(const ReadOrder& order,
                                                             const KeyDef& key, std::size_t slots,
                                                             std::span<const int> fields) {
    const TableDef& def = tableDef(order.table);
    auto plan = std::make_unique<Store::Impl::EachPlan>();
    plan->table = order.table;
    plan->key = order.key;
    plan->slots = slots;
    plan->fields.assign(fields.begin(), fields.end());
    const std::size_t width = key.components.size();
    std::string columns, tuple = width == 1 ? "?" : "(";
    for (int c = 0; c < static_cast<int>(width); ++c) {
        columns += (c ? ", " : "") + keyColumn(def, key, c);
        if (width > 1) tuple += c ? ", ?" : "?";
    }
    if (width > 1) {
        columns = "(" + columns + ")";
        tuple += ")";
    }
    std::string list;
    for (std::size_t i = 0; i < slots; ++i)
        list += (i ? ", " : "") + tuple;
    const std::string in =
        width == 1 ? columns + " IN (" + list + ")" : columns + " IN (VALUES " + list + ")";
    // Each value read has its own column after the row number and version: every slot in slot
    // order, or the fields' slots in the order asked, then the key's fields not among them.
    std::string select = selectList(def);
    std::vector<int> read;  // slots, in column order, when fields are named
    if (!fields.empty()) {
        select = "\"_rid\", \"_version\"";
        const auto add = [&](int f, bool output) {
            const FieldDef& field = def.fields.at(static_cast<std::size_t>(f));
            for (int i = 0; i < field.dims; ++i) {
                const int slot = field.slot + i;
                auto at = std::ranges::find(read, slot);
                if (at == read.end()) {
                    read.push_back(slot);
                    select += ", " + sqlName(def.columnName(slot));
                    at = read.end() - 1;
                }
                if (output)
                    plan->values.push_back({static_cast<int>(plan->values.size()),
                                            2 + static_cast<int>(at - read.begin()),
                                            field.type == FieldType::String});
            }
        };
        for (const int f : fields)
            add(f, true);
        for (const KeyComponent& c : key.components)
            add(c.field, false);
    }
    for (const KeyComponent& c : key.components) {
        const FieldDef& f = def.fields[c.field];
        const int column =
            read.empty() ? 2 + f.slot
                         : 2 + static_cast<int>(std::ranges::find(read, f.slot) - read.begin());
        plan->keyColumns.push_back(
            {static_cast<int>(plan->keyColumns.size()), column, f.type == FieldType::String});
    }
    plan->sql = "SELECT " + select + " FROM " + readTableName(def) + " WHERE " +
                joinWhere(keepPredicate(def, key), in) + (key.unique ? "" : " ORDER BY \"_rid\"");
    return plan;
}

Error Store::Impl::readEach(const ReadOrder& order, std::span<const std::vector<Value>> keys,
                            std::span<const int> fields, std::vector<int>& firstOf,
                            const EachTaker& take) {
    const TableDef& def = tableDef(order.table);
    Error e;
    const KeyDef* key = keyOf(order, e);
    if (e) return e;
    if (!key) return Error::of(kInvalidKeyFile, "get needs a key");
    const std::size_t width = key->components.size();
    // The keys as the index compares them, each once (`wanted`, `width` values each, asked first
    // by keys[asking[w]]); a key of empty values has no record unless the key keeps those (as
    // get).
    // `byHash` finds a key among them without comparing it with every other (a page asks for
    // tens of keys, and every record read is matched to its key the same way).
    std::vector<Value> wanted, k(width);
    std::vector<std::size_t> asking;
    std::unordered_multimap<std::size_t, std::size_t> byHash;
    const auto hashOfK = [&k] {
        std::size_t h = 0;
        for (const Value& v : k)
            h = h * 1000003u ^ std::hash<Value>{}(v);
        return h;
    };
    const auto find = [&](std::size_t h) {
        for (auto [at, end] = byHash.equal_range(h); at != end; ++at)
            if (std::equal(k.begin(), k.end(),
                           wanted.begin() + static_cast<std::ptrdiff_t>(at->second * width)))
                return at->second;
        return asking.size();
    };
    firstOf.assign(keys.size(), -1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].size() != width)
            return Error::of(kInvalidKeyFile, "getEach needs every value of " + order.key);
        bool empty = true;
        for (std::size_t c = 0; c < width; ++c) {
            const FieldDef& f = def.fields[key->components[c].field];
            k[c] = keyValue(f, *key, normalizedField(f, keys[i][c]));
            empty = empty && isEmptyValue(k[c]);
        }
        if (empty && !key->keepEmpty) continue;
        const std::size_t h = hashOfK();
        const std::size_t w = find(h);
        if (w == asking.size()) {
            byHash.emplace(h, w);
            asking.push_back(i);
            wanted.insert(wanted.end(), k.begin(), k.end());
        }
        firstOf[i] = static_cast<int>(asking[w]);
    }
    if (asking.empty()) return {};
    // Padded to a multiple of 8 keys (the last repeated), so a few statements serve every page.
    const std::size_t slots = (asking.size() + 7) / 8 * 8;
    auto& plans = eachPlans;
    auto known = std::ranges::find_if(plans, [&](const auto& p) {
        return p->table == order.table && p->key == order.key && p->slots == slots &&
               std::ranges::equal(p->fields, fields);
    });
    if (known == plans.end()) {
        if (plans.size() == kEachPlansKept) plans.erase(plans.begin());
        plans.push_back(planEach(order, *key, slots, fields));
        known = plans.end() - 1;
    }
    const Impl::EachPlan& plan = **known;
    try {
        if (def.encrypted)
            if (Error m = refreshMirror(def)) return m;
        ReadStmt st = read(plan.sql);
        int index = 1;
        for (std::size_t i = 0; i < slots; ++i) {
            const std::size_t w = std::min(i, asking.size() - 1);
            for (std::size_t c = 0; c < width; ++c)
                st.bind(index++, wanted[w * width + c]);
        }
        // The first record read of each key is the one get reads: the lowest position (a unique
        // key has one record per value, read in the index's order without a sort).
        std::vector<bool> taken(asking.size());
        while (st.step()) {
            Impl::readSlots(st, plan.keyColumns, k);
            for (std::size_t c = 0; c < width; ++c)
                k[c] = keyValue(def.fields[key->components[c].field], *key, std::move(k[c]));
            const std::size_t w = find(hashOfK());
            if (w == asking.size() || taken[w]) continue;
            taken[w] = true;
            take(asking[w], st, plan);
        }
        return {};
    } catch (const std::exception& ex) {
        return fromException(ex);
    }
}

namespace {

// The answer of a read by keys: on an error every answer is empty; otherwise a key asked again
// gets what its first asking got.
template <class T>
Error answerEach(const Error& e, const std::vector<int>& firstOf, std::vector<T>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (e)
            answers[i] = T{};
        else if (firstOf[i] >= 0 && static_cast<std::size_t>(firstOf[i]) != i)
            answers[i] = answers[static_cast<std::size_t>(firstOf[i])];
    }
    return e;
}

}  // namespace

Error Store::getEach(const ReadOrder& order, std::span<const std::vector<Value>> keys,
                     std::vector<std::optional<StoredRow>>& found) {
    const TableDef& def = tableDef(order.table);
    found.assign(keys.size(), std::nullopt);
    std::vector<int> firstOf;
    const Error e = impl_->readEach(order, keys, {}, firstOf,
                                    [&](std::size_t i, const ReadStmt& st, const Impl::EachPlan&) {
                                        StoredRow& r = found[i].emplace();
                                        Impl::readRow(st, 2, def, r.row);
                                        r.stamp = Stamp{Position{sqlite3_column_int64(st.get(), 0)},
                                                        sqlite3_column_int64(st.get(), 1), false};
                                    });
    return answerEach(e, firstOf, found);
}

Error Store::getEachValues(const ReadOrder& order, std::span<const std::vector<Value>> keys,
                           std::span<const int> fields, std::vector<std::vector<Value>>& values) {
    values.resize(keys.size());
    for (auto& v : values)
        v.clear();
    if (fields.empty()) return Error::of(kInvalidKeyFile, "getEachValues needs a field");
    for (const int f : fields)
        if (f < 0 || static_cast<std::size_t>(f) >= tableDef(order.table).fields.size())
            return Error::of(kInvalidKeyFile, "getEachValues: no field " + std::to_string(f));
    std::vector<int> firstOf;
    const Error e =
        impl_->readEach(order, keys, fields, firstOf,
                        [&](std::size_t i, const ReadStmt& st, const Impl::EachPlan& plan) {
                            values[i].resize(plan.values.size());
                            Impl::readSlots(st, plan.values, values[i]);
                        });
    return answerEach(e, firstOf, values);
}

Error Store::readMatching(const ReadOrder& order, int components, const Row& probe,
                          std::vector<StoredRow>& out) {
    out.clear();
    const TableDef& def = tableDef(order.table);
    Error e;
    const KeyDef* key = keyOf(order, e);
    if (e) return e;
    if (!key || components < 1 || components > static_cast<int>(key->components.size()))
        return Error::of(kInvalidKeyFile, "readMatching needs leading components of a key");
    // Equalities on the leading components and the key's order: SQLite reads the range of the
    // key's index those values fix, nothing before or after it.
    std::string where = keepPredicate(def, *key), orderBy;
    std::vector<Value> params;
    for (int c = 0; c < static_cast<int>(key->components.size()); ++c) {
        const std::string column = keyColumn(def, *key, c);
        if (c < components) {
            where = joinWhere(where, column + " = ?");
            const FieldDef& f = def.fields[key->components[c].field];
            params.push_back(keyValue(f, *key, normalizedField(f, 0, probe)));
        }
        orderBy += column + (key->components[c].descending ? " DESC, " : ", ");
    }
    try {
        if (def.encrypted)
            if (Error m = impl_->refreshMirror(def)) return m;
        ReadStmt st =
            impl_->read("SELECT " + impl_->selectList(def) + " FROM " + readTableName(def) +
                        " WHERE " + where + " ORDER BY " + orderBy + "\"_rid\"");
        for (std::size_t i = 0; i < params.size(); ++i)
            st.bind(static_cast<int>(i + 1), params[i]);
        while (st.step()) {
            StoredRow& r = out.emplace_back();
            Impl::readRow(st, 2, def, r.row);
            r.stamp = Stamp{Position{sqlite3_column_int64(st.get(), 0)},
                            sqlite3_column_int64(st.get(), 1), false};
        }
        return {};
    } catch (const std::exception& ex) {
        out.clear();
        return impl_->fromException(ex);
    }
}

Error Store::getAt(TableId table, Position pos, Row& out, Stamp* stamp, bool watch) {
    return impl_->readFirst(tableDef(table), "\"_rid\" = ?", {Value(pos.id)}, out, stamp, watch);
}

const std::string& Store::Impl::selectList(const TableDef& def) {
    return columnsOf(def);
}

Error Store::Impl::readFirst(const TableDef& def, const std::string& where,
                             const std::vector<Value>& params, Row& out, Stamp* stamp, bool watch,
                             bool single) {
    try {
        if (def.encrypted)
            if (Error m = refreshMirror(def)) return m;
        ReadStmt st = read("SELECT " + selectList(def) + " FROM " + readTableName(def) + " WHERE " +
                           where + (single ? " LIMIT 1" : " ORDER BY \"_rid\" LIMIT 1"));
        bindAll(st, params);
        if (!st.step()) return Error::of(kNoRecord);
        readRow(st, 2, def, out);
        if (stamp)
            *stamp = Stamp{Position{sqlite3_column_int64(st.get(), 0)},
                           sqlite3_column_int64(st.get(), 1), watch};
        return {};
    } catch (const std::exception& ex) {
        return fromException(ex);
    }
}

Error Store::checkDuplicate(const ReadOrder& order, const Row& row, Position self) {
    const TableDef& def = tableDef(order.table);
    Error e;
    const KeyDef* key = keyOf(order, e);
    if (e) return e;
    if (!key || !key->unique) return {};
    Row values = normalized(def, row);
    if (!key->keepEmpty && allEmpty(def, *key, values)) return {};
    std::string cond = keepPredicate(def, *key);
    std::vector<Value> params;
    for (int i = 0; i < static_cast<int>(key->components.size()); ++i) {
        cond = joinWhere(cond, keyColumn(def, *key, i) + " = ?");
        params.push_back(keyValue(def, *key, i, values));
    }
    cond = joinWhere(cond, "\"_rid\" <> ?");
    params.push_back(self.id);
    try {
        if (def.encrypted)
            if (Error m = impl_->refreshMirror(def)) return m;
        auto st = impl_->use("SELECT 1 FROM " + readTableName(def) + " WHERE " + cond + " LIMIT 1");
        bindAll(*st, params);
        if (st->executeStep()) return Error::of(kDuplicateKey, describeKey(order));
        return {};
    } catch (const std::exception& ex) {
        return impl_->fromException(ex);
    }
}

std::string Store::describeKey(const ReadOrder& order) {
    const TableDef& def = tableDef(order.table);
    const KeyDef* key = def.findKey(order.key);
    if (!key) return order.key;
    std::string s = def.prefix + ":" + key->name + " (";
    for (std::size_t i = 0; i < key->components.size(); ++i)
        s += (i ? ", " : "") + def.prefix + ":" + def.fields[key->components[i].field].name;
    return s + ")";
}

}  // namespace tp::store
