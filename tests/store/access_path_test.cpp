// Reads through access paths: a read limited to slices must return exactly the records the same
// filter returns without them, in the same order, from every anchor and in pages of every size,
// and each record once when it lies in two slices; its plan must seek in the paths' indexes. Slices
// that cannot serve the read fail it instead of returning something else.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "store/records.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

using test::expectSameReadsFrom;
using test::readIds;
using test::StoreTest;

// A sliced cursor lists `expected` forwards from the start and backwards from the end, in pages
// of each size.
void expectPages(Store& s, const Cursor& sliced, const std::vector<std::int64_t>& expected,
                 std::initializer_list<int> sizes) {
    for (int n : sizes) {
        EXPECT_EQ(readIds(s, sliced, true, n), expected) << "forward pages of " << n;
        Cursor fromEnd = sliced;
        s.setToEnd(fromEnd);
        auto backward = readIds(s, fromEnd, false, n);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected) << "backward pages of " << n;
    }
}

class AccessPathTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(*store, {TableId::Assignment, TableId::Reminder});
        // Few people and users, with letter-case variants (the paths compare as stored, the keys
        // may fold), many ties, concluded and open records, empty key values.
        const char* names[] = {"Ann", "ann", "Bob", "Cy", ""};
        const char* titles[] = {"alpha", "Alpha", "beta", "", "Gamma"};
        std::mt19937 rng(7);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        ASSERT_TRUE(store->begin({TableId::Assignment, TableId::Reminder}).ok());
        for (int i = 1; i <= 400; ++i) {
            Assignment a;
            a.AssignNumber = i;
            a.Person = names[pick(5)];
            a.UserName = names[pick(4)];
            a.Name = titles[pick(5)];
            a.CloseDate = pick(3) == 0 ? 80000 + pick(5) : 0;
            a.DueDate = pick(6) == 0 ? 0 : 80000 + pick(12);
            a.Priority = pick(4);
            ASSERT_TRUE(store->add(a).ok());
            Reminder r;
            r.RemindNumber = i;
            r.AssignNumber = pick(50);
            r.Date = 80000 + pick(9);
            r.User = names[pick(4)];
            ASSERT_TRUE(store->add(r).ok());
        }
        ASSERT_TRUE(store->commit().ok());
        bindings.set("GlobalUser", std::string("Ann"));
    }
    FilterBindings bindings;
};

struct SlicedCase {
    TableId table;
    const char* key;
    const char* filter;              // accepts nothing outside the slices
    std::vector<const char*> paths;  // one slice per path, each on "Ann"
};

const SlicedCase kCases[] = {
    {TableId::Assignment,
     "CLOSE_KEY",
     "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)",
     {"CLOSE_KEY/OPEN_PERSON", "CLOSE_KEY/OPEN_USER"}},
    {TableId::Assignment,
     "DUEDATE_KEY",
     "ASS:CloseDate = 0 AND ASS:DueDate <= 80005 AND (ASS:Person = GlobalUser OR ASS:UserName = "
     "GlobalUser)",
     {"DUEDATE_KEY/OPEN_PERSON", "DUEDATE_KEY/OPEN_USER"}},
    {TableId::Assignment,
     "PERSONPRIORITY_KEY",
     "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)",
     {"PERSONPRIORITY_KEY/OPEN_PERSON", "PERSONPRIORITY_KEY/OPEN_USER"}},
    {TableId::Assignment,
     "NAME_KEY",
     "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)",
     {"NAME_KEY/OPEN_PERSON", "NAME_KEY/OPEN_USER"}},
    {TableId::Assignment,
     "NAME_KEY",
     "ASS:CloseDate = 0 AND ASS:UserName = GlobalUser",
     {"NAME_KEY/OPEN_USER"}},
    {TableId::Reminder,
     "DATE_KEY",
     "REM:Date <= 80006 AND REM:User = GlobalUser",
     {"DATE_KEY/USER"}},
};

