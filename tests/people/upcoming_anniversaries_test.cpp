// "Upcoming Anniversaries": which anniversaries a period lists, in which order, for whom, that only
// the period's range of the date key is read (by the query plan), and the Delete and Select
// buttons.
#include "people/upcoming_anniversaries.h"

#include "people/anniversary_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "people_fixture.h"

namespace tp::people {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;

class UpcomingAnniversaries : public test::PeopleTest {
  protected:
    void addAnniversary(Long number, const char* shortName, int year, int month, int day,
                        const char* note = "") {
        Anniversary a;
        a.Number = number;
        a.ShortName = shortName;
        a.Date = dayNumber(year, month, day);
        a.DayOfYear = dayOfYear(a.Date);
        a.Note = note;
        const store::Error e = store().add(a);
        ASSERT_TRUE(e.ok()) << e.describe();
    }
    void setToday(Long day) { station->clock.set(LocalMoment{day, 0}); }

    std::unique_ptr<UpcomingAnniversariesPresenter> window() {
        auto w = std::make_unique<UpcomingAnniversariesPresenter>(session(), shell::WindowRequest{},
                                                                  windows);
        EXPECT_TRUE(w->open());
        return w;
    }
    static std::vector<std::string> listed(const UpcomingAnniversariesPresenter& w) {
        std::vector<std::string> notes;
        for (const AnniversaryRow& row : w.rows())
            notes.push_back(row.record.Note);
        return notes;
    }
};

TEST_F(UpcomingAnniversaries, ListsThePeriodFromTodayToTheEndDateWhateverTheYear) {
    addPerson(1, "ann", "Open", "me");
    addPerson(2, "bob", "Open", "me");
    addAnniversary(1, "ann", 1990, 1, 1, "ann 1 Jan");
    addAnniversary(1, "ann", 1961, 1, 10, "ann 10 Jan");
    addAnniversary(2, "bob", 2003, 1, 11, "bob 11 Jan");
    addAnniversary(2, "bob", 1988, 2, 29, "bob 29 Feb");
    addAnniversary(1, "ann", 2001, 2, 28, "ann 28 Feb");
    addAnniversary(2, "bob", 1999, 3, 1, "bob 1 Mar");
    addAnniversary(2, "bob", 1975, 6, 1, "bob 1 Jun");
    addAnniversary(1, "ann", 2004, 12, 20, "ann 20 Dec");
    addAnniversary(2, "bob", 1970, 12, 31, "bob 31 Dec");

    struct Case {
        Long today, end;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // An end date equal to today lists today's anniversaries, in a leap year and in others.
        {dayNumber(2025, 6, 1), dayNumber(2025, 6, 1), {"bob 1 Jun"}},
        {dayNumber(2024, 6, 1), dayNumber(2024, 6, 1), {"bob 1 Jun"}},
        {dayNumber(2027, 12, 31), dayNumber(2027, 12, 31), {"bob 31 Dec"}},
        {dayNumber(2028, 1, 1), dayNumber(2028, 1, 1), {"ann 1 Jan"}},
        // Over the year end: December's days first, then January's up to the end date.
        {dayNumber(2025, 12, 20),
         dayNumber(2026, 1, 10),
         {"ann 20 Dec", "bob 31 Dec", "ann 1 Jan", "ann 10 Jan"}},
        {dayNumber(2025, 12, 31), dayNumber(2026, 1, 1), {"bob 31 Dec", "ann 1 Jan"}},
        // 29 February: with 28 February in a common year, on its own day in a leap year.
        {dayNumber(2025, 2, 28), dayNumber(2025, 2, 28), {"ann 28 Feb", "bob 29 Feb"}},
        {dayNumber(2025, 3, 1), dayNumber(2025, 3, 1), {"bob 1 Mar"}},
        {dayNumber(2024, 2, 28), dayNumber(2024, 2, 28), {"ann 28 Feb"}},
        {dayNumber(2024, 2, 29), dayNumber(2024, 2, 29), {"bob 29 Feb"}},
        // More than a year ahead counts as its day of the year.
        {dayNumber(2025, 1, 10), dayNumber(2027, 1, 11), {"ann 10 Jan", "bob 11 Jan"}},
        // A day without anniversaries.
        {dayNumber(2025, 7, 4), dayNumber(2025, 7, 4), {}},
    };
    for (const Case& c : cases) {
        setToday(c.today);
        auto w = window();
        EXPECT_TRUE(w->rows().empty());  // empty until an end date is entered
        w->setEndDate(c.end);
        EXPECT_EQ(listed(*w), c.expected) << "today " << c.today << " end " << c.end;
    }
}

// The period's anniversaries are found by a search of ANN:DATEKEY from the period's first day,
// never a scan of the table, and the read stops at the first one past the period; a period over
// the year end is two searches, from its first day and from 1 January.
TEST_F(UpcomingAnniversaries, ReadsOnlyThePeriodsRangeOfTheDateKey) {
    ASSERT_TRUE(store().begin({TableId::Anniversary}).ok());
    for (Long day = dayNumber(2024, 1, 1); day <= dayNumber(2024, 12, 31); ++day)
        for (Long person : {1, 2})
            addAnniversary(person, person == 1 ? "ann" : "bob", 2024, fromDayNumber(day).month,
                           fromDayNumber(day).day);
    ASSERT_TRUE(store().commit().ok());

    struct Case {
        Long today, end;
        std::vector<Short> firsts;  // where each search starts
        std::size_t days;           // calendar days of the period
    };
    const Case cases[] = {
        {dayNumber(2025, 6, 1), dayNumber(2025, 6, 7), {153}, 7},
        {dayNumber(2025, 12, 28), dayNumber(2026, 1, 3), {363, 1}, 7},
        {dayNumber(2025, 12, 31), dayNumber(2026, 1, 1), {366, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("today " + std::to_string(c.today) + " end " + std::to_string(c.end));
        const AnniversaryPeriod period = anniversaryPeriod(c.today, c.end);
        std::vector<Short> firsts{period.first};
        if (period.wraps()) firsts.push_back(kFirstDayOfYear);
        EXPECT_EQ(firsts, c.firsts);
        std::vector<AnniversaryRow> rows;
        ASSERT_TRUE(readAnniversariesIn(store(), period, rows).ok());
        EXPECT_EQ(rows.size(), 2 * c.days);
        for (const AnniversaryRow& row : rows)
            EXPECT_TRUE(period.contains(row.record.DayOfYear)) << row.record.DayOfYear;
        for (Short first : firsts) {
            // The page read the range's reading starts with, as people::readRows runs it.
            Anniversary from;
            from.DayOfYear = first;
            from.Number = std::numeric_limits<Long>::min();
            store::Cursor cursor(store::ReadOrder{TableId::Anniversary, "DATEKEY"});
            store().setToValues(cursor, store::toRow(from));
            const std::string plan = store().explain(store().pageSql(cursor, true, 50));
            SCOPED_TRACE(plan);
            EXPECT_NE(plan.find("SEARCH main.ANNIVERS USING INDEX ANNIVERS_DATEKEY ((DayOfYear"),
                      std::string::npos);
            EXPECT_EQ(plan.find("SCAN"), std::string::npos);
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos);
        }
    }
}

TEST_F(UpcomingAnniversaries, ListsOnlyThePeopleTheUserMaySee) {
    addPerson(1, "mine", "Private", "me");
    addPerson(2, "theirs", "Private", "other");
    addPerson(3, "me", "User", "");
    addPerson(4, "other", "User", "");
    addPerson(5, "limited", "Limited", "other");
    for (Long n = 1; n <= 5; ++n)
        addAnniversary(n,
                       n == 1   ? "mine"
                       : n == 2 ? "theirs"
                       : n == 3 ? "me"
                       : n == 4 ? "other"
                                : "limited",
                       1990, 6, 1, std::to_string(n).c_str());
    addAnniversary(9, "nobody", 1990, 6, 1, "without person");
    setToday(dayNumber(2025, 6, 1));

    auto w = window();
    w->setEndDate(dayNumber(2025, 6, 1));
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"1", "3", "5"}));

    UserAssgn right;  // "me" may give assignments to "other"
    right.UserName = "other";
    right.UserName2 = "me";
    ASSERT_TRUE(store().add(right).ok());
    w->setEndDate(dayNumber(2025, 6, 1));
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"1", "3", "4", "5"}));

    setSwitches(1, 1, 1);  // ViewAll, read again by every fill
    w->setEndDate(dayNumber(2025, 6, 1));
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(UpcomingAnniversaries, DeleteAsksTheStandardConfirmationAndSelectHandsBackTheRow) {
    addPerson(1, "ann", "Open", "me");
    addAnniversary(1, "ann", 1990, 6, 1, "first");
    addAnniversary(1, "ann", 1990, 6, 2, "second");
    setToday(dayNumber(2025, 6, 1));
    // The form's Delete request as the program runs it: the standard confirmation, then delete.
    windows.set(WindowId::AnniversaryForm,
                [](shell::Session& s, const shell::WindowRequest& r) -> shell::WindowOutcome {
                    shell::WindowTable none;
                    AnniversaryFormPresenter form(s, r, none);
                    form.open();
                    return form.outcome();
                });
    auto w = window();
    w->setEndDate(dayNumber(2025, 6, 2));
    ASSERT_EQ(w->rows().size(), 2u);

    prompter().answers = {kCancel};
    w->deleteHighlighted();
    EXPECT_EQ(count(TableId::Anniversary), 2);
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(prompter().shown.back().caption, "Confirm Delete");

    prompter().answers = {kOk};
    w->deleteHighlighted();
    EXPECT_EQ(count(TableId::Anniversary), 1);
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"second"}));

    EXPECT_EQ(w->select(), WindowResult::Completed);
    EXPECT_EQ(session().buffers.of<Anniversary>().record.Note, "second");
    EXPECT_TRUE(w->outcome().completed());
    EXPECT_TRUE(w->outcome().record.valid());
}

}  // namespace
}  // namespace tp::people
