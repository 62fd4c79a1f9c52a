// The calendar window's rules: the grid of each kind of month, day clamping when the month or year
// changes, the limits of the month buttons, the month list, clicks, the window's results and the
// month and day texts cut by characters from a translation.
#include "shell/calendar.h"

#include <gtest/gtest.h>

#include <map>

#include "support/map_translator.h"
#include "support/recording_prompter.h"

namespace tp::shell {
namespace {

using tp::test::MapTranslator;

// A clock fixed at the day number of the given date, so "today" for the calendar is that date.
FixedClock clockAt(int year, int month, int day) {
    return FixedClock({dayNumber(year, month, day), 0});
}

// `calendar` is declared last so that the translator, prompter and clock it is built from are
// initialised before it.
struct Harness {
    explicit Harness(FixedClock c) : clock(c), calendar(translator, prompter, clock) {}
    MapTranslator translator;
    test::RecordingPrompter prompter;
    FixedClock clock;
    CalendarPresenter calendar;
};

TEST(Calendar, OpensAtTodayWithTheDayChosen) {
    Harness h(clockAt(2026, 3, 10));
    const CalendarPresenter& c = h.calendar;
    EXPECT_EQ(c.year(), 2026);
    EXPECT_EQ(c.month(), 3);
    EXPECT_EQ(c.day(), 10);
    EXPECT_EQ(c.shownDate(), dayNumber(2026, 3, 10));
    // With Sunday at cell 0, day 10 falls in cell 0 + 10 − 1 = 9.
    EXPECT_EQ(c.chosenCell(), 9);  // 1 March 2026 is a Sunday
    EXPECT_EQ(c.monthText(), "Mar");
    EXPECT_FALSE(c.monthListVisible());
    EXPECT_EQ(c.result(), CalendarResult::Open);
    EXPECT_EQ(c.title(), "Look Up Calendar");
}

// Day d sits in cell offset + d − 1. Cells outside the month hold day 0 and cannot be clicked.
// Rows cover offset + days cells in rows of seven: 0 + 28 gives 4, 1 + 28 gives 5, and 5 + 31 = 36
// gives 6.
TEST(Calendar, GridOfEachKindOfMonth) {
    struct Case {
        const char* what;
        int year, month;
        int offset, days, rows;
    };
    const Case cases[] = {
        {"28 days from Sunday", 2026, 2, 0, 28, 4},   {"28 days from Sunday", 2015, 2, 0, 28, 4},
        {"29 days from Sunday", 2032, 2, 0, 29, 5},   {"28 days from Monday", 2027, 2, 1, 28, 5},
        {"31 days from Sunday", 2026, 3, 0, 31, 5},   {"30 days from Friday", 2016, 4, 5, 30, 5},
        {"31 days from Friday", 2026, 5, 5, 31, 6},   {"30 days from Saturday", 2018, 9, 6, 30, 6},
        {"31 days from Saturday", 2026, 8, 6, 31, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.year << "-" << c.month);
        Harness h(clockAt(c.year, c.month, 1));
        EXPECT_EQ(h.calendar.rows(), c.rows);
        const auto& cells = h.calendar.cells();
        // Every one of the kCellCount cells is checked, including the empty ones after the last
        // day.
        for (int i = 0; i < CalendarPresenter::kCellCount; ++i) {
            const bool inMonth = i >= c.offset && i < c.offset + c.days;
            EXPECT_EQ(cells[i].day, inMonth ? i - c.offset + 1 : 0) << "cell " << i;
            EXPECT_EQ(cells[i].clickable(), inMonth) << "cell " << i;
        }
        // The clock is on day 1, so the chosen cell is the month's first cell, at the offset.
        EXPECT_EQ(h.calendar.chosenCell(), c.offset);
    }
}

// When the month or year changes, the day is cut to the last day of the new month. The cut day
// replaces the old one: 31 March goes back to 29 February 2024, then on to 29 March, not 31. A
// typed year is held to 1900 through 2099.
TEST(Calendar, DayIsClampedToTheMonthShown) {
    struct Case {
        const char* what;
        int year, month, day;
        void (*action)(CalendarPresenter&);
        int expectYear, expectMonth, expectDay;
    };
    const Case cases[] = {
        {"31 March back to a leap February", 2024, 3, 31,
         [](CalendarPresenter& c) { c.previousMonth(); }, 2024, 2, 29},
        {"31 March back to a plain February", 2023, 3, 31,
         [](CalendarPresenter& c) { c.previousMonth(); }, 2023, 2, 28},
        {"the clamped day stays when going on", 2024, 3, 31,
         [](CalendarPresenter& c) {
             c.previousMonth();
             c.nextMonth();
         },
         2024, 3, 29},
        {"31 May on to June", 2026, 5, 31, [](CalendarPresenter& c) { c.nextMonth(); }, 2026, 6,
         30},
        {"29 February into a plain year", 2024, 2, 29,
         [](CalendarPresenter& c) { c.setYear(2023); }, 2023, 2, 28},
        {"31 January to February from the list", 2026, 1, 31,
         [](CalendarPresenter& c) { c.chooseMonth(2); }, 2026, 2, 28},
        {"January back to December", 2026, 1, 15, [](CalendarPresenter& c) { c.previousMonth(); },
         2025, 12, 15},
        {"December on to January", 2025, 12, 15, [](CalendarPresenter& c) { c.nextMonth(); }, 2026,
         1, 15},
        {"year typed below the entry's range", 2026, 6, 1,
         [](CalendarPresenter& c) { c.setYear(1800); }, 1900, 6, 1},
        {"year typed above the entry's range", 2026, 6, 1,
         [](CalendarPresenter& c) { c.setYear(3000); }, 2099, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(clockAt(c.year, c.month, c.day));
        c.action(h.calendar);
        EXPECT_EQ(h.calendar.year(), c.expectYear);
        EXPECT_EQ(h.calendar.month(), c.expectMonth);
        EXPECT_EQ(h.calendar.day(), c.expectDay);
        EXPECT_EQ(h.calendar.shownDate(), dayNumber(c.expectYear, c.expectMonth, c.expectDay));
        // Clamping a day or year is not treated as an error, so no case beeps.
        EXPECT_EQ(h.prompter.beeps, 0);
    }
}

// Previous month stops at January 1802. Next month stops at December 2098 and also from any month
// of 2099, which can still be left backwards. A refused move beeps once and changes nothing.
TEST(Calendar, MonthButtonsStopAtTheirLimitsWithABeep) {
    struct Case {
        const char* what;
        int year, month;
        bool forward;
        int expectYear, expectMonth, beeps;
    };
    const Case cases[] = {
        {"back from January 1802", 1802, 1, false, 1802, 1, 1},
        {"back from February 1802", 1802, 2, false, 1802, 1, 0},
        {"on from December 2098", 2098, 12, true, 2098, 12, 1},
        {"on from November 2098", 2098, 11, true, 2098, 12, 0},
        {"on from a month of 2099", 2099, 3, true, 2099, 3, 1},
        {"back from a month of 2099", 2099, 3, false, 2099, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Day 10 exists in every month, so no clamping mixes into these cases.
        Harness h(clockAt(c.year, c.month, 10));
        if (c.forward)
            h.calendar.nextMonth();
        else
            h.calendar.previousMonth();
        EXPECT_EQ(h.calendar.year(), c.expectYear);
        EXPECT_EQ(h.calendar.month(), c.expectMonth);
        EXPECT_EQ(h.prompter.beeps, c.beeps);
    }
}

TEST(Calendar, MonthListOpensAtTheShownMonthAndHidesOnChoice) {
    Harness h(clockAt(2026, 3, 10));
    h.calendar.openMonthList();
    EXPECT_TRUE(h.calendar.monthListVisible());
    EXPECT_EQ(h.calendar.month(), 3);
    // An out-of-range choice is ignored and leaves the list open on March.
    h.calendar.chooseMonth(13);  // not a month of the list
    EXPECT_TRUE(h.calendar.monthListVisible());
    EXPECT_EQ(h.calendar.month(), 3);
    h.calendar.chooseMonth(8);
    EXPECT_FALSE(h.calendar.monthListVisible());
    EXPECT_EQ(h.calendar.month(), 8);
    EXPECT_EQ(h.calendar.monthText(), "Aug");
}

// August 2026 starts at cell 6 and its 31 days end at cell 36. Cells 0 and 41 are therefore empty,
// and −1 and kCellCount are outside the grid. None of the four clicks changes the day, while cell
// 26 = 6 + 20 chooses day 21.
TEST(Calendar, ClicksAndTheWindowsResults) {
    Harness h(clockAt(2026, 8, 10));  // 1 August 2026 is a Saturday: cell 6
    CalendarPresenter& c = h.calendar;
    c.clickCell(0);  // empty
    c.clickCell(41);
    c.clickCell(-1);
    c.clickCell(CalendarPresenter::kCellCount);
    EXPECT_EQ(c.day(), 10);
    c.clickCell(6 + 20);
    EXPECT_EQ(c.day(), 21);
    EXPECT_EQ(c.chosenCell(), 26);
    EXPECT_EQ(c.result(), CalendarResult::Open);
    c.doubleClickCell(0);  // an empty cell does not confirm
    EXPECT_EQ(c.result(), CalendarResult::Open);

    struct Case {
        const char* what;
        void (*end)(CalendarPresenter&);
        CalendarResult result;
        Long date;
    };
    // OK gives the shown date, 10 August. Double-clicking cell 8 chooses day 3 and completes at
    // once. Cancel always gives date 0, even after a click chose another day.
    const Case ends[] = {
        {"OK", [](CalendarPresenter& p) { p.ok(); }, CalendarResult::Completed,
         dayNumber(2026, 8, 10)},
        {"double click", [](CalendarPresenter& p) { p.doubleClickCell(6 + 2); },
         CalendarResult::Completed, dayNumber(2026, 8, 3)},
        {"Cancel", [](CalendarPresenter& p) { p.cancel(); }, CalendarResult::Cancelled, 0},
        {"Cancel after choosing",
         [](CalendarPresenter& p) {
             p.clickCell(6 + 4);
             p.cancel();
         },
         CalendarResult::Cancelled, 0},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        // Each ending gets its own harness, so the clicks above do not carry into it.
        Harness fresh(clockAt(2026, 8, 10));
        e.end(fresh.calendar);
        EXPECT_EQ(fresh.calendar.result(), e.result);
        EXPECT_EQ(fresh.calendar.resultDate(), e.date);
    }
}

// Month names are cut three characters at a time from a twelve-name text, and day letters one at a
// time from an eight-letter text indexed from Sunday at 0. A letter with its combining accent
// counts as one character. A translation too short for the cut falls back to the English names and
// letters.
TEST(Calendar, MonthAndDayTextsAreCutByCharacters) {
    struct Case {
        const char* what;
        std::string months, days;
        std::vector<std::string> expectMonths;  // February, August, December
        std::string expectSunday, expectSaturday;
    };
    const Case cases[] = {
        {"French",
         "JanFévMarAvrMaiJunJulAoûSepOctNovDéc",
         "DLMMJVSD",
         {"Fév", "Aoû", "Déc"},
         "D",
         "S"},
        {"combining accents",
         "JanFe\u0301vMarAvrMaiJunJulAou\u0302SepOctNovDe\u0301c",
         "DLMMJVSD",
         {"Fe\u0301v", "Aou\u0302", "De\u0301c"},
         "D",
         "S"},
        {"Greek",
         "ΙανΦεβΜαρΑπρΜαϊΙουΙολΑυγΣεπΟκτΝοεΔεκ",
         "ΚΔΤΤΠΠΣΚ",
         {"Φεβ", "Αυγ", "Δεκ"},
         "Κ",
         "Σ"},
        {"translation too short", "JanFév", "DL", {"Feb", "Aug", "Dec"}, "S", "S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(clockAt(2026, 3, 10));
        // The translator is keyed by the English texts the presenter asks for.
        h.translator.texts = {{"JanFebMarAprMayJunJulAugSepOctNovDec", c.months},
                              {"SMTWTFSS", c.days},
                              {"Look Up Calendar", "Calendrier"}};
        // A second presenter is built after the texts are set, since h.calendar was constructed
        // before them.
        CalendarPresenter calendar(h.translator, h.prompter, h.clock);
        EXPECT_EQ(calendar.monthName(2), c.expectMonths[0]);
        EXPECT_EQ(calendar.monthName(8), c.expectMonths[1]);
        EXPECT_EQ(calendar.monthName(12), c.expectMonths[2]);
        EXPECT_EQ(calendar.dayLetter(0), c.expectSunday);
        EXPECT_EQ(calendar.dayLetter(6), c.expectSaturday);
        EXPECT_EQ(calendar.title(), "Calendrier");
    }
}

}  // namespace
}  // namespace tp::shell
