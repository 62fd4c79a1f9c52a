// Translation files are read whole and checked strictly: a fault anywhere (bad UTF-8, a broken
// quote, a second entry for the same English text) rejects the file with its line number, because
// a half-loaded language would show a mix of languages without anyone noticing.
#include "shell/translation.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "store/casefold.h"

namespace tp::shell {
namespace {

constexpr std::string_view kBlanks = " \t";

// Offset of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); npos when the whole text is well formed.
std::size_t invalidUtf8(std::string_view s) {
    // The index always sits on the lead byte of a sequence because each pass steps over one whole
    // sequence. On a fault the offset returned is that lead byte, even when a later continuation
    // byte is the bad one.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Continuation bytes that follow the lead byte; 4 for a byte that cannot lead.
        const std::size_t extra = b < 0x80                ? 0
                                  : b >= 0xC2 && b < 0xE0 ? 1
                                  : b >= 0xE0 && b < 0xF0 ? 2
                                  : b >= 0xF0 && b < 0xF5 ? 3
                                                          : 4;
        // The bytes left after the lead are s.size() - i - 1. A lead byte that cannot lead, or a
        // sequence cut off by the end of the text, fails at once. For example, a lone 0xC3 as the
        // last byte needs 1 continuation byte but has 0 left.
        if (extra == 4 || extra > s.size() - i - 1) return i;
        // The mask keeps only the payload bits of the lead byte: 0x3F >> 1 = 0x1F keeps five bits
        // for two-byte forms, 0x0F keeps four for three-byte forms, and 0x07 keeps three for
        // four-byte forms.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) return i;
            c = (c << 6) | (n & 0x3F);
        }
        // Two-byte overlong forms never get here, because leads 0xC0 and 0xC1 already map to 4.
        // Leads up to 0xF4 can still decode above U+10FFFF, which the next test rejects.
        const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
        if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// Reads the quoted text that starts at line[pos] (a quote) into `out` and moves `pos` past its
// closing quote. False with `fault` set when the text is not well formed.
bool readQuoted(std::string_view line, std::size_t& pos, std::string& out, std::string& fault) {
    out.clear();
    // On entry pos is on the opening quote, so the first ++pos skips it.
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // A raw tab or other control byte is refused, so such characters can only come from
        // escapes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            fault = "control character inside quotes (write \\t for a tab)";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and reports a missing closing quote.
        if (++pos == line.size()) break;
        switch (line[pos]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                fault = std::string("unknown escape \\") + line[pos];
                return false;
        }
    }
    fault = "closing quote missing";
    return false;
}

// Parses one entry line into `english` and `translation`; false with `fault` set otherwise.
bool parseEntry(std::string_view line, std::string& english, std::string& translation,
                std::string& fault) {
    // This is never npos here, because the caller passes only lines whose trimmed body is not
    // empty.
    std::size_t pos = line.find_first_not_of(kBlanks);
    if (line[pos] != '"') {
        fault = "an entry starts with the English text in quotes";
        return false;
    }
    if (!readQuoted(line, pos, english, fault)) return false;
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::string_view::npos || line[pos] != '=') {
        fault = "\"=\" expected after the English text";
        return false;
    }
    pos = line.find_first_not_of(kBlanks, pos + 1);
    if (pos == std::string_view::npos || line[pos] != '"') {
        fault = "the translation in quotes expected after \"=\"";
        return false;
    }
    if (!readQuoted(line, pos, translation, fault)) return false;
    // Blanks after the translation are allowed, but a trailing comment is not, since '#' counts as
    // unexpected text.
    if (line.find_first_not_of(kBlanks, pos) != std::string_view::npos) {
        fault = "unexpected text after the translation";
        return false;
    }
    // Emptiness is checked only after the whole line parsed, so faults in the syntax are reported
    // first.
    if (english.empty() || translation.empty()) {
        fault = english.empty() ? "empty English text" : "empty translation";
        return false;
    }
    return true;
}

}  // namespace

ParsedTranslations parseTranslations(std::string_view text) {
    ParsedTranslations result;
    // Entries are cleared on a fault, so a rejected text never hands back part of its entries.
    const auto fail = [&](int line, std::string fault) {
        result.entries.clear();
        result.faultLine = line;
        result.fault = std::move(fault);
        return result;
    };
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (const auto bad = invalidUtf8(text); bad != std::string_view::npos) {
        const auto lines = std::count(text.begin(), text.begin() + static_cast<long>(bad), '\n');
        return fail(static_cast<int>(lines) + 1, "not UTF-8 text");
    }

    // The header must be the first line that is neither blank nor a comment. A second header line
    // is then parsed as an entry and fails.
    bool header = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline has end == npos, so it is taken whole and the text is
        // emptied.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Files with CRLF line ends parse the same as LF ones, because the file is read in binary
        // and keeps the CR.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Every line is counted, blank and comment lines included, so faultLine matches the line
        // an editor shows.
        ++lineNumber;

        const std::string_view body = store::trimBlanks(line);
        if (body.empty() || body.front() == '#') continue;
        if (!header) {
            if (body != kTranslationHeader)
                return fail(lineNumber,
                            "the first line must be \"" + std::string(kTranslationHeader) + "\"");
            header = true;
            continue;
        }
        std::string english;
        std::string translation;
        std::string fault;
        if (!parseEntry(line, english, translation, fault)) return fail(lineNumber, fault);
        // Duplicates are found by exact byte comparison, so texts that differ only in letter case
        // are separate entries.
        if (!result.entries.emplace(std::move(english), std::move(translation)).second)
            return fail(lineNumber, "a second entry for the same English text");
    }
    if (!header) return fail(1, "the header line is missing");
    return result;
}

