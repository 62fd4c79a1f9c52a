// Tests of the translation component: the file format (blanks kept inside quotes, escapes,
// comments) and every fault that rejects a file, loading and the file the locale selects, the
// choice of language and help file by the main frame, and merging values into translated texts.
#include "shell/translation.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tp::shell {
namespace {

namespace fs = std::filesystem;

// Exercises the translation component through its public functions and the files it reads.
// parseTranslations turns a file's text into entries, or into a fault with its line number and no
// entries. FileTranslator loads a named file from a folder: a French locale switches to the French
// file unless the call asks for the file as named, and a failed load keeps the entries already
// loaded. chooseLanguage picks the language file and help file from the locale and a language key,
// and mergeString puts values into a translated text. Test files go into temporary folders through
// writeFile, which truncates, so a test can rewrite a file it already loaded.
void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(TranslationFile, KeepsTextsExactlyAsQuoted) {
    // The input has bytes before a leading comment, mixes CRLF and LF line ends, has a blank line,
    // pads the header with blanks and indents a comment, and puts tabs or no blanks around "=";
    // all of it must parse.
    const auto parsed = parseTranslations(
        "\xEF\xBB\xBF# comment before the header\r\n"
        "\n"
        "  TASKPILOT translations 1  \r\n"
        "   # an indented comment\n"
        "\" Filter and Range Limits ignored.\" = \" Filtre et limites ignorés.\"\n"
        "\"Error: (%1) accessing %2.\"=\"Erreur (%1) lors de l’accès à %2.\"\r\n"
        "\t\"Say \\\"Hi\\\" & go\"\t=\t\"Dites « Salut » & partez\"  \n"
        "\"Windows® 95\\\\98\\\\NT\" = \"Windows® 95\\\\98\\\\NT\"\n"
        "\"Line one\\nLine two\\tend\" = \"Ligne un\\nLigne deux\\tfin\"\n"
        "\"&File\" = \"&Fichier\"");
    ASSERT_EQ(parsed.faultLine, 0) << parsed.fault;
    // Blanks inside the quotes are kept, and escapes are resolved in both texts: \" gives a quote,
    // a doubled backslash gives one backslash, and \n and \t give a line break and a tab.
    const TranslationEntries expected = {
        {" Filter and Range Limits ignored.", " Filtre et limites ignorés."},
        {"Error: (%1) accessing %2.", "Erreur (%1) lors de l’accès à %2."},
        {"Say \"Hi\" & go", "Dites « Salut » & partez"},
        {"Windows® 95\\98\\NT", "Windows® 95\\98\\NT"},
        {"Line one\nLine two\tend", "Ligne un\nLigne deux\tfin"},
        {"&File", "&Fichier"},
    };
    // Whole maps are compared, so an extra or missing entry fails as well as a wrong one.
    EXPECT_EQ(parsed.entries, expected);
}

TEST(TranslationFile, HeaderAloneIsAnEmptyFile) {
    // Comments before the header are allowed, and a header with no entries gives no fault and an
    // empty map.
    const auto parsed = parseTranslations("# English\nTASKPILOT translations 1\n");
    EXPECT_EQ(parsed.faultLine, 0);
    EXPECT_TRUE(parsed.entries.empty());
}

TEST(TranslationFile, EveryFaultRejectsTheFileWithItsLine) {
    const std::string header = "TASKPILOT translations 1\n\"Ok\" = \"Bien\"\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"# only a comment\n", 1},
        {"\"Ok\" = \"Bien\"\n", 1},
        {"TASKPILOT translations 2\n", 1},
        {header + "\"Open = \"Ouvrir\"\n", 3},
        {header + "\"Open\" = \"Ouvrir\n", 3},
        {header + "\"Open\" \"Ouvrir\"\n", 3},
        {header + "\"Open\" = Ouvrir\n", 3},
        {header + "Open = \"Ouvrir\"\n", 3},
        {header + "\"Open\" = \"Ouvrir\" # comment\n", 3},
        {header + "\"Open\" = \"Ouvrir\" \"Ouvre\"\n", 3},
        {header + "\"C:\\dir\" = \"C:\\dir\"\n", 3},
        {header + "\"Open\" = \"Ouv\trir\"\n", 3},
        {header + "\"\" = \"Rien\"\n", 3},
        {header + "\"Open\" = \"\"\n", 3},
        {header + "\"Ok\" = \"Bien\"\n", 3},
        {header + "\n\"Open\" = \"Ouvr\xE9\"\n", 4},
        {header + "\"Open\" = \"\xC0\xAF\"\n", 3},
        {header + "\"Open\" = \"\xED\xA0\x80\"\n", 3},
        {header + "\"Open\" = \"\xE2\x82\"\n", 3},
        {header + "\"Open\" = \"Ouvrir\\\"\n", 3},
    };
    // A fault discards every entry, including the valid "Ok" read before it, and always comes with
    // a fault text.
    for (const Case& c : cases) {
        const auto parsed = parseTranslations(c.text);
        EXPECT_EQ(parsed.faultLine, c.line) << c.text;
        EXPECT_FALSE(parsed.fault.empty()) << c.text;
        EXPECT_TRUE(parsed.entries.empty()) << c.text;
    }
}

