// The day-of-year formula and the "Anniversary Information" form's presenter: adding, changing and
// deleting a row, the refusal of a second anniversary of one person on the same day of the year,
// the discard question and the calendar button.
#include "people/anniversary_form.h"

#include <gtest/gtest.h>

#include "people/anniversaries.h"
#include "people_fixture.h"

namespace tp::people {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;

// One numbering for every year (that of a leap year): a calendar day keeps its number whatever
// the year, and 29 February has a number of its own that common years never give.
TEST(DayOfYear, ComesFromTheCalendarMonthAndDayInEveryYear) {
    struct Case {
        int year, month, day;
        Short expected;
    };
    const Case cases[] = {
        {1801, 1, 1, 1},     {2023, 1, 1, 1},     {2024, 1, 1, 1},     {2000, 1, 1, 1},
        {2023, 2, 28, 59},   {2024, 2, 28, 59},   {2024, 2, 29, 60},   {2000, 2, 29, 60},
        {2023, 3, 1, 61},    {2024, 3, 1, 61},    {1900, 3, 1, 61},    {2023, 6, 1, 153},
        {2024, 6, 1, 153},   {2023, 12, 31, 366}, {2024, 12, 31, 366}, {1801, 12, 31, 366},
        {9999, 12, 31, 366},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfYear(dayNumber(c.year, c.month, c.day)), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(dayOfYear(0), 0);  // no date
}

// The period from today to an end date, as the upcoming anniversaries list reads it.
TEST(AnniversaryPeriod, RunsFromTodayToTheEndDateAndPastTheYearEnd) {
    struct Case {
        Long today, end;
        Short first, last;
        bool wraps;
    };
    const Case cases[] = {
        {dayNumber(2025, 6, 1), dayNumber(2025, 6, 1), 153, 153, false},
        {dayNumber(2025, 6, 1), dayNumber(2025, 6, 30), 153, 182, false},
        {dayNumber(2025, 12, 20), dayNumber(2026, 1, 10), 355, 10, true},
        {dayNumber(2025, 12, 31), dayNumber(2026, 1, 1), 366, 1, true},
        // More than a year ahead: reduced to its day of the year.
        {dayNumber(2025, 6, 1), dayNumber(2027, 6, 5), 153, 157, false},
        // 28 February of a common year takes in 29 February; of a leap year it does not.
        {dayNumber(2025, 2, 28), dayNumber(2025, 2, 28), 59, 60, false},
        {dayNumber(2024, 2, 28), dayNumber(2024, 2, 28), 59, 59, false},
        {dayNumber(2025, 3, 1), dayNumber(2025, 3, 1), 61, 61, false},
    };
    for (const Case& c : cases) {
        const AnniversaryPeriod p = anniversaryPeriod(c.today, c.end);
        EXPECT_EQ(p.first, c.first) << c.today << " " << c.end;
        EXPECT_EQ(p.last, c.last) << c.today << " " << c.end;
        EXPECT_EQ(p.wraps(), c.wraps) << c.today << " " << c.end;
    }
    const AnniversaryPeriod yearEnd{355, 10};
    for (Short in : {355, 366, 1, 10})
        EXPECT_TRUE(yearEnd.contains(in)) << in;
    for (Short out : {11, 200, 354})
        EXPECT_FALSE(yearEnd.contains(out)) << out;
}

class AnniversaryForm : public test::PeopleTest {
  protected:
    std::unique_ptr<AnniversaryFormPresenter> form(RequestedAction action) {
        return std::make_unique<AnniversaryFormPresenter>(
            session(), shell::WindowRequest{action, session().buffers.of<Anniversary>().stamp.pos},
            windows);
    }
    // The buffer as the person form primes it for an Insert.
    std::unique_ptr<AnniversaryFormPresenter> inserting(Long number, const char* shortName) {
        auto& a = session().buffers.of<Anniversary>();
        a.clear();
        a.record.Number = number;
        a.record.ShortName = shortName;
        auto f = form(RequestedAction::Insert);
        EXPECT_TRUE(f->open());
        return f;
    }
    Anniversary add(Long number, Long date, const char* note) {
        auto f = inserting(number, "dora");
        f->setDate(date);
        f->setNote(note);
        EXPECT_EQ(f->ok(), WindowResult::Completed);
        return f->anniversary();
    }
    // The stored row read watched into the buffer, as the person form does for Change and Delete.
    void select(const Anniversary& a) {
        auto& b = session().buffers.of<Anniversary>();
        b.record = a;
        ASSERT_TRUE(store().get("DATEKEY", b.record, &b.stamp, true).ok());
    }
};

TEST_F(AnniversaryForm, OkStoresTheRowWithItsDayOfYear) {
    const Long date = dayNumber(1990, 6, 1);
    const Anniversary added = add(1, date, "birthday");
    Anniversary read;
    read.DayOfYear = dayOfYear(date);
    read.Number = 1;
    ASSERT_TRUE(store().get("DATEKEY", read).ok());
    EXPECT_EQ(read.Date, date);
    EXPECT_EQ(read.Note, "birthday");
    EXPECT_EQ(read.ShortName, "dora");
    // Where it was stored stays in the buffer: the person form highlights that row.
    EXPECT_EQ(added.DayOfYear, dayOfYear(date));
    EXPECT_TRUE(session().buffers.of<Anniversary>().stamp.pos.valid());
}

TEST_F(AnniversaryForm, ASecondAnniversaryOnTheSameDayOfTheYearIsRefused) {
    add(1, dayNumber(1990, 6, 1), "birthday");
    add(2, dayNumber(1990, 6, 1), "another person's");  // another person may

    auto f = inserting(1, "dora");
    f->setDate(dayNumber(1994, 6, 1));
    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_EQ(prompter().shown.size(), 1u);
    EXPECT_EQ(prompter().shown[0].text,
              "Adding this record creates a duplicate entry for the key: Date (day of Year) Order "
              "(Primary key)");

    // A change onto a day already taken is refused the same way.
    const Anniversary other = add(1, dayNumber(1990, 9, 1), "jubilee");
    select(other);
    auto change = form(RequestedAction::Change);
    ASSERT_TRUE(change->open());
    change->setDate(dayNumber(2002, 6, 1));
    EXPECT_EQ(change->ok(), WindowResult::None);
    EXPECT_EQ(prompter().shown.size(), 2u);
    EXPECT_EQ(prompter().shown[1].caption, "Duplicate Key Error");
}

TEST_F(AnniversaryForm, ChangeWritesTheNewDayAndDeleteAsksFirst) {
    const Anniversary a = add(1, dayNumber(1990, 6, 1), "birthday");
    select(a);
    auto change = form(RequestedAction::Change);
    ASSERT_TRUE(change->open());
    change->setDate(dayNumber(1990, 6, 3));
    EXPECT_EQ(change->ok(), WindowResult::Completed);
    Anniversary read;
    read.Number = 1;
    read.DayOfYear = dayOfYear(dayNumber(1990, 6, 3));
    ASSERT_TRUE(store().get("DATEKEY", read).ok());
    EXPECT_EQ(read.Note, "birthday");

    select(read);
    prompter().answers = {kCancel};
    EXPECT_FALSE(form(RequestedAction::Delete)->open());
    EXPECT_EQ(count(TableId::Anniversary), 1);
    prompter().answers = {kOk};
    auto remove = form(RequestedAction::Delete);
    EXPECT_FALSE(remove->open());
    EXPECT_EQ(remove->result(), WindowResult::Completed);
    EXPECT_EQ(count(TableId::Anniversary), 0);
}

TEST_F(AnniversaryForm, CancelAsksOnlyWhenSomethingChanged) {
    auto untouched = inserting(1, "dora");
    EXPECT_EQ(untouched->cancel(), WindowResult::Cancelled);
    EXPECT_TRUE(prompter().shown.empty());

    auto f = inserting(1, "dora");
    f->setNote("birthday");
    prompter().answers = {kNo};
    EXPECT_EQ(f->cancel(), WindowResult::None);
    EXPECT_EQ(prompter().shown.back().text, "Are you sure you want to cancel?");
    prompter().answers = {kYes};
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_EQ(count(TableId::Anniversary), 0);
}

TEST_F(AnniversaryForm, CalPutsTheChosenDateIntoTheEntry) {
    const Long chosen = dayNumber(1975, 11, 2);
    WindowResult answer = WindowResult::Completed;
    windows.set(WindowId::Calendar, [&](shell::Session& s, const shell::WindowRequest& request) {
        EXPECT_EQ(request.action, RequestedAction::Select);
        if (answer == WindowResult::Completed) s.reportOptions.CalendarDate = chosen;
        return answer;
    });
    auto f = inserting(1, "dora");
    f->lookUpDate();
    EXPECT_EQ(f->anniversary().Date, chosen);
    answer = WindowResult::Cancelled;
    f->setDate(0);
    f->lookUpDate();
    EXPECT_EQ(f->anniversary().Date, 0);
    EXPECT_EQ(f->ok(), WindowResult::Completed);  // the form's own request was kept
    EXPECT_EQ(count(TableId::Anniversary), 1);
}

}  // namespace
}  // namespace tp::people
