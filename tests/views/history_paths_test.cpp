// History's period read through its access paths: for every owner of the records (everyone, one
// user, group members) and every period, the slices list exactly what the period filter lists
// alone, in the same order, from either end, from records and key values, in pages of every size;
// and a page of non-repeating records seeks into the period instead of walking what lies before.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "store/records.h"
#include "support/store_fixture.h"
#include "views/history.h"

namespace tp::views {
namespace {

using store::Cursor;
using store::StoredRow;
using store::TableId;

class HistoryPathsTest : public test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(*store, {TableId::Assignment});
        // Repeat types that do not repeat, repeat, and only differ from "No Repeats" in letter
        // case or blanks (the filter compares them byte for byte); running, stopped and
        // concluded records on both sides of the periods.
        const char* names[] = {"Ann", "ann", "Bob", "Cy", ""};
        const char* repeats[] = {"No Repeats", "No Repeats", "No Repeats",
                                 "Weekly",     "",           "no repeats"};
        std::mt19937 rng(1513);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        ASSERT_TRUE(store->begin({TableId::Assignment}).ok());
        for (int i = 1; i <= 600; ++i) {
            Assignment a;
            a.AssignNumber = i;
            a.Person = names[pick(5)];
            a.UserName = names[pick(4)];
            a.AssignedDate = pick(10) == 0 ? 0 : 80000 + pick(60);
            a.CloseDate = pick(3) == 0 ? 0 : a.AssignedDate + pick(30);
            a.RepeatType = repeats[pick(6)];
            a.Priority = pick(4);
            ASSERT_TRUE(store->add(a).ok());
        }
        ASSERT_TRUE(store->commit().ok());
        bindings.set("GlobalUser", std::string("Ann"));
        bindings.set("Member1", std::string("Ann"));
        bindings.set("Member2", std::string("Bob"));
    }

    struct Owner {
        const char* what;
        std::vector<std::string> people;
        std::string user;
        const char* filter;  // what the window adds to the period filter
    };
    const std::vector<Owner> owners{
        {"everyone", {}, "", ""},
        {"a user",
         {"GlobalUser"},
         "GlobalUser",
         " AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)"},
        {"members",
         {"Member1", "Member2"},
         "",
         " AND (ASS:Person = Member1 OR ASS:Person = Member2)"},
    };
    store::FilterBindings bindings;
};

TEST_F(HistoryPathsTest, SlicesListWhatThePeriodFilterLists) {
    for (const auto& [key, byConclusion] :
         {std::pair{"ASSIGNEDDATE_KEY", false}, std::pair{"CONCLPRIORITY_KEY", true}})
        for (const Owner& owner : owners)
            for (const auto& [start, end] : {std::pair{80020, 80030}, std::pair{0, 80010},
                                             std::pair{80031, 80031}, std::pair{80070, 80090}}) {
                SCOPED_TRACE(std::string(key) + ", " + owner.what + ", " + std::to_string(start) +
                             "-" + std::to_string(end));
                bindings.set("HistStart", std::int64_t{start});
                bindings.set("HistEnd", std::int64_t{end});
                const store::Filter filter = store::Filter::parse(
                    periodFilter(byConclusion, "HistStart", "HistEnd") + owner.filter);
                const std::vector<store::KeySlice> slices =
                    bindSlices(periodSlices(key, byConclusion, owner.people, owner.user), bindings);
                ASSERT_FALSE(slices.empty());
                const Cursor whole(store::ReadOrder{TableId::Assignment, key}, filter, bindings);
                const Cursor sliced(store::ReadOrder{TableId::Assignment, key}, filter, bindings,
                                    slices);
                const auto expected = test::readIds(*store, whole, true, 50);
                for (int n : {1, 3, 20}) {
                    EXPECT_EQ(test::readIds(*store, sliced, true, n), expected) << "pages of " << n;
                    Cursor fromEnd = sliced;
                    store->setToEnd(fromEnd);
                    auto backward = test::readIds(*store, fromEnd, false, n);
                    std::reverse(backward.begin(), backward.end());
                    EXPECT_EQ(backward, expected) << "backward pages of " << n;
                }
                if (expected.size() < 2) continue;
                // from the middle record, as a record and as key values, both ways
                std::vector<StoredRow> page;
                Cursor probe = whole;
                ASSERT_TRUE(
                    store->nextPage(probe, static_cast<int>(expected.size() / 2), page).ok());
                test::expectSameReadsFrom(*store, whole, sliced, page.back());
            }
}

// The non-repeating records are read by a range of the key's date from the period's first day to
// its last, in the path of their owner: a page reads no record before the period.
TEST_F(HistoryPathsTest, NonRepeatingRecordsAreReadFromThePeriodOnly) {
    bindings.set("HistStart", std::int64_t{80020});
    bindings.set("HistEnd", std::int64_t{80030});
    for (const auto& [key, field, byConclusion] :
         {std::tuple{"ASSIGNEDDATE_KEY", "AssignedDate", false},
          std::tuple{"CONCLPRIORITY_KEY", "CloseDate", true}})
        for (const Owner& owner : owners) {
            SCOPED_TRACE(std::string(key) + ", " + owner.what);
            Cursor c(
                store::ReadOrder{TableId::Assignment, key},
                store::Filter::parse(periodFilter(byConclusion, "HistStart", "HistEnd") +
                                     owner.filter),
                bindings,
                bindSlices(periodSlices(key, byConclusion, owner.people, owner.user), bindings));
            std::vector<StoredRow> page;
            ASSERT_TRUE(store->nextPage(c, 2, page).ok());
            for (bool forward : {true, false}) {
                const std::string plan = store->explain(store->pageSql(c, forward, 20));
                SCOPED_TRACE(plan);
                EXPECT_EQ(plan.find("SCAN main."), std::string::npos);
                const std::string path = std::string("USING INDEX ASSIGNME_") + key + "/ONCE" +
                                         (owner.people.empty() ? "" : "_PERSON") + " (";
                const auto at = plan.find(path);
                ASSERT_NE(at, std::string::npos);
                const std::string bounds = plan.substr(at, plan.find('\n', at) - at);
                // A side is bounded by the field's own comparison, or on the side the page comes
                // from by the key's row value, which the store binds to the later of the anchor
                // and the period's day.
                const auto bounded = [&](const char* op) {
                    return bounds.find(std::string(field) + op) != std::string::npos ||
                           (bounds.find("(" + std::string(field) + ",") != std::string::npos &&
                            bounds.find(std::string(")") + op + "(?") != std::string::npos);
                };
                EXPECT_TRUE(bounded(">")) << bounds;
                EXPECT_TRUE(bounded("<")) << bounds;
            }
        }
}

}  // namespace
}  // namespace tp::views
