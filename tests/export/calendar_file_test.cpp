// The iCalendar text read back by readers we did not write: python3-icalendar parses the file and
// python3-dateutil's rrulestr expands every RRULE for two years, and the dates must be the ones the
// program's own repeat engine gives when the assignment is concluded again and again. A table of
// rules names which are written as RRULE (month ends, last weekdays, unsynchronised start dates);
// sweeps over month ends, every occurrence and weekday, and weekday sets check that no RRULE that
// is written disagrees. Escaping and folding are checked on the raw bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "export/calendar_file.h"
#include "export/calendar_recurrence.h"
#include "export/export_fixture.h"
#include "export/ics_text.h"
#include "store/dates.h"
#include "support/temp_folder.h"

namespace tp::exporting {
namespace {

using assign::Occurrence;
using assign::RepeatRule;
using assign::RepeatType;

// 731 days is 365 + 366.
constexpr int kHorizonDays = 731;  // two years, a leap day included

// The due dates concluding the assignment again and again gives, from `due` on, within the horizon.
std::string engineDates(const RepeatRule& rule, Long due) {
    // The list starts with the due date itself. Each step passes the current date as both
    // arguments to `nextDueDate`, as if the assignment were concluded on the day it fell due. The
    // loop stops on an error, past the horizon, or when the date fails to advance, which keeps a
    // rule like "every 0 days" from looping forever.
    std::string dates = icsDate(due);
    Long day = due;
    for (;;) {
        const assign::NextDue next = assign::nextDueDate(rule, day, day);
        if (!next.ok() || next.date > due + kHorizonDays || next.date <= day) break;
        dates += "," + icsDate(next.date);
        day = next.date;
    }
    return dates;
}

// Builds a counting rule such as "every n days after due".
RepeatRule counting(RepeatType type, int n) {
    RepeatRule r;
    r.type = type;
    r.number = n;
    return r;
}

// In the cases below, weekday 0 is Sunday, 2 is Tuesday and 5 is Friday.
RepeatRule weekdayRule(Occurrence occurrence, int weekday) {
    RepeatRule r;
    r.type = RepeatType::SpecificWeekday;
    r.occurrence = occurrence;
    r.weekday = weekday;
    return r;
}

// `days` is indexed by the same weekday numbers; an empty list flags no day.
RepeatRule weekdaySet(std::initializer_list<int> days) {
    RepeatRule r;
    r.type = RepeatType::SetWeekdays;
    for (const int d : days)
        r.days[static_cast<std::size_t>(d)] = true;
    return r;
}

// `kind` is what `calendarRecurrence` must return for the rule starting at `due`.
struct Case {
    const char* name;
    RepeatRule rule;
    Long due;
    RecurrenceKind kind;
};

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

Long ymd(int y, int m, int d) {
    return dayNumber(y, m, d);
}

// Entries are written through `calendarText` with a fixed identity and timestamp. This lets each
// test compute the UIDs itself with `assignmentUid(n, "f00d.taskpilot")`.
class CalendarFileTest : public ::testing::Test {
  protected:
    // The name "Case n" and the number n tie each entry to its UID. `writeRule` stores the rule
    // into the assignment the way the program keeps it.
    CalendarEntry entry(Long number, const RepeatRule& rule, Long due) {
        CalendarEntry e;
        e.assignment.AssignNumber = number;
        e.assignment.Name = "Case " + std::to_string(number);
        e.assignment.DueDate = due;
        e.assignment.Priority = 5;
        e.assignment.RepeatType = "No Repeats";
        assign::writeRule(rule, english, e.assignment);
        return e;
    }

    std::filesystem::path write(const std::vector<CalendarEntry>& entries,
                                CalendarLayout layout = {}) {
        // The file is opened in binary mode so the CR LF line endings reach the disk unchanged for
        // the byte-level checks.
        const CalendarContext context{"f00d.taskpilot", "20261213T120000Z", english, texts,
                                      localMorningUtc};
        const std::filesystem::path file = folder.path() / "out.ics";
        std::ofstream(file, std::ios::binary) << calendarText(entries, layout, context);
        return file;
    }

