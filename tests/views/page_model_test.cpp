// The page of a list window against a real store: every movement at the top, in the middle and at
// the end of the people list, shortfalls, a record check that skips most records, locating after
// forms and actions, the locator, the scroll thumb and its step table, an empty list, refused
// filters and failed reads, and a second station changing the table while the page moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "people_rows.h"
#include "support/store_fixture.h"
#include "views/page_model.h"

namespace tp::views::test {
namespace {

using store::TableId;

constexpr int kPeople = 50;
constexpr int kPage = 5;

SortOrder byShortName(std::string filter = {}) {
    return {"By Short Name", "SHORT_KEY", std::move(filter), field("ShortName"), false, {}};
}

class PageModelTest : public tp::test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        tp::test::openTables(*store, {TableId::People});
        addPeople(*store, kPeople);
    }

    PageModel& make(std::vector<SortOrder> orders = {byShortName()},
                    std::function<bool(const store::Row&)> check = {}) {
        model = std::make_unique<PageModel>(
            *store, ListDefinition{TableId::People, std::move(orders), std::move(check)},
            store::FilterBindings{});
        model->setPageSize(kPage);
        model->open();
        return *model;
    }

    // Puts the page at person `first` (top row) with row `row` highlighted.
    void placeAt(int first, int row) {
        model->locate(store::toRow(person(first)));
        model->setHighlight(row);
    }

    std::unique_ptr<PageModel> model;
};

// ---- Movements ----

struct MoveCase {
    const char* name;
    int first;  // top row before the movement (-1: the last page, via Bottom)
    int row;    // highlighted row before
    Movement movement;
    int firstAfter;
    int rowAfter;
    int thumbAfter;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MovementTest : public PageModelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovementTest, MovesPageAndHighlight) {
    const MoveCase& c = GetParam();
    make();
    if (c.first < 0)
        model->move(Movement::Bottom);
    else
        placeAt(c.first, c.row);
    ASSERT_EQ(model->highlight(), c.row);
    model->move(c.movement);
    EXPECT_EQ(shown(*model), range(c.firstAfter, kPage));
    EXPECT_EQ(model->highlight(), c.rowAfter);
    EXPECT_EQ(model->thumb(), c.thumbAfter);
    EXPECT_TRUE(model->takeProblems().empty());
}

constexpr int kLast = kPeople - kPage;  // top row of the last page

