// Proves that the shipped translation files cover the program: every English text the code hands to
// the translator has a French entry, the English file leaves every text as it is, and the French
// entries keep their placeholders, end blanks and French typography. The texts are found in the
// source tree by the marking convention of docs/TRANSLATIONS.md, and the standard warnings' table
// is asked for its texts by running it.
#include "shell/translation.h"
#include "shell/warnings.h"
#include "support/recording_prompter.h"

#include <gtest/gtest.h>

#include "store/casefold.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace tp::shell {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = TP_SOURCE_DIR;

// --- Finding the texts in source code ---------------------------------------------------------

struct Token {
    enum Kind { Identifier, Literal, Other } kind;
    std::string text;  // identifier, or the literal's characters with escapes resolved
    bool inBlock;      // inside a "translated-texts" block
};

// Reads the string literal whose opening quote is at s[i]; leaves i after its closing quote.
std::string readLiteral(std::string_view s, std::size_t& i) {
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char e = s[++i];
        const auto digits = [&](int base, std::size_t most) {
            std::size_t n = 0;
            char32_t value = 0;
            while (n < most && i + 1 < s.size() &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   (base == 16 || (s[i + 1] >= '0' && s[i + 1] <= '7'))) {
                const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s[++i])));
                value = value * base + static_cast<char32_t>(d <= '9' ? d - '0' : d - 'a' + 10);
                ++n;
            }
            return value;
        };
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x':
                out += static_cast<char>(digits(16, 2));
                break;
            case 'u':
                store::appendUtf8(digits(16, 4), out);
                break;
            case 'U':
                store::appendUtf8(digits(16, 8), out);
                break;
            default:
                if (e >= '0' && e <= '7') {
                    --i;
                    out += static_cast<char>(digits(8, 3));
                } else {
                    out += e;  // \" \' \\ \?
                }
        }
    }
    ++i;
    return out;
}

// Reads the raw string literal R"delim(...)delim" whose quote is at s[i].
std::string readRawLiteral(std::string_view s, std::size_t& i) {
    const std::size_t open = s.find('(', i);
    const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
    const std::size_t end = s.find(close, open);
    std::string out(s.substr(open + 1, end - open - 1));
    i = end == std::string_view::npos ? s.size() : end + close.size();
    return out;
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    bool block = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (s.substr(i, 2) == "//") {
            const std::size_t end = std::min(s.find('\n', i), s.size());
            std::string_view comment = s.substr(i + 2, end - i - 2);
            comment.remove_prefix(std::min(comment.find_first_not_of(' '), comment.size()));
            if (comment.starts_with("translated-texts begin")) block = true;
            if (comment.starts_with("translated-texts end")) block = false;
            i = end;
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '"') {
            tokens.push_back({Token::Literal, readLiteral(s, i), block});
        } else if (c == '\'') {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (std::isalpha(c) || c == '_') {
            const std::size_t start = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                ++i;
            const std::string word(s.substr(start, i - start));
            const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            const bool rawPrefix =
                word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if (i < s.size() && s[i] == '"' && (prefix || rawPrefix)) {
                tokens.push_back(
                    {Token::Literal, rawPrefix ? readRawLiteral(s, i) : readLiteral(s, i), block});
            } else {
                tokens.push_back({Token::Identifier, word, block});
            }
        } else if (std::isdigit(c)) {  // a number, digit separators (1'000) included
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                                    s[i] == '.' || s[i] == '\''))
                ++i;
        } else {
            tokens.push_back({Token::Other, std::string(1, s[i]), block});
            ++i;
        }
    }
    return tokens;
}