TEST_F(AccessPathTest, SlicedReadsListWhatTheFilterListsInTheSameOrder) {
    for (const auto& tc : kCases) {
        SCOPED_TRACE(std::string(tc.key) + " / " + tc.filter);
        std::vector<KeySlice> slices;
        for (const char* p : tc.paths)
            slices.push_back({p, {std::string("Ann")}});
        const Filter filter = Filter::parse(tc.filter);
        const Cursor whole(ReadOrder{tc.table, tc.key}, filter, bindings);
        const Cursor sliced(ReadOrder{tc.table, tc.key}, filter, bindings, slices);

        const auto expected = readIds(*store, whole, true, 50);
        ASSERT_GT(expected.size(), 10u);
        expectPages(*store, sliced, expected, {1, 3, 20});
        // From key values and from records, both ways: one in the middle of the list, and records
        // outside every slice (concluded ones lie after the open ones in CLOSE_KEY; a record of
        // another user; values before every record).
        std::vector<StoredRow> page;
        Cursor probe = whole;
        ASSERT_TRUE(store->nextPage(probe, static_cast<int>(expected.size() / 2), page).ok());
        std::vector<StoredRow> anchors{page.back()};
        Cursor physical(ReadOrder{tc.table, ""});
        ASSERT_TRUE(store->nextPage(physical, 400, page).ok());
        for (const StoredRow& r : page) {
            if (tc.table != TableId::Assignment) break;
            const Assignment a = fromRow<Assignment>(r.row);
            if (a.CloseDate > 0 && anchors.size() == 1) anchors.push_back(r);
            if (a.CloseDate == 0 && a.Person == "Bob" && a.UserName == "Cy" && anchors.size() == 2)
                anchors.push_back(r);
        }
        StoredRow before = page.front();
        if (tc.table == TableId::Assignment) {
            Assignment a = fromRow<Assignment>(before.row);
            a.CloseDate = -5;
            before.row = toRow(a);
        } else {
            Reminder r = fromRow<Reminder>(before.row);
            r.Date = -5;
            before.row = toRow(r);
        }
        anchors.push_back(before);
        for (const StoredRow& at : anchors) {
            expectSameReadsFrom(*store, whole, sliced, at);
        }
        EXPECT_EQ(anchors.size(), tc.table == TableId::Assignment ? 4u : 2u);
        // One step at a time as a list's row movements read.
        Cursor stepping = sliced;
        std::vector<std::int64_t> stepped;
        StoredRow r;
        while (store->next(stepping, r).ok())
            stepped.push_back(r.stamp.pos.id);
        EXPECT_EQ(stepped, expected);
    }
}

TEST_F(AccessPathTest, SlicedPagesSeekInThePathIndexes) {
    for (const auto& tc : kCases) {
        std::vector<KeySlice> slices;
        for (const char* p : tc.paths)
            slices.push_back({p, {std::string("Ann")}});
        Cursor c(ReadOrder{tc.table, tc.key}, Filter::parse(tc.filter), bindings, slices);
        std::vector<StoredRow> page;
        ASSERT_TRUE(store->nextPage(c, 2, page).ok());
        for (bool forward : {true, false}) {
            const std::string sql = store->pageSql(c, forward, 20);
            const std::string plan = store->explain(sql);
            SCOPED_TRACE(sql + "\n" + plan);
            EXPECT_EQ(plan.find("SCAN main."), std::string::npos);
            // each branch reads its page in index order, sorting nothing but the merged rows
            EXPECT_EQ(plan.find("RIGHT PART OF ORDER BY"), std::string::npos);
            for (const char* p : tc.paths) {
                // the path's fields are matched and the read continues by the key's row value
                const std::string search =
                    std::string("USING INDEX ") + tableDef(tc.table).storedName + "_" + p + " (";
                const auto at = plan.find(search);
                ASSERT_NE(at, std::string::npos);
                EXPECT_NE(plan.find(forward ? ")>(?" : ")<(?", at), std::string::npos);
            }
        }
    }
}