// Each test gets a fresh folder whose English file holds only the header and whose French file
// translates only "Delete".
class TranslatorTest : public ::testing::Test {
  protected:
    test::TempFolder temp;
    const fs::path english = temp.path() / kEnglishTranslations;
    const fs::path french = temp.path() / kFrenchTranslations;

    void SetUp() override {
        writeFile(english, "TASKPILOT translations 1\n");
        writeFile(french, "TASKPILOT translations 1\n\"Delete\" = \"Suppression\"\n");
    }
};

// Outside a French locale nothing is loaded until initTranslator runs. Loading English after
// French replaces the entries, so "Delete" shows untranslated again.
TEST_F(TranslatorTest, LoadsTheNamedFileOutsideAFrenchLocale) {
    FileTranslator translator(temp.path(), "en_GB.UTF-8");
    EXPECT_EQ(translator.errorCode(), kTranslatorOk);
    EXPECT_EQ(translator.currentLangFile(), "");
    EXPECT_EQ(translator.initTranslator(kFrenchTranslations), kTranslatorOk);
    EXPECT_EQ(translator.currentLangFile(), french.string());
    EXPECT_EQ(translator.translate("Delete"), "Suppression");
    EXPECT_EQ(translator.translate("Update"), "Update");
    EXPECT_EQ(translator.initTranslator(kEnglishTranslations), kTranslatorOk);
    EXPECT_EQ(translator.translate("Delete"), "Delete");
}

TEST_F(TranslatorTest, FrenchLocaleSelectsTheFrenchFileUnlessAskedAsNamed) {
    // A French locale loads the French file even when English is asked for; AsNamed loads the file
    // actually named.
    FileTranslator translator(temp.path(), "fr_CA.UTF-8");
    EXPECT_EQ(translator.initTranslator(kEnglishTranslations), kTranslatorOk);
    EXPECT_EQ(translator.currentLangFile(), french.string());
    EXPECT_EQ(translator.translate("Delete"), "Suppression");
    EXPECT_EQ(translator.initTranslator(kEnglishTranslations, FileChoice::AsNamed), kTranslatorOk);
    EXPECT_EQ(translator.currentLangFile(), english.string());
    EXPECT_EQ(translator.translate("Delete"), "Delete");
}

TEST_F(TranslatorTest, FailedLoadReportsAndKeepsWhatWasLoaded) {
    // The "C" locale is not French, so every name loads as named.
    FileTranslator translator(temp.path(), "C");
    ASSERT_EQ(translator.initTranslator(kFrenchTranslations), kTranslatorOk);

    // A missing file, a malformed file and a folder named like a file each return an error and
    // leave the French entries in use.
    EXPECT_EQ(translator.initTranslator("DE_TPLM.LTF"), kTranslationFileMissing);
    EXPECT_EQ(translator.errorCode(), kTranslationFileMissing);
    EXPECT_NE(translator.errorText().find("DE_TPLM.LTF"), std::string::npos);
    EXPECT_EQ(translator.currentLangFile(), french.string());
    EXPECT_EQ(translator.translate("Delete"), "Suppression");

    writeFile(english, "TASKPILOT translations 1\n\"Delete\" = \"Delete\"\n\"Delete\" = \"X\"\n");
    EXPECT_EQ(translator.initTranslator(kEnglishTranslations), kTranslationFileMalformed);
    EXPECT_NE(translator.errorText().find("line 3"), std::string::npos) << translator.errorText();
    EXPECT_EQ(translator.translate("Delete"), "Suppression");

    fs::create_directory(temp.path() / "folder.ltf");
    EXPECT_EQ(translator.initTranslator("folder.ltf"), kTranslationFileMissing);

    // A later successful load clears the previous error text.
    EXPECT_EQ(translator.initTranslator(kFrenchTranslations), kTranslatorOk);
    EXPECT_EQ(translator.errorText(), "");
}

TEST(Locale, MessagesLocaleTakesTheFirstSetVariable) {
    using Vars = std::map<std::string, std::string, std::less<>>;
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value counts as unset, so the
    // second case gives "en_US" even though LANG is French. With none set the result is "".
    const std::pair<Vars, std::string> cases[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "de_DE"}}, "fr_FR.UTF-8"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}, {"LANG", "fr_FR"}}, "en_US"},
        {{{"LANG", "fr_BE.UTF-8"}}, "fr_BE.UTF-8"},
        {{}, ""},
    };
    for (const auto& [variables, expected] : cases)
        EXPECT_EQ(messagesLocale(MapEnvironment(variables)), expected) << expected;
}

TEST(Locale, RecognisesFrenchLocaleNames) {
    // The language part counts in any case, before "_", "." or "@". "fra", "fy_NL" and "de_FR" are
    // not French.
    for (const char* name : {"fr", "FR", "fr_FR", "fr_CA.UTF-8", "fr_FR@euro", "fr.UTF-8"})
        EXPECT_TRUE(isFrenchLocale(name)) << name;
    for (const char* name : {"", "C", "POSIX", "en_US.UTF-8", "fra", "fy_NL", "de_FR"})
        EXPECT_FALSE(isFrenchLocale(name)) << name;
}