    // Writes one entry per rule and checks every RRULE written against the engine; returns the
    // facts. `kinds` gets the kind written for each entry.
    std::map<std::string, std::string> checkAgainstEngine(
        const std::vector<std::pair<RepeatRule, Long>>& rules) {
        // Entries are numbered from 1 in the order of `rules`, and the UID lookup below uses the
        // same numbering.
        std::vector<CalendarEntry> entries;
        for (std::size_t i = 0; i < rules.size(); ++i)
            entries.push_back(entry(static_cast<Long>(i + 1), rules[i].first, rules[i].second));
        const auto facts = test::icsFacts(write(entries), kHorizonDays);
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const std::string uid = assignmentUid(static_cast<Long>(i + 1), "f00d.taskpilot");
            const auto& [rule, due] = rules[i];
            const auto dates = facts.find(uid + "|dates");
            if (dates == facts.end()) continue;  // no RRULE: written as the one next occurrence
            // The expansion of the written RRULE over two years must equal, date for date, what
            // the engine gives from the same due date.
            EXPECT_EQ(dates->second, engineDates(rule, due))
                << "entry " << i + 1 << " due " << icsDate(due) << " rrule "
                << facts.at(uid + "|rrule") << " type " << static_cast<int>(*rule.type)
                << " number " << rule.number;
        }
        return facts;
    }

    IdentityTranslator english;
    assign::RuleTexts texts;
    tp::test::TempFolder folder;
};

TEST_F(CalendarFileTest, RulesAreWrittenAsRruleExactlyWhereTheCalendarGivesTheSameDates) {
    using enum RecurrenceKind;
    // Each case is an entry numbered by its position, so "Mon+Thu from a Tuesday" is entry 18 and
    // "every 3 days after concluded" is entry 21. Exact cases must carry an RRULE and DTSTART and
    // no description. Described cases carry a description and neither. None carries neither. Every
    // case keeps its own due date.
    const Case cases[] = {
        {"every 3 days", counting(RepeatType::DaysAfterDue, 3), ymd(2026, 3, 10), Exact},
        {"every 2 weeks", counting(RepeatType::WeeksAfterDue, 2), ymd(2026, 3, 10), Exact},
        {"31 Jan + 1 month", counting(RepeatType::MonthsAfterDue, 1), ymd(2026, 1, 31), Exact},
        {"29 Jan + 1 month", counting(RepeatType::MonthsAfterDue, 1), ymd(2026, 1, 29), Exact},
        {"31 Jan + 2 months", counting(RepeatType::MonthsAfterDue, 2), ymd(2026, 1, 31), Described},
        {"30 Jan + 2 months", counting(RepeatType::MonthsAfterDue, 2), ymd(2026, 1, 30), Exact},
        {"30 Nov + 3 months", counting(RepeatType::MonthsAfterDue, 3), ymd(2026, 11, 30),
         Described},
        {"29 Feb + 12 months", counting(RepeatType::MonthsAfterDue, 12), ymd(2028, 2, 29),
         Described},
        {"31 Mar + 12 months", counting(RepeatType::MonthsAfterDue, 12), ymd(2026, 3, 31), Exact},
        {"15 Jan + 3 months", counting(RepeatType::MonthsAfterDue, 3), ymd(2026, 1, 15), Exact},
        {"2nd Tuesday on one", weekdayRule(Occurrence::Second, 2), ymd(2026, 3, 10), Exact},
        {"last Friday on one", weekdayRule(Occurrence::Last, 5), ymd(2026, 4, 24), Exact},
        {"last Friday from a Tuesday", weekdayRule(Occurrence::Last, 5), ymd(2026, 3, 10),
         Described},
        {"1st Sunday on one", weekdayRule(Occurrence::First, 0), ymd(2026, 3, 1), Exact},
        {"4th Thursday, also the last", weekdayRule(Occurrence::Fourth, 4), ymd(2026, 3, 26),
         Exact},
        {"last Tuesday, the 5th", weekdayRule(Occurrence::Last, 2), ymd(2026, 3, 31), Exact},
        {"4th Tuesday from the 5th", weekdayRule(Occurrence::Fourth, 2), ymd(2026, 3, 31),
         Described},
        {"Mon+Thu from a Tuesday", weekdaySet({1, 4}), ymd(2026, 3, 10), Described},
        {"Mon+Thu from a Thursday", weekdaySet({1, 4}), ymd(2026, 3, 12), Exact},
        {"no weekday flagged", weekdaySet({}), ymd(2026, 3, 10), Exact},
        {"every 3 days after concluded", counting(RepeatType::DaysAfterConcluded, 3),
         ymd(2026, 3, 10), Described},
        {"weeks after concluded", counting(RepeatType::WeeksAfterConcluded, 1), ymd(2026, 3, 10),
         Described},
        {"months after concluded", counting(RepeatType::MonthsAfterConcluded, 1), ymd(2026, 3, 10),
         Described},
        {"every 0 days", counting(RepeatType::DaysAfterDue, 0), ymd(2026, 3, 10), Described},
        {"no repeats", counting(RepeatType::NoRepeats, 0), ymd(2026, 3, 10), None},
    };
    std::vector<std::pair<RepeatRule, Long>> rules;
    for (const Case& c : cases)
        rules.emplace_back(c.rule, c.due);
    const auto facts = checkAgainstEngine(rules);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string uid = assignmentUid(static_cast<Long>(i + 1), "f00d.taskpilot");
        EXPECT_EQ(calendarRecurrence(c.rule, c.due).kind, c.kind) << c.name;
        EXPECT_EQ(facts.count(uid + "|rrule"), c.kind == RecurrenceKind::Exact ? 1u : 0u) << c.name;
        EXPECT_EQ(facts.count(uid + "|dtstart"), c.kind == RecurrenceKind::Exact ? 1u : 0u)
            << c.name;
        EXPECT_EQ(facts.at(uid + "|due"), icsDate(c.due)) << c.name;
        const std::string description =
            facts.count(uid + "|description") ? facts.at(uid + "|description") : "";
        EXPECT_EQ(!description.empty(), c.kind == RecurrenceKind::Described) << c.name;
    }
    const std::string concluded = assignmentUid(21, "f00d.taskpilot") + "|description";
    EXPECT_EQ(facts.at(concluded), "Due every 3 day(s) after concluded last time.");
    EXPECT_EQ(facts.at(assignmentUid(18, "f00d.taskpilot") + "|description"),
              "Set Weekdays: Monday, Thursday");
}