// A group's read: a slice per member, more than one compound query holds (the store reads them
// branch by branch and merges the rows), with a member named twice, one without records and a
// name that differs from another only in letter case.
class GroupSlicesTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(*store, {TableId::Assignment});
        std::mt19937 rng(11);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        ASSERT_TRUE(store->begin({TableId::Assignment}).ok());
        for (int i = 1; i <= 600; ++i) {
            Assignment a;
            a.AssignNumber = i;
            a.Person = pick(10) == 0 ? "m05" : "M" + std::to_string(10 + pick(30));
            a.Name = "task";
            a.CloseDate = pick(3) == 0 ? 80000 + pick(5) : 0;
            a.DueDate = 80000 + pick(12);
            a.AssignedDate = 79990 + pick(20);
            a.Priority = pick(4);
            a.RepeatType = pick(4) == 0 ? "Daily" : "No Repeats";
            ASSERT_TRUE(store->add(a).ok());
        }
        ASSERT_TRUE(store->commit().ok());
        for (int m = 10; m < 34; ++m)
            members.push_back("M" + std::to_string(m));
        members.push_back("M12");     // twice
        members.push_back("Nobody");  // without records
        members.push_back("m05");
    }
    // Whether a member's slice holds the record; bounded slices hold the days 79995..80004.
    bool isMember(const StoredRow& r, bool bounded) const {
        const Assignment a = fromRow<Assignment>(r.row);
        if (bounded && (a.AssignedDate < 79995 || a.AssignedDate > 80004)) return false;
        return std::find(members.begin(), members.end(), a.Person) != members.end();
    }
    // Every record of `whole` (read without slices) that a member's slice holds, in the order
    // read.
    std::vector<std::int64_t> membersOf(Cursor whole, bool forward, bool bounded) {
        std::vector<std::int64_t> out;
        std::vector<StoredRow> page;
        while ((forward ? store->nextPage(whole, 50, page) : store->previousPage(whole, 50, page))
                   .ok())
            for (const StoredRow& r : page)
                if (isMember(r, bounded)) out.push_back(r.stamp.pos.id);
        return out;
    }
    std::vector<std::string> members;
};

struct GroupCase {
    const char* key;
    const char* filter;
    std::vector<const char*> paths;  // each with a slice per member
    bool bounded;                    // slices bounded to the days 79995..80004 (see isMember)
};

// The whole group (read branch by branch), then three members (one compound query).
TEST_F(GroupSlicesTest, SlicedReadsListWhatTheFilterListsForTheMembers) {
    const GroupCase cases[] = {
        {"CLOSE_KEY", "ASS:CloseDate = 0", {"CLOSE_KEY/OPEN_PERSON"}, false},
        {"DUEDATE_KEY", "ASS:CloseDate = 0", {"DUEDATE_KEY/OPEN_PERSON"}, false},
        {"ASSIGNEDDATE_KEY",
         "ASS:AssignedDate >= 79993",  // wider than the bounds: they must hold by themselves
         {"ASSIGNEDDATE_KEY/ONCE_PERSON", "ASSIGNEDDATE_KEY/REPEATING_PERSON"},
         true},
    };
    const std::vector<std::string> few{"M12", "M20", "m05"};
    for (const bool all : {true, false}) {
        if (!all) members = few;
        for (const GroupCase& tc : cases) {
            SCOPED_TRACE(std::string(tc.key) + (all ? " all members" : " three members"));
            FilterBindings bindings;
            std::vector<KeySlice> slices;
            for (const char* path : tc.paths)
                for (const std::string& m : members) {
                    KeySlice s{path, {m}};
                    if (tc.bounded) {
                        s.from = std::int64_t{79995};
                        s.to = std::int64_t{80004};
                    }
                    slices.push_back(s);
                }
            if (all) ASSERT_GT(slices.size(), 16u);
            const Filter filter = Filter::parse(tc.filter);
            const Cursor whole(ReadOrder{TableId::Assignment, tc.key}, filter, bindings);
            const Cursor group(ReadOrder{TableId::Assignment, tc.key}, filter, bindings, slices);
            const auto expected = membersOf(whole, true, tc.bounded);
            ASSERT_GT(expected.size(), all ? 40u : 10u);
            expectPages(*store, group, expected, {1, 7, 20});
            // From the records and key values of the whole read (members' or not), both ways.
            std::vector<StoredRow> page;
            Cursor probe = whole;
            ASSERT_TRUE(store->nextPage(probe, 200, page).ok());
            for (std::size_t at :
                 {std::size_t{0}, std::size_t{57}, std::size_t{123}, page.size() - 1})
                for (bool atRecord : {false, true}) {
                    SCOPED_TRACE("anchor " + std::to_string(at) +
                                 (atRecord ? " record" : " values"));
                    Cursor a = whole, b = group;
                    if (atRecord) {
                        store->setToRecord(a, page[at]);
                        store->setToRecord(b, page[at]);
                    } else {
                        store->setToValues(a, page[at].row);
                        store->setToValues(b, page[at].row);
                    }
                    Cursor a2 = a, b2 = b;
                    EXPECT_EQ(readIds(*store, b, true, 7), membersOf(a, true, tc.bounded));
                    EXPECT_EQ(readIds(*store, b2, false, 7), membersOf(a2, false, tc.bounded));
                }
        }
    }
}

