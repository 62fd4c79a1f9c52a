// Reading in key order against a reference model: for every key of several tables, random records
// with many ties, letter-case variants, accents and empty values are read forward, backward, in
// pages and from key values, and compared with the order the key's definition gives (descending
// marks, case rule, ties by position, records with all components empty left out unless kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "store/casefold.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

using test::StoreTest;

// Compares two records by the key, the way the key orders them (ties by position).
struct KeyOrder {
    const TableDef& def;
    const KeyDef& key;
    int compare(const StoredRow& a, const StoredRow& b) const {
        for (const auto& c : key.components) {
            const FieldDef& f = def.fields[c.field];
            int r = 0;
            const Value& va = a.row.values[f.slot];
            const Value& vb = b.row.values[f.slot];
            if (f.type == FieldType::String) {
                std::string sa = std::get<std::string>(va), sb = std::get<std::string>(vb);
                if (!key.caseSensitive) {
                    sa = foldCase(sa);
                    sb = foldCase(sb);
                }
                r = sa < sb ? -1 : sa > sb ? 1 : 0;
            } else {
                auto ia = std::get<std::int64_t>(va), ib = std::get<std::int64_t>(vb);
                r = ia < ib ? -1 : ia > ib ? 1 : 0;
            }
            if (c.descending) r = -r;
            if (r) return r;
        }
        return a.stamp.pos.id < b.stamp.pos.id ? -1 : a.stamp.pos.id > b.stamp.pos.id ? 1 : 0;
    }
    bool kept(const StoredRow& r) const {
        if (key.keepEmpty) return true;
        for (const auto& c : key.components) {
            const Value& v = r.row.values[def.fields[c.field].slot];
            if (const auto* s = std::get_if<std::string>(&v);
                s ? !s->empty() : std::get<std::int64_t>(v) != 0)
                return true;
        }
        return false;
    }
};

std::vector<std::int64_t> ids(const std::vector<StoredRow>& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows)
        out.push_back(r.stamp.pos.id);
    return out;
}

class OrderTest : public StoreTest {
  protected:
    // Adds n random records to `table` and returns them as stored.
    std::vector<StoredRow> fill(TableId table, int n, unsigned seed) {
        const TableDef& def = tableDef(table);
        std::mt19937 rng(seed);
        const std::vector<std::string> words{"",    "ann", "Ann",    "ANN",     "émile", "Émile",
                                             "Zoë", "zed", "straße", "STRASSE", "bob",   "Bob"};
        std::vector<StoredRow> rows;
        EXPECT_TRUE(store->begin({table}).ok());
        for (int i = 0; i < n; ++i) {
            Row row = emptyRow(def);
            for (const auto& f : def.fields)
                for (int d = 0; d < f.dims; ++d) {
                    if (f.type == FieldType::String)
                        row.values[f.slot + d] = words[rng() % words.size()];
                    else
                        row.values[f.slot + d] = static_cast<std::int64_t>(rng() % 4);
                }
            StoredRow sr;
            sr.row = row;
            Error e = store->add(table, sr.row, &sr.stamp);
            if (e.code == kDuplicateKey) continue;  // unique keys refuse some random records
            EXPECT_TRUE(e.ok()) << e.describe();
            rows.push_back(sr);
        }
        EXPECT_TRUE(store->commit().ok());
        return rows;
    }

    std::vector<StoredRow> expected(const std::vector<StoredRow>& all, const TableDef& def,
                                    const KeyDef& key) {
        KeyOrder order{def, key};
        std::vector<StoredRow> out;
        for (const auto& r : all)
            if (order.kept(r)) out.push_back(r);
        std::sort(out.begin(), out.end(),
                  [&](const StoredRow& a, const StoredRow& b) { return order.compare(a, b) < 0; });
        return out;
    }

    std::vector<StoredRow> readAll(Cursor& c, bool forward) {
        std::vector<StoredRow> out;
        StoredRow r;
        forward ? store->setToStart(c) : store->setToEnd(c);
        while (!(forward ? store->next(c, r) : store->previous(c, r)))
            out.push_back(r);
        if (!forward) std::reverse(out.begin(), out.end());
        return out;
    }

