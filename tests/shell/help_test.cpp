// Tests of the help books: the shipped English and French files load, cover every window's help
// key (the keys written in the source tree and the list of windows below) with the same topics in
// both languages, and keep French typography; the format's rules and every fault that rejects a
// file; lookup without regard to letter case with the fall-back to Contents; search; the HTML the
// viewer shows; and the choice of the file for a help file name and language.
#include "shell/help.h"
#include "shell/translation.h"
#include "store/casefold.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tp::shell {
namespace {

namespace fs = std::filesystem;

// TP_SOURCE_DIR is a macro given at build time. The shipped-file tests read the real source tree
// and resources under it, so they pass only when it names a full checkout.
const fs::path kSourceDir = TP_SOURCE_DIR;
// helpFilePath adds a language folder and a file name under this folder, as in root / "fr" /
// "TASKPILM.HLP" in the HelpFile test.
const fs::path kHelpFolder = kSourceDir / "resources" / "help";

// The help key of every window of the program.
const char* const kWindowKeys[] = {
    "~LOG_IN",
    "~Main_Window",
    "~Change_Password",
    "~POPUP",
    "~Assignment_Information_Window",
    "~Repeat_Assignment_Window",
    "~Group_Assignment_Information_Window",
    "~Reminder_Information_Window",
    "~Projects_for_Assignment_Window",
    "~Delete_Assignment_Window",
    "~Delete_Batch_Window",
    "~Delete_Assignments_for_Person",
    "~Assignments_Due_Now_Window",
    "~Current_Reminders_Window",
    "~Browse_Unseen_Assignments",
    "~Look_Forward_Window_General",
    "~Look_Forward_Window_Person",
    "~Look_Forward_Window_Group",
    "~History_Window_General",
    "~History_Window_Person",
    "~History_Window_Group",
    "~Browse_People_Window",
    "~Person_Information_Window",
    "~Users_for_Limited_Person_Window",
    "~Anniversary_Information_Window",
    "~Upcoming_Anniversary_Dates",
    "~Browse_Groups_Window",
    "~Update_Group_Lists_Window",
    "~Browse_People_Multiple_Window",
    "~Browse_Projects_Window",
    "~Browse_Project_Information",
    "~Project_Notes_Window",
    "~Users_for_Limited_Project_Window",
    "~Browse_Users_Window",
    "~Update_User_Window",
    "~Browse_Users_Multiple_Select_Window",
    "~Browse_User_Groups_Window",
    "~Update_User_Group_Window",
    "~User_Preferences_Window",
    "~System_Preferences_Window",
    "~Report_Selection_Window",
    "~Print_Preview_Window",
    "~Export_Window",
    "~About_Window",
};

// The file is read in binary, so CR LF pairs and multibyte UTF-8 sequences reach the checks byte
// for byte. A file that cannot be opened reads as an empty string, with no error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file is truncated first, so each call leaves exactly these bytes.
void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every string literal in the source tree that is a help key, such as "~POPUP".
std::set<std::string> helpKeysInSource() {
    // Group 1 captures the key without its quotes. Only a tilde followed by letters, digits and
    // underscores inside one pair of double quotes matches, so a key assembled from pieces is not
    // found. kWindowKeys covers the windows either way.
    const std::regex literal("\"(~[A-Za-z0-9_]+)\"");
    std::set<std::string> keys;
    // Only the src folder is scanned, so help keys that appear only in tests or resources are not
    // required to have topics.
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "src")) {
        const auto ext = entry.path().extension();
        // The regular-file check comes first, because directories also have paths whose extension
        // can be tested.
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

// A test that needs a book fails with the loader's own message instead of dereferencing an empty
// result.
HelpBook shipped(std::string_view language) {
    std::string error;
    auto book = HelpBook::load(helpFilePath(kHelpFolder, kMainHelpFile, language), &error);
    if (!book) throw std::runtime_error(error);
    return std::move(*book);
}

// Topic pointers are turned into keys in the same order, so books can be compared with EXPECT_EQ
// and failures print readable keys.
std::vector<std::string> keysOf(const std::vector<const HelpTopic*>& topics) {
    std::vector<std::string> keys;
    for (const HelpTopic* topic : topics)
        keys.push_back(topic->key);
    return keys;
}

// ---- The shipped help files ----------------------------------------------------------------

TEST(ShippedHelp, BothLanguagesAndTheEnglishFileLoad) {
    // The third pair asks for the English help file while French is chosen. helpFilePath sends it
    // to the English book, so that path must load too.
    for (const auto& [file, language] :
         {std::pair{kMainHelpFile, "en"}, {kMainHelpFile, "fr"}, {kEnglishHelpFile, "fr"}}) {
        std::string error;
        EXPECT_TRUE(HelpBook::load(helpFilePath(kHelpFolder, file, language), &error))
            << file << " in " << language << ": " << error;
    }
}

TEST(ShippedHelp, EveryWindowKeyHasATopicInBothLanguages) {
    // The scan must find ~POPUP before the fixed list is merged in. Otherwise a scan of the wrong
    // folder would pass on the list alone.
    std::set<std::string> keys = helpKeysInSource();
    ASSERT_TRUE(keys.contains("~POPUP")) << "the source scan found none of the known keys";
    keys.insert(std::begin(kWindowKeys), std::end(kWindowKeys));
    for (const std::string_view language : {"en", "fr"}) {
        const HelpBook book = shipped(language);
        std::string missing;
        for (const std::string& key : keys) {
            // contains ignores letter case, as HelpLookup shows, so a key spelled with other case
            // in the source still has its topic.
            if (!book.contains(key)) missing += " " + key;
        }
        // Every missing key is gathered first, so one failure names all of them for the language.
        EXPECT_TRUE(missing.empty()) << "no topic in " << language << " for:" << missing;
    }
}

TEST(ShippedHelp, EnglishAndFrenchHaveTheSameTopicsInTheSameOrder) {
    // topics() keeps file order, as the format test shows with topics[0] being the first topic
    // written. Equal vectors therefore mean the same keys in the same sequence.
    EXPECT_EQ(keysOf(shipped("en").topics()), keysOf(shipped("fr").topics()));
}

TEST(ShippedHelp, FrenchKeepsFrenchTypography) {
    // The no-break space as its two UTF-8 bytes, which is how it is searched for in the raw file
    // text.
    const std::string nbsp = "\u00A0";
    const std::string text = readFile(helpFilePath(kHelpFolder, kMainHelpFile, "fr"));
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        // A colon or other mark right after a digit is exempt. This lets digit notations such as
        // 10:30 pass without a no-break space.
        const bool afterDigit = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
        if ((c == ':' || c == ';' || c == '?' || c == '!') && !afterDigit) {
            // Checking i >= nbsp.size() first keeps the compare from starting before the first
            // byte when a mark opens the file.
            EXPECT_TRUE(i >= nbsp.size() && text.compare(i - nbsp.size(), nbsp.size(), nbsp) == 0)
                << "line " << line << ": no no-break space before '" << c << "'";
        }
        // Every byte is checked, including header, directive and comment lines, so no line of the
        // French file may hold a straight apostrophe or quote.
        EXPECT_NE(c, '\'') << "line " << line << ": straight apostrophe";
        EXPECT_NE(c, '"') << "line " << line << ": straight quote";
    }
    EXPECT_EQ(text.find("..."), std::string::npos) << "three dots instead of …";
    // Each « must be followed directly by a no-break space, and each » preceded by one. The next
    // search starts one byte after the last hit.
    for (std::size_t at = text.find("«"); at != std::string::npos; at = text.find("«", at + 1))
        EXPECT_EQ(text.compare(at + std::string("«").size(), nbsp.size(), nbsp), 0);
    for (std::size_t at = text.find("»"); at != std::string::npos; at = text.find("»", at + 1))
        EXPECT_EQ(text.compare(at - nbsp.size(), nbsp.size(), nbsp), 0);
}