INSTANTIATE_TEST_SUITE_P(
    AtTopMiddleAndEnd, MovementTest,
    ::testing::Values(
        // At the top: running into the first record keeps the rows and sets the thumb to 0.
        MoveCase{"TopRowUp", 0, 1, Movement::RowUp, 0, 1, 0},
        MoveCase{"TopRowDown", 0, 1, Movement::RowDown, 0, 2, 50},
        MoveCase{"TopPageUp", 0, 4, Movement::PageUp, 0, 1, 0},
        MoveCase{"TopPageDown", 0, 1, Movement::PageDown, 5, 1, 50},
        MoveCase{"TopBottom", 0, 1, Movement::Bottom, kLast, kPage, 100},
        // In the middle: the highlight moves inside the page, the page moves at its edges.
        MoveCase{"MiddleRowUp", 20, 3, Movement::RowUp, 20, 2, 50},
        MoveCase{"MiddleRowUpAtRow1", 20, 1, Movement::RowUp, 19, 1, 50},
        MoveCase{"MiddleRowDown", 20, 3, Movement::RowDown, 20, 4, 50},
        MoveCase{"MiddleRowDownAtLastRow", 20, 5, Movement::RowDown, 21, 5, 50},
        MoveCase{"MiddlePageUp", 20, 3, Movement::PageUp, 15, 3, 50},
        MoveCase{"MiddlePageDown", 20, 3, Movement::PageDown, 25, 3, 50},
        MoveCase{"MiddleTop", 20, 3, Movement::Top, 0, 1, 0},
        MoveCase{"MiddleBottom", 20, 3, Movement::Bottom, kLast, kPage, 100},
        // Shortfalls: a page movement that finds fewer records moves the highlight by the rest.
        MoveCase{"PageUpShortByThree", 2, 4, Movement::PageUp, 0, 1, 0},
        MoveCase{"PageUpShortByThreeFromRow5", 2, 5, Movement::PageUp, 0, 2, 0},
        MoveCase{"PageDownShortByThree", kLast - 2, 2, Movement::PageDown, kLast, 5, 100},
        MoveCase{"PageDownShortByThreeFromRow1", kLast - 2, 1, Movement::PageDown, kLast, 4, 100},
        // At the end: running into the last record keeps the rows and sets the thumb to 100.
        MoveCase{"EndRowDown", -1, kPage, Movement::RowDown, kLast, kPage, 100},
        MoveCase{"EndPageDown", -1, kPage, Movement::PageDown, kLast, kPage, 100},
        MoveCase{"EndRowUp", -1, kPage, Movement::RowUp, kLast, kPage - 1, 50},
        MoveCase{"EndPageUp", -1, kPage, Movement::PageUp, kLast - kPage, kPage, 50},
        MoveCase{"EndTop", -1, kPage, Movement::Top, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageModelTest, OpensAtTheStartOfTheDefaultOrder) {
    make({byShortName(), {"By Last Name", "LASTNAME_KEY", {}, field("LastName"), false, {}}});
    EXPECT_EQ(shown(*model), range(0, kPage));
    EXPECT_EQ(model->highlight(), 1);
    EXPECT_EQ(model->order(), 0);
    EXPECT_TRUE(model->scrollBarVisible());
}

TEST_F(PageModelTest, ClickClampsTheHighlightToTheRows) {
    make();
    for (const auto& [click, row] : {std::pair{0, 1}, {3, 3}, {9, kPage}}) {
        model->setHighlight(click);
        EXPECT_EQ(model->highlight(), row) << click;
    }
}

TEST_F(PageModelTest, ShortListShowsEveryRecordWithoutScrollBar) {
    make();
    model->setPageSize(kPeople + 10);
    model->move(Movement::Top);
    EXPECT_EQ(shown(*model), range(0, kPeople));
    EXPECT_FALSE(model->scrollBarVisible());
    EXPECT_EQ(model->thumb(), 0);
    model->move(Movement::Bottom);
    EXPECT_EQ(shown(*model), range(0, kPeople));
    EXPECT_EQ(model->highlight(), kPeople);
}

TEST_F(PageModelTest, ResizingChangesTheNextRefillAndKeepsTheHighlightedRecord) {
    make();
    placeAt(20, 5);
    model->setPageSize(3);  // smaller: rows leave from the top so that row 5's record stays
    EXPECT_EQ(shown(*model), range(22, 3));
    EXPECT_EQ(highlighted(*model), shortName(24));
    model->move(Movement::PageDown);
    EXPECT_EQ(shown(*model), range(25, 3));
    model->resize(6);  // larger: completed forward at once
    EXPECT_EQ(shown(*model), range(25, 6));
    EXPECT_EQ(highlighted(*model), shortName(27));
    model->move(Movement::Bottom);
    model->resize(8);  // at the end: completed backward
    EXPECT_EQ(shown(*model), range(kPeople - 8, 8));
    EXPECT_EQ(highlighted(*model), shortName(kPeople - 1));
}

// ---- Record check ----

TEST_F(PageModelTest, RecordCheckSkipsWithoutCountingAcrossManyBatches) {
    // 600 more people, of which the check accepts every 50th: a page of 4 needs hundreds of reads.
    ASSERT_TRUE(store->begin({TableId::People}).ok());
    for (int i = kPeople; i < kPeople + 600; ++i)
        addPerson(*store, person(i));
    ASSERT_TRUE(store->commit().ok());
    const int number = store::tableDef(TableId::People).fields[field("PersonNumber")].slot;
    auto accepted = [&](const store::Row& r) {
        return std::get<std::int64_t>(r.values[number]) % 50 == 1;  // people 0, 50, 100, ...
    };
    auto names = [](std::initializer_list<int> people) {
        std::vector<std::string> out;
        for (int i : people)
            out.push_back(shortName(i));
        return out;
    };
    make({byShortName()}, accepted);
    model->setPageSize(4);
    model->move(Movement::Top);
    EXPECT_EQ(shown(*model), names({0, 50, 100, 150}));
    model->move(Movement::PageDown);
    EXPECT_EQ(shown(*model), names({200, 250, 300, 350}));
    model->move(Movement::RowUp);
    EXPECT_EQ(shown(*model), names({150, 200, 250, 300}));
    model->move(Movement::Bottom);
    EXPECT_EQ(shown(*model), names({450, 500, 550, 600}));
    model->move(Movement::PageDown);
    EXPECT_EQ(shown(*model), names({450, 500, 550, 600}));
    EXPECT_EQ(model->highlight(), 4);
    EXPECT_EQ(model->thumb(), 100);
    // Located at a skipped record's values: the next accepted one.
    model->locate(store::toRow(person(377)));
    EXPECT_EQ(highlighted(*model), shortName(400));
}

// ---- Locating after forms and actions ----

TEST_F(PageModelTest, CompletedInsertIsLocatedAndHighlighted) {
    make();
    placeAt(20, 2);
    Person added = person(22);
    added.ShortName = "C22a";
    added.PersonNumber = 1000;
    const store::Stamp stamp = addPerson(*store, added);
    model->afterForm(true, store::toRow(added), stamp.pos);
    EXPECT_EQ(highlighted(*model), "C22a");
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"C22a", "C23", "C24", "C25", "C26"}));
}