// Pages of the whole group with something between them: the next must be what a fresh read
// from its anchor gives, whoever changed the file and wherever the anchor was put. The records
// changed belong to members whose rows the first page did not use (the rows a read keeps for the
// next page), among them one that had no records.
TEST_F(GroupSlicesTest, EachPageIsWhatAFreshReadFromItsAnchorGives) {
    enum class Between { Nothing, AnchorBack, TurnBack, Add, AddForNobody, Conclude };
    struct Case {
        Between between;
        bool otherStation;
        bool forward;
    };
    const Case cases[] = {
        {Between::Nothing, false, true},
        {Between::Nothing, false, false},
        {Between::AnchorBack, false, true},
        {Between::AnchorBack, false, false},
        {Between::TurnBack, false, true},
        {Between::TurnBack, false, false},
        {Between::Add, true, true},
        {Between::Add, true, false},
        {Between::Add, false, true},
        {Between::AddForNobody, true, true},
        {Between::AddForNobody, false, false},
        {Between::Conclude, true, true},
        {Between::Conclude, true, false},
        {Between::Conclude, false, true},
    };
    constexpr int kPage = 7;
    std::vector<KeySlice> slices;
    for (const std::string& m : members)
        slices.push_back({"CLOSE_KEY/OPEN_PERSON", {m}});
    const Filter filter = Filter::parse("ASS:CloseDate = 0");
    const ReadOrder order{TableId::Assignment, "CLOSE_KEY"};
    auto other = test::connectStation(folder.path());
    test::openTables(*other, {TableId::Assignment});
    std::int64_t number = 10000;
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(tc.between)) +
                     (tc.otherStation ? " other station" : " this station") +
                     (tc.forward ? " forward" : " backward"));
        Cursor group(order, filter, {}, slices);
        const auto read = [&](Cursor& c, bool forward, std::vector<StoredRow>& page) {
            return forward ? store->nextPage(c, kPage, page) : store->previousPage(c, kPage, page);
        };
        if (!tc.forward) store->setToEnd(group);
        // Two pages, so the rows kept start at a record; the anchor goes back into the first.
        std::vector<StoredRow> first, last, second;
        ASSERT_TRUE(read(group, tc.forward, first).ok());
        ASSERT_TRUE(read(group, tc.forward, last).ok());
        ASSERT_EQ(last.size(), std::size_t{kPage});
        const StoredRow& at = tc.between == Between::AnchorBack || tc.between == Between::TurnBack
                                  ? first[3]
                                  : last.back();
        const bool forward = tc.between == Between::TurnBack ? !tc.forward : tc.forward;
        // The page a fresh read gives from the anchor.
        const auto fresh = [&] {
            Cursor whole(order, filter, {});
            store->setToRecord(whole, at);
            auto ids = membersOf(whole, forward, false);
            ids.resize(std::min(ids.size(), std::size_t{kPage}));
            return ids;
        };
        std::set<std::string> used;
        for (const auto* page : {&first, &last})
            for (const StoredRow& r : *page)
                used.insert(fromRow<Assignment>(r.row).Person);
        // A record of the coming page whose member's rows the pages read did not use, and the
        // last of its key values on the page in reading order: a copy of it (a higher row
        // number) lies next to it on the page.
        std::vector<StoredRow> coming;
        for (std::int64_t id : fresh()) {
            StoredRow& r = coming.emplace_back();
            ASSERT_TRUE(store->getAt(TableId::Assignment, Position{id}, r.row, &r.stamp).ok());
        }
        const auto sameKey = [&](std::size_t i, std::size_t j) {
            const Assignment a = fromRow<Assignment>(coming[i].row);
            const Assignment b = fromRow<Assignment>(coming[j].row);
            return a.Priority == b.Priority && a.DueDate == b.DueDate;
        };
        std::optional<StoredRow> target;
        for (std::size_t i = forward ? 0 : 1; i + (forward ? 1 : 0) < coming.size() && !target; ++i)
            if (!used.contains(fromRow<Assignment>(coming[i].row).Person) &&
                !sameKey(i, forward ? i + 1 : i - 1))
                target = coming[i];
        Store& writer = tc.otherStation ? *other : *store;
        std::int64_t changed = 0;
        if (tc.between == Between::Add || tc.between == Between::AddForNobody ||
            tc.between == Between::Conclude) {
            ASSERT_TRUE(target.has_value()) << "no record of an unused member on the next page";
            Assignment a = fromRow<Assignment>(target->row);
            ASSERT_TRUE(writer.begin({TableId::Assignment}).ok());
            if (tc.between == Between::Conclude) {
                a.CloseDate = 80001;
                Stamp stamp = target->stamp;
                ASSERT_TRUE(writer.put(a, stamp).ok());
                changed = target->stamp.pos.id;
            } else {
                a.AssignNumber = ++number;
                if (tc.between == Between::AddForNobody) a.Person = "Nobody";
                Stamp stamp;
                ASSERT_TRUE(writer.add(a, &stamp).ok());
                changed = stamp.pos.id;
            }
            ASSERT_TRUE(writer.commit().ok());
        }
        const std::vector<std::int64_t> expected = fresh();
        if (tc.between == Between::Conclude)
            ASSERT_EQ(std::ranges::count(expected, changed), 0);
        else if (changed)
            ASSERT_EQ(std::ranges::count(expected, changed), 1) << "the record added lies "
                                                                   "outside the next page";
        store->setToRecord(group, at);
        ASSERT_TRUE(read(group, forward, second).ok());
        std::vector<std::int64_t> got;
        for (const StoredRow& r : second)
            got.push_back(r.stamp.pos.id);
        EXPECT_EQ(got, expected);
    }
}

