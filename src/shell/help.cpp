// Help files are read whole and checked strictly (UTF-8, every topic closed, unique keys, markup
// balanced, every link pointing at a topic of the same file), like the translation files: a fault
// anywhere rejects the file with its line. Search compares text folded to small letters with the
// accents of Latin letters taken off, so "echeance" finds "Échéance".
#include "shell/help.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "shell/translation.h"
#include "store/casefold.h"

namespace tp::shell {
namespace {

constexpr std::string_view kTopicDirective = "@topic";
constexpr std::string_view kTitleDirective = "@title";
constexpr std::string_view kEndDirective = "@end";
constexpr std::string_view kBold = "**";
constexpr std::string_view kLinkOpen = "[[";
constexpr std::string_view kLinkClose = "]]";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string_view trimEnd(std::string_view s) {
    const auto last = s.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// Decodes the well-formed UTF-8 character at s[i] (no overlong forms, no surrogates, nothing
// above U+10FFFF) and moves i past it; false, with i unchanged, when the bytes there are not one.
bool decodeChar(std::string_view s, std::size_t& i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        c = lead;
        ++i;
        return true;
    }
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) return false;
    char32_t value = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    c = value;
    i += extra + 1;
    return true;
}

// Byte offset of the first fault in the text: a byte that is not well-formed UTF-8, or a control
// character other than tab, carriage return and line feed. npos when there is none.
std::size_t firstBadChar(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        char32_t c = 0;
        if (!decodeChar(s, i, c)) return at;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return at;
    }
    return std::string_view::npos;
}

// Base letters of U+00C0 to U+017F: '.' keeps the character as it is, '*' marks the letters
// written as two (æ, þ, ß, ĳ, œ; see twoLetters).
constexpr std::string_view kLatinBase =
    "aaaaaa*ceeeeiiiidnooooo.ouuuuy**"
    "aaaaaa*ceeeeiiiidnooooo.ouuuuy*y"
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllllnnnnnnnnnoooooo**rrrrrrss"
    "ssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatinBase.size() == 0x180 - 0xC0);

std::string_view twoLetters(char32_t c) {
    switch (c) {
        case 0xC6:
        case 0xE6:
            return "ae";
        case 0xDE:
        case 0xFE:
            return "th";
        case 0xDF:
            return "ss";
        case 0x132:
        case 0x133:
            return "ij";
        default:
            return "oe";  // U+0152, U+0153
    }
}

// The text as search compares it: small letters, Latin letters without their accents.
std::string searchForm(std::string_view text) {
    const std::string folded = store::foldCase(text);
    std::string out;
    out.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t start = i;
        char32_t c = 0;
        if (!decodeChar(folded, i, c)) {
            out += folded[i++];
            continue;
        }
        const char base = c >= 0xC0 && c < 0x180 ? kLatinBase[c - 0xC0] : '.';
        if (base == '*')
            out += twoLetters(c);
        else if (base != '.')
            out += base;
        else
            out.append(folded, start, i - start);
    }
    return out;
}

bool isKey(std::string_view key) {
    return key.size() > 1 && key.front() == '~' &&
           std::all_of(key.begin() + 1, key.end(), [](char ch) {
               return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                      (ch >= '0' && ch <= '9') || ch == '_';
           });
}

// A piece of one line or block of text: plain text, a bold label, or a link (text = the key).
struct Span {
    enum class Kind { Text, Bold, Link } kind;
    std::string_view text;
};

