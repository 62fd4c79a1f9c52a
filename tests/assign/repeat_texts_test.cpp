// The texts of a repeat rule: the description in English and through the shipped French file,
// stored occurrence and weekday names recognised whichever language wrote them, the rule written
// into and read back from the six fields, and the shipped languages found in their folder.
#include <gtest/gtest.h>

#include <fstream>

#include "assign/repeat.h"
#include "assign/repeat_languages.h"
#include "shell/translation.h"
#include "support/station_harness.h"
#include "support/temp_folder.h"

namespace tp::assign {
namespace {

namespace fs = std::filesystem;

// The shipped translation folder in the source tree, read both for the French file and for the
// folder scan.
const fs::path kTranslations = fs::path(TP_SOURCE_DIR) / "resources" / "translations";

// Each test gets an English translator that returns texts unchanged, plus the shipped French file
// loaded before the test.
class RepeatTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT stops the test when the French file fails to load, printing the translator's
        // error text instead of a run of wrong French strings.
        ASSERT_EQ(french.initTranslator(shell::kFrenchTranslations, shell::FileChoice::AsNamed),
                  shell::kTranslatorOk)
            << french.errorText();
    }

    // Stores the type as text and N as RepNumber, as a record would hold them; other fields keep
    // their defaults.
    static Assignment rule(std::string_view type, int n = 0) {
        Assignment a;
        a.RepeatType = std::string(type);
        a.RepNumber = static_cast<Short>(n);
        return a;
    }
    // DayNo is set beside the texts; the "5th Someday" row shows that the description prints the
    // stored texts as they are.
    static Assignment specific(std::string_view occurrence, std::string_view weekday, Byte dayNo) {
        Assignment a = rule("Specific Weekday");
        a.WeekInMonth = std::string(occurrence);
        a.WeekDay = std::string(weekday);
        a.DayNo = dayNo;
        return a;
    }

    IdentityTranslator english;
    shell::FileTranslator french{kTranslations, "C"};
};