TEST_F(GroupSlicesTest, MembersWithoutRecordsListNothing) {
    std::vector<KeySlice> slices;
    for (int i = 0; i < 30; ++i)
        slices.push_back({"CLOSE_KEY/OPEN_PERSON", {"Nobody" + std::to_string(i)}});
    Cursor c(ReadOrder{TableId::Assignment, "CLOSE_KEY"}, Filter::parse("ASS:CloseDate = 0"), {},
             slices);
    std::vector<StoredRow> page;
    EXPECT_EQ(store->nextPage(c, 20, page).code, kEndOfFile);
    EXPECT_TRUE(page.empty());
    store->setToEnd(c);
    EXPECT_EQ(store->previousPage(c, 20, page).code, kEndOfFile);
}

TEST_F(AccessPathTest, SlicesThatCannotServeTheReadFailIt) {
    const std::vector<std::pair<const char*, std::vector<KeySlice>>> bad = {
        {"CLOSE_KEY", {{"NO_SUCH_PATH", {std::string("Ann")}}}},
        {"CLOSE_KEY", {{"NAME_KEY/OPEN_PERSON", {std::string("Ann")}}}},
        {"CLOSE_KEY", {{"CLOSE_KEY/OPEN_PERSON", {std::int64_t{3}}}}},
        {"CLOSE_KEY", {{"CLOSE_KEY/OPEN_PERSON", {}}}},
        {"CLOSEDUEDATE_KEY", {{"CLOSE_KEY/OPEN_PERSON", {std::string("Ann")}}}},
        // paths that hold the same records twice
        {"ASSIGNEDDATE_KEY", {{"ASSIGNEDDATE_KEY/ONCE", {}}, {"ASSIGNEDDATE_KEY/ONCE", {}}}},
        {"ASSIGNEDDATE_KEY",
         {{"ASSIGNEDDATE_KEY/ONCE", {}}, {"ASSIGNEDDATE_KEY/ONCE_USER", {std::string("Ann")}}}},
        {"ASSIGNEDDATE_KEY",
         {{"ASSIGNEDDATE_KEY/ONCE_USER", {std::string("Ann")}}, {"ASSIGNEDDATE_KEY/ONCE", {}}}},
    };
    for (const auto& [key, slices] : bad) {
        Cursor c(ReadOrder{TableId::Assignment, key}, {}, bindings, slices);
        std::vector<StoredRow> page;
        const Error e = store->nextPage(c, 5, page);
        EXPECT_EQ(e.code, kInvalidKeyFile) << key << " " << slices.front().path;
        EXPECT_TRUE(page.empty());
    }
}

TEST_F(AccessPathTest, DroppingTheFilterDropsTheSlices) {
    Cursor c(ReadOrder{TableId::Assignment, "CLOSE_KEY"}, Filter::parse("ASS:Person = 'Ann'"), {},
             {{"CLOSE_KEY/OPEN_PERSON", {std::string("Ann")}}});
    c.clearFilter();
    EXPECT_TRUE(c.slices().empty());
    EXPECT_EQ(readIds(*store, c, true, 100).size(), 400u);
}

}  // namespace
}  // namespace tp::store