// Splits text into spans. On a fault (an unclosed "**" or "[[", a link that is not a key, a link
// inside bold text) returns the spans so far and sets `fault`.
std::vector<Span> spansOf(std::string_view text, std::string* fault) {
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t bold = text.find(kBold, i);
        const std::size_t link = text.find(kLinkOpen, i);
        const std::size_t next = std::min(bold, link);
        if (next > i) spans.push_back({Span::Kind::Text, text.substr(i, next - i)});
        if (next == std::string_view::npos) break;
        const bool isBold = next == bold;
        const std::string_view close = isBold ? kBold : kLinkClose;
        const std::size_t from = next + 2;
        const std::size_t end = text.find(close, from);
        if (end == std::string_view::npos) {
            if (fault)
                *fault = isBold ? "\"**\" without a closing \"**\"" : "\"[[\" without \"]]\"";
            return spans;
        }
        const std::string_view inner = text.substr(from, end - from);
        if (isBold && inner.find(kLinkOpen) != std::string_view::npos) {
            if (fault) *fault = "a link inside bold text";
            return spans;
        }
        if (!isBold && !isKey(inner)) {
            if (fault) *fault = "a link must be a help key such as [[~LOG_IN]]";
            return spans;
        }
        spans.push_back({isBold ? Span::Kind::Bold : Span::Kind::Link, inner});
        i = end + 2;
    }
    return spans;
}

// A paragraph or one bulleted item, its lines joined by blanks.
struct Block {
    bool bullet = false;
    std::string text;
};

// A blank line ends a block; a line starting with "- " starts an item; any other line continues
// the block before it, or starts a paragraph.
std::vector<Block> blocksOf(std::string_view body) {
    std::vector<Block> blocks;
    bool open = false;
    for (std::size_t start = 0; start <= body.size();) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view line = trim(body.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            open = false;
        } else if (line.starts_with("- ")) {
            blocks.push_back({true, std::string(trim(line.substr(2)))});
            open = true;
        } else if (open) {
            blocks.back().text += ' ';
            blocks.back().text += line;
        } else {
            blocks.push_back({false, std::string(line)});
            open = true;
        }
    }
    return blocks;
}

void appendEscaped(std::string_view text, std::string& out) {
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
}

// The argument of a directive line such as "@topic ~LOG_IN": what follows the directive and a
// blank, without surrounding blanks. Nothing when the line is not that directive with an argument.
std::optional<std::string_view> argumentOf(std::string_view line, std::string_view directive) {
    if (!line.starts_with(directive)) return std::nullopt;
    const std::string_view rest = line.substr(directive.size());
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t') || trim(rest).empty())
        return std::nullopt;
    return trim(rest);
}

std::string lineFault(int line, std::string_view fault) {
    return "line " + std::to_string(line) + ": " + std::string(fault);
}

