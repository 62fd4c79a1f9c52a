// The Repeat window's rules on its presenter: what opens chosen, which group each type shows and
// how it is preset, "Stop Repeating" acting on the close date at once, the missing-number check,
// and what OK and Cancel leave in the assignment buffer, also at a French station.
#include "assign/repeat_window.h"

#include <gtest/gtest.h>

#include "shell/translation.h"
#include "support/station_harness.h"

namespace tp::assign {
namespace {

using shell::WindowResult;
using R = RepeatType;

// A station on a temp folder with English-only RuleTexts. The window reads the session's
// assignment buffer when it is built and writes it back on OK.
class RepeatWindowTest : public ::testing::Test {
  protected:
    // The record the window edits; tests inspect it directly after each action.
    Assignment& buffer() { return station.session.buffers.of<Assignment>().record; }

    // The buffer holds a specific-weekday rule "3rd Thursday", then `change` is applied.
    template <class Change>
    void hold(Change change) {
        // Only these fields are set, so RepNumber, SetDayRept and CloseDate keep whatever an
        // earlier hold in the same test left.
        Assignment& a = buffer();
        a.AssignNumber = 7;
        a.DueDate = shell::test::kToday;
        a.RepeatType = "Specific Weekday";
        a.WeekInMonth = "3rd";
        a.WeekDay = "Thursday";
        a.DayNo = 4;
        change(a);
    }

