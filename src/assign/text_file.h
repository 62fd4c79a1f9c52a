// The text file of an assignment: the assignment as the form shows it (edits not yet saved
// included) in lines of at most 60 characters, written to a file the user names. The lines go
// through the line file (store::LineFile), which writes a temporary file and renames it, so the
// chosen file is either written whole or left as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assign/conclude.h"
#include "assign/repeat.h"
#include "shell/file_chooser.h"
#include "store/error.h"
#include "store/records.h"
#include "store/translator.h"

namespace tp::assign {

inline constexpr int kCommentSliceChars = 58;

// The text followed by blanks up to `chars` characters (longer text is kept whole): how names are
// written in a fixed column, here and in the activity log.
std::string padRight(std::string_view text, std::size_t chars);

// The lines of the file, in order: a heading, the name, person and priority, due date, the repeat
// description (only for a repeating assignment), date assigned, owner, date concluded, the project
// named, and the general comments cut into slices of 58 characters without regard to their line
// breaks, up to and including the third blank slice. Labels are translated; dates are written
// with `longDate`, blank when 0.
std::vector<std::string> assignmentTextLines(const Assignment& a, std::string_view projectName,
                                             const Translator& tr, const RuleTexts& rules,
                                             const LongDateFormat& longDate);

enum class TextFileOutcome { Written, Cancelled, Failed };

struct TextFileResult {
    TextFileOutcome outcome = TextFileOutcome::Cancelled;
    std::filesystem::path path;  // the file chosen
    store::Error error;          // why it could not be written (Failed)
};

// Asks for the file ("Save Assignment as Text File", type "Text", *.txt) and writes the lines
// there, each cut to 60 characters. Cancelling writes nothing.
TextFileResult saveAssignmentText(const std::vector<std::string>& lines, shell::FileChooser& files,
                                  const Translator& tr);

}  // namespace tp::assign