// Reads a help file line by line into its topics. Each step returns the fault that makes the file
// unusable ("line N: ..."), or nothing; topics, keys and links are checked as they are read, and
// the links once every topic is known.
class HelpReader {
  public:
    std::optional<std::string> read(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        if (const std::size_t bad = firstBadChar(text); bad != std::string_view::npos) {
            const auto line = 1 + std::count(text.begin(), text.begin() + bad, '\n');
            return lineFault(static_cast<int>(line), "not UTF-8 text, or a control character");
        }
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            ++number_;
            if (line.ends_with('\r')) line.remove_suffix(1);
            line = trimEnd(line);
            if (auto fault = inTopic_ ? topicLine(line) : outsideTopic(trim(line))) return fault;
        }
        return finish();
    }

    std::vector<HelpTopic> topics;

  private:
    struct PendingLink {
        int line;
        std::string key;
    };

    // Blank lines, comments, the header and the start of a topic.
    std::optional<std::string> outsideTopic(std::string_view t) {
        if (t.empty() || t.front() == '#') return std::nullopt;
        if (!headerSeen_) {
            if (t != kHelpHeader) return lineFault(number_, missingHeader());
            headerSeen_ = true;
            return std::nullopt;
        }
        const auto key = argumentOf(t, kTopicDirective);
        if (!key) return lineFault(number_, "text outside a topic; topics start with @topic");
        topic_ = HelpTopic{std::string(*key), {}, {}};
        if (!isKey(topic_.key))
            return lineFault(number_, "\"" + topic_.key + "\" is not a help key");
        if (!keys_.insert(store::foldCase(topic_.key)).second)
            return lineFault(number_, "a second topic " + topic_.key);
        inTopic_ = titleNext_ = true;
        topicStart_ = number_;
        body_.clear();
        return std::nullopt;
    }

    // The title, a line of text, or the end of the topic.
    std::optional<std::string> topicLine(std::string_view line) {
        const std::string_view directive = trim(line);
        if (titleNext_) {
            const auto title = argumentOf(directive, kTitleDirective);
            if (!title) return lineFault(number_, "@title and a title must follow @topic");
            topic_.title = *title;
            titleNext_ = false;
            return std::nullopt;
        }
        if (directive == kEndDirective) return endTopic();
        if (directive.starts_with('@')) {
            return lineFault(number_, directive.starts_with(kTopicDirective)
                                          ? "topic " + topic_.key + " is not closed by @end"
                                          : "unknown directive, or @ at the start of a line");
        }
        std::string fault;
        for (const Span& span : spansOf(line, &fault)) {
            if (span.kind == Span::Kind::Link) links_.push_back({number_, std::string(span.text)});
        }
        if (!fault.empty()) return lineFault(number_, fault);
        body_.push_back(line);
        return std::nullopt;
    }

    // The topic's text without its leading and trailing blank lines.
    std::optional<std::string> endTopic() {
        while (!body_.empty() && trim(body_.back()).empty())
            body_.pop_back();
        auto first = std::find_if(body_.begin(), body_.end(),
                                  [](std::string_view l) { return !trim(l).empty(); });
        if (first == body_.end())
            return lineFault(topicStart_, "topic " + topic_.key + " has no text");
        for (auto it = first; it != body_.end(); ++it) {
            if (it != first) topic_.body += '\n';
            topic_.body += *it;
        }
        topics.push_back(std::move(topic_));
        inTopic_ = false;
        return std::nullopt;
    }

    // What the whole file must have: the header, closed topics, targets of every link and the
    // topics the help window itself opens.
    std::optional<std::string> finish() const {
        if (!headerSeen_) return lineFault(1, missingHeader());
        if (inTopic_)
            return lineFault(topicStart_, "topic " + topic_.key + " is not closed by @end");
        for (const PendingLink& link : links_) {
            if (!keys_.contains(store::foldCase(link.key)))
                return lineFault(link.line, "a link to " + link.key + ", which has no topic");
        }
        for (const std::string_view required : {kHelpContentsKey, kHowToUseHelpKey}) {
            if (!keys_.contains(store::foldCase(required)))
                return "the topic " + std::string(required) + " is missing";
        }
        return std::nullopt;
    }

    static std::string missingHeader() {
        return "the file must start with \"" + std::string(kHelpHeader) + "\"";
    }

    int number_ = 0;
    bool headerSeen_ = false;
    bool inTopic_ = false;
    bool titleNext_ = false;
    int topicStart_ = 0;
    HelpTopic topic_;
    std::vector<std::string_view> body_;
    std::set<std::string, std::less<>> keys_;  // folded keys of the topics read
    std::vector<PendingLink> links_;
};

}  // namespace

std::optional<HelpBook> HelpBook::load(const std::filesystem::path& path, std::string* error) {
    // Reading through rdbuf() turns a read error into a short text instead of an exception.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        if (error) *error = path.string() + ": the help file is missing or cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string fault;
    auto book = parse(text.str(), &fault);
    if (!book && error) *error = path.string() + ": " + fault;
    return book;
}

std::optional<HelpBook> HelpBook::parse(std::string_view text, std::string* error) {
    HelpReader reader;
    if (std::optional<std::string> fault = reader.read(text)) {
        if (error) *error = std::move(*fault);
        return std::nullopt;
    }
    HelpBook book;
    for (HelpTopic& topic : reader.topics) {
        book.byKey_.emplace(store::foldCase(topic.key), book.topics_.size());
        book.topics_.push_back(std::move(topic));
    }
    book.contentsIndex_ = book.byKey_.find(store::foldCase(kHelpContentsKey))->second;
    return book;
}

