// Referential integrity as data: every delete and change cascade is one row of kCascades, and the
// delete and change routines are one generic walk over that table. Children are found through a key
// of the child table, so they match by that key's own rules (a case-insensitive key matches any
// letter case). The matching children of a cascade are collected before any of them is written, so
// a rename never meets rows it has already renamed.
#include "store/integrity.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::store {
namespace {

// Which routine a cascade belongs to.
enum On : std::uint8_t {
    kOnDelete = 1,
    kOnChange = 2,
    kOnBoth = kOnDelete | kOnChange,
};

// A parent field and the child field that copies it.
struct Link {
    std::string_view parent;
    std::string_view child;
};

// The children of `parent` in `child` are the records whose linked child fields equal the
// parent's, read through `key` (whose leading components are those child fields). A delete
// removes them; a change writes the parent's new values into them, and runs only when one of its
// linked parent fields changed: a child linked by the number alone follows only a new number.
// A child that `cascades` is handled as a parent of its own: its cascades run for every match
// (before it is deleted, after it is written).
struct Cascade {
    On on;
    TableId parent;
    TableId child;
    std::string_view key;
    std::array<Link, 2> links;  // the second one is empty when a single field links
    bool cascades = false;
};

using T = TableId;

// Per parent, in the order the children are handled.
// clang-format off
constexpr Cascade kCascades[] = {
    {kOnBoth, T::Users, T::GroupPeople, keys::group_people::kPeople,
        {{{"USE:UserName", "GRP:ShortName"}}}},
    {kOnBoth, T::Users, T::People, keys::people::kShort,
        {{{"USE:UserName", "PEO:ShortName"}}}, true},
    {kOnBoth, T::Users, T::UserAssgn, keys::user_assgn::kUserName,
        {{{"USE:UserName", "USA:UserName"}}}},
    {kOnDelete, T::Users, T::UserPref, keys::user_pref::kUserName,
        {{{"USE:UserName", "USP:UserName"}}}},
    {kOnBoth, T::Users, T::UserView, keys::user_view::kUserName,
        {{{"USE:UserName", "USV:UserName"}}}},
    {kOnBoth, T::Users, T::UsGrpUsers, keys::us_grp_users::kUserName,
        {{{"USE:UserName", "UGU:UserName"}}}},
    {kOnChange, T::Users, T::UserPref, keys::user_pref::kUserName,
        {{{"USE:UserName", "USP:UserName"}}}},

    {kOnBoth, T::People, T::Anniversary, keys::anniversary::kNameNumber,
        {{{"PEO:PersonNumber", "ANN:Number"}, {"PEO:ShortName", "ANN:ShortName"}}}},
    {kOnChange, T::People, T::Assignment, keys::assignment::kNameNumber,
        {{{"PEO:PersonNumber", "ASS:PersonNumber"}, {"PEO:ShortName", "ASS:Person"}}}},
    {kOnBoth, T::People, T::GroupPeople, keys::group_people::kNameNumber,
        {{{"PEO:PersonNumber", "GRP:PersonNumber"}, {"PEO:ShortName", "GRP:ShortName"}}}},
    {kOnBoth, T::People, T::PeoUser, keys::peo_user::kPersonNumber,
        {{{"PEO:PersonNumber", "PEU:PersonNumber"}}}},

    {kOnBoth, T::UserGroups, T::UsGrpUsers, keys::us_grp_users::kGroup,
        {{{"USG:Group", "UGU:Group"}}}},

    {kOnBoth, T::Project, T::ProjAssgn, keys::proj_assgn::kNumberName,
        {{{"PRO:ProjNumber", "PRA:ProjNumber"}, {"PRO:Name", "PRA:Name"}}}},
    {kOnBoth, T::Project, T::ProjUser, keys::proj_user::kNumber,
        {{{"PRO:ProjNumber", "PRU:ProjNumber"}}}},

    {kOnBoth, T::GroupName, T::GroupPeople, keys::group_people::kGroupNumber,
        {{{"GRO:GroupNumber", "GRP:GroupNumber"}}}},

    {kOnBoth, T::Assignment, T::ProjAssgn, keys::proj_assgn::kAssignment,
        {{{"ASS:AssignNumber", "PRA:AssignNumber"}}}},
    {kOnBoth, T::Assignment, T::Reminder, keys::reminder::kAssignNumber,
        {{{"ASS:AssignNumber", "REM:AssignNumber"}}}},
};
// clang-format on

// A failed step: the warning its routine returns. Empty when the step succeeded.
using Failure = std::optional<WarningRequest>;

Failure warn(int number, TableId table, const Error& error) {
    return WarningRequest{number, tableDef(table).label, {}, error};
}

RoutineResult failed(WarningRequest warning) {
    return {kRoutineFailed, std::move(warning)};
}

const FieldDef& fieldOf(TableId table, std::string_view name) {
    const TableDef& def = tableDef(table);
    const int index = def.findField(name);
    assert(index >= 0 && "a cascade names a field its table does not have");
    return def.fields[static_cast<std::size_t>(index)];
}

// The value a field holds as the store keeps it: text without trailing blanks, cut to its width.
Value stored(const FieldDef& field, const Value& value) {
    if (field.type != FieldType::String) return value;
    return fitText(std::get<std::string>(value), field.width);
}

// The value a key compares: stored text, folded when the key ignores letter case.
Value compared(const FieldDef& field, const KeyDef& key, const Value& value) {
    Value v = stored(field, value);
    if (field.type == FieldType::String && !key.caseSensitive)
        return foldCase(std::get<std::string>(v));
    return v;
}

template <class Fn>
void forEachLink(const Cascade& c, Fn fn) {
    for (const Link& link : c.links)
        if (!link.parent.empty()) fn(fieldOf(c.parent, link.parent), fieldOf(c.child, link.child));
}

// Writes the parent's linked values into the child's fields.
void copyLinks(const Cascade& c, const Row& parent, Row& child) {
    forEachLink(c, [&](const FieldDef& from, const FieldDef& to) {
        child.values[static_cast<std::size_t>(to.slot)] =
            stored(to, parent.values[static_cast<std::size_t>(from.slot)]);
    });
}

// Whether a linked parent field holds another value afterwards (a new letter case counts).
bool linksChanged(const Cascade& c, const Row& before, const Row& after) {
    bool changed = false;
    forEachLink(c, [&](const FieldDef& from, const FieldDef&) {
        const auto slot = static_cast<std::size_t>(from.slot);
        if (stored(from, before.values[slot]) != stored(from, after.values[slot])) changed = true;
    });
    return changed;
}

// Whether the child's linked fields equal the probe's as the key compares them.
bool linked(const Cascade& c, const KeyDef& key, const Row& probe, const Row& child) {
    bool same = true;
    forEachLink(c, [&](const FieldDef&, const FieldDef& to) {
        const auto slot = static_cast<std::size_t>(to.slot);
        if (compared(to, key, probe.values[slot]) != compared(to, key, child.values[slot]))
            same = false;
    });
    return same;
}

// Collects the children of `parent` through the cascade's key: reads forward from the parent's
// linked values while the child's linked fields still equal them. A read error is warning 35.
Failure findChildren(Store& store, const Cascade& c, const Row& parent,
                     std::vector<StoredRow>& children) {
    const TableDef& def = tableDef(c.child);
    const KeyDef* key = def.findKey(c.key);
    assert(key && "a cascade names a key its child table does not have");
    Row probe = emptyRow(def);
    copyLinks(c, parent, probe);
    Cursor cursor(ReadOrder{c.child, std::string(c.key)});
    store.setToValues(cursor, probe);
    for (;;) {
        StoredRow child;
        const Error e = store.next(cursor, child);
        if (e.code == kEndOfFile) return {};
        if (e) return warn(warnings::kRecordRetrievalError, c.child, e);
        if (!linked(c, *key, probe, child.row)) return {};
        children.push_back(std::move(child));
    }
}

template <class Fn>
Failure forEachCascade(TableId parent, On on, Fn fn) {
    for (const Cascade& c : kCascades)
        if (c.parent == parent && (c.on & on))
            if (Failure f = fn(c)) return f;
    return {};
}

// Deletes the children of a cascade whose child has no dependants of its own for every parent at
// once: one keyed statement over the linked fields (the leading components of the cascade's key).
Failure deleteLinked(Store& store, const Cascade& c, std::span<const StoredRow> parents) {
    std::vector<Row> probes(parents.size(), emptyRow(tableDef(c.child)));
    for (std::size_t i = 0; i < parents.size(); ++i)
        copyLinks(c, parents[i].row, probes[i]);
    int components = 0;
    forEachLink(c, [&components](const FieldDef&, const FieldDef&) { ++components; });
    if (Error e = store.removeMatching(ReadOrder{c.child, std::string(c.key)}, components, probes))
        return warn(warnings::kDeleteOperationError, c.child, e);
    return {};
}

// Deletes every dependant of the parent records (not the records themselves). A child with
// dependants of its own, or sealed, is read and deleted record by record. A delete error is
// warning 17 with the child's label.
Failure deleteChildren(Store& store, TableId parent, std::span<const StoredRow> rows) {
    return forEachCascade(parent, kOnDelete, [&](const Cascade& c) -> Failure {
        if (!c.cascades && !tableDef(c.child).encrypted) return deleteLinked(store, c, rows);
        for (const StoredRow& row : rows) {
            std::vector<StoredRow> children;
            if (Failure f = findChildren(store, c, row.row, children)) return f;
            for (const StoredRow& child : children) {
                if (c.cascades)
                    if (Failure f = deleteChildren(store, c.child, std::span(&child, 1))) return f;
                if (Error e = store.remove(c.child, child.stamp))
                    return warn(warnings::kDeleteOperationError, c.child, e);
            }
        }
        return {};
    });
}

// Carries a parent's changed linked fields over to its dependants, found by the old values. A
// child that already holds the new values is left unwritten, so that stations watching it see no
// change. A write error is warning 15 with the child's label.
Failure changeChildren(Store& store, TableId parent, const Row& before, const Row& after) {
    return forEachCascade(parent, kOnChange, [&](const Cascade& c) -> Failure {
        if (!linksChanged(c, before, after)) return {};
        std::vector<StoredRow> children;
        if (Failure f = findChildren(store, c, before, children)) return f;
        for (StoredRow& child : children) {
            Row written = child.row;
            copyLinks(c, after, written);
            if (written.values == child.row.values) continue;  // already linked to the new values
            if (Error e = store.put(c.child, written, child.stamp))
                return warn(warnings::kUpdateOperationError, c.child, e);
            if (c.cascades)
                if (Failure f = changeChildren(store, c.child, child.row, written)) return f;
        }
        return {};
    });
}

// The child tables a routine may touch, opened for its duration and released when it ends,
// whatever way it ends.
class ChildTables {
  public:
    explicit ChildTables(Store& store) : store_(store) {}
    ~ChildTables() {
        for (TableId t : opened_)
            store_.close(t);
    }
    ChildTables(const ChildTables&) = delete;
    ChildTables& operator=(const ChildTables&) = delete;

