// A stop: the message shown when something the program relies on failed and it is not certain
// that going on is wise. The text is shown with the question whether to end the program; Yes ends
// it through the prompter, No lets the caller go on with its next step.
#pragma once

#include <string_view>

#include "shell/prompter.h"
#include "store/translator.h"

namespace tp::shell {

// Shows `text` (already translated, or data such as an error text and a table label) under the
// caption "Stop". Returns true when the user chose to end the program, which has then been ended
// through the prompter; the caller must then do nothing more.
bool stop(Prompter& prompter, const Translator& translator, std::string_view text);

}  // namespace tp::shell
