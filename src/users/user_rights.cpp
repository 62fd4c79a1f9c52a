// The rows naming a user in their second column have no key of their own, so they are found with
// a filter over the table's primary order; the lists are small, and a user form opens rarely.
#include "users/user_rights.h"

#include <algorithm>

#include "store/casefold.h"
#include "store/filter.h"

namespace tp::users {

namespace {

using store::Error;
using store::TableId;

// Page size of the paged reads; a page shorter than this is the last, so no further nextPage call
// is made.
constexpr int kPage = 100;

// Every record of the table the filter lets through for the bound name `Who`, in key order.
template <class T, class Take>
Error readWhere(store::Store& store, const char* key, std::string_view filter, std::string_view who,
                Take take) {
    // Binds the name as `Who` for the filter's UPPER(Who), then reads the whole table from its
    // start in `key` order, one page at a time. End of file counts as success, so no match gives
    // an empty result. Any other error returns at once, after `take` has already had the rows of
    // earlier pages. Each row reaches `take` as a record together with its stamp.
    store::FilterBindings bindings;
    bindings.set("Who", std::string(who));
    store::Cursor cursor(store::ReadOrder{store::RecordTable<T>::id, key},
                         store::Filter::parse(filter), std::move(bindings));
    store.setToStart(cursor);
    std::vector<store::StoredRow> page;
    for (;;) {
        const Error e = store.nextPage(cursor, kPage, page);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (const store::StoredRow& row : page)
            take(store::fromRow<T>(row.row), row.stamp);
        if (static_cast<int>(page.size()) < kPage) return {};
    }
}

// The filters of the two sides and of both at once, for USERASSGN (USA) and USERVIEW (USV).
template <class T>
struct Sides;
// `second` finds the rows where the user is UserName2 and `first` those where he is UserName;
// `either` lets deleteRows catch both sides in one pass.
template <>
struct Sides<UserAssgn> {
    static constexpr std::string_view first = "UPPER(USA:UserName) = UPPER(Who)";
    static constexpr std::string_view second = "UPPER(USA:UserName2) = UPPER(Who)";
    static constexpr std::string_view either =
        "UPPER(USA:UserName) = UPPER(Who) OR UPPER(USA:UserName2) = UPPER(Who)";
};
template <>
struct Sides<UserView> {
    static constexpr std::string_view first = "UPPER(USV:UserName) = UPPER(Who)";
    static constexpr std::string_view second = "UPPER(USV:UserName2) = UPPER(Who)";
    static constexpr std::string_view either =
        "UPPER(USV:UserName) = UPPER(Who) OR UPPER(USV:UserName2) = UPPER(Who)";
};

// The names on the other side of the rows naming `user` as UserName2 (`others`) and as UserName
// (`namers`).
template <class T>
Error readSides(store::Store& store, std::string_view user, std::vector<std::string>& others,
                std::vector<std::string>& namers) {
    // Both lists are cleared first, so a failed read never returns names from an earlier call.
    others.clear();
    namers.clear();
    Error e = readWhere<T>(store, "PRIMARY_KEY", Sides<T>::second, user,
                           [&](T row, const store::Stamp&) { others.push_back(row.UserName); });
    // When the first read fails the second is skipped and `namers` stays empty; both lists are
    // still sorted before the error returns.
    if (!e)
        e = readWhere<T>(store, "PRIMARY_KEY", Sides<T>::first, user,
                         [&](T row, const store::Stamp&) { namers.push_back(row.UserName2); });
    sortNames(others);
    sortNames(namers);
    return e;
}

// Rebuilds the stored rows from the lists: each name in `others` becomes {other, user} and each
// name in `namers` becomes {user, namer}. addOnce drops a pair already present, letter case aside.
// For example, a user "ann" who names herself appears in both lists, which would give {ann, ann}
// twice; it is kept once.
template <class T>
std::vector<T> rowsOf(std::string_view user, const std::vector<std::string>& others,
                      const std::vector<std::string>& namers) {
    std::vector<T> rows;
    auto addOnce = [&](std::string name, std::string name2) {
        for (const T& r : rows)
            if (store::foldCase(r.UserName) == store::foldCase(name) &&
                store::foldCase(r.UserName2) == store::foldCase(name2))
                return;
        rows.push_back(T{std::move(name), std::move(name2)});
    };
    // Trimmed so the rows built here carry the same name form as the trimmed names in the lists.
    const std::string self = store::trimRight(user);
    for (const std::string& other : others)
        addOnce(other, self);
    for (const std::string& namer : namers)
        addOnce(self, namer);
    return rows;
}

template <class T>
Error deleteRows(store::Store& store, std::string_view user) {
    // Stamps are gathered first and removed afterwards, so no row is removed while the filtered
    // cursor is still paging through the table. The first failed removal is returned and the
    // remaining stamps are not tried.
    std::vector<store::Stamp> stamps;
    const Error e = readWhere<T>(store, "PRIMARY_KEY", Sides<T>::either, user,
                                 [&](T, const store::Stamp& stamp) { stamps.push_back(stamp); });
    if (e) return e;
    for (const store::Stamp& stamp : stamps)
        if (const Error removed = store.remove(store::RecordTable<T>::id, stamp)) return removed;
    return {};
}

}  // namespace

// Trims first so "Ann " and "ann" fold alike. The sort is not stable, so which spelling of a
// case-insensitive repeat survives std::unique is not fixed.
void sortNames(std::vector<std::string>& names) {
    for (std::string& n : names)
        n = store::trimRight(n);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return store::foldCase(a) < store::foldCase(b);
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return store::foldCase(a) == store::foldCase(b);
                            }),
                names.end());
}

