// Filtered reads through the store: a cursor's filter restricts every read and page in both
// directions, bound names and TODAY come from the bindings, and a filter that cannot be used is
// error 36 — after which the read goes on without it. Hostile filter text never reaches SQL.
#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace tp::store {
namespace {

class FilteredReadTest : public test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(*store, {TableId::Assignment});
        struct A {
            Long number;
            const char* person;
            const char* user;
            Long due, close;
        } rows[] = {{1, "ann", "boss", 100, 0},  {2, "Bob", "ann", 200, 0},
                    {3, "ann", "ann", 300, 250}, {4, "cid", "boss", 50, 0},
                    {5, "ANN", "boss", 400, 0},  {6, "ann", "cid", 0, 0}};
        for (auto r : rows) {
            Assignment a;
            a.AssignNumber = r.number;
            a.Person = r.person;
            a.UserName = r.user;
            a.DueDate = r.due;
            a.CloseDate = r.close;
            a.Name = "task " + std::to_string(r.number);
            ASSERT_TRUE(store->add(a).ok());
        }
        bindings.set("GlobalUser", std::string("ann"));
        bindings.set("GlobalUserAccess", std::int64_t{2});
        bindings.today = 250;
    }

    std::vector<Long> read(const std::string& filterText, bool forward = true, int page = 0) {
        Cursor c(ReadOrder{TableId::Assignment, "NUMBER_KEY"}, Filter::parse(filterText), bindings);
        std::vector<Long> out;
        forward ? store->setToStart(c) : store->setToEnd(c);
        if (page > 0) {
            std::vector<StoredRow> rows;
            while (!(forward ? store->nextPage(c, page, rows) : store->previousPage(c, page, rows)))
                for (const auto& r : rows)
                    out.push_back(fromRow<Assignment>(r.row).AssignNumber);
        } else {
            StoredRow r;
            while (!(forward ? store->next(c, r) : store->previous(c, r)))
                out.push_back(fromRow<Assignment>(r.row).AssignNumber);
        }
        return out;
    }

    FilterBindings bindings;
};

TEST_F(FilteredReadTest, FiltersRestrictEveryReadDirection) {
    struct Case {
        const char* filter;
        std::vector<Long> want;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6}},
        {"ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)", {1, 2, 6}},
        {"ass:closedate = 0 and ass:duedate <= today()", {1, 2, 4, 6}},
        {"UPPER(ASS:Person) = UPPER(globaluser)", {1, 3, 5, 6}},
        {"ASS:Person = 'ann   '", {1, 3, 6}},  // trailing blanks do not count; case does
        {"ASS:DueDate >= 200 AND ASS:DueDate <= 300", {2, 3}},
        {"GlobalUserAccess = 2 OR ASS:Person = 'nobody'", {1, 2, 3, 4, 5, 6}},
        {"ASS:Person = 'nobody'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(read(c.filter), c.want);
        EXPECT_EQ(read(c.filter, true, 2), c.want);
        std::vector<Long> back(c.want.rbegin(), c.want.rend());
        EXPECT_EQ(read(c.filter, false), back);
        EXPECT_EQ(read(c.filter, false, 4), back);
    }
}

TEST_F(FilteredReadTest, UnusableFiltersAreError36AndReadingGoesOnWithout) {
    const char* bad[] = {
        "ASS:Nonsense = 1",                         // unknown field
        "PEO:ShortName = 'x'",                      // another table's field
        "ASS:Person = SomeoneUnbound",              // unknown bound name
        "ASS:Person = 'x",                          // unterminated text
        "ASS:Name = 'x'; DROP TABLE ASSIGNME; --",  // trailing statement
        "(((((((((((((((((((((((((ASS:DueDate = 1)))))))))))))))))))))))))",  // too deep
        "ASS:Person = x' OR '1'='1",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Cursor c(ReadOrder{TableId::Assignment, "NUMBER_KEY"}, Filter::parse(text), bindings);
        StoredRow r;
        Error e = store->next(c, r);
        EXPECT_EQ(e.code, kInvalidFilter);
        EXPECT_EQ(store->checkFilter(TableId::Assignment, c.filter(), bindings).code,
                  kInvalidFilter);
        c.clearFilter();
        std::vector<Long> all;
        while (!store->next(c, r))
            all.push_back(fromRow<Assignment>(r.row).AssignNumber);
        EXPECT_EQ(all, (std::vector<Long>{1, 2, 3, 4, 5, 6}));
    }
    // text that looks like SQL inside a literal is only ever a value
    EXPECT_TRUE(read("ASS:Person = 'x'' OR ''1''=''1'").empty());
    std::int64_t n = 0;
    ASSERT_TRUE(store->count(TableId::Assignment, n).ok());
    EXPECT_EQ(n, 6);
}