// A label as written in the help or in a translation, for comparing: without its mnemonic marks,
// a closing colon or ellipsis and the blanks around them, in folded letter case.
std::string labelForm(std::string_view text) {
    // A doubled ampersand stands for one literal ampersand and any single ampersand is a mnemonic
    // mark that is dropped. For example, "&Password: " becomes "Password: ", then the trimming
    // below gives "Password", and case folding finishes the form.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    // Each call removes one suffix, and the empty loop below repeats until none is left. Because
    // "." is listed, "Save..." loses one dot per call, and " :" or ":…" combinations are also
    // stripped.
    const auto trimmed = [&out] {
        for (const std::string_view end : {" ", "\u00A0", ":", "…", "."})
            if (out.ends_with(end)) {
                out.erase(out.size() - end.size());
                return true;
            }
        return false;
    };
    while (trimmed()) {
    }
    // Only plain spaces are removed at the front; no-break spaces and colons are trimmed only at
    // the end.
    while (out.starts_with(' '))
        out.erase(0, 1);
    return store::foldCase(out);
}

// The labels quoted in bold in a help file's topics, each with its line: a bold text that holds
// a whole line is a heading, not a label; "A, B" names the menu A and its item B.
std::vector<std::pair<std::string, int>> boldLabels(const std::string& text) {
    std::vector<std::pair<std::string, int>> labels;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A line skipped here starts and ends with ** and has no other ** in between: a heading. A
        // line holding two bold parts is still scanned.
        if (line.starts_with("**") && line.ends_with("**") && line.find("**", 2) == line.size() - 2)
            continue;
        // Markers are paired from left to right. An opening ** without a closing one ends the scan
        // of that line.
        for (std::size_t at = line.find("**"); at != std::string::npos;) {
            const std::size_t end = line.find("**", at + 2);
            if (end == std::string::npos) break;
            std::string_view bold(line.data() + at + 2, end - at - 2);
            // "**File, Print**" yields "File" and then "Print", both with the same line number, so
            // each part must be a screen text of its own.
            for (std::size_t comma; (comma = bold.find(", ")) != std::string_view::npos;) {
                labels.emplace_back(std::string(bold.substr(0, comma)), number);
                bold.remove_prefix(comma + 2);
            }
            labels.emplace_back(std::string(bold), number);
            // The next search starts past the closing marker, so the text between two bold parts
            // is never read as bold.
            at = line.find("**", end + 2);
        }
    }
    return labels;
}

