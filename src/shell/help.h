// The help books: one UTF-8 text file per language (format in docs/HELP_FILES.md) holding one topic
// per window, found by the window's help key without regard to letter case. A file is checked
// whole when it loads, links included, so that a broken help file is reported as an error value
// instead of showing half a book. Also the rule that picks the file for the chosen language: the
// English help TASKPILE.HLP is the English TASKPILM.HLP, so the text exists only once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp::shell {

// The line every help file starts with, after blank lines and comments.
inline constexpr std::string_view kHelpHeader = "TASKPILOT help 1";
// The topics every help file must have: the page of the Help menu's "Contents", and the page of
// its "How to Use Help".
inline constexpr std::string_view kHelpContentsKey = "~Contents";
inline constexpr std::string_view kHowToUseHelpKey = "~How_To_Use_Help";
// Help keys of the windows that are not named by a key elsewhere.
inline constexpr std::string_view kMainFrameHelpKey = "~Main_Window";
inline constexpr std::string_view kUserPreferencesHelpKey = "~User_Preferences_Window";
inline constexpr std::string_view kProjectsForAssignmentHelpKey = "~Projects_for_Assignment_Window";
inline constexpr std::string_view kProjectNotesHelpKey = "~Project_Notes_Window";
inline constexpr std::string_view kPrintPreviewHelpKey = "~Print_Preview_Window";
inline constexpr std::string_view kExportHelpKey = "~Export_Window";
inline constexpr std::string_view kAboutHelpKey = "~About_Window";

struct HelpTopic {
    std::string key;    // the help key as written in the file, e.g. "~LOG_IN"
    std::string title;  // one line
    std::string body;   // the marked-up text: lines joined by '\n', trailing blanks removed
};

class HelpBook {
  public:
    // Reads and checks a help file. A missing, unreadable or damaged file gives nothing, and
    // `error` (when given) receives the file name, the line and the fault in English.
    static std::optional<HelpBook> load(const std::filesystem::path& path, std::string* error);
    // The same for the text of a help file; the error names the line and the fault.
    static std::optional<HelpBook> parse(std::string_view text, std::string* error);

    // The topic of `key`, letter case ignored; the Contents topic when the book has no such topic.
    // Never null.
    const HelpTopic* find(std::string_view key) const;
    // Whether the book has a topic of its own for `key`, letter case ignored.
    bool contains(std::string_view key) const;
    const HelpTopic& contents() const { return topics_[contentsIndex_]; }
    // Every topic, in the order of the file.
    std::vector<const HelpTopic*> topics() const;
    // The topics whose title and text contain every word of `words`, as parts of words, ignoring
    // letter case and the accents of Latin letters. Topics with every word in the title come
    // first, then those with some word in the title, then the others; the file's order within
    // each group. No words gives no topics.
    std::vector<const HelpTopic*> search(std::string_view words) const;

    // The topic as HTML for a rich-text viewer: the title as a heading, paragraphs, bulleted lists,
    // bold labels, and links whose target (href) is the linked key and whose text is its title.
    std::string html(const HelpTopic& topic) const;

  private:
    HelpBook() = default;

    std::vector<HelpTopic> topics_;
    std::map<std::string, std::size_t, std::less<>> byKey_;  // folded key -> index in topics_
    std::size_t contentsIndex_ = 0;
};

// The language folder of the help for a translation file name (LanguageFile or the full name of
// the file in use): "fr" for the French translations, "en" for any other.
std::string helpLanguageFolder(std::string_view languageFile);
// The file to open for a help file name in a language folder, under the help folder: TASKPILE.HLP
// (the English help) is "en/TASKPILM.HLP"; any other name is that name in the language folder.
// Names compare without regard to letter case.
std::filesystem::path helpFilePath(const std::filesystem::path& helpFolder,
                                   std::string_view helpFile, std::string_view languageFolder);

}  // namespace tp::shell
