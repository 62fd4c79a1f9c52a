// The layout keeps the historical fixed lines (empty lines included) so that files made by every
// station look the same; only the labels follow the user's language.
#include "assign/text_file.h"

#include <algorithm>

#include "store/casefold.h"
#include "store/line_file.h"

namespace tp::assign {

namespace {

// The first `chars` characters of UTF-8 text from character `from` on (fewer at the end).
std::string_view characters(std::string_view text, std::size_t from, std::size_t chars) {
    // Characters are counted by skipping UTF-8 continuation bytes (top bits 10), so a slice never
    // splits a multi-byte character.
    std::size_t begin = 0;
    std::size_t seen = 0;
    auto advance = [&](std::size_t& i) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    };
    // If the text has fewer than `from` characters, begin stops at its end and the slice is empty.
    while (begin < text.size() && seen < from) {
        advance(begin);
        ++seen;
    }
    std::size_t end = begin;
    // Example: "héllo" with from 1 and chars 2 skips "h", then takes "é" (two bytes) and "l",
    // returning bytes 1 to 3.
    for (std::size_t n = 0; end < text.size() && n < chars; ++n)
        advance(end);
    return text.substr(begin, end - begin);
}

// An empty slice counts as blank too, which is what ends the comment loop once the memo runs out.
bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

constexpr int kPersonChars = 15;

}  // namespace

std::string padRight(std::string_view text, std::size_t chars) {
    // Characters are counted as bytes that are not continuation bytes, so "Zoë" (4 bytes, 3
    // characters) padded to 15 gets 12 blanks, and the column lines up whatever the script.
    const auto count = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    std::string out(text);
    if (count < chars) out.append(chars - count, ' ');
    return out;
}

std::vector<std::string> assignmentTextLines(const Assignment& a, std::string_view projectName,
                                             const Translator& tr, const RuleTexts& rules,
                                             const LongDateFormat& longDate) {
    // A day of 0 means no date and gives an empty value after the label.
    const auto date = [&](Long day) { return day == 0 ? std::string() : longDate(day); };
    const auto labelled = [&](std::string_view english, std::string_view value) {
        return tr.translate(english) + ": " + std::string(value);
    };
    std::vector<std::string> lines = {"", "", "         ASSIGNMENT INFORMATION", "", ""};
    lines.push_back(labelled("Assignment", a.Name));
    lines.emplace_back();
    // The person is padded to 15 characters and followed by 10 blanks, so Priority starts at the
    // same column whatever the name's length.
    lines.push_back(labelled("Person", padRight(a.Person, kPersonChars)) + std::string(10, ' ') +
                    labelled("Priority", std::to_string(a.Priority)));
    lines.emplace_back();
    lines.push_back(labelled("Due Date", date(a.DueDate)));
    lines.emplace_back();
    // The stored type is compared without trailing blanks, so a padded no-repeats text still
    // leaves the description out.
    if (store::trimRight(a.RepeatType) != storedTypeText(RepeatType::NoRepeats)) {
        lines.push_back(describeRepeat(a, tr, rules, true));
        lines.emplace_back();
    }
    lines.push_back(labelled("Date Assigned", date(a.AssignedDate)));
    lines.emplace_back();
    lines.push_back(labelled("Assigned by", a.UserName));
    lines.emplace_back();
    lines.push_back(labelled("Date Concluded", date(a.CloseDate)));
    lines.insert(lines.end(), 2, std::string());
    lines.push_back(labelled("Project", projectName));
    lines.insert(lines.end(), 2, std::string());
    lines.push_back(tr.translate("COMMENTS") + ":");
    lines.emplace_back();
    int blanks = 0;
    // Past the end of the memo every slice is empty, so the loop always ends; blank slices inside
    // the memo count as well. Example: 100 non-blank characters give a 58-character slice, a
    // 42-character slice, then three empty lines.
    for (std::size_t from = 0; blanks < 3; from += kCommentSliceChars) {
        const std::string_view slice = characters(a.GeneralMemo, from, kCommentSliceChars);
        if (blank(slice)) ++blanks;
        lines.emplace_back(slice);
    }
    return lines;
}

TextFileResult saveAssignmentText(const std::vector<std::string>& lines, shell::FileChooser& files,
                                  const Translator& tr) {
    shell::SaveFileQuestion question;
    question.title = tr.translate("Save Assignment as Text File");
    question.filters.push_back({tr.translate("Text"), "*.txt"});
    TextFileResult result;
    const std::optional<std::filesystem::path> chosen = files.chooseSaveFile(question);
    // Cancelling leaves the outcome Cancelled with an empty path and creates no file.
    if (!chosen) return result;
    result.path = *chosen;
    store::LineFile file(*chosen);
    for (const std::string& line : lines)
        file.add(line);
    result.error = file.write();
    // A set error marks the result Failed; the path is kept either way so the caller can name the
    // file.
    result.outcome = result.error ? TextFileOutcome::Failed : TextFileOutcome::Written;
    return result;
}

}  // namespace tp::assign