    test::TempFolder folder;
    shell::test::Station station{folder.path()};
    RuleTexts texts;
};

// The stored "3rd" and "Thursday" open as the third occurrence and weekday 4. Focus starts on the
// type list, and Stop Repeating is off.
TEST_F(RepeatWindowTest, OpensOnTheStoredRule) {
    hold([](Assignment&) {});
    RepeatWindow w(station.session, texts);
    EXPECT_EQ(w.type(), R::SpecificWeekday);
    EXPECT_EQ(w.occurrence(), Occurrence::Third);
    EXPECT_EQ(w.weekday(), 4);
    EXPECT_FALSE(w.stopRepeating());
    EXPECT_EQ(w.focus(), RepeatFocus::Type);

    hold([](Assignment& a) {
        a.RepeatType = "Weeks after Concluded";
        a.RepNumber = 3;
    });
    // A new window is built for each stored rule, because the window takes the buffer's values
    // only when it is built.
    EXPECT_EQ(RepeatWindow(station.session, texts).number(), 3);

    hold([](Assignment& a) {
        a.RepeatType = "Set Weekdays";
        a.SetDayRept = {0, 1, 0, 0, 1, 0, 0};
    });
    RepeatWindow days(station.session, texts);
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(days.dayTicked(day), day == 1 || day == 4) << day;

    // An unknown stored type opens with no type chosen and no group shown.
    hold([](Assignment& a) { a.RepeatType = "Fortnightly"; });
    RepeatWindow unknown(station.session, texts);
    EXPECT_EQ(unknown.type(), std::nullopt);
    EXPECT_FALSE(unknown.weekdaysShown() || unknown.occurrenceShown() || unknown.numberShown());
}

// Stop Repeating opens ticked when a close date is set and the type isn't No Repeats, an unknown
// type included. Opening never changes the close date.
TEST_F(RepeatWindowTest, StopRepeatingShowsAStoppedRuleAndLeavesTheCloseDateAtOpening) {
    const Long stopped = shell::test::kToday - 30;
    const struct {
        const char* type;
        Long closeDate;
        bool ticked;
    } cases[] = {
        {"Days after Last Due", stopped, true},
        {"Days after Last Due", 0, false},
        {"Fortnightly", stopped, true},
        {"No Repeats", stopped, false},  // a concluded assignment, not a stopped rule
    };
    for (const auto& c : cases) {
        hold([&](Assignment& a) {
            a.RepeatType = c.type;
            a.CloseDate = c.closeDate;
        });
        EXPECT_EQ(RepeatWindow(station.session, texts).stopRepeating(), c.ticked) << c.type;
        EXPECT_EQ(buffer().CloseDate, c.closeDate) << c.type;
    }
}

// One window switches through every type. The weekday flags, the occurrence group and the number
// each belong to their own types, and the unit and "after" labels are empty unless a number is
// shown.
TEST_F(RepeatWindowTest, EachTypeShowsItsGroupAndLabels) {
    const struct {
        RepeatType type;
        bool weekdays, occurrence, number;
        const char* unit;
        const char* after;
    } cases[] = {
        {R::NoRepeats, false, false, false, "", ""},
        {R::SpecificWeekday, false, true, false, "", ""},
        {R::DaysAfterDue, false, false, true, "Day(s)", "after last Due Date"},
        {R::WeeksAfterDue, false, false, true, "Week(s)", "after last Due Date"},
        {R::MonthsAfterDue, false, false, true, "Month(s)", "after last Due Date"},
        {R::DaysAfterConcluded, false, false, true, "Day(s)", "after last concluded"},
        {R::WeeksAfterConcluded, false, false, true, "Week(s)", "after last concluded"},
        {R::MonthsAfterConcluded, false, false, true, "Month(s)", "after last concluded"},
        {R::SetWeekdays, true, false, false, "", ""},
    };
    hold([](Assignment&) {});
    RepeatWindow w(station.session, texts);
    for (const auto& c : cases) {
        w.selectType(c.type);
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(w.weekdaysShown(), c.weekdays);
        EXPECT_EQ(w.occurrenceShown(), c.occurrence);
        EXPECT_EQ(w.numberShown(), c.number);
        EXPECT_EQ(w.unitLabel(), c.unit);
        EXPECT_EQ(w.afterLabel(), c.after);
    }
    // At this English station the window's text lists hold the English type names and tips.
    EXPECT_EQ(w.texts().typeNames[2], "Days after Last Due");
    EXPECT_EQ(w.texts().typeTips[1], "e.g. 2nd Tuesday of Month");
    EXPECT_EQ(w.texts().dayTips[0], "Repeat every Sunday");
}

// The window opens on a counting type, so no occurrence is chosen; selecting the specific-weekday
// type presets the occurrence and weekday from the stored fields. Cleared fields give Monday,
// while a stored "Sunday" or "Dimanche" with DayNo 0 gives Sunday, so the text is what tells a
// cleared field from Sunday. An unknown occurrence text leaves the occurrence unchosen but keeps
// the weekday.
TEST_F(RepeatWindowTest, SelectingSpecificWeekdayPresetsFromTheStoredFields) {
    const struct {
        const char* what;
        const char* weekInMonth;
        const char* weekDay;
        Byte dayNo;
        std::optional<Occurrence> occurrence;
        int weekday;
    } cases[] = {
        {"stored rule", "Last", "Friday", 5, Occurrence::Last, 5},
        {"French-stored occurrence", "2e", "Mardi", 2, Occurrence::Second, 2},
        {"cleared fields: Monday", "", "", 0, std::nullopt, 1},
        {"a stored Sunday stays Sunday", "1st", "Sunday", 0, Occurrence::First, 0},
        {"a French-stored Sunday stays Sunday", "1er", "Dimanche", 0, Occurrence::First, 0},
        {"unknown occurrence keeps the choice", "9th", "Friday", 5, std::nullopt, 5},
    };
    // Loads the shipped French file so that French-stored occurrences such as "2e" and "1er" are
    // recognised.
    shell::FileTranslator french(
        std::filesystem::path(TP_SOURCE_DIR) / "resources" / "translations", "C");
    ASSERT_EQ(french.initTranslator(shell::kFrenchTranslations, shell::FileChoice::AsNamed), 0);
    const RuleTexts known{&french};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold([&](Assignment& a) {
            a.RepeatType = "Days after Last Due";
            a.WeekInMonth = c.weekInMonth;
            a.WeekDay = c.weekDay;
            a.DayNo = c.dayNo;
        });
        RepeatWindow w(station.session, known);
        EXPECT_EQ(w.occurrence(), std::nullopt);  // not chosen while another type is
        w.selectType(R::SpecificWeekday);
        EXPECT_EQ(w.occurrence(), c.occurrence);
        EXPECT_EQ(w.weekday(), c.weekday);
    }

