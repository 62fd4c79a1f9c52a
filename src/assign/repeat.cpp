// The repeat rule's texts, its reading and writing, the next-due-date arithmetic and the
// description. Month arithmetic works on year, month and day and only then turns the result into a
// day number, so no intermediate date (the first of the month after 31 December 9999, say) falls
// outside the range of day numbers and turns into "no date".
#include "assign/repeat.h"

#include <cstdint>

#include "store/casefold.h"
#include "store/dates.h"

namespace tp::assign {

namespace {

// translated-texts begin
constexpr std::string_view kTypeTexts[kRepeatTypeCount] = {
    "No Repeats",
    "Specific Weekday",
    "Days after Last Due",
    "Weeks after Last Due",
    "Months after Last Due",
    "Days after Concluded",
    "Weeks after Concluded",
    "Months after Concluded",
    "Set Weekdays",
};
// Indexed like kTypeTexts through index(), so both tables must keep RepeatType's order from
// NoRepeats (1) to SetWeekdays (9).
constexpr std::string_view kTypeTips[kRepeatTypeCount] = {
    "Assignment doesn't repeat",
    "e.g. 2nd Tuesday of Month",
    "Due again a set number of days after assignment was last due",
    "Due again a set number of weeks after assignment was last due",
    "Due again a set number of months after assignment was last due",
    "Due again a set number of days after the assignment was last concluded",
    "Due again a set number of weeks after the assignment was last concluded",
    "Due again a set number of months after the assignment was last concluded",
    "Due on each specified weekday",
};
// Position k holds Occurrence k + 1, with "Last" fifth. These English texts are also the keys that
// learn() passes through each language.
constexpr std::string_view kOccurrences[kOccurrenceCount] = {"1st", "2nd", "3rd", "4th", "Last"};
// Index 0 is Sunday: the numbering that weekday(), ASS:DayNo and RepeatRule::days all use.
constexpr std::string_view kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
// Picked by countingIndex % 3, so a type counting after the due date and its counterpart counting
// after concluding share a unit (3 and 6 both give "Day(s)").
constexpr std::string_view kUnits[3] = {"Day(s)", "Week(s)", "Month(s)"};
// afterText chooses between these two by countsFromDueDate.
constexpr std::string_view kAfterDue = "after last Due Date";
constexpr std::string_view kAfterConcluded = "after last concluded";
// The description's endings, by counting type (3 to 8).
constexpr std::string_view kEveryEndings[6] = {
    " day(s) after previous due date.",    " week(s) after previous due date.",
    " month(s) after previous due date.",  " day(s) after concluded last time.",
    " week(s) after concluded last time.", " month(s) after concluded last time.",
};
// translated-texts end

int index(RepeatType type) {
    // Types are numbered from 1 and the tables from 0, so SetWeekdays (9) reads entry 8.
    return static_cast<int>(type) - 1;
}

// Position of a counting type within 3 to 8: 0 days, 1 weeks, 2 months after due; 3 to 5 the same
// after concluded.
int countingIndex(RepeatType type) {
    // Example: MonthsAfterConcluded is 8 - 3 = 5. Then 5 % 3 = 2 gives months, and any value of 3
    // or more means counted from concluding.
    return static_cast<int>(type) - static_cast<int>(RepeatType::DaysAfterDue);
}

// Day numbers start at 1, and 0 stands for no date. The argument is 64-bit so that sums such as
// dueDate + 7N are range-checked before they are narrowed to Long.
bool isDate(std::int64_t day) {
    return day >= 1 && day <= lastDayNumber();
}

// A day number, or 0 when the date lies outside the range of day numbers.
Long dateOrNone(std::int64_t day) {
    return isDate(day) ? static_cast<Long>(day) : 0;
}

// The form in which a stored text and a known text are compared: without blanks at either end,
// cut to the field's width as the store cuts it, letter case folded.
std::string comparable(std::string_view text, int width) {
    // The known text is cut the way the store cut the stored one, so a translation longer than the
    // field still matches its truncated stored form.
    return store::foldCase(store::fitText(store::trimBlanks(text), width));
}

template <class T>
std::optional<T> find(const std::vector<std::pair<std::string, T>>& known, std::string_view stored,
                      int width) {
    const std::string key = comparable(stored, width);
    // A blank stored field is never recognised.
    if (key.empty()) return std::nullopt;
    // The first match wins, and entries sit in learning order, so the language learned earlier
    // decides a text two languages share.
    for (const auto& [text, value] : known)
        if (text == key) return value;
    return std::nullopt;
}

template <class T>
void remember(std::vector<std::pair<std::string, T>>& known, std::string_view text, int width,
              T value) {
    std::string key = comparable(text, width);
    // Empty translations are not kept, so they can never match anything.
    if (!key.empty()) known.emplace_back(std::move(key), value);
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Mé" is three bytes but two
// characters.
std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The text cut or padded with blanks to exactly `width` characters.
std::string fixedWidth(std::string_view text, int width) {
    // Padding is counted in characters, not bytes, so names with accents still line up: "1st" at
    // width 4 becomes "1st ".
    std::string out = store::fitText(text, width);
    out.append(static_cast<std::size_t>(width) - characters(out), ' ');
    return out;
}

// The weekday W on or after `from`.
Long onOrAfter(Long from, int w) {
    const int r = weekday(from);
    // Example: from a Wednesday (r = 3) to Monday (w = 1) moves 7 - 2 = 5 days on. When w equals
    // r, `from` itself is returned.
    return w >= r ? from + (w - r) : from + 7 - (r - w);
}

NextDue date(std::int64_t day) {
    // Turns a 64-bit sum into a result, giving BeyondLastDate once it passes the last day number.
    if (!isDate(day)) return {0, RepeatError::BeyondLastDate};
    return {static_cast<Long>(day), RepeatError::None};
}

NextDue specificWeekday(const RepeatRule& rule, Long dueDate) {
    // The checks run in this order, so a rule that is both unknown and lacks a base reports the
    // rule fault.
    if (!rule.occurrence) return {0, RepeatError::UnknownOccurrence};
    if (rule.weekday < 0 || rule.weekday > 6) return {0, RepeatError::BadWeekday};
    if (!isDate(dueDate)) return {0, RepeatError::NoBaseDate};
    const YearMonthDay due = fromDayNumber(dueDate);
    // The target is always the month after the due date's month, and December rolls over to
    // January of the next year.
    const int year = due.month == 12 ? due.year + 1 : due.year;
    const int month = due.month == 12 ? 1 : due.month + 1;
    const Long first = dayNumber(year, month, 1);
    // A zero from dayNumber means the first of that month is past the range, as after December
    // 9999.
    if (first == 0) return {0, RepeatError::BeyondLastDate};
    const std::int64_t last = std::int64_t{first} + daysInMonth(year, month) - 1;
    if (!isDate(last)) return {0, RepeatError::BeyondLastDate};
    if (*rule.occurrence == Occurrence::Last) {
        const int r = weekday(static_cast<Long>(last));
        // Steps back from the month's last day. If the last day is a Thursday (4), a Monday (1) is
        // 3 days earlier; a Saturday (6) is 4 + 7 - 6 = 5 days earlier.
        return date(r >= rule.weekday ? last - (r - rule.weekday) : last - (r + 7 - rule.weekday));
    }
    const int k = static_cast<int>(*rule.occurrence);
    // The k-th weekday is the first one on or after day 1 + 7(k - 1). The 2nd Tuesday therefore
    // falls on the 8th to 14th, and the 4th one never leaves the month.
    return date(onOrAfter(first + 7 * (k - 1), rule.weekday));
}

NextDue setWeekdays(const RepeatRule& rule, Long dueDate) {
    if (!isDate(dueDate)) return {0, RepeatError::NoBaseDate};
    // Tries the next seven days in turn. If a step passes the last date, the scan stops with an
    // error instead of skipping ahead.
    for (int step = 1; step <= 7; ++step) {
        const std::int64_t day = std::int64_t{dueDate} + step;
        if (!isDate(day)) return {0, RepeatError::BeyondLastDate};
        if (rule.days[static_cast<std::size_t>(weekday(static_cast<Long>(day)))]) return date(day);
    }
    // With no day flagged the loop finds nothing, and the result is the same weekday a week on,
    // already checked at step 7.
    return date(std::int64_t{dueDate} + 7);
}

NextDue counting(RepeatType type, int n, Long dueDate, Long today) {
    // A negative N is refused before any base is checked.
    if (n < 0) return {0, RepeatError::BadNumber};
    // Types 3 to 5 count from the due date and 6 to 8 from today.
    const Long base = countsFromDueDate(type) ? dueDate : today;
    if (!isDate(base)) return {0, RepeatError::NoBaseDate};
    switch (countingIndex(type) % 3) {
        case 0:
            return date(std::int64_t{base} + n);
        case 1:
            // Multiplying in 64 bits keeps 7N from overflowing before date() range-checks the sum.
            return date(std::int64_t{base} + std::int64_t{7} * n);
        default: {
            const Long moved = addMonths(base, n);
            // Here addMonths returns 0 only for a target out of range, because the base was
            // already checked.
            return {moved, moved == 0 ? RepeatError::BeyondLastDate : RepeatError::None};
        }
    }
}

}  // namespace

std::string_view storedTypeText(RepeatType type) {
    // The stored type is always English, whatever the station's language, so typeOfStoredText can
    // compare it exactly.
    return kTypeTexts[index(type)];
}

std::optional<RepeatType> typeOfStoredText(std::string_view stored) {
    // Only trailing blanks are forgiven. Leading blanks or a different letter case leave the type
    // unknown.
    const std::string text = store::trimRight(stored);
    for (int i = 0; i < kRepeatTypeCount; ++i)
        if (kTypeTexts[i] == text) return static_cast<RepeatType>(i + 1);
    return std::nullopt;
}

bool isCountingType(RepeatType type) {
    // Relies on the counting types being numbered 3 to 8 in a row (3 to 5 in countsFromDueDate
    // below).
    return type >= RepeatType::DaysAfterDue && type <= RepeatType::MonthsAfterConcluded;
}

bool countsFromDueDate(RepeatType type) {
    return type >= RepeatType::DaysAfterDue && type <= RepeatType::MonthsAfterDue;
}

std::string_view typeTip(RepeatType type) {
    return kTypeTips[index(type)];
}

std::string_view occurrenceText(Occurrence which) {
    return kOccurrences[static_cast<int>(which) - 1];
}

std::string_view weekdayName(int day) {
    // Out-of-range numbers give an empty text instead of reading outside the table.
    return day >= 0 && day < 7 ? kWeekdays[day] : std::string_view{};
}

std::string_view unitText(RepeatType countingType) {
    // Non-counting types have no unit and give an empty text.
    return isCountingType(countingType) ? kUnits[countingIndex(countingType) % 3]
                                        : std::string_view{};
}

std::string_view afterText(RepeatType countingType) {
    if (!isCountingType(countingType)) return {};
    return countsFromDueDate(countingType) ? kAfterDue : kAfterConcluded;
}

// ---- Known texts ----

RuleTexts::RuleTexts() {
    // The English texts are learned first, so they take precedence over every language.
    learn(IdentityTranslator());
}

// Delegating first puts English ahead of all the given languages, which follow in order; null
// entries are skipped.
RuleTexts::RuleTexts(std::span<const Translator* const> languages) : RuleTexts() {
    for (const Translator* language : languages)
        if (language) learn(*language);
}

// Lets callers write RuleTexts{&translator}, as describeRepeat does.
RuleTexts::RuleTexts(std::initializer_list<const Translator*> languages)
    : RuleTexts(std::span<const Translator* const>(languages.begin(), languages.size())) {}

void RuleTexts::learn(const Translator& language) {
    // Each occurrence is learned with its value k + 1 and each weekday with 0 to 6, both compared
    // at their field's width.
    for (int k = 0; k < kOccurrenceCount; ++k)
        remember(occurrences_, language.translate(kOccurrences[k]), kWeekInMonthChars,
                 static_cast<Occurrence>(k + 1));
    for (int day = 0; day < 7; ++day)
        remember(weekdays_, language.translate(kWeekdays[day]), kWeekDayChars, day);
}

std::optional<Occurrence> RuleTexts::occurrence(std::string_view stored) const {
    return find(occurrences_, stored, kWeekInMonthChars);
}

std::optional<int> RuleTexts::weekday(std::string_view stored) const {
    return find(weekdays_, stored, kWeekDayChars);
}

// ---- Reading and writing ----

RepeatRule readRule(const Assignment& a, const RuleTexts& texts) {
    RepeatRule rule;
    // Number and weekday are copied unchecked. Values out of range surface later as BadNumber or
    // BadWeekday from nextDueDate.
    rule.type = typeOfStoredText(a.RepeatType);
    rule.number = a.RepNumber;
    for (std::size_t day = 0; day < rule.days.size(); ++day)
        rule.days[day] = a.SetDayRept[day] != 0;
    // The weekday comes from ASS:DayNo, not from the ASS:WeekDay name, which only the description
    // reads.
    rule.weekday = a.DayNo;
    rule.occurrence = texts.occurrence(a.WeekInMonth);
    return rule;
}

void writeRule(const RepeatRule& rule, const Translator& translator, Assignment& a) {
    // A rule without a type leaves every field untouched.
    if (!rule.type) return;
    const RepeatType type = *rule.type;
    a.RepeatType = std::string(storedTypeText(type));
    const bool specific = type == RepeatType::SpecificWeekday;
    // RepNumber is kept only for counting types and zeroed for the others.
    a.RepNumber = isCountingType(type) ? static_cast<Short>(rule.number) : Short{0};
    for (std::size_t day = 0; day < a.SetDayRept.size(); ++day)
        a.SetDayRept[day] = type == RepeatType::SetWeekdays && rule.days[day] ? 1 : 0;
    // Types other than Specific Weekday clear all three of its fields and stop here.
    if (!specific) {
        a.WeekDay.clear();
        a.DayNo = 0;
        a.WeekInMonth.clear();
        return;
    }
    // Without an occurrence, ASS:WeekInMonth keeps its old text.
    if (rule.occurrence)
        a.WeekInMonth = store::fitText(translator.translate(occurrenceText(*rule.occurrence)),
                                       kWeekInMonthChars);
    a.DayNo = static_cast<Byte>(rule.weekday);
    a.WeekDay = store::fitText(translator.translate(weekdayName(rule.weekday)), kWeekDayChars);
}

// ---- Next due date ----

Long addMonths(Long base, int months) {
    // Anything that is not a date gives 0.
    if (!isDate(base)) return 0;
    const YearMonthDay from = fromDayNumber(base);
    // Months counted from January of year 0, so that year and month follow by division.
    std::int64_t target = std::int64_t{from.year} * 12 + (from.month - 1) + months;
    // Only targets in years 1800 to 9999 are worked out; any other target gives 0.
    if (target < std::int64_t{1800} * 12 || target >= std::int64_t{10000} * 12) return 0;
    const auto year = [&] { return static_cast<int>(target / 12); };
    const auto month = [&] { return static_cast<int>(target % 12) + 1; };
    // Both lambdas read `target`, so the increment moves year and month together. Example: 31
    // January 2024 + 1 gives February, which lacks day 31, so March 31. A month after a month
    // shorter than 31 days always has 31, so the day then exists.
    if (from.day > daysInMonth(year(), month()))
        ++target;  // a day the target month lacks: that day of the month after it
    // Still checked against the day-number range.
    return dateOrNone(dayNumber(year(), month(), from.day));
}

NextDue nextDueDate(const RepeatRule& rule, Long dueDate, Long today) {
    if (!rule.type) return {0, RepeatError::UnknownType};
    switch (*rule.type) {
        case RepeatType::NoRepeats:
            return {0, RepeatError::NotRepeating};
        case RepeatType::SpecificWeekday:
            return specificWeekday(rule, dueDate);
        case RepeatType::SetWeekdays:
            return setWeekdays(rule, dueDate);
        // The remaining types, 3 to 8, all count.
        default:
            return counting(*rule.type, rule.number, dueDate, today);
    }
}

// ---- Description ----

std::string describeRepeat(const Assignment& a, const Translator& translator) {
    // Only English and the translator's own language are recognised here. Names stored in any
    // other language are shown as stored.
    return describeRepeat(a, translator, RuleTexts{&translator});
}

std::string describeRepeat(const Assignment& a, const Translator& translator,
                           const RuleTexts& texts, bool textFile) {
    const std::optional<RepeatType> type = typeOfStoredText(a.RepeatType);
    if (!type || *type == RepeatType::NoRepeats) return {};
    if (*type == RepeatType::SetWeekdays)
        return textFile ? std::string() : translator.translate(kTypeTexts[index(*type)]);
    // Example: WeeksAfterDue with RepNumber 3 gives "Due every 3 week(s) after previous due date."
    if (isCountingType(*type))
        return translator.translate("Due every") + " " + std::to_string(a.RepNumber) +
               translator.translate(kEveryEndings[countingIndex(*type)]);
    // Only Specific Weekday reaches this point. A recognised name is retranslated, and an unknown
    // one is shown raw.
    const std::optional<Occurrence> which = texts.occurrence(a.WeekInMonth);
    const std::optional<int> day = texts.weekday(a.WeekDay);
    const std::string occurrence =
        which ? translator.translate(occurrenceText(*which)) : a.WeekInMonth;
    const std::string weekdayText = day ? translator.translate(weekdayName(*day)) : a.WeekDay;
    // Fixed widths line up the columns, as in "Due the 1st  Monday    of every month."
    return translator.translate("Due the") + " " + fixedWidth(occurrence, kWeekInMonthChars) + " " +
           fixedWidth(weekdayText, kWeekDayChars) + translator.translate(" of every month.");
}

std::string repeatErrorText(RepeatError error, const Assignment& a, const Translator& tr) {
    switch (error) {
        // No repeats is not a fault, so it has no message.
        case RepeatError::None:
        case RepeatError::NotRepeating:
            return {};
        case RepeatError::UnknownType:
            // Messages quote the stored field without its trailing blanks.
            return mergeString(tr.translate("The repeat type \"%1\" is not known."),
                               {store::trimRight(a.RepeatType)});
        case RepeatError::UnknownOccurrence:
            return mergeString(
                tr.translate("The occurrence \"%1\" of the repeat rule is not known. The due "
                             "date was not changed."),
                {store::trimRight(a.WeekInMonth)});
        case RepeatError::BadWeekday:
            return mergeString(
                tr.translate("The weekday number %1 of the repeat rule is not known. The due "
                             "date was not changed."),
                {std::to_string(a.DayNo)});
        case RepeatError::BadNumber:
            return mergeString(
                tr.translate("The repeat number %1 is below 0. The due date was not changed."),
                {std::to_string(a.RepNumber)});
        case RepeatError::NoBaseDate:
            return tr.translate(
                "There is no due date to repeat from. The due date was not changed.");
        case RepeatError::BeyondLastDate:
            return tr.translate(
                "The next due date would lie after 31 December 9999. The due date was not "
                "changed.");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

}  // namespace tp::assign