TEST_F(CalendarFileTest, NoWrittenRruleDisagreesWithTheEngineOverMonthEndsAndWeekdays) {
    // There are 107 month-end due dates per step count: days 27 to month end over 2027 and 2028,
    // which is 53 + 54. Times 11 counts, that gives 1177. Every occurrence and weekday from each
    // March day adds 5 × 7 × 31 = 1085, and 200 random weekday sets bring the total to 2462.
    std::vector<std::pair<RepeatRule, Long>> rules;
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 24})
        for (int year = 2027; year <= 2028; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 27; day <= daysInMonth(year, month); ++day)
                    rules.emplace_back(counting(RepeatType::MonthsAfterDue, n),
                                       ymd(year, month, day));
    for (int k = 1; k <= 5; ++k)
        for (int w = 0; w < 7; ++w)
            for (int day = 1; day <= 31; ++day)
                rules.emplace_back(weekdayRule(static_cast<Occurrence>(k), w), ymd(2026, 3, day));
    // The seed is fixed so a failure can be replayed; it is printed with each failure. Each
    // weekday is flagged with a chance of one in three, and the start falls within the first 14
    // days of March 2026.
    const unsigned seed = 1913;
    std::mt19937 random(seed);
    for (int i = 0; i < 200; ++i) {
        RepeatRule r = weekdaySet({});
        for (auto& flag : r.days)
            flag = (random() % 3) == 0;
        rules.emplace_back(r, ymd(2026, 3, 1) + static_cast<Long>(random() % 14));
    }
    const auto facts = checkAgainstEngine(rules);
    int exact = 0;
    for (const auto& [key, value] : facts)
        if (key.ends_with("|rrule")) ++exact;
    // Both kinds occur, so the comparison above is not vacuous.
    EXPECT_GT(exact, static_cast<int>(rules.size()) / 3) << "seed " << seed;
    EXPECT_LT(exact, static_cast<int>(rules.size())) << "seed " << seed;
}

