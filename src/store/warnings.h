// The standard warnings as values: the numbered messages through which forms, list views and data
// routines report data errors and ask their shared confirmations. Storage routines never show
// anything: they return a WarningRequest, and the shell's StandardWarnings shows it. Every message
// is one row of data (pieces, values, caption, icon, buttons, halt) in warnings.cpp.
#pragma once

#include <string>
#include <string_view>

#include "store/error.h"
#include "store/message_box.h"
#include "store/translator.h"

namespace tp::store {

// A standard warning a routine wants shown: its number, arguments A1 and A2 and the error reported.
struct WarningRequest {
    int number = 0;
    std::string a1;
    std::string a2;
    Error error;
};

// The box of warning `number`: translated pieces with their values merged, joined by one blank,
// and the translated caption. An unknown number gives a warning box naming the number, with the OK
// button only, so that a wrong number is seen and never ends the program. The error text of a
// message is error.describe(), empty when the error code is 0.
MessageBox warningBox(int number, const Error& error, std::string_view a1, std::string_view a2,
                      const Translator& translator);

// The English text the program ends with after warning `number` was answered with `button`;
// empty when the program goes on. Warnings 1, 3, 4 and 5 end it, and warning 2 answered No.
std::string_view warningHalt(int number, const Error& error, int button);

}  // namespace tp::store