// One vocabulary: a field or button the help names in bold is named as the screens name it, that
// is by a text of the translation file (its English texts for the English help, its French ones
// for the French help).
TEST(ShippedHelp, BoldLabelsAreTheScreensOwnTexts) {
    // In the translation file the keys are the English screen texts and the values the French
    // ones, so one parse serves both help languages.
    const ParsedTranslations french =
        parseTranslations(readFile(kSourceDir / "resources" / "translations" / "FR_TPLM.LTF"));
    // The parse is expected to report no fault line before its texts are trusted as the
    // vocabulary.
    ASSERT_EQ(french.faultLine, 0) << french.fault;
    std::set<std::string> english, translated;
    for (const auto& [key, value] : french.entries) {
        english.insert(labelForm(key));
        translated.insert(labelForm(value));
    }
    for (const auto& [language, known] :
         {std::pair<std::string_view, const std::set<std::string>*>{"en", &english},
          {"fr", &translated}}) {
        const auto labels =
            boldLabels(readFile(helpFilePath(kHelpFolder, kMainHelpFile, language)));
        // More than 100 labels must be found. Otherwise a change to the bold syntax could leave
        // boldLabels with nothing and the loop would pass without checking anything.
        ASSERT_GT(labels.size(), 100u) << language;
        for (const auto& [label, line] : labels)
            EXPECT_TRUE(known->contains(labelForm(label)))
                << language << " help, line " << line << ": \"" << label
                << "\" is no text of the screens";
    }
}