// The name and memo mix separators, a backslash, every line-ending form, 2- to 4-byte UTF-8
// characters, and a control byte. The memo is long enough to need several folds. The raw bytes are
// checked first, then the values as a reader parses them.
TEST_F(CalendarFileTest, TextIsEscapedFoldedAndEndsEveryLineWithCrLf) {
    CalendarEntry e = entry(7, counting(RepeatType::NoRepeats, 0), ymd(2026, 3, 10));
    e.assignment.Name = "Réunion; budget, Q1 \\ «Zoë» 日本語";
    e.assignment.GeneralMemo = "Line one\r\nLine two\rLine three\n" + std::string(120, 'x') +
                               "ü€😀" + repeated("é", 70) + "\x01 end";
    e.assignment.Priority = 1;
    e.projects = {"Ventes; Nord", "Qualité"};
    const std::filesystem::path file = write({e});

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t begin = 0;
    int continued = 0;
    // Every physical line must end in CR LF, be at most 75 bytes, and contain no bare CR or LF. A
    // continuation line starts with a space, and the byte after that space must not be a UTF-8
    // continuation byte (10xxxxxx).
    while (begin < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", begin);
        ASSERT_NE(end, std::string::npos) << "the file ends without CR LF";
        const std::string line = bytes.substr(begin, end - begin);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        // No physical line starts inside a UTF-8 character.
        if (line.size() > 1 && line[0] == ' ')
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        continued += line.starts_with(' ') ? 1 : 0;
        begin = end + 2;
    }
    // More than two continuation lines show that the long memo was actually folded.
    EXPECT_GT(continued, 2);

    const auto facts = test::icsFacts(file, kHorizonDays);
    const std::string uid = assignmentUid(7, "f00d.taskpilot");
    // The name comes back unchanged after escaping. The control byte \x01 is dropped from the
    // description, and each form of line break in the memo reads back the same way.
    EXPECT_EQ(facts.at(uid + "|summary"), e.assignment.Name);
    EXPECT_EQ(facts.at(uid + "|description"), "Line one\\nLine two\\nLine three\\n" +
                                                  std::string(120, 'x') + "ü€😀" +
                                                  repeated("é", 70) + " end");
    EXPECT_EQ(facts.at(uid + "|priority"), "1");
    EXPECT_EQ(facts.at(uid + "|status"), "NEEDS-ACTION");
    EXPECT_EQ(facts.at(uid + "|kind"), "VTODO");
    EXPECT_EQ(facts.at(uid + "|categories"), "Ventes; Nord / Qualité");
    EXPECT_EQ(facts.at("calendar|version"), "2.0");
}

TEST(IcsText, EscapesTextValues) {
    // Comma, semicolon and backslash get a backslash. CR LF, LF and CR each become \n. Tab and DEL
    // are dropped. Each malformed byte becomes U+FFFD, so the two-byte overlong form gives two
    // replacements.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a,b;c\\d", "a\\,b\\;c\\\\d"},
        {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
        {"tab\there\x7f", "tabhere"},
        {"bad \xC3 byte", "bad \xEF\xBF\xBD byte"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"ok é😀", "ok é😀"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(icsEscape(text), escaped) << text;
}

// Priorities 1 to 9 pass through unchanged. Anything outside that range becomes 0.
TEST(CalendarPriority, MapsOneToNineAndNothingElse) {
    for (int p = 1; p <= 9; ++p)
        EXPECT_EQ(calendarPriority(p), p);
    EXPECT_EQ(calendarPriority(0), 0);
    EXPECT_EQ(calendarPriority(10), 0);
}

}  // namespace
}  // namespace tp::exporting
