// The standard warnings: the numbered messages through which forms, list views and data routines
// report data errors and ask their shared confirmations. Storage routines never show anything: they
// return a WarningRequest, and their caller hands it to StandardWarnings::show(). Every message is
// one row of data (pieces, values, caption, icon, buttons, halt) in warnings.cpp.
#pragma once

#include <string>
#include <string_view>

#include "store/error.h"
#include "store/prompter.h"
#include "store/translator.h"

namespace tp::store {

// A standard warning a routine wants shown: its number, arguments A1 and A2 and the error reported.
struct WarningRequest {
    int number = 0;
    std::string a1;
    std::string a2;
    Error error;
};

class StandardWarnings {
  public:
    StandardWarnings(Prompter& prompter, const Translator& translator);

    // Shows warning `number` and returns the button pressed. Warnings 1, 3, 4 and 5, and warning 2
    // answered No, then end the program through the prompter. The error text of a message is
    // error.describe(), empty when the error code is 0.
    int show(int number, const Error& error, std::string_view a1 = {}, std::string_view a2 = {});
    int show(const WarningRequest& request);

    // The box of warning `number`: translated pieces with their values merged, joined by one blank,
    // and the translated caption. An unknown number gives a warning box naming the number, with
    // the OK button only, so that a wrong number is seen and never ends the program.
    static MessageBox build(int number, const Error& error, std::string_view a1,
                            std::string_view a2, const Translator& translator);

  private:
    Prompter& prompter_;
    const Translator& translator_;
};

}  // namespace tp::store