FileTranslator::FileTranslator(std::filesystem::path folder, std::string_view messagesLocale)
    : folder_(std::move(folder)), french_(isFrenchLocale(messagesLocale)) {}

int FileTranslator::initTranslator(std::string_view fileName, FileChoice choice) {
    // With FollowLocale under a French locale the French file replaces whatever name was asked
    // for.
    const std::string_view name =
        choice == FileChoice::FollowLocale && french_ ? kFrenchTranslations : fileName;
    const std::filesystem::path file = folder_ / name;

    std::error_code error;
    std::ifstream in;
    // The error_code overload keeps a failing check from throwing. A directory is never opened, so
    // it is reported as missing instead of being read.
    if (!std::filesystem::is_directory(file, error)) in.open(file, std::ios::binary);
    const std::string text =
        in.is_open() ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    // bad() after reading catches a read error that happened after the open succeeded.
    if (!in.is_open() || in.bad()) {
        errorCode_ = kTranslationFileMissing;
        errorText_ = file.string() + ": the file is missing or cannot be read";
        return errorCode_;
    }
    ParsedTranslations parsed = parseTranslations(text);
    // On a fault entries_ and current_ are left as they were, so the language in use does not
    // change.
    if (parsed.faultLine != 0) {
        errorCode_ = kTranslationFileMalformed;
        errorText_ =
            file.string() + ", line " + std::to_string(parsed.faultLine) + ": " + parsed.fault;
        return errorCode_;
    }
    entries_ = std::move(parsed.entries);
    current_ = file;
    errorCode_ = kTranslatorOk;
    errorText_.clear();
    return errorCode_;
}

std::string FileTranslator::translate(std::string_view english) const {
    // The transparent comparator lets a string_view be looked up without building a string.
    const auto found = entries_.find(english);
    return found == entries_.end() ? std::string(english) : found->second;
}

std::string messagesLocale(const Environment& environment) {
    // LC_ALL takes precedence. A variable set but empty is skipped, so LC_ALL="" with LANG=fr_FR
    // yields "fr_FR".
    for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = environment.get(name); value && !value->empty()) return *value;
    }
    return {};
}

bool isFrenchLocale(std::string_view locale) {
    // The language is the part before the first '_', '.' or '@', for example "fr_CA.UTF-8" gives
    // "fr". Without any separator the whole name is used, and its case is folded before comparing.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    return store::foldCase(language) == "fr";
}

std::string lastCharacters(std::string_view utf8, std::size_t count) {
    std::size_t start = utf8.size();
    // Only bytes that are not continuation bytes (10xxxxxx) reduce count, so a two-byte "é" counts
    // as one character.
    while (start > 0 && count > 0) {
        --start;
        if ((static_cast<unsigned char>(utf8[start]) & 0xC0) != 0x80) --count;
    }
    return std::string(utf8.substr(start));
}

std::string languageFile(std::string_view currentLangFile) {
    // Both translation file names are 11 characters long, so this strips the folder from the full
    // path and leaves the bare name.
    return lastCharacters(currentLangFile, 11);
}

LanguageChoice chooseLanguage(FileTranslator& translator, std::string_view languageKey) {
    LanguageChoice choice;
    choice.helpFile = kMainHelpFile;
    // finish reports the translator's state after its last call. After a failed load, languageFile
    // still names the file that stayed in use.
    const auto finish = [&] {
        choice.error = translator.errorCode();
        choice.errorText = translator.errorText();
        choice.languageFile = languageFile(translator.currentLangFile());
        return choice;
    };
    if (translator.initTranslator(kEnglishTranslations) != kTranslatorOk) return finish();
    // This comparison of the file name is exact and case-sensitive, while the key is trimmed and
    // has its case folded.
    if (languageFile(translator.currentLangFile()) == kFrenchTranslations &&
        store::foldCase(store::trimBlanks(languageKey)) == "english") {
        // AsNamed bypasses the locale rule, which would otherwise load the French file again.
        if (translator.initTranslator(kEnglishTranslations, FileChoice::AsNamed) != kTranslatorOk)
            return finish();
        choice.helpFile = kEnglishHelpFile;
    }
    return finish();
}

}  // namespace tp::shell