TEST_F(PageModelTest, CompletedChangeFollowsTheRecordToItsNewPlace) {
    make();
    placeAt(20, 3);
    store::StoredRow r;
    ASSERT_TRUE(model->reloadCurrent(r).ok());
    EXPECT_TRUE(r.stamp.watched);
    Person p = store::fromRow<Person>(r.row);
    p.ShortName = "A05a";
    ASSERT_TRUE(store->put(p, r.stamp).ok());
    model->afterForm(true, store::toRow(p), r.stamp.pos);
    EXPECT_EQ(highlighted(*model), "A05a");
    EXPECT_EQ(shown(*model).front(), "A05a");
}

TEST_F(PageModelTest, ChangedRecordThatNoLongerPassesTheFilterGivesWayToTheNext) {
    make({byShortName("PEO:Date >= 1")});
    placeAt(20, 3);
    store::StoredRow r;
    ASSERT_TRUE(model->reloadCurrent(r).ok());
    Person p = store::fromRow<Person>(r.row);
    p.Date = 0;
    ASSERT_TRUE(store->put(p, r.stamp).ok());
    model->afterForm(true, store::toRow(p), r.stamp.pos);
    EXPECT_EQ(highlighted(*model), shortName(23));
    for (const auto& name : shown(*model))
        EXPECT_NE(name, shortName(22));
}

TEST_F(PageModelTest, CancelledFormRefillsFromTheFirstRowAndKeepsTheHighlight) {
    make();
    placeAt(20, 4);
    // Meanwhile another station removed the first row and added a record before the highlight.
    auto other = tp::test::connectStation(folder.path());
    tp::test::openTables(*other, {TableId::People});
    Person first = person(20);
    store::Stamp firstStamp;
    ASSERT_TRUE(other->get("SHORT_KEY", first, &firstStamp).ok());
    ASSERT_TRUE(other->remove(TableId::People, firstStamp).ok());
    Person added = person(21);
    added.ShortName = "C21a";
    added.PersonNumber = 1000;
    addPerson(*other, added);
    model->afterForm(false, std::nullopt, {});
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"C21", "C21a", "C22", "C23", "C24"}));
    EXPECT_EQ(highlighted(*model), shortName(23));
}

TEST_F(PageModelTest, AfterActionDropsTheEntryAndHighlightsTheFollower) {
    make({byShortName("PEO:Date >= 1")});
    struct Case {
        int row;       // highlighted row on the page of people 20..24
        bool stays;    // the changed record still passes the filter
        int follower;  // the person highlighted afterwards
    };
    for (const Case c :
         {Case{3, false, 23}, Case{5, false, 25}, Case{1, false, 21}, Case{3, true, 23}}) {
        placeAt(20, c.row);
        store::StoredRow r;
        ASSERT_TRUE(model->reloadCurrent(r).ok());
        Person p = store::fromRow<Person>(r.row);
        if (!c.stays) p.Date = 0;
        p.FirstName = "Changed";
        ASSERT_TRUE(store->put(p, r.stamp).ok());
        model->afterAction();
        EXPECT_EQ(highlighted(*model), shortName(c.follower)) << c.row;
        const auto names = shown(*model);
        const auto again = std::find(names.begin(), names.end(), shortName(20 + c.row - 1));
        ASSERT_EQ(again != names.end(), c.stays) << c.row;
        if (c.stays) {
            const auto& row = model->rows()[static_cast<std::size_t>(again - names.begin())];
            EXPECT_EQ(store::fromRow<Person>(row.row).FirstName, "Changed");
        }
        p.Date = 1;  // back in the list for the next case
        ASSERT_TRUE(store->put(p, r.stamp).ok());
    }
}

