// Where a station learns the languages other stations may have written a repeat rule in: every
// translation file shipped with the program. This is the one place of the repeat rules that reads
// files, through the shell's FileTranslator; the rules themselves only ever see Translators.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assign/repeat.h"

namespace tp::assign {

// The texts of English, of the station's own language and of every translation file (".ltf",
// any letter case) in the folder, each file loaded exactly as named. A file that does not load is
// left out and its fault added to `faults` when given; the rules then still know the others.
RuleTexts shippedRuleTexts(const std::filesystem::path& translationsFolder, const Translator& own,
                           std::vector<std::string>* faults = nullptr);

}  // namespace tp::assign