TEST(ShippedHelp, SearchFindsTopicsByTheirWords) {
    struct Case {
        const char* language;
        const char* words;
        const char* first;  // the topic found first: the words are in its title
        const char* alsoFound;
    };
    // The two "echeance" rows show that search ignores both letter case and accents: the
    // unaccented word and the upper-case accented one find the same first topic.
    const Case cases[] = {
        {"en", "password", "~Change_Password", "~LOG_IN"},
        {"en", "CALENDAR", "~POPUP", "~Assignment_Information_Window"},
        {"fr", "mot de passe", "~Change_Password", "~LOG_IN"},
        {"fr", "calendrier", "~POPUP", "~Reminder_Information_Window"},
        {"fr", "echeance", "~Assignments_Due_Now_Window", "~Assignment_Information_Window"},
        {"fr", "ÉCHÉANCE", "~Assignments_Due_Now_Window", "~Repeat_Assignment_Window"},
    };
    for (const Case& c : cases) {
        const HelpBook book = shipped(c.language);
        const auto found = keysOf(book.search(c.words));
        ASSERT_FALSE(found.empty()) << c.words;
        EXPECT_EQ(found.front(), c.first) << c.words;
        EXPECT_NE(std::find(found.begin(), found.end(), c.alsoFound), found.end()) << c.words;
    }
}

// ---- The format ----------------------------------------------------------------------------

// A book with the two topics every file needs, and `more` after them.
std::string bookText(std::string_view more = "") {
    return "TASKPILOT help 1\n"
           "@topic ~Contents\n@title Contents\n- [[~How_To_Use_Help]]\n@end\n"
           "@topic ~How_To_Use_Help\n@title How to Use Help\nPress F1.\n@end\n" +
           std::string(more);
}

TEST(HelpFormat, ReadsTopicsWithCommentsBlanksAndLineEnds) {
    std::string error;
    // Before the header, a byte order mark, comments (even indented ones), blank lines and CR LF
    // line ends are skipped. On directive lines, surrounding blanks are trimmed. Inside a topic, a
    // # line is body text, leading blank lines are dropped, trailing blanks on each line are cut,
    // and inner blank lines are kept.
    const auto book = HelpBook::parse(
        "\xEF\xBB\xBF# a comment\r\n"
        "\n"
        "  TASKPILOT help 1  \r\n"
        "   # an indented comment\n"
        "@topic ~Contents\n@title   Contents  \n"
        "\n"
        "Start here.   \r\n"
        "# not a comment inside a topic\n"
        "\n"
        "- [[~How_To_Use_Help]]\n"
        "\n"
        "  @end  \n"
        "@topic ~How_To_Use_Help\n@title How to Use Help\nPress F1.\n@end",
        &error);
    ASSERT_TRUE(book) << error;
    const auto topics = book->topics();
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0]->key, "~Contents");
    EXPECT_EQ(topics[0]->title, "Contents");
    EXPECT_EQ(topics[0]->body,
              "Start here.\n# not a comment inside a topic\n\n- [[~How_To_Use_Help]]");
    EXPECT_EQ(topics[1]->body, "Press F1.");
}

TEST(HelpFormat, EveryFaultRejectsTheFileWithItsLine) {
    const std::string base = bookText();  // 9 lines
    struct Case {
        std::string text;
        int line;  // 0: the fault concerns the whole file
    };
    const Case cases[] = {
        {"", 1},
        {"# only a comment\n", 1},
        {"TASKPILOT help 2\n", 1},
        {"@topic ~Contents\n", 1},
        {base + "stray text\n", 10},
        {base + "@end\n", 10},
        {base + "@topic\n", 10},
        {base + "@topic LOG_IN\n", 10},
        {base + "@topic ~LOG IN\n", 10},
        {base + "@topic ~Log-In\n", 10},
        {base + "@topic ~contents\n@title Again\nText\n@end\n", 10},
        {base + "@topic ~A\nText\n@end\n", 11},
        {base + "@topic ~A\n@title\nText\n@end\n", 11},
        {base + "@topic ~A\n@titleA\nText\n@end\n", 11},
        {base + "@topic ~A\n@title A\nText\n", 10},
        {base + "@topic ~A\n@title A\nText\n@topic ~B\n@title B\nText\n@end\n", 13},
        {base + "@topic ~A\n@title A\n@bold text\n@end\n", 12},
        {base + "@topic ~A\n@title A\n\n  \n@end\n", 10},
        {base + "@topic ~A\n@title A\n**Field: text\n@end\n", 12},
        {base + "@topic ~A\n@title A\nsee [[~B\n@end\n", 12},
        {base + "@topic ~A\n@title A\nsee [[B]]\n@end\n", 12},
        {base + "@topic ~A\n@title A\n**see [[~A]]**\n@end\n", 12},
        {base + "@topic ~A\n@title A\nText\n\nsee [[~Missing]]\n@end\n", 14},
        {base + "@topic ~A\n@title A\nCaf\xE9\n@end\n", 12},
        {base + "@topic ~A\n@title A\n\xC0\xAF\n@end\n", 12},
        {base + "@topic ~A\n@title A\nText\x01\n@end\n", 12},
        {"TASKPILOT help 1\n@topic ~Contents\n@title C\nText\n@end\n", 0},
        {"TASKPILOT help 1\n@topic ~How_To_Use_Help\n@title H\nText\n@end\n", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HelpBook::parse(c.text, &error)) << c.text;
        // Faults tied to a line must begin their message with "line N: ". Whole-file faults are
        // only required to say "missing".
        if (c.line > 0) {
            EXPECT_TRUE(error.starts_with("line " + std::to_string(c.line) + ": "))
                << c.text << "\n-> " << error;
        } else {
            EXPECT_TRUE(error.find("missing") != std::string::npos) << c.text << "\n-> " << error;
        }
    }
}