// Only the probe is trimmed, so the list's entries must already be trimmed, as sortNames leaves
// them.
bool holdsName(const std::vector<std::string>& names, std::string_view name) {
    const std::string folded = store::foldCase(store::trimRight(name));
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return store::foldCase(n) == folded; });
}

// Lists 0 and 2 come from USERASSGN and lists 1 and 3 from USERVIEW, matching the order of
// RightsLists. USERVIEW is not read when USERASSGN failed.
Error readRightsLists(store::Store& store, std::string_view user, RightsLists& lists) {
    Error e = readSides<UserAssgn>(store, user, lists[0], lists[2]);
    if (!e) e = readSides<UserView>(store, user, lists[1], lists[3]);
    return e;
}

// Pairs list 0 (the user as UserName2) with list 2 (the user as UserName).
std::vector<UserAssgn> assignRows(std::string_view user, const RightsLists& lists) {
    return rowsOf<UserAssgn>(user, lists[0], lists[2]);
}

std::vector<UserView> viewRows(std::string_view user, const RightsLists& lists) {
    return rowsOf<UserView>(user, lists[1], lists[3]);
}

// USERVIEW rows are left untouched when the USERASSGN deletion fails.
Error deleteRightsRows(store::Store& store, std::string_view user) {
    Error e = deleteRows<UserAssgn>(store, user);
    if (!e) e = deleteRows<UserView>(store, user);
    return e;
}

// Positions the cursor at the trimmed group's first GROUP_KEY entry and reads forward. Reading
// stops at the first row whose folded group differs, so only the run of rows starting there is
// taken. Names are trimmed and kept in key order, with no sorting or removal of repeats.
Error readGroupMembers(store::Store& store, std::string_view group,
                       std::vector<std::string>& members) {
    members.clear();
    const std::string folded = store::foldCase(store::trimRight(group));
    UsGrpUser from;
    from.Group = store::trimRight(group);
    store::Cursor cursor(store::ReadOrder{TableId::UsGrpUsers, "GROUP_KEY"});
    store.setToValues(cursor, store::toRow(from));
    std::vector<store::StoredRow> page;
    for (;;) {
        const Error e = store.nextPage(cursor, kPage, page);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (const store::StoredRow& row : page) {
            UsGrpUser member = store::fromRow<UsGrpUser>(row.row);
            if (store::foldCase(store::trimRight(member.Group)) != folded) return {};
            members.push_back(store::trimRight(member.UserName));
        }
        if (static_cast<int>(page.size()) < kPage) return {};
    }
}

}  // namespace tp::users