    // Opens every table a cascade of `parent` reaches, nested cascades included. A table that
    // cannot be opened (missing, in exclusive use elsewhere) is warning 30 with its label.
    Failure open(TableId parent, On on) {
        return forEachCascade(parent, on, [&](const Cascade& c) -> Failure {
            if (std::ranges::find(opened_, c.child) == opened_.end()) {
                if (Error e = store_.open(c.child))
                    return WarningRequest{
                        warnings::kFileAccessError, tableDef(c.child).label, {}, e};
                opened_.push_back(c.child);
            }
            return c.cascades ? open(c.child, on) : Failure{};
        });
    }

    // The tables a routine's transaction covers: the parent and every child opened for it.
    std::vector<TableId> withParent(TableId parent) const {
        std::vector<TableId> all = opened_;
        all.push_back(parent);
        return all;
    }

  private:
    Store& store_;
    std::vector<TableId> opened_;
};

}  // namespace

// The transaction waits for other stations as long as the station's lock wait (2 seconds unless
// configured otherwise). A failed commit has already been rolled back by the store; it is reported
// as a failed delete (17) or update (15) of the parent.
RoutineResult Integrity::deleteRecord(TableId table, const Stamp& stamp) {
    StoredRow record;
    return deleteInTransaction(table, [&](std::span<const StoredRow>& records) {
        records = std::span(&record, 1);
        return store_.getAt(table, stamp.pos, record.row, &record.stamp);
    });
}