TEST_F(PageModelTest, AfterActionOnTheLastRecordHighlightsTheNewLastRow) {
    make({byShortName("PEO:Date >= 1")});
    model->move(Movement::Bottom);
    store::StoredRow r;
    ASSERT_TRUE(model->reloadCurrent(r).ok());
    Person p = store::fromRow<Person>(r.row);
    p.Date = 0;
    ASSERT_TRUE(store->put(p, r.stamp).ok());
    model->afterAction();
    EXPECT_EQ(shown(*model), range(kLast - 1, kPage));
    EXPECT_EQ(model->highlight(), kPage);
}

TEST_F(PageModelTest, LocatingPastTheLastRecordShowsTheLastPage) {
    make();
    Person after;
    after.ShortName = "ZZZ";
    model->locate(store::toRow(after));
    EXPECT_EQ(shown(*model), range(kLast, kPage));
    EXPECT_EQ(model->highlight(), kPage);
}

TEST_F(PageModelTest, LocatingNearTheEndCompletesThePageBackward) {
    make();
    model->locate(store::toRow(person(kPeople - 2)));
    EXPECT_EQ(shown(*model), range(kLast, kPage));
    EXPECT_EQ(highlighted(*model), shortName(kPeople - 2));
}

TEST_F(PageModelTest, TabChangeLocatesAtTheHighlightedRecordInTheNewOrder) {
    make({byShortName(), {"By Last Name", "LASTNAME_KEY", {}, field("LastName"), false, {}}});
    placeAt(20, 3);  // person 22, last name zl77
    model->selectOrder(1);
    EXPECT_EQ(model->order(), 1);
    EXPECT_EQ(highlighted(*model), shortName(22));
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"C22", "C21", "C20", "B19", "B18"}));
    model->selectOrder(0);
    EXPECT_EQ(highlighted(*model), shortName(22));
    EXPECT_EQ(shown(*model).front(), shortName(22));
}

TEST_F(PageModelTest, RefreshShowsAnotherStationsChangesAtTheHighlightedRecord) {
    make();
    placeAt(20, 2);  // person 21
    auto other = tp::test::connectStation(folder.path());
    tp::test::openTables(*other, {TableId::People});
    Person p = person(21);
    store::Stamp stamp;
    ASSERT_TRUE(other->get("SHORT_KEY", p, &stamp).ok());
    p.FirstName = "Renamed";
    ASSERT_TRUE(other->put(p, stamp).ok());
    model->refresh();
    EXPECT_EQ(highlighted(*model), shortName(21));
    EXPECT_EQ(store::fromRow<Person>(model->current()->row).FirstName, "Renamed");
    // The highlighted record removed elsewhere: the refresh highlights the next one.
    ASSERT_TRUE(other->remove(TableId::People, stamp).ok());
    model->refresh();
    EXPECT_EQ(highlighted(*model), shortName(22));
}

// ---- Locator ----

TEST_F(PageModelTest, LocatorStepsThroughALetterAndWrapsToItsFirstRecord) {
    make();
    model->typeCharacter(U'c');  // a case-sensitive key: the capital is located
    EXPECT_EQ(highlighted(*model), shortName(20));
    EXPECT_EQ(shown(*model).front(), shortName(20));
    for (int i = 21; i < 30; ++i) {
        model->typeCharacter(U'C');
        EXPECT_EQ(highlighted(*model), shortName(i));
    }
    model->typeCharacter(U'c');  // past the last C: back to the first
    EXPECT_EQ(highlighted(*model), shortName(20));
    model->typeCharacter(U'q');  // nothing at or after Q: the last page
    EXPECT_EQ(shown(*model), range(kLast, kPage));
    EXPECT_EQ(model->highlight(), kPage);
}

TEST_F(PageModelTest, LocatorIgnoresCaseOnACaseInsensitiveKeyAndClearsLaterFields) {
    make({{"By Last Name", "LASTNAME_KEY", {}, field("LastName"), false, {}}});
    Person first = person(70);
    first.ShortName = "Q70";
    first.LastName = "Adams";
    addPerson(*store, first);
    // First name below the "F" of the highlighted rows: found only when later fields are cleared.
    Person mixed = person(60);
    mixed.ShortName = "Q60";
    mixed.LastName = "Mixed";
    mixed.FirstName = "Alpha";
    addPerson(*store, mixed);
    model->move(Movement::Top);
    ASSERT_EQ(highlighted(*model), "Q70");
    model->typeCharacter(U'M');
    EXPECT_EQ(highlighted(*model), "Q60");
    model->typeCharacter(U'm');  // the next record does not begin with m: back to the first M
    EXPECT_EQ(highlighted(*model), "Q60");
}