const HelpTopic* HelpBook::find(std::string_view key) const {
    const auto it = byKey_.find(store::foldCase(key));
    return it == byKey_.end() ? &contents() : &topics_[it->second];
}

bool HelpBook::contains(std::string_view key) const {
    return byKey_.contains(store::foldCase(key));
}

std::vector<const HelpTopic*> HelpBook::topics() const {
    std::vector<const HelpTopic*> all;
    all.reserve(topics_.size());
    for (const HelpTopic& topic : topics_)
        all.push_back(&topic);
    return all;
}

std::vector<const HelpTopic*> HelpBook::search(std::string_view words) const {
    std::vector<std::string> wanted;
    const std::string query = searchForm(words);
    std::string word;
    for (const char ch : query) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x80 || std::isalnum(u)) {
            word += ch;
        } else if (!word.empty()) {
            wanted.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) wanted.push_back(std::move(word));
    if (wanted.empty()) return {};

    std::vector<std::pair<int, const HelpTopic*>> found;  // (group, topic)
    for (const HelpTopic& topic : topics_) {
        std::string plain;  // the body without its markup and without link keys
        for (const Span& span : spansOf(topic.body, nullptr)) {
            if (span.kind != Span::Kind::Link) plain += span.text;
        }
        const std::string title = searchForm(topic.title);
        const std::string all = title + '\n' + searchForm(plain);
        const auto in = [](const std::string& text) {
            return [&text](const std::string& w) { return text.find(w) != std::string::npos; };
        };
        if (!std::all_of(wanted.begin(), wanted.end(), in(all))) continue;
        const int group = std::all_of(wanted.begin(), wanted.end(), in(title))   ? 0
                          : std::any_of(wanted.begin(), wanted.end(), in(title)) ? 1
                                                                                 : 2;
        found.emplace_back(group, &topic);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const HelpTopic*> result;
    result.reserve(found.size());
    for (const auto& entry : found)
        result.push_back(entry.second);
    return result;
}

std::string HelpBook::html(const HelpTopic& topic) const {
    std::string out = "<h1>";
    appendEscaped(topic.title, out);
    out += "</h1>\n";
    bool inList = false;
    for (const Block& block : blocksOf(topic.body)) {
        if (block.bullet != inList) {
            out += inList ? "</ul>\n" : "<ul>\n";
            inList = block.bullet;
        }
        out += block.bullet ? "<li>" : "<p>";
        for (const Span& span : spansOf(block.text, nullptr)) {
            switch (span.kind) {
                case Span::Kind::Text:
                    appendEscaped(span.text, out);
                    break;
                case Span::Kind::Bold:
                    out += "<b>";
                    appendEscaped(span.text, out);
                    out += "</b>";
                    break;
                case Span::Kind::Link:
                    out += "<a href=\"";
                    appendEscaped(span.text, out);
                    out += "\">";
                    appendEscaped(find(span.text)->title, out);
                    out += "</a>";
                    break;
            }
        }
        out += block.bullet ? "</li>\n" : "</p>\n";
    }
    if (inList) out += "</ul>\n";
    return out;
}

std::string helpLanguageFolder(std::string_view languageFile) {
    return store::foldCase(languageFile).ends_with(store::foldCase(kFrenchTranslations)) ? "fr"
                                                                                         : "en";
}

std::filesystem::path helpFilePath(const std::filesystem::path& helpFolder,
                                   std::string_view helpFile, std::string_view languageFolder) {
    if (store::foldCase(helpFile) == store::foldCase(kEnglishHelpFile))
        return helpFolder / "en" / std::string(kMainHelpFile);
    return helpFolder / std::string(languageFolder) / std::string(helpFile);
}

}  // namespace tp::shell
