// The repeat rule of an assignment: its value type, read from and written to the six repeat fields
// of the ASSIGNMENT record, the next due date it gives when the assignment is concluded, and its
// one-line description. The date arithmetic is pure (no store, no clock: today is an argument).
// The occurrence ("1st" ... "Last") and weekday name are stored as the writing station's
// translation, so a stored rule is recognised in every known language (RuleTexts), and a text that
// is recognised in none is an error: it never yields a date before the current due date.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/translator.h"

namespace tp::assign {

// The nine rules, numbered as the Repeat window's options.
enum class RepeatType : int {
    NoRepeats = 1,
    SpecificWeekday = 2,
    DaysAfterDue = 3,
    WeeksAfterDue = 4,
    MonthsAfterDue = 5,
    DaysAfterConcluded = 6,
    WeeksAfterConcluded = 7,
    MonthsAfterConcluded = 8,
    SetWeekdays = 9,
};
inline constexpr int kRepeatTypeCount = 9;

// Which weekday of the month a "Specific Weekday" rule falls on.
enum class Occurrence : int { First = 1, Second = 2, Third = 3, Fourth = 4, Last = 5 };
inline constexpr int kOccurrenceCount = 5;

// The largest number of days, weeks or months the Repeat window accepts.
inline constexpr int kMaxRepeatNumber = 999;

// Widths of the stored texts, in characters.
inline constexpr int kWeekInMonthChars = 4;
inline constexpr int kWeekDayChars = 9;

// The English text stored in ASS:RepeatType for a type ("Days after Last Due").
std::string_view storedTypeText(RepeatType type);
// The type a stored ASS:RepeatType names (exact English text, trailing blanks ignored); nothing
// for any other text.
std::optional<RepeatType> typeOfStoredText(std::string_view stored);
// Types 3 to 8, which count N days, weeks or months.
bool isCountingType(RepeatType type);
// Types 3 to 5 count from the current due date, types 6 to 8 from today.
bool countsFromDueDate(RepeatType type);

// English texts of the Repeat window's options and names (all translated before showing).
std::string_view typeTip(RepeatType type);            // "e.g. 2nd Tuesday of Month"
std::string_view occurrenceText(Occurrence which);    // "1st" ... "Last"
std::string_view weekdayName(int weekday);            // 0 "Sunday" ... 6 "Saturday"
std::string_view unitText(RepeatType countingType);   // "Day(s)", "Week(s)", "Month(s)"
std::string_view afterText(RepeatType countingType);  // "after last Due Date" / "... concluded"

// The texts a stored occurrence or weekday name may be written in: the English texts and those
// of every language given. The texts are compared as the store keeps them (cut to the field's
// width, trailing blanks removed) and without regard to letter case; the first language that
// knows a text decides. The translators are read once, at construction.
class RuleTexts {
  public:
    RuleTexts();  // English only
    explicit RuleTexts(std::span<const Translator* const> languages);
    RuleTexts(std::initializer_list<const Translator*> languages);

    std::optional<Occurrence> occurrence(std::string_view stored) const;
    // 0 = Sunday ... 6 = Saturday.
    std::optional<int> weekday(std::string_view stored) const;

  private:
    void learn(const Translator& language);
    std::vector<std::pair<std::string, Occurrence>> occurrences_;
    std::vector<std::pair<std::string, int>> weekdays_;
};

// A repeat rule as a value. `type` is empty when ASS:RepeatType holds none of the nine texts;
// `occurrence` is empty when ASS:WeekInMonth is recognised in no known language.
struct RepeatRule {
    std::optional<RepeatType> type;
    int number = 0;              // N of the counting types (ASS:RepNumber)
    std::array<bool, 7> days{};  // "Set Weekdays": [0] Sunday ... [6] Saturday (ASS:SetDayRept)
    int weekday = 0;             // "Specific Weekday": 0 Sunday ... 6 Saturday (ASS:DayNo)
    std::optional<Occurrence> occurrence;  // "Specific Weekday" (ASS:WeekInMonth)
    bool operator==(const RepeatRule&) const = default;
};

RepeatRule readRule(const Assignment& a, const RuleTexts& texts);

// Writes the rule into the six repeat fields: the type's English text, the fields the type uses,
// the occurrence and weekday names translated into the station's language, and every field the
// type does not use cleared. For "Specific Weekday" without an occurrence ASS:WeekInMonth keeps
// its text. A rule without a type leaves the fields as they are.
void writeRule(const RepeatRule& rule, const Translator& translator, Assignment& a);

// Why a rule gives no next due date.
enum class RepeatError {
    None,
    NotRepeating,       // "No Repeats": concluding closes the assignment instead
    UnknownType,        // ASS:RepeatType is none of the nine texts
    UnknownOccurrence,  // ASS:WeekInMonth is recognised in no known language
    BadWeekday,         // ASS:DayNo is not 0 to 6
    BadNumber,          // ASS:RepNumber is below 0
    NoBaseDate,         // the date counted from (due date or today) is not a date
    BeyondLastDate,     // the next due date would lie after 31 December 9999
};

struct NextDue {
    Long date = 0;  // the next due date; 0 when there is none
    RepeatError error = RepeatError::None;
    bool ok() const { return error == RepeatError::None; }
};

// The next due date of a rule concluded `today` with the current due date `dueDate`:
// - "Specific Weekday": the given occurrence of the weekday in the month after the due date's;
// - days/weeks after last due: dueDate + N, dueDate + 7N; after concluded: from today instead;
// - months: the same day N months on; a day the target month lacks gives that day of the month
//   after it (31 January + 1 month = 31 March);
// - "Set Weekdays": the first following day whose weekday is flagged; dueDate + 7 with none.
// A due date in the past may give a next one in the past too; the result is never before the base
// date. Errors give no date.
NextDue nextDueDate(const RepeatRule& rule, Long dueDate, Long today);

// The same day N months after a date by the month rule above; 0 when beyond the last date or when
// `base` is not a date.
Long addMonths(Long base, int months);

// The one-line description of the assignment's rule in the translator's language ("Due every 3
// week(s) after previous due date."); empty for "No Repeats" and for an unknown type. For
// "Specific Weekday" the occurrence and weekday name take 4 and 9 characters, blanks kept; stored
// names recognised in English or in the translator's language are shown in the translator's
// language, others as stored. Set `textFile` for the text file's form of the line ("Set Weekdays"
// gives an empty line there).
std::string describeRepeat(const Assignment& a, const Translator& translator);
std::string describeRepeat(const Assignment& a, const Translator& translator,
                           const RuleTexts& texts, bool textFile = false);

// A message for a rule that gives no next due date, translated; names the stored text at fault.
std::string repeatErrorText(RepeatError error, const Assignment& a, const Translator& translator);

}  // namespace tp::assign