TEST(HelpFormat, LoadNamesTheFileOfAMissingOrDamagedBook) {
    test::TempFolder folder;
    const fs::path damaged = folder.path() / "TASKPILM.HLP";
    writeFile(damaged, bookText("@topic ~A\n@title A\nText\n"));
    const fs::path missing = folder.path() / "none.HLP";
    for (const auto& [path, fault] : {std::pair{damaged, "line 10: topic ~A is not closed by @end"},
                                      {missing, "missing or cannot be read"}}) {
        std::string error;
        EXPECT_FALSE(HelpBook::load(path, &error));
        // load puts the file's path in front of the parser's message, so the user learns which
        // file failed.
        EXPECT_TRUE(error.starts_with(path.string())) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
    }
    // A folder at the path is refused like a missing file, and a null error pointer is accepted.
    EXPECT_FALSE(HelpBook::load(folder.path(), nullptr)) << "a folder is not a help file";
}

// ---- Looking up and searching ----------------------------------------------------------------

HelpBook sampleBook() {
    std::string error;
    // Each sample topic serves a later test: a bold label with a colon, a title with accents, and
    // a link next to & and < > for both search and escaping.
    auto book = HelpBook::parse(
        bookText("@topic ~LOG_IN\n@title Log In\nType your **Password:** and press OK.\n@end\n"
                 "@topic ~Change_Password\n@title Change Password\nThe new password.\n@end\n"
                 "@topic ~Due\n@title Tâches à échéance\nLes tâches dues.\n@end\n"
                 "@topic ~Links\n@title Links\nSee [[~LOG_IN]] & <more>.\n@end\n"),
        &error);
    if (!book) throw std::runtime_error(error);
    return std::move(*book);
}

TEST(HelpLookup, FindsKeysWithoutRegardToCaseAndFallsBackToContents) {
    const HelpBook book = sampleBook();
    for (const char* key : {"~LOG_IN", "~log_in", "~Log_In"}) {
        // The key is returned as the book spells it, whichever case was asked for.
        EXPECT_EQ(book.find(key)->key, "~LOG_IN") << key;
        EXPECT_TRUE(book.contains(key)) << key;
    }
    for (const char* key : {"~No_Such_Window", "LOG_IN", ""}) {
        // An unknown key, a key without its tilde and an empty key all give the Contents topic
        // itself (the same object), yet contains reports false for each.
        EXPECT_EQ(book.find(key), &book.contents()) << key;
        EXPECT_FALSE(book.contains(key)) << key;
    }
    EXPECT_EQ(book.contents().key, kHelpContentsKey);
}