// Specific-weekday descriptions pad the occurrence to four characters and the weekday to nine:
// "2nd" gets one space of padding plus the separator, and "Tuesday" gets two plus the separator.
// Set Weekdays is described by its type name, while No Repeats and an unknown type give an empty
// text.
TEST_F(RepeatTexts, DescriptionsInEnglish) {
    const struct {
        Assignment a;
        const char* text;
    } cases[] = {
        {rule("Days after Last Due", 3), "Due every 3 day(s) after previous due date."},
        {rule("Weeks after Last Due", 7), "Due every 7 week(s) after previous due date."},
        {rule("Months after Last Due", 999), "Due every 999 month(s) after previous due date."},
        {rule("Days after Concluded", 10), "Due every 10 day(s) after concluded last time."},
        {rule("Weeks after Concluded", 1), "Due every 1 week(s) after concluded last time."},
        {rule("Months after Concluded", 12), "Due every 12 month(s) after concluded last time."},
        {specific("2nd", "Tuesday", 2), "Due the 2nd  Tuesday   of every month."},
        {specific("Last", "Wednesday", 3), "Due the Last Wednesday of every month."},
        {specific("5th", "Someday", 2), "Due the 5th  Someday   of every month."},
        {rule("Set Weekdays"), "Set Weekdays"},
        {rule("No Repeats"), ""},
        {rule("Fortnightly"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeRepeat(c.a, english), c.text) << c.a.RepeatType;
}

TEST_F(RepeatTexts, TheTextFileLeavesSetWeekdaysEmpty) {
    // With the last argument true, Set Weekdays describes as empty while counting types keep their
    // sentence.
    EXPECT_EQ(describeRepeat(rule("Set Weekdays"), english, RuleTexts(), true), "");
    EXPECT_EQ(describeRepeat(rule("Days after Last Due", 2), english, RuleTexts(), true),
              "Due every 2 day(s) after previous due date.");
}

// Stored English names are shown translated and padded the same way: "2e" and "Mardi" fill four
// and nine characters.
TEST_F(RepeatTexts, DescriptionsInFrenchShowEnglishStoredNamesInFrench) {
    EXPECT_EQ(describeRepeat(rule("Days after Last Due", 3), french),
              "Échéance 3 jour(s) après l’échéance précédente.");
    EXPECT_EQ(describeRepeat(rule("Set Weekdays"), french), "Jours de semaine choisis");
    EXPECT_EQ(describeRepeat(specific("2nd", "Tuesday", 2), french),
              "Échéance le 2e   Mardi     de chaque mois.");
    EXPECT_EQ(describeRepeat(specific("Der.", "Vendredi", 5), french),
              "Échéance le Der. Vendredi  de chaque mois.");
}

// Without French in its RuleTexts, the English station prints the French texts as stored. With
// French included, they are read as Last and Friday and shown in English.
TEST_F(RepeatTexts, AnEnglishStationShowsFrenchStoredNamesInEnglishWhenItKnowsFrench) {
    const Assignment a = specific("Der.", "Vendredi", 5);
    EXPECT_EQ(describeRepeat(a, english), "Due the Der. Vendredi  of every month.");
    EXPECT_EQ(describeRepeat(a, english, RuleTexts{&french}),
              "Due the Last Friday    of every month.");
}

// Recognition ignores letter case and surrounding spaces. French texts are known only when the
// French translator is in the RuleTexts, "5th" is no occurrence in either language, and weekday
// numbers start at 0 for Sunday.
TEST_F(RepeatTexts, StoredNamesAreRecognisedInEveryKnownLanguage) {
    const RuleTexts englishOnly;
    const RuleTexts both{&french};
    const struct {
        const char* stored;
        std::optional<Occurrence> byEnglish;
        std::optional<Occurrence> byBoth;
    } occurrences[] = {
        {"1st", Occurrence::First, Occurrence::First},
        {"4th", Occurrence::Fourth, Occurrence::Fourth},
        {"LAST", Occurrence::Last, Occurrence::Last},
        {" Last ", Occurrence::Last, Occurrence::Last},
        {"1er", std::nullopt, Occurrence::First},
        {"2e", std::nullopt, Occurrence::Second},
        {"Der.", std::nullopt, Occurrence::Last},
        {"5th", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : occurrences) {
        EXPECT_EQ(englishOnly.occurrence(c.stored), c.byEnglish) << c.stored;
        EXPECT_EQ(both.occurrence(c.stored), c.byBoth) << c.stored;
    }
    EXPECT_EQ(both.weekday("Sunday"), 0);
    EXPECT_EQ(both.weekday("Dimanche"), 0);
    EXPECT_EQ(both.weekday("mercredi"), 3);
    EXPECT_EQ(englishOnly.weekday("Mercredi"), std::nullopt);
    EXPECT_EQ(both.weekday("Someday"), std::nullopt);
}

// The field holds four characters of occurrence and nine of weekday, so "Dernière" is stored as
// "Dern" and "Mittwochabend" as "Mittwocha". Recognition matches those cut texts to the
// translations they were cut from.
TEST_F(RepeatTexts, ATranslationLongerThanTheFieldIsRecognisedAsTheStoreCutIt) {
    shell::test::MapTranslator wordy;
    wordy.texts = {{"Last", "Dernière"}, {"Wednesday", "Mittwochabend"}};
    const RuleTexts texts{&wordy};
    EXPECT_EQ(texts.occurrence("Dern"), Occurrence::Last);
    EXPECT_EQ(texts.weekday("Mittwocha"), 3);

    Assignment a;
    RepeatRule rule;
    rule.type = RepeatType::SpecificWeekday;
    rule.occurrence = Occurrence::Last;
    rule.weekday = 3;
    // writeRule cuts the translated texts to the field widths, and readRule gives back the same
    // rule from them.
    writeRule(rule, wordy, a);
    EXPECT_EQ(a.WeekInMonth, "Dern");
    EXPECT_EQ(a.WeekDay, "Mittwocha");
    EXPECT_EQ(readRule(a, texts), rule);
}

// Every type written over a record that holds every field, then read back in another language.
TEST_F(RepeatTexts, WritingARuleKeepsOnlyTheFieldsItsTypeUses) {
    // A record that holds a value in every repeat field. It is copied fresh before each write, so
    // each write must clear what its type doesn't use.
    Assignment full = specific("3rd", "Thursday", 4);
    full.RepNumber = 5;
    full.SetDayRept = {1, 1, 0, 0, 0, 0, 1};

    RepeatRule weekday;
    weekday.type = RepeatType::SpecificWeekday;
    weekday.occurrence = Occurrence::Second;
    weekday.weekday = 2;
    Assignment a = full;
    // A French write stores French texts and the weekday number, and clears N and the day flags.
    // English-only texts can't read "2e" back.
    writeRule(weekday, french, a);
    EXPECT_EQ(a.RepeatType, "Specific Weekday");
    EXPECT_EQ(a.WeekInMonth, "2e");
    EXPECT_EQ(a.WeekDay, "Mardi");
    EXPECT_EQ(a.DayNo, 2);
    EXPECT_EQ(a.RepNumber, 0);
    EXPECT_EQ(a.SetDayRept, (std::array<Byte, 7>{}));
    EXPECT_EQ(readRule(a, RuleTexts{&french}), weekday);
    EXPECT_EQ(readRule(a, RuleTexts()).occurrence, std::nullopt);

    RepeatRule months;
    months.type = RepeatType::MonthsAfterConcluded;
    months.number = 999;
    a = full;
    // A counting type keeps N and clears the weekday texts, DayNo and the day flags.
    writeRule(months, english, a);
    EXPECT_EQ(a.RepeatType, "Months after Concluded");
    EXPECT_EQ(a.RepNumber, 999);
    EXPECT_EQ(a.SetDayRept, (std::array<Byte, 7>{}));
    EXPECT_TRUE(a.WeekDay.empty() && a.WeekInMonth.empty() && a.DayNo == 0);

    RepeatRule days;
    days.type = RepeatType::SetWeekdays;
    days.days = {false, true, false, false, true, false, false};
    a = full;
    // Flags are stored as bytes 0 and 1 by weekday, Sunday first.
    writeRule(days, english, a);
    EXPECT_EQ(a.SetDayRept, (std::array<Byte, 7>{0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(a.RepNumber, 0);
    EXPECT_TRUE(a.WeekDay.empty() && a.WeekInMonth.empty() && a.DayNo == 0);
    EXPECT_EQ(readRule(a, RuleTexts()), days);

    RepeatRule none;
    none.type = RepeatType::NoRepeats;
    a = full;
    // No Repeats leaves only the type text: the record equals a default one with just RepeatType
    // set.
    writeRule(none, english, a);
    Assignment cleared;
    cleared.RepeatType = "No Repeats";
    EXPECT_EQ(a, cleared);

    a = full;
    writeRule(RepeatRule{}, english, a);  // no type: nothing to write
    EXPECT_EQ(a, full);

    weekday.occurrence.reset();  // no occurrence chosen: the stored text stays
    a = full;
    // The weekday is still written from the rule, so WeekDay changes to "Tuesday" while
    // WeekInMonth keeps "3rd".
    writeRule(weekday, english, a);
    EXPECT_EQ(a.WeekInMonth, "3rd");
    EXPECT_EQ(a.WeekDay, "Tuesday");
}

// The last Friday of April 2026, the month after the 10 March due date, is 24 April.
TEST_F(RepeatTexts, AFrenchStoredRuleGivesTheSameDateAtAnEnglishStationThatKnowsFrench) {
    const Assignment a = specific("Der.", "Vendredi", 5);
    const Long due = dayNumber(2026, 3, 10);
    const NextDue known = nextDueDate(readRule(a, RuleTexts{&french}), due, due);
    EXPECT_EQ(known.date, dayNumber(2026, 4, 24));
    // Not knowing the text is an error, never an earlier date.
    const NextDue unknown = nextDueDate(readRule(a, RuleTexts()), due, due);
    EXPECT_EQ(unknown.error, RepeatError::UnknownOccurrence);
    EXPECT_EQ(unknown.date, 0);
    // The error text quotes the stored text: straight double quotes in English, guillemets with
    // no-break spaces in French.
    EXPECT_NE(repeatErrorText(unknown.error, a, english).find("\"Der.\""), std::string::npos);
    EXPECT_NE(repeatErrorText(unknown.error, a, french).find("«\u00A0Der.\u00A0»"),
              std::string::npos);
}

// The folder scan loads each shipped translation file, reports problems into faults, and knows
// French and English names together.
TEST(ShippedRuleTexts, KnowEveryTranslationFileInTheFolder) {
    IdentityTranslator english;
    std::vector<std::string> faults;
    const RuleTexts texts = shippedRuleTexts(kTranslations, english, &faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(texts.occurrence("Der."), Occurrence::Last);
    EXPECT_EQ(texts.occurrence("Last"), Occurrence::Last);
    EXPECT_EQ(texts.weekday("Dimanche"), 0);
}

// A broken .ltf file is reported by name while the French file beside it still loads. notes.txt is
// neither reported nor read, because "Zule", the four-character cut of its "Zuletzt", is not
// recognised.
TEST(ShippedRuleTexts, ABrokenFileIsReportedAndTheOthersStillKnown) {
    test::TempFolder folder;
    fs::copy_file(kTranslations / shell::kFrenchTranslations,
                  folder.path() / shell::kFrenchTranslations);
    std::ofstream(folder.path() / "broken.ltf") << "not a translation file\n";
    std::ofstream(folder.path() / "notes.txt") << "\"Last\" = \"Zuletzt\"\n";
    IdentityTranslator english;
    std::vector<std::string> faults;
    const RuleTexts texts = shippedRuleTexts(folder.path(), english, &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults.front().find("broken.ltf"), std::string::npos) << faults.front();
    EXPECT_EQ(texts.occurrence("Der."), Occurrence::Last);
    EXPECT_EQ(texts.occurrence("Zule"), std::nullopt);
}

}  // namespace
}  // namespace tp::assign