// The English texts a piece of source marks as translated: a string literal that is the first
// argument of a call named translate, and every string literal between the comment lines
// "// translated-texts begin" and "// translated-texts end". Adjacent literals are one text.
std::vector<std::string> markedTexts(std::string_view source) {
    const std::vector<Token> tokens = tokenize(source);
    std::vector<std::string> texts;
    std::size_t k = 0;
    while (k < tokens.size()) {
        const bool call = tokens[k].kind == Token::Identifier && tokens[k].text == "translate" &&
                          k + 2 < tokens.size() && tokens[k + 1].text == "(" &&
                          tokens[k + 1].kind == Token::Other &&
                          tokens[k + 2].kind == Token::Literal;
        if (call) {
            k += 2;
        } else if (tokens[k].kind != Token::Literal || !tokens[k].inBlock) {
            ++k;
            continue;
        }
        std::string text;
        while (k < tokens.size() && tokens[k].kind == Token::Literal)
            text += tokens[k++].text;
        texts.push_back(std::move(text));
    }
    return texts;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every marked text of the program's sources, with the file it was found in.
std::map<std::string, std::string> textsInSources() {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "src")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        for (std::string& text : markedTexts(readFile(entry.path())))
            found.emplace(std::move(text), entry.path().lexically_relative(kSourceDir).string());
    }
    return found;
}

// Remembers every text it is asked to translate.
class RecordingTranslator final : public Translator {
  public:
    mutable std::set<std::string> asked;
    std::string translate(std::string_view english) const override {
        asked.emplace(english);
        return std::string(english);
    }
};

// The texts the standard warnings translate: every message number, with no error, with error 89
// and with another error, answered with every button (so that every halt is reached).
std::set<std::string> textsOfStandardWarnings() {
    RecordingTranslator translator;
    const store::Error errors[] = {store::Error::none(), store::Error::of(89),
                                   store::Error::of(35)};
    for (int number = 0; number <= 99; ++number) {
        for (const store::Error& error : errors) {
            for (const int button : {kOk, kYes, kNo, kRetry, kCancel}) {
                test::RecordingPrompter prompter;
                prompter.answers = {button};
                shell::StandardWarnings(prompter, translator).show(number, error, "A1", "A2");
            }
        }
    }
    return translator.asked;
}

// Every text the program translates, with where it comes from.
std::map<std::string, std::string> allTranslatedTexts() {
    std::map<std::string, std::string> texts = textsInSources();
    for (const std::string& text : textsOfStandardWarnings())
        texts.emplace(text, "src/store/warnings.cpp (table)");
    return texts;
}

TranslationEntries entriesOf(std::string_view fileName) {
    const auto parsed = parseTranslations(
        readFile(kSourceDir / "resources" / "translations" / std::string(fileName)));
    EXPECT_EQ(parsed.faultLine, 0) << fileName << ": " << parsed.fault;
    return parsed.entries;
}

// --- French typography ------------------------------------------------------------------------

constexpr std::string_view kNoBreakSpace = "\u00A0";

std::multiset<std::string> placeholders(std::string_view text) {
    std::multiset<std::string> found;
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1))
        if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3')
            found.emplace(text.substr(i, 2));
    return found;
}

// What breaks French typography in a translation: ASCII double quotes (« » are used), an ASCII
// apostrophe between letters (’ is used), and ":", ";", "?" or "!" ending a phrase without a
// no-break space before it.
std::vector<std::string> typographyFaults(std::string_view text) {
    std::vector<std::string> faults;
    if (text.find('"') != std::string_view::npos) faults.emplace_back("ASCII double quote");
    const auto letter = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '\'' && letter(text[i - 1]) && letter(text[i + 1]))
            faults.emplace_back("ASCII apostrophe");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::string_view(":;?!").find(text[i]) == std::string_view::npos) continue;
        const bool endsPhrase = i + 1 == text.size() || text[i + 1] == ' ';
        if (endsPhrase && !text.substr(0, i).ends_with(kNoBreakSpace))
            faults.push_back(std::string("no no-break space before \"") + text[i] + "\"");
    }
    return faults;
}

// --- Tests ------------------------------------------------------------------------------------