TEST(HelpLookup, SearchNeedsEveryWordAndPutsTitleMatchesFirst) {
    const HelpBook book = sampleBook();
    struct Case {
        const char* words;
        std::vector<std::string> keys;
    };
    // "pass" finds both password topics, so a search word need not be a whole word.
    // ~Change_Password comes before ~LOG_IN because only its title holds the word, even though it
    // is written later. "links log" finds nothing, so neither a link's key nor the title shown for
    // it is searched. Input made only of blanks and punctuation holds no words and finds nothing.
    const Case cases[] = {
        {"password", {"~Change_Password", "~LOG_IN"}},
        {"new PASSWORD", {"~Change_Password"}},
        {"change new", {"~Change_Password"}},
        {"log type", {"~LOG_IN"}},
        {"log nothing", {}},
        {"pass", {"~Change_Password", "~LOG_IN"}},
        {"TACHES echeance", {"~Due"}},
        {"dues tâches", {"~Due"}},
        {"more see", {"~Links"}},
        {"links log", {}},  // a link's key is not text
        {"  ,; ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(book.search(c.words)), c.keys) << c.words;
}

TEST(HelpLookup, TopicsWithSomeWordInTheTitleComeBeforeTheRest) {
    std::string error;
    const auto book =
        HelpBook::parse(bookText("@topic ~A\n@title Nothing\nA report of people.\n@end\n"
                                 "@topic ~B\n@title People\nTheir report.\n@end\n"
                                 "@topic ~C\n@title People report\nAll of them.\n@end\n"),
                        &error);
    ASSERT_TRUE(book) << error;
    // ~C has both words in its title, ~B one and ~A none. The result C, B, A reverses file order,
    // so more title words rank a topic higher.
    EXPECT_EQ(keysOf(book->search("report people")), (std::vector<std::string>{"~C", "~B", "~A"}));
}

TEST(HelpHtml, ShowsParagraphsListsLabelsAndLinks) {
    std::string error;
    const auto book =
        HelpBook::parse(bookText("@topic ~A\n@title A & B\n"
                                 "First line\njoined.\n\n"
                                 "- **Name:** the <name>\n  continued\n- See [[~How_To_Use_Help]]\n"
                                 "After the list.\n@end\n"),
                        &error);
    ASSERT_TRUE(book) << error;
    // The title is escaped. Lines without a blank between them join with one space. "- " opens a
    // list item, and indented or plain lines after it continue that item, which is why "After the
    // list." ends up inside the last one. Bold becomes <b>, and a link shows the title of its
    // target topic.
    EXPECT_EQ(book->html(*book->find("~A")),
              "<h1>A &amp; B</h1>\n"
              "<p>First line joined.</p>\n"
              "<ul>\n<li><b>Name:</b> the &lt;name&gt; continued</li>\n"
              "<li>See <a href=\"~How_To_Use_Help\">How to Use Help</a> After the list.</li>\n"
              "</ul>\n");
}

// ---- Which file ------------------------------------------------------------------------------

TEST(HelpFile, FollowsTheLanguageAndMapsTheEnglishHelpToTheEnglishBook) {
    // The root only forms expected paths; no file is read, so it need not exist.
    const fs::path root = "/res/help";
    struct Case {
        std::string_view languageFile;
        std::string_view helpFile;
        fs::path expected;
    };
    // helpLanguageFolder takes the language file's name, with or without folders, in any letter
    // case: FR gives fr, En gives en, and an empty name gives en. The English help file, and the
    // name taskpile.hlp, resolve to en/TASKPILM.HLP whatever the language.
    const Case cases[] = {
        {"FR_TPLM.LTF", kMainHelpFile, root / "fr" / "TASKPILM.HLP"},
        {"/opt/tp/translations/fr_tplm.ltf", kMainHelpFile, root / "fr" / "TASKPILM.HLP"},
        {"En_tplm.ltf", kMainHelpFile, root / "en" / "TASKPILM.HLP"},
        {"", kMainHelpFile, root / "en" / "TASKPILM.HLP"},
        {"FR_TPLM.LTF", kEnglishHelpFile, root / "en" / "TASKPILM.HLP"},
        {"FR_TPLM.LTF", "taskpile.hlp", root / "en" / "TASKPILM.HLP"},
        {"En_tplm.ltf", kEnglishHelpFile, root / "en" / "TASKPILM.HLP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpFilePath(root, c.helpFile, helpLanguageFolder(c.languageFile)), c.expected)
            << c.languageFile << " " << c.helpFile;
    }
}

}  // namespace
}  // namespace tp::shell