    void checkTable(TableId table, int n, unsigned seed) {
        test::openTables(*store, {table});
        auto all = fill(table, n, seed);
        const TableDef& def = tableDef(table);
        for (const auto& key : def.keys) {
            SCOPED_TRACE(def.prefix + ":" + key.name);
            auto want = ids(expected(all, def, key));
            Cursor c(ReadOrder{table, key.name});
            EXPECT_EQ(ids(readAll(c, true)), want) << "forward";
            EXPECT_EQ(ids(readAll(c, false)), want) << "backward";

            // pages of 7 forward, then back from the end
            std::vector<StoredRow> page, got;
            store->setToStart(c);
            while (!store->nextPage(c, 7, page))
                got.insert(got.end(), page.begin(), page.end());
            EXPECT_EQ(ids(got), want) << "pages forward";
            got.clear();
            store->setToEnd(c);
            while (!store->previousPage(c, 7, page))
                got.insert(got.begin(), page.rbegin(), page.rend());
            EXPECT_EQ(ids(got), want) << "pages backward";

            // from the key values of every 5th record: next gives the first at or after them,
            // previous the last before them
            auto sorted = expected(all, def, key);
            KeyOrder order{def, key};
            for (std::size_t i = 0; i < sorted.size(); i += 5) {
                // the first record whose key equals record i's key (ties differ by position only)
                std::size_t first = i;
                while (first > 0) {
                    StoredRow a = sorted[first - 1], b = sorted[i];
                    a.stamp.pos.id = b.stamp.pos.id = 0;
                    if (order.compare(a, b) != 0) break;
                    --first;
                }
                StoredRow r;
                store->setToValues(c, sorted[i].row);
                ASSERT_TRUE(store->next(c, r).ok());
                EXPECT_EQ(r.stamp.pos.id, sorted[first].stamp.pos.id) << "at values " << i;
                store->setToValues(c, sorted[i].row);
                Error prev = store->previous(c, r);
                if (first == 0) {
                    EXPECT_EQ(prev.code, kEndOfFile);
                } else {
                    ASSERT_TRUE(prev.ok());
                    EXPECT_EQ(r.stamp.pos.id, sorted[first - 1].stamp.pos.id);
                }
                // next then previous around a record read earlier
                store->setToRecord(c, sorted[i]);
                if (i + 1 < sorted.size()) {
                    ASSERT_TRUE(store->next(c, r).ok());
                    EXPECT_EQ(r.stamp.pos.id, sorted[i + 1].stamp.pos.id);
                    ASSERT_TRUE(store->previous(c, r).ok());
                    EXPECT_EQ(r.stamp.pos.id, sorted[i].stamp.pos.id);
                }
            }
        }
        // physical order is the order of adding
        Cursor phys(ReadOrder{table, ""});
        std::vector<std::int64_t> added = ids(all);
        EXPECT_EQ(ids(readAll(phys, true)), added);
    }
};

TEST_F(OrderTest, EveryAssignmentKey) {
    checkTable(TableId::Assignment, 300, 1);
}
TEST_F(OrderTest, EveryPeopleKey) {
    checkTable(TableId::People, 200, 2);
}
TEST_F(OrderTest, EveryUsersKeyThroughTheEncryptedTable) {
    checkTable(TableId::Users, 120, 3);
}
TEST_F(OrderTest, EveryGroupNameKey) {
    checkTable(TableId::GroupName, 100, 4);
}

TEST_F(OrderTest, KeyOrderingExamples) {
    test::openTables(*store, {TableId::People, TableId::Assignment});
    for (const char* name : {"adam", "Zed", "Émile", "", "edgar"}) {
        Person p;
        p.ShortName = name;
        p.PersonNumber =
            static_cast<Long>(std::string(name).size()) + 100 * (name[0] ? name[0] : 1);
        p.User = "U";
        ASSERT_TRUE(store->add(p).ok()) << name;
    }
    auto names = [&](const char* key) {
        Cursor c(ReadOrder{TableId::People, key});
        std::vector<std::string> out;
        StoredRow r;
        while (!store->next(c, r))
            out.push_back(fromRow<Person>(r.row).ShortName);
        return out;
    };
    // case-sensitive: capital Z before small a; blank short name left out
    EXPECT_EQ(names("SHORT_KEY"), (std::vector<std::string>{"Zed", "adam", "edgar", "Émile"}));
    // case-insensitive: folded text order
    EXPECT_EQ(names("SHORTTYPE_KEY"), (std::vector<std::string>{"adam", "edgar", "Zed", "Émile"}));

    // CLOSEDUEDATE_KEY: concluded first, latest conclusion first; open ones last, each by due date
    struct A {
        Long number, close, due;
    } rows[] = {{1, 0, 50}, {2, 300, 20}, {3, 100, 10}, {4, 300, 5}, {5, 0, 40}};
    for (auto r : rows) {
        Assignment a;
        a.AssignNumber = r.number;
        a.CloseDate = r.close;
        a.DueDate = r.due;
        ASSERT_TRUE(store->add(a).ok());
    }
    Cursor c(ReadOrder{TableId::Assignment, "CLOSEDUEDATE_KEY"});
    std::vector<Long> order;
    StoredRow r;
    while (!store->next(c, r))
        order.push_back(fromRow<Assignment>(r.row).AssignNumber);
    EXPECT_EQ(order, (std::vector<Long>{4, 2, 3, 5, 1}));
}