RoutineResult Integrity::deleteRecords(TableId table, std::span<const StoredRow> records) {
    return deleteInTransaction(table, [records](std::span<const StoredRow>& read) {
        read = records;
        return Error{};
    });
}

// A read error is warning 35; a delete error warning 17 with the table's label.
RoutineResult Integrity::deleteInTransaction(
    TableId table, const std::function<Error(std::span<const StoredRow>&)>& read) {
    ChildTables children(store_);
    if (Failure f = children.open(table, kOnDelete)) return failed(*f);
    if (Error e = store_.begin(children.withParent(table), store_.options().lockWaitMs))
        return failed({warnings::kTransactionFramingError, tr_.translate("Delete"),
                       tableDef(table).label, e});
    std::span<const StoredRow> records;
    Failure f;
    if (Error e = read(records))
        f = warn(warnings::kRecordRetrievalError, table, e);
    else
        f = deleteChildren(store_, table, records);
    if (!f) {
        std::vector<Stamp> stamps;
        stamps.reserve(records.size());
        for (const StoredRow& r : records)
            stamps.push_back(r.stamp);
        if (Error e = store_.removeEach(table, stamps))
            f = warn(warnings::kDeleteOperationError, table, e);
    }
    if (f) {
        store_.rollback();
        return failed(*f);
    }
    if (Error e = store_.commit()) return failed(*warn(warnings::kDeleteOperationError, table, e));
    return {};
}