TEST(Locale, LanguageFileIsTheLastElevenCharacters) {
    // The count is in characters, not bytes: the accented folder names don't shift the result, and
    // a shorter text comes back whole.
    EXPECT_EQ(languageFile("/opt/tp/translations/FR_TPLM.LTF"), "FR_TPLM.LTF");
    EXPECT_EQ(languageFile("/répertoire/é/xFR_TPLM.LTF"), "FR_TPLM.LTF");
    EXPECT_EQ(lastCharacters("àéîõü", 3), "îõü");
    EXPECT_EQ(lastCharacters("short", 11), "short");
    EXPECT_EQ(lastCharacters("", 11), "");
}

TEST(Language, ChoiceByLocaleLanguageKeyAndFiles) {
    struct Case {
        std::string name;
        std::string locale;
        std::string languageKey;
        bool frenchFile;
        bool englishFile;
        int error;
        std::string languageFile;
        std::string helpFile;
        std::string deleteShownAs;
    };
    const std::string en(kEnglishTranslations);
    const std::string fr(kFrenchTranslations);
    const std::string mainHelp(kMainHelpFile);
    const std::string englishHelp(kEnglishHelpFile);
    // A key of "English" in any case forces English and the English help file in a French locale.
    // Any other key changes nothing. A missing file gives an error and no language file. A forced
    // English with no English file keeps French loaded and reports the French file.
    const Case cases[] = {
        {"English locale", "en_US.UTF-8", "", true, true, 0, en, mainHelp, "Delete"},
        {"English locale, key English", "en_US", "English", true, true, 0, en, mainHelp, "Delete"},
        {"French locale", "fr_FR.UTF-8", "", true, true, 0, fr, mainHelp, "Suppression"},
        {"French locale, key other", "fr_FR", "French", true, true, 0, fr, mainHelp, "Suppression"},
        {"French locale, key English", "fr_FR", "English", true, true, 0, en, englishHelp,
         "Delete"},
        {"French locale, key english", "fr_FR", "english", true, true, 0, en, englishHelp,
         "Delete"},
        {"French locale, no French file", "fr_FR", "", false, true, kTranslationFileMissing, "",
         mainHelp, "Delete"},
        {"French locale, no French file, key English", "fr_FR", "English", false, true,
         kTranslationFileMissing, "", mainHelp, "Delete"},
        {"English locale, no French file", "en_US", "", false, true, 0, en, mainHelp, "Delete"},
        {"English locale, no English file", "en_US", "", true, false, kTranslationFileMissing, "",
         mainHelp, "Delete"},
        {"French forced English, no English file", "fr_FR", "English", true, false,
         kTranslationFileMissing, fr, mainHelp, "Suppression"},
    };
    for (const Case& c : cases) {
        test::TempFolder temp;
        if (c.englishFile) writeFile(temp.path() / en, "TASKPILOT translations 1\n");
        if (c.frenchFile)
            writeFile(temp.path() / fr, "TASKPILOT translations 1\n\"Delete\" = \"Suppression\"\n");
        FileTranslator translator(temp.path(), c.locale);
        const LanguageChoice choice = chooseLanguage(translator, c.languageKey);
        EXPECT_EQ(choice.error, c.error) << c.name;
        // The error text is empty exactly when the error is 0.
        EXPECT_EQ(choice.errorText.empty(), c.error == 0) << c.name;
        EXPECT_EQ(choice.languageFile, c.languageFile) << c.name;
        EXPECT_EQ(choice.helpFile, c.helpFile) << c.name;
        EXPECT_EQ(translator.translate("Delete"), c.deleteShownAs) << c.name;
    }
}

TEST(Merge, ValuesGoIntoTheTranslatedText) {
    test::TempFolder temp;
    writeFile(temp.path() / kFrenchTranslations,
              "TASKPILOT translations 1\n"
              "\"Error: (%1) accessing %2.\" = \"Erreur (%1) lors de l’accès à %2.\"\n"
              "\"Copy %1 to %2\" = \"Vers %2, copier %1\"\n");
    FileTranslator translator(temp.path(), "fr_FR");
    ASSERT_EQ(translator.initTranslator(kEnglishTranslations), kTranslatorOk);
    // Each %n takes the n-th value wherever the translation places it, so "Copy %1 to %2" can
    // reorder its values.
    EXPECT_EQ(mergeString(translator.translate("Error: (%1) accessing %2."),
                          {"Record Not Found (35)", "PEOPLE"}),
              "Erreur (Record Not Found (35)) lors de l’accès à PEOPLE.");
    // Values are not scanned again, so "a%2" goes in unchanged. With no values, or for a text the
    // file lacks, the English text stays as it is.
    EXPECT_EQ(mergeString(translator.translate("Copy %1 to %2"), {"a%2", "b"}),
              "Vers b, copier a%2");
    EXPECT_EQ(mergeString(translator.translate("Left %1 as is"), {}), "Left %1 as is");
}

}  // namespace
}  // namespace tp::shell