TEST_F(OrderTest, PageReadsAreIndexSearches) {
    test::openTables(*store, {TableId::Assignment, TableId::People});
    Assignment a;
    a.AssignNumber = 1;
    a.Name = "x";
    ASSERT_TRUE(store->add(a).ok());
    StoredRow any;
    Cursor first(ReadOrder{TableId::Assignment, "NUMBER_KEY"});
    ASSERT_TRUE(store->next(first, any).ok());
    for (const auto& key : tableDef(TableId::Assignment).keys) {
        for (bool forward : {true, false}) {
            // a filter whose equality leads another key must not pull the read off its own key
            Cursor c(ReadOrder{TableId::Assignment, key.name},
                     Filter::parse("ASS:CloseDate = 0 AND ASS:Priority >= 5"));
            store->setToRecord(c, any);
            std::string sql = store->pageSql(c, forward, 20);
            std::string plan = store->explain(sql);
            SCOPED_TRACE(key.name + (forward ? " forward: " : " backward: ") + sql + "\n" + plan);
            // every access to the table seeks in an index; only the few rows of a branch's
            // result are scanned when branches are merged
            EXPECT_NE(plan.find("SEARCH main.ASSIGNME USING"), std::string::npos);
            EXPECT_EQ(plan.find("SCAN main."), std::string::npos);
            EXPECT_NE(plan.find("ASSIGNME_" + key.name), std::string::npos);
            // and the seek uses the whole key from the last record read, not just the filter's
            // equality on the key's first field (a scan of every record it matches)
            const bool ascending = std::none_of(key.components.begin(), key.components.end(),
                                                [](const KeyComponent& k) { return k.descending; });
            if (ascending && key.components.size() > 1) {
                EXPECT_NE(plan.find(forward ? ")>(?" : ")<(?"), std::string::npos);
            }
        }
    }
}

// A list opened at its top or its bottom starts where the filter's condition on the key's first
// field puts it (the open assignments in CLOSE_KEY, the due ones in DUEDATE_KEY) instead of walking
// every record before them, and still reads in key order without sorting.
TEST_F(OrderTest, ReadsFromEitherEndSeekWithTheFiltersConditionOnTheFirstField) {
    test::openTables(*store, {TableId::Assignment});
    const struct {
        const char* key;
        const char* filter;
        const char* seek;  // what the plan's search uses; empty: none, the index is walked
    } cases[] = {
        {"CLOSE_KEY", "ASS:CloseDate = 0", "(CloseDate=?)"},
        {"CLOSEDUEDATE_KEY", "ASS:CloseDate = 0", "(CloseDate=?)"},
        {"DUEDATE_KEY", "ASS:CloseDate = 0 AND ASS:DueDate <= 80000", "(DueDate<?)"},
        {"CONCLPRIORITY_KEY", "ASS:CloseDate > 5 AND ASS:Priority = 3", "(CloseDate>?)"},
        // a condition on a later field only filters: taken as constant, it would make SQLite sort
        // every group of records sharing a close date (all open assignments) for one page
        {"CLOSE_KEY", "ASS:Priority = 5", ""},
    };
    for (const auto& tc : cases) {
        for (bool top : {true, false}) {
            Cursor c(ReadOrder{TableId::Assignment, tc.key}, Filter::parse(tc.filter));
            if (top)
                store->setToStart(c);
            else
                store->setToEnd(c);
            const std::string sql = store->pageSql(c, top, 20);
            const std::string plan = store->explain(sql);
            SCOPED_TRACE(std::string(tc.key) + (top ? " top: " : " bottom: ") + sql + "\n" + plan);
            EXPECT_NE(
                plan.find(std::string("ASSIGNME_") + tc.key + (*tc.seek ? " " : "") + tc.seek),
                std::string::npos);
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tp::store