// On failure the caller's record and stamp are as they were, so the form may try again. When the
// record changed at another station it is re-read at its position, the stamp still watched, so
// the caller holds the other station's version (2); when it is gone altogether the routine fails
// with warning 35 instead.
RoutineResult Integrity::changeRecord(TableId table, Row& record, Stamp& stamp, const Row& old,
                                      bool showOtherChanges) {
    ChildTables children(store_);
    if (Failure f = children.open(table, kOnChange)) return failed(*f);
    if (Error e = store_.begin(children.withParent(table), store_.options().lockWaitMs))
        return failed({warnings::kTransactionFramingError, tr_.translate("Update"),
                       tableDef(table).label, e});

    const Stamp asRead = stamp;
    const Error written = store_.put(table, record, stamp);
    if (written.code == kChangedElsewhere) {
        store_.rollback();
        WarningRequest warning =
            showOtherChanges
                ? WarningRequest{warnings::kRecordNotUpdated, {}, {}, written}
                : WarningRequest{
                      15, tr_.translate("Record Changed by Another Station"), {}, written};
        if (Error e = store_.reget(table, record, stamp))
            return failed(*warn(warnings::kRecordRetrievalError, table, e));
        return {kRoutineChangedElsewhere, std::move(warning)};
    }

    Failure f = written ? warn(warnings::kUpdateOperationError, table, written)
                        : changeChildren(store_, table, old, record);
    if (!f) {
        const Error e = store_.commit();
        if (!e) return {};
        f = warn(warnings::kUpdateOperationError, table, e);
    } else {
        store_.rollback();
    }
    stamp = asRead;
    return failed(*f);
}

}  // namespace tp::store
