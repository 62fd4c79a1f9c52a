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

TEST(DayOfYear, FollowsTheFormulaOverTheLeapCycle) {
    struct Case {
        Long day;
        Short expected;
    };
    const Case cases[] = {
        {4, 1},    // 1 January 1801
        {368, 0},  // 31 December 1801 drifts to 0
        {0, 363},
        {dayNumber(2024, 1, 1), 0},
        {dayNumber(2024, 12, 31), 365},
        {dayNumber(2025, 3, 15), 73},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfYear(c.day), c.expected) << "day " << c.day;
    // Four years are exactly four times 365.25 days: the same date gives the same day of the year.
    EXPECT_EQ(dayOfYear(dayNumber(1990, 6, 1)), dayOfYear(dayNumber(1994, 6, 1)));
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
