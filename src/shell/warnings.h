// Showing the standard warnings: the store describes a warning as a value (store/warnings.h); this
// class puts its box in front of the user and, for the warnings that end the program, ends it
// through the prompter. The only place a standard warning is shown or a halt follows one.
#pragma once

#include <string_view>

#include "shell/prompter.h"
#include "store/warnings.h"

namespace tp::shell {

class StandardWarnings {
  public:
    StandardWarnings(Prompter& prompter, const Translator& translator);

    // Shows warning `number` and returns the button pressed. Warnings 1, 3, 4 and 5, and warning 2
    // answered No, then end the program through the prompter.
    int show(int number, const store::Error& error, std::string_view a1 = {},
             std::string_view a2 = {});
    int show(const store::WarningRequest& request);

    // The box of warning `number` (store::warningBox).
    static MessageBox build(int number, const store::Error& error, std::string_view a1,
                            std::string_view a2, const Translator& translator) {
        return store::warningBox(number, error, a1, a2, translator);
    }

  private:
    Prompter& prompter_;
    const Translator& translator_;
};

}  // namespace tp::shell