TEST(TranslationMarks, FindsLiteralsOfTranslateCallsAndMarkedBlocks) {
    const std::string_view source = R"src(
        // translate("in a comment") is not code
        /* translate("in a block comment") */
        std::string translate(std::string_view english) const;
        auto a = tr_.translate("Disk Error");
        auto b = translator.translate (
            "Error: (%1) "  "accessing %2.");
        auto c = mergeString(tr.translate("Say \"hi\"\t\\ \u00e9"), {x});
        auto d = tr.translate(name);
        auto e = show("translate(\"not a call\")", 1'000, 'x', '"');
        auto f = translate(R"(raw \n text)");
        // translated-texts begin
        constexpr Row rows[] = {{"Caption", 1}, {"Two " "pieces"}};
        // translated-texts end
        auto g = std::string("not marked");
    )src";
    const std::vector<std::string> expected = {"Disk Error",
                                               "Error: (%1) accessing %2.",
                                               "Say \"hi\"\t\\ \u00e9",
                                               "raw \\n text",
                                               "Caption",
                                               "Two pieces"};
    EXPECT_EQ(markedTexts(source), expected);
}

TEST(TranslationCoverage, EveryTranslatedTextHasAFrenchEntry) {
    const auto texts = allTranslatedTexts();
    ASSERT_FALSE(textsInSources().empty()) << "no marked text found under " << kSourceDir;
    const TranslationEntries french = entriesOf(kFrenchTranslations);
    std::string missing;
    for (const auto& [english, where] : texts) {
        if (french.contains(english)) continue;
        std::string quoted;
        for (const char c : english)
            quoted += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
        missing += "# " + where + "\n\"" + quoted + "\" = \"\"\n";
    }
    EXPECT_TRUE(missing.empty()) << "texts without a French entry in " << kFrenchTranslations
                                 << ":\n"
                                 << missing;
}

// The English file only corrects misspelt texts: every other text shows as written, and every
// correction keeps its text's placeholders.
TEST(TranslationCoverage, EnglishFileLoadsAndShowsEveryTextAsWrittenOrCorrected) {
    FileTranslator translator(kSourceDir / "resources" / "translations", "en_US.UTF-8");
    ASSERT_EQ(translator.initTranslator(kEnglishTranslations), kTranslatorOk)
        << translator.errorText();
    const TranslationEntries corrections = entriesOf(kEnglishTranslations);
    for (const auto& [english, where] : allTranslatedTexts()) {
        if (corrections.contains(english)) continue;
        EXPECT_EQ(translator.translate(english), english) << where;
    }
    for (const auto& [english, corrected] : corrections) {
        EXPECT_NE(corrected, english);
        EXPECT_EQ(placeholders(corrected), placeholders(english)) << english;
    }
    EXPECT_EQ(translator.translate("Assignemnts Due Now or Earlier"),
              "Assignments Due Now or Earlier");
}

TEST(TranslationCoverage, FrenchFileLoadsForAFrenchUser) {
    FileTranslator translator(kSourceDir / "resources" / "translations", "fr_FR.UTF-8");
    const LanguageChoice choice = chooseLanguage(translator, "");
    ASSERT_EQ(choice.error, kTranslatorOk) << choice.errorText;
    EXPECT_EQ(choice.languageFile, kFrenchTranslations);
    EXPECT_EQ(translator.translate("Update"), "Mise à jour");
}

TEST(TranslationCoverage, FrenchEntriesKeepPlaceholdersBlanksAndTypography) {
    for (const auto& [english, french] : entriesOf(kFrenchTranslations)) {
        EXPECT_EQ(placeholders(french), placeholders(english)) << english;
        EXPECT_EQ(french.front() == ' ', english.front() == ' ') << english;
        EXPECT_EQ(french.back() == ' ', english.back() == ' ') << english;
        for (const std::string& fault : typographyFaults(french))
            ADD_FAILURE() << fault << " in \"" << french << "\"";
    }
}

TEST(TranslationCoverage, TypographyCheckCatchesCommonFaults) {
    EXPECT_TRUE(
        typographyFaults("Erreur\u00A0: %1. Voulez-vous\u00A0? «\u00A0OK\u00A0» Ctrl+'").empty());
    EXPECT_TRUE(typographyFaults("Voir C:\\dossier et http://site").empty());
    for (const char* bad : {"Erreur: %1", "Erreur : %1", "Vraiment?", "Stop !", "Dites \"oui\"",
                            "l'accès", "un ; deux"})
        EXPECT_FALSE(typographyFaults(bad).empty()) << bad;
}

}  // namespace
}  // namespace tp::shell