    // A chosen occurrence survives switching to another type and back; the stored, unknown "9th"
    // does not override it.
    hold([](Assignment& a) { a.WeekInMonth = "9th"; });
    RepeatWindow w(station.session, known);
    w.chooseOccurrence(Occurrence::Fourth);
    w.selectType(R::SetWeekdays);
    w.selectType(R::SpecificWeekday);
    EXPECT_EQ(w.occurrence(), Occurrence::Fourth);
}

// Selecting a counting type presets the stored RepNumber 4 over the 9 typed before. setNumber
// keeps N between 0 and 999, and accepting the number moves focus to OK.
TEST_F(RepeatWindowTest, SelectingACountingTypePresetsTheStoredNumber) {
    hold([](Assignment& a) {
        a.RepeatType = "Days after Last Due";
        a.RepNumber = 4;
    });
    RepeatWindow w(station.session, texts);
    w.setNumber(9);
    w.selectType(R::MonthsAfterConcluded);
    EXPECT_EQ(w.number(), 4);
    w.setNumber(1000);
    EXPECT_EQ(w.number(), 999);
    w.setNumber(-5);
    EXPECT_EQ(w.number(), 0);
    w.acceptNumber();
    EXPECT_EQ(w.focus(), RepeatFocus::Ok);
}

// Stop Repeating writes today's date into CloseDate at once, and unticking writes 0. Cancel then
// drops the type and number chosen, but the close date written meanwhile stays.
TEST_F(RepeatWindowTest, StopRepeatingSetsTheCloseDateAtOnceAndCancelKeepsIt) {
    hold([](Assignment&) {});
    const Assignment before = buffer();
    RepeatWindow w(station.session, texts);
    w.setStopRepeating(true);
    EXPECT_EQ(buffer().CloseDate, shell::test::kToday);
    w.setStopRepeating(false);
    EXPECT_EQ(buffer().CloseDate, 0);
    w.setStopRepeating(true);
    w.selectType(R::WeeksAfterDue);
    w.setNumber(2);
    w.cancel();
    EXPECT_EQ(w.result(), WindowResult::Cancelled);
    Assignment expected = before;
    expected.CloseDate = shell::test::kToday;
    EXPECT_EQ(buffer(), expected);
}

// A counting type with N 0 shows a prompt named after its unit, and OK returns None, so the window
// stays open with focus on the number and the buffer untouched. With N 2, OK completes and clears
// the weekday texts left from the stored rule.
TEST_F(RepeatWindowTest, AMissingNumberKeepsTheWindowOpenOnTheNumber) {
    hold([](Assignment&) {});
    const Assignment before = buffer();
    RepeatWindow w(station.session, texts);
    w.selectType(R::WeeksAfterConcluded);
    EXPECT_EQ(w.ok(), WindowResult::None);
    ASSERT_EQ(station.prompter.shown.size(), 1u);
    EXPECT_EQ(station.prompter.shown[0].text, "Missing number of Week(s)");
    EXPECT_EQ(w.focus(), RepeatFocus::Number);
    EXPECT_EQ(buffer(), before);

    w.setNumber(2);
    EXPECT_EQ(w.ok(), WindowResult::Completed);
    EXPECT_EQ(buffer().RepeatType, "Weeks after Concluded");
    EXPECT_EQ(buffer().RepNumber, 2);
    EXPECT_TRUE(buffer().WeekInMonth.empty() && buffer().WeekDay.empty());
}

// Each braced block builds a new window, which opens on what the previous OK wrote.
TEST_F(RepeatWindowTest, OkWritesTheChosenRuleAndClearsWhatItDoesNotUse) {
    hold([](Assignment& a) {
        a.RepNumber = 6;
        a.SetDayRept = {1, 0, 0, 0, 0, 0, 1};
    });
    {
        RepeatWindow w(station.session, texts);
        w.selectType(R::SetWeekdays);
        // Starting from flags on Sunday and Saturday, unticking Sunday and ticking Wednesday
        // leaves Wednesday and Saturday.
        w.tickDay(0, false);
        w.tickDay(3, true);
        ASSERT_EQ(w.ok(), WindowResult::Completed);
    }
    EXPECT_EQ(buffer().RepeatType, "Set Weekdays");
    EXPECT_EQ(buffer().SetDayRept, (std::array<Byte, 7>{0, 0, 0, 1, 0, 0, 1}));
    // The stored RepNumber 6 is cleared because Set Weekdays doesn't use it.
    EXPECT_EQ(buffer().RepNumber, 0);
    EXPECT_TRUE(buffer().WeekInMonth.empty() && buffer().WeekDay.empty());
    {
        RepeatWindow w(station.session, texts);
        w.selectType(R::SpecificWeekday);
        w.chooseOccurrence(Occurrence::Last);
        // Sunday is weekday 0, stored as DayNo 0 beside the text "Sunday".
        w.chooseWeekday(0);
        ASSERT_EQ(w.ok(), WindowResult::Completed);
    }
    EXPECT_EQ(buffer().RepeatType, "Specific Weekday");
    EXPECT_EQ(buffer().WeekInMonth, "Last");
    EXPECT_EQ(buffer().WeekDay, "Sunday");
    EXPECT_EQ(buffer().DayNo, 0);
    EXPECT_EQ(buffer().SetDayRept, (std::array<Byte, 7>{}));
    {
        RepeatWindow w(station.session, texts);
        w.selectType(R::NoRepeats);
        ASSERT_EQ(w.ok(), WindowResult::Completed);
    }
    EXPECT_EQ(buffer().RepeatType, "No Repeats");
    EXPECT_TRUE(buffer().WeekInMonth.empty() && buffer().WeekDay.empty());
    // Fields outside the rule, such as the assignment number and due date, stay as they were.
    EXPECT_EQ(buffer().AssignNumber, 7);
    EXPECT_EQ(buffer().DueDate, shell::test::kToday);
}

// OK with an unknown stored type and no type chosen completes without writing anything.
TEST_F(RepeatWindowTest, OkWithoutAChosenTypeChangesNothing) {
    hold([](Assignment& a) { a.RepeatType = "Fortnightly"; });
    const Assignment before = buffer();
    RepeatWindow w(station.session, texts);
    EXPECT_EQ(w.ok(), WindowResult::Completed);
    EXPECT_EQ(buffer(), before);
}

// The station uses the French translator, so the window's texts are French, and it writes French
// occurrence and weekday texts while still reading English ones.
TEST(RepeatWindowInFrench, WritesFrenchNamesAndReadsEnglishOnes) {
    shell::FileTranslator french(
        std::filesystem::path(TP_SOURCE_DIR) / "resources" / "translations", "C");
    ASSERT_EQ(french.initTranslator(shell::kFrenchTranslations, shell::FileChoice::AsNamed), 0);
    test::TempFolder folder;
    shell::test::Station station(folder.path(), &french);
    Assignment& a = station.session.buffers.of<Assignment>().record;
    a.RepeatType = "Specific Weekday";
    a.WeekInMonth = "Last";  // written by an English station
    a.WeekDay = "Friday";
    a.DayNo = 5;

    RepeatWindow w(station.session, RuleTexts{&french});
    EXPECT_EQ(w.texts().title, "Répétition de la tâche");
    EXPECT_EQ(w.occurrence(), Occurrence::Last);
    // Only the occurrence changes, but the weekday text is rewritten too, turning "Friday" into
    // "Vendredi".
    w.chooseOccurrence(Occurrence::First);
    ASSERT_EQ(w.ok(), WindowResult::Completed);
    EXPECT_EQ(a.WeekInMonth, "1er");
    EXPECT_EQ(a.WeekDay, "Vendredi");
    EXPECT_EQ(a.RepeatType, "Specific Weekday");  // the type is stored in English
}

}  // namespace
}  // namespace tp::assign
