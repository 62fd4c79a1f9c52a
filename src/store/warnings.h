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

// The numbers of the standard warnings, by what each one says. Code names the warning it shows;
// the number is the one users and the help files know.
namespace warnings {
inline constexpr int kInvalidFile = 1;               // "Invalid File"; ends the program
inline constexpr int kInvalidKey = 2;                // "Invalid Key": rebuild? No ends the program
inline constexpr int kKeyRebuildError = 3;           // ends the program
inline constexpr int kFileCreationError = 4;         // creating a table failed; ends the program
inline constexpr int kCreatedFileOpenError = 5;      // opening the new table failed; ends it too
inline constexpr int kMustBeLower = 8;               // "The value of %1 must be lower than %2."
inline constexpr int kMustBeBetween = 10;            // "The value of %1 must be between %2."
inline constexpr int kRecordInsertError = 14;        // adding a record failed
inline constexpr int kUpdateOperationError = 15;     // writing a record failed
inline constexpr int kSaveAgain = 16;                // changing failed: "try to save again?"
inline constexpr int kDeleteOperationError = 17;     // deleting a record failed
inline constexpr int kDeleteAgain = 18;              // deleting failed: "try to save it again?"
inline constexpr int kInsertsNotAllowed = 19;        // the window was asked for an Insert
inline constexpr int kChangesNotAllowed = 20;        // the window was asked for a Change
inline constexpr int kDeletionsNotAllowed = 21;      // the window was asked for a Delete
inline constexpr int kConfirmCancel = 23;            // "Are you sure you want to cancel?"
inline constexpr int kCreatesDuplicateKey = 24;      // "... creates a duplicate entry for the key"
inline constexpr int kAutoNumberFailed = 25;         // numbering a new record failed: Retry?
inline constexpr int kFileAccessError = 30;          // a table could not be opened
inline constexpr int kConfirmDelete = 32;            // "Press OK to confirm deletion ..."
inline constexpr int kTransactionFramingError = 34;  // a transaction could not begin or commit
inline constexpr int kRecordRetrievalError = 35;     // reading a record failed
inline constexpr int kViewOpenError = 36;            // a list's filter was refused
inline constexpr int kRecordNotUpdated = 38;         // another station's changes are shown
}  // namespace warnings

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