// Prepare works a cursor's reads out once and says what keeps them from working: the filter's
// refusal first (so a window can drop the filter and read on), else the error of every read.
TEST_F(FilteredReadTest, PrepareGivesTheFiltersRefusalFirstThenWhatEveryReadWouldReturn) {
    const std::vector<KeySlice> badSlice{{"NO_SUCH_PATH", {std::string("ann")}}};
    struct Case {
        const char* key;
        const char* filter;
        std::vector<KeySlice> slices;
        int code;
        std::vector<Long> afterClear;  // read once the filter (and the slices) are dropped
    } cases[] = {
        {"NUMBER_KEY", "ASS:CloseDate = 0 AND ASS:Person = GlobalUser", {}, 0, {1, 6}},
        {"NUMBER_KEY", "", {}, 0, {1, 2, 3, 4, 5, 6}},
        {"NUMBER_KEY", "ASS:Nonsense = 1", {}, kInvalidFilter, {1, 2, 3, 4, 5, 6}},
        {"NUMBER_KEY", "ASS:Person = 'x", badSlice, kInvalidFilter, {1, 2, 3, 4, 5, 6}},
        {"NUMBER_KEY", "ASS:CloseDate = 0", badSlice, kInvalidKeyFile, {1, 2, 3, 4, 5, 6}},
        {"NO_SUCH_KEY", "ASS:CloseDate = 0", {}, kInvalidKeyFile, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.filter);
        Cursor cursor(ReadOrder{TableId::Assignment, c.key}, Filter::parse(c.filter), bindings,
                      c.slices);
        EXPECT_EQ(store->prepare(cursor).code, c.code);
        StoredRow r;
        store->setToStart(cursor);
        const Error first = store->next(cursor, r);
        if (c.code == 0) {
            // The prepared reads are the cursor's reads.
            std::vector<Long> got;
            for (Error e = first; !e; e = store->next(cursor, r))
                got.push_back(fromRow<Assignment>(r.row).AssignNumber);
            EXPECT_EQ(got, c.afterClear);
            continue;
        }
        EXPECT_FALSE(first.ok());
        cursor.clearFilter();
        std::vector<Long> got;
        store->setToStart(cursor);
        while (!store->next(cursor, r))
            got.push_back(fromRow<Assignment>(r.row).AssignNumber);
        EXPECT_EQ(got, c.afterClear);
    }
}

// A new cursor takes the work of an earlier one with the same reading; one whose bindings, day,
// order or slices differ reads with its own, while earlier cursors read on with theirs.
TEST_F(FilteredReadTest, CursorsOfOtherBindingsOrDaysNeverShareTheirReads) {
    const char* own =
        "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
    const char* due = "ass:closedate = 0 and ass:duedate <= today()";
    struct Case {
        const char* filter;
        const char* user;
        std::int64_t today;
        std::vector<Long> want;
    } cases[] = {
        {own, "ann", 250, {1, 2, 6}}, {own, "boss", 250, {1, 4, 5}},
        {own, "ann", 250, {1, 2, 6}}, {due, "ann", 250, {1, 2, 4, 6}},
        {due, "ann", 100, {1, 4, 6}}, {due, "ann", 250, {1, 2, 4, 6}},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.filter) + " for " + c.user + " on day " +
                         std::to_string(c.today) + (round ? ", again" : ""));
            bindings.set("GlobalUser", std::string(c.user));
            bindings.today = c.today;
            EXPECT_EQ(read(c.filter), c.want);
            EXPECT_EQ(read(c.filter, false, 2), std::vector<Long>(c.want.rbegin(), c.want.rend()));
        }
    // A cursor half read goes on with its own reading after others of other users were read.
    bindings.set("GlobalUser", std::string("ann"));
    bindings.today = 250;
    Cursor ann(ReadOrder{TableId::Assignment, "NUMBER_KEY"}, Filter::parse(own), bindings);
    store->setToStart(ann);
    std::vector<StoredRow> rows;
    ASSERT_TRUE(store->nextPage(ann, 1, rows).ok());
    bindings.set("GlobalUser", std::string("boss"));
    EXPECT_EQ(read(own), (std::vector<Long>{1, 4, 5}));
    Cursor byDue(ReadOrder{TableId::Assignment, "DUEDATE_KEY"}, Filter::parse(own), bindings);
    std::vector<Long> got;
    StoredRow r;
    store->setToStart(byDue);
    while (!store->next(byDue, r))
        got.push_back(fromRow<Assignment>(r.row).AssignNumber);
    EXPECT_EQ(got, (std::vector<Long>{4, 1, 5}));
    got.clear();
    while (!store->next(ann, r))
        got.push_back(fromRow<Assignment>(r.row).AssignNumber);
    EXPECT_EQ(got, (std::vector<Long>{2, 6}));
}

// The store's parsed filters are those Filter::parse makes of the same texts, also past the
// number it keeps and for texts that differ only in letter case or do not parse.
TEST_F(FilteredReadTest, ParsedFiltersReadAsTheFiltersOfTheirTexts) {
    std::vector<std::string> texts = {"ass:closedate = 0", "ASS:CloseDate = 0", "ass:duedate <", "",
                                      "ass:person = 'ann'"};
    for (int due = 0; due < 20; ++due)
        texts.push_back("ass:duedate > " + std::to_string(due * 20));
    for (int round = 0; round < 2; ++round)
        for (const std::string& t : texts) {
            SCOPED_TRACE(t + (round ? ", again" : ""));
            const Filter kept = store->parsedFilter(t), fresh = Filter::parse(t);
            EXPECT_EQ(kept.text(), fresh.text());
            EXPECT_EQ(kept.valid(), fresh.valid());
            EXPECT_EQ(kept.error().describe(), fresh.error().describe());
            if (!fresh.valid()) continue;
            Cursor c(ReadOrder{TableId::Assignment, "NUMBER_KEY"}, kept, bindings);
            std::vector<Long> got;
            std::vector<StoredRow> rows;
            store->setToStart(c);
            while (store->nextPage(c, 4, rows).ok())
                for (const StoredRow& r : rows)
                    got.push_back(fromRow<Assignment>(r.row).AssignNumber);
            EXPECT_EQ(got, read(t));
        }
}

}  // namespace
}  // namespace tp::store
