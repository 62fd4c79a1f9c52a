// The translation component: loads one UTF-8 translation file (format in docs/TRANSLATIONS.md) from
// the resources folder it is given and translates English texts through it. It follows the user's
// language of its own: asked for a file while the messages locale is French, it loads the French
// file instead, unless the caller asks for the named file as it is. Also the rule by which the main
// frame picks its language and help file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/settings.h"
#include "store/translator.h"

namespace tp::shell {

inline constexpr std::string_view kEnglishTranslations = "En_tplm.ltf";
inline constexpr std::string_view kFrenchTranslations = "FR_TPLM.LTF";
inline constexpr std::string_view kMainHelpFile = "TASKPILM.HLP";
inline constexpr std::string_view kEnglishHelpFile = "TASKPILE.HLP";
// The line every translation file starts with, after blank lines and comments.
inline constexpr std::string_view kTranslationHeader = "TASKPILOT translations 1";

// errorCode() values.
enum TranslatorError : int {
    kTranslatorOk = 0,
    kTranslationFileMissing = 1,    // the file does not exist or cannot be read
    kTranslationFileMalformed = 2,  // the file breaks the format
};

using TranslationEntries = std::map<std::string, std::string, std::less<>>;

// The entries of a translation file's text, or the first fault found.
struct ParsedTranslations {
    TranslationEntries entries;
    int faultLine = 0;  // 1-based line of the first fault; 0 when the text is well formed
    std::string fault;  // what is wrong on that line
};
ParsedTranslations parseTranslations(std::string_view text);

// How initTranslator picks the file it loads.
enum class FileChoice {
    FollowLocale,  // the file of the locale's language when there is one, else the named file
    AsNamed,       // exactly the named file
};

class FileTranslator final : public Translator {
  public:
    // `folder` holds the translation files; `messagesLocale` is a POSIX locale name such as
    // "fr_FR.UTF-8" (see messagesLocale()).
    FileTranslator(std::filesystem::path folder, std::string_view messagesLocale);

    // Loads a translation file. On failure the translations and file in use stay as they were.
    // Returns errorCode().
    int initTranslator(std::string_view fileName, FileChoice choice = FileChoice::FollowLocale);
    // 0 when the last initTranslator succeeded (also before the first call), else a
    // TranslatorError.
    int errorCode() const { return errorCode_; }
    // The file and the fault of the last failure, in English; empty after a success.
    const std::string& errorText() const { return errorText_; }
    // The full name of the translation file in use; empty until a file has loaded.
    std::string currentLangFile() const { return current_.string(); }

    // The file's translation of `english`, or `english` itself when the file has none.
    std::string translate(std::string_view english) const override;

  private:
    std::filesystem::path folder_;
    bool french_;
    TranslationEntries entries_;
    std::filesystem::path current_;
    int errorCode_ = kTranslatorOk;
    std::string errorText_;
};

// The locale that decides the language of messages: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty; empty when none is.
std::string messagesLocale(const Environment& environment);
// Whether a POSIX locale name ("fr", "fr_CA.UTF-8", "fr_FR@euro") names the French language.
bool isFrenchLocale(std::string_view locale);

// The last `count` characters (not bytes) of UTF-8 text; all of it when shorter.
std::string lastCharacters(std::string_view utf8, std::size_t count);
// LanguageFile: the last 11 characters of the name of the translation file in use.
std::string languageFile(std::string_view currentLangFile);

// What the main frame runs with after choosing its language.
struct LanguageChoice {
    int error = kTranslatorOk;  // the translator's error code; the program ends when not 0
    std::string errorText;
    std::string languageFile;  // LanguageFile after the choice
    std::string helpFile;      // TASKPILM.HLP, or TASKPILE.HLP when English was forced
};

// Loads the English file (which the translator may replace by the French one). When the French
// file is in use and `languageKey` (Main/Language of TASKPILM.INI) reads "English", letter case
// ignored, loads the English file as named and chooses the English help file. The caller
// translates its windows and texts again after a successful choice.
LanguageChoice chooseLanguage(FileTranslator& translator, std::string_view languageKey);

}  // namespace tp::shell