TEST_F(PageModelTest, LocatorOnANumberTakesTheDigitsValue) {
    make({{"By Number", "PERSONNUMBER_KEY", {}, field("PersonNumber"), false, {}}});
    model->typeCharacter(U'7');
    EXPECT_EQ(highlighted(*model), shortName(6));  // person number 7
    model->typeCharacter(U'x');                    // not a digit: nothing
    EXPECT_EQ(highlighted(*model), shortName(6));
}

TEST_F(PageModelTest, OrderWithoutLocatorIgnoresTypedCharacters) {
    make({{"By Date", "DATE_KEY", {}, -1, false, {}}});
    model->typeCharacter(U'C');
    EXPECT_EQ(shown(*model), range(0, kPage));
    EXPECT_EQ(model->highlight(), 1);
}

// ---- Scroll thumb ----

SortOrder byNumberWithSteps() {
    return {"By Number", "PERSONNUMBER_KEY", {}, -1, true, {}};
}

TEST_F(PageModelTest, StepTableSpansTheFirstAndLastValues) {
    make({byNumberWithSteps()});
    const auto& steps = model->steps();
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), kPeople);
    EXPECT_EQ(steps[49], 1 + (kPeople - 1) * 49 / 99);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

TEST_F(PageModelTest, ThumbFollowsTheHighlightedValueThroughTheStepTable) {
    make({byNumberWithSteps()});
    EXPECT_EQ(model->thumb(), 0);  // value 1: index 1, below 2
    model->setHighlight(3);        // value 3: first step at or above it
    int expected = 0;
    while (model->steps()[expected] < 3)
        ++expected;
    EXPECT_EQ(model->thumb(), expected + 1);
    model->move(Movement::Bottom);
    EXPECT_EQ(model->thumb(), 100);
}

TEST_F(PageModelTest, DroppedThumbLocatesAtTheStepValueOrAtTheEnds) {
    make({byNumberWithSteps()});
    model->dropThumb(50);
    const std::int64_t value = model->steps()[49];
    EXPECT_EQ(store::fromRow<Person>(model->current()->row).PersonNumber, value);
    EXPECT_EQ(model->thumb(), 50);
    model->dropThumb(100);
    EXPECT_EQ(shown(*model), range(kLast, kPage));
    model->dropThumb(1);
    EXPECT_EQ(shown(*model), range(0, kPage));
    EXPECT_EQ(model->highlight(), 1);
}

TEST_F(PageModelTest, DroppedThumbWithoutStepTableLeavesTheListUnchanged) {
    make();
    placeAt(20, 3);
    model->dropThumb(40);
    EXPECT_EQ(shown(*model), range(20, kPage));
    EXPECT_EQ(model->highlight(), 3);
}

TEST_F(PageModelTest, StepTableIsRebuiltAfterALocate) {
    make({byNumberWithSteps()});
    Person high = person(80);
    high.PersonNumber = 1000;
    addPerson(*store, high);
    EXPECT_EQ(model->steps().back(), kPeople);  // not yet
    model->locate(store::toRow(person(10)));
    EXPECT_EQ(model->steps().back(), 1000);
}

// A refill from the top serves its own step table with the first record it read, which the
// record check may refuse; a later refill reads the view's first record again.
TEST_F(PageModelTest, StepTableStartsAtTheFirstRecordReadAndIsNeverStale) {
    const int number = store::tableDef(TableId::People).fields[field("PersonNumber")].slot;
    make({byNumberWithSteps()},
         [number](const store::Row& r) { return std::get<std::int64_t>(r.values[number]) != 1; });
    EXPECT_EQ(model->steps().front(), 1);  // refused, but the first value of the order
    EXPECT_EQ(model->steps().back(), kPeople);
    Person low = person(80);
    low.PersonNumber = -7;
    addPerson(*store, low);
    model->move(Movement::Top);  // reads the new first record; steps are built by refills
    EXPECT_EQ(model->steps().front(), 1);
    low = person(81);
    low.PersonNumber = -9;
    addPerson(*store, low);
    model->locate(store::toRow(person(10)));
    EXPECT_EQ(model->steps().front(), -9);
    model->refresh();
    EXPECT_EQ(model->steps().front(), -9);
    EXPECT_EQ(model->steps().back(), kPeople);
}

TEST_F(PageModelTest, TextFirstFieldKeepsNoStepTable) {
    make({{"By Short Name", "SHORT_KEY", {}, -1, true, {}}});
    EXPECT_TRUE(model->steps().empty());
    model->move(Movement::PageDown);
    EXPECT_EQ(model->thumb(), 50);
}

// ---- Empty list, filters and failures ----

TEST_F(PageModelTest, EmptyListHasNoHighlightAndSurvivesEveryMovement) {
    make({byShortName("PEO:Date >= 100000")});
    EXPECT_TRUE(model->empty());
    EXPECT_EQ(model->highlight(), 0);
    EXPECT_EQ(model->current(), nullptr);
    EXPECT_FALSE(model->scrollBarVisible());
    for (Movement m : {Movement::RowUp, Movement::RowDown, Movement::PageUp, Movement::PageDown,
                       Movement::Top, Movement::Bottom}) {
        model->move(m);
        EXPECT_TRUE(model->empty());
        EXPECT_EQ(model->thumb(), 0);
    }
    model->typeCharacter(U'a');
    model->afterAction();
    model->refresh();
    EXPECT_TRUE(model->empty());
    store::StoredRow r;
    EXPECT_EQ(model->reloadCurrent(r).code, store::kEndOfFile);
    EXPECT_TRUE(model->takeProblems().empty());
}

TEST_F(PageModelTest, RefusedFilterIsReportedAndTheListShowsEveryRecord) {
    for (const char* filter : {"PEO:NoSuchField = 1", "PEO:Date >=", "LocalPerson = 1"}) {
        make({byShortName(filter)});
        const auto problems = model->takeProblems();
        ASSERT_EQ(problems.size(), 1u) << filter;
        EXPECT_EQ(problems[0].kind, FillProblem::FilterRefused);
        EXPECT_EQ(problems[0].error.code, store::kInvalidFilter);
        EXPECT_EQ(shown(*model), range(0, kPage));
    }
}

TEST_F(PageModelTest, BoundNamesAreTakenWhenTheViewIsReopened) {
    make({byShortName("PEO:PersonNumber >= LocalPerson")});
    model->takeProblems();
    model->bindings().set("LocalPerson", std::int64_t{31});
    model->refresh();
    EXPECT_TRUE(model->takeProblems().empty());
    model->move(Movement::Top);
    EXPECT_EQ(shown(*model), range(30, kPage));
}

TEST_F(PageModelTest, FailedReadIsReportedOnce) {
    make();
    ASSERT_TRUE(store->execRaw("ALTER TABLE \"PEOPLE\" RENAME TO \"GONE\"").ok());
    model->move(Movement::Bottom);
    const auto problems = model->takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, FillProblem::ReadFailed);
    EXPECT_TRUE(model->empty());
    ASSERT_TRUE(store->execRaw("ALTER TABLE \"GONE\" RENAME TO \"PEOPLE\"").ok());
}

// ---- Another station at work ----

TEST_F(PageModelTest, PagesFollowAnotherStationsInsertsAndDeletes) {
    make();
    placeAt(20, 1);
    auto other = tp::test::connectStation(folder.path());
    tp::test::openTables(*other, {TableId::People});
    auto removeAt = [&](int i) {
        Person p = person(i);
        store::Stamp stamp;
        ASSERT_TRUE(other->get("SHORT_KEY", p, &stamp).ok());
        ASSERT_TRUE(other->remove(TableId::People, stamp).ok());
    };
    // The record at the page's end and the next two go; one appears just after the page.
    removeAt(24);
    removeAt(25);
    removeAt(26);
    Person added = person(24);
    added.ShortName = "C24a";
    added.PersonNumber = 1000;
    addPerson(*other, added);
    model->move(Movement::PageDown);
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"C24a", "C27", "C28", "C29", "D30"}));
    // Records appear before the page while it moves back.
    Person before = person(19);
    before.ShortName = "B19a";
    before.PersonNumber = 1001;
    addPerson(*other, before);
    model->move(Movement::PageUp);
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"B19a", "C20", "C21", "C22", "C23"}));
    model->move(Movement::RowUp);
    EXPECT_EQ(shown(*model).front(), shortName(19));
    // Everything after the page is removed: a page down runs into the end.
    for (int i = 27; i < kPeople; ++i)
        removeAt(i);
    model->move(Movement::PageDown);
    EXPECT_EQ(shown(*model), (std::vector<std::string>{"C20", "C21", "C22", "C23", "C24a"}));
    EXPECT_EQ(model->thumb(), 100);
    EXPECT_EQ(model->highlight(), 4);
}

}  // namespace
}  // namespace tp::views::test
