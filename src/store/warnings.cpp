// The table of standard warnings and the function that builds their boxes. Each message is a row:
// literal pieces (each translated on its own, then its own placeholders merged, so that "%1" may
// mean different values in different pieces), caption, icon, buttons and the halt that follows.
// Message 15 has two rows, chosen by whether the reported error is "changed by another station".
#include "store/warnings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "store/casefold.h"

namespace tp::store {
namespace {

// Where the value of a placeholder comes from.
enum class Arg : std::uint8_t {
    None,       // no further value
    ErrorText,  // error.describe(), empty without an error
    A1,
    A1Small,  // A1 in small letters
    A2,
    Number,  // the message number
};

// One literal piece of a message and the values of its "%1", "%2" and "%3".
struct Piece {
    std::string_view english;
    std::array<Arg, 3> values{};
};

// Which reported errors a row applies to.
enum class When : std::uint8_t {
    Always,
    OtherError,     // an error other than 89
    ChangedOrNone,  // error 89, or no error
};

struct Message {
    int number;
    When when;
    Piece pieces[3];  // unused pieces have no text
    std::string_view caption;
    Icon icon;
    int buttons;
    int defaultButton;
    std::string_view halt = {};  // the program ends with this text after the box; empty: returns
    int haltOn = 0;              // the button after which it ends; 0: any button
};

// Short names keep the table one row per message.
constexpr Arg E = Arg::ErrorText, A1 = Arg::A1, A1s = Arg::A1Small, A2 = Arg::A2;
constexpr When Any = When::Always;
constexpr Icon W = Icon::Warning, Q = Icon::Question;
constexpr int Ok = Button::kOk, Yes = Button::kYes, No = Button::kNo, Retry = Button::kRetry,
              Cancel = Button::kCancel;
constexpr std::string_view kEndApp = "Press OK to end this application.";
constexpr std::string_view kReturn = "Press OK to return to the calling procedure";

// clang-format off
constexpr Message kMessages[] = {
    {warnings::kInvalidFile, Any, {{"Error: (%1) accessing %2.", {E, A1}}, {kEndApp}},
     "Invalid File", W, Ok, Ok, "Invalid File!"},
    {warnings::kInvalidKey, Any,
     {{"%1 key file is invalid.", {A1}}, {"Do you want to rebuild the key?"}},
     "Invalid Key", Q, Yes | No, Yes, "Invalid Key!", No},
    {warnings::kKeyRebuildError, Any, {{"Error: (%1) repairing key for %2.", {E, A1}}, {kEndApp}},
     "Key Rebuild Error", W, Ok, Ok, "Error Rebuilding Key!"},
    {warnings::kFileCreationError, Any, {{"Error: (%1) creating %2.", {E, A1}}, {kEndApp}},
     "File Creation Error", W, Ok, Ok, "File Creation Error!"},
    {warnings::kCreatedFileOpenError, Any,
     {{"Error: (%1) opening created file: %2.", {E, A1}}, {kEndApp}},
     "File Creation Error", W, Ok, Ok, "File Creation Error!"},
    {warnings::kMustBeLower, Any, {{"The value of %1 must be lower than %2.", {A1, A2}}},
     "Range Error", W, Ok, Ok},
    {warnings::kMustBeBetween, Any, {{"The value of %1 must be between %2.", {A1, A2}}},
     "Range Error", W, Ok, Ok},
    {warnings::kRecordInsertError, Any,
     {{"An error was experienced during the update of record."}, {"Error: %1.", {E}}},
     "Record Insert Error", W, Ok, Ok},
    {warnings::kUpdateOperationError, When::OtherError,
     {{"An error (%1) occurred when attempting to update a record.", {E}},
      {"Probable Cause: %1.", {A1}}},
     "Update Operation Error", W, Ok, Ok},
    {warnings::kUpdateOperationError, When::ChangedOrNone,
     {{"This record was changed by another station."}},
     "Update Operation Error", W, Ok, Ok},
    {warnings::kSaveAgain, Any,
     {{"An error was experienced changing this record."}, {"Do you want to try to save again?"}},
     "Record Update Error", W, Yes | No | Cancel, Cancel},
    {warnings::kDeleteOperationError, Any,
     {{"Error %1 occurred when deleting a record from %2", {E, A1}}},
     "Delete Operation Error", W, Ok, Ok},
    {warnings::kDeleteAgain, Any,
     {{"An error was experienced deleting this record."},
      {"Do you want to try to save it again?"}},
     "Record Update Error", W, Yes | No | Cancel, Cancel},
    {warnings::kInsertsNotAllowed, Any,
     {{"This procedure was called to insert a record."},
      {"Inserts are not allowed for this procedure."}, {kReturn}},
     "Invalid Request", W, Ok, Ok},
    {warnings::kChangesNotAllowed, Any,
     {{"This procedure was called to change a record"},
      {"Changes are not allowed for this procedure."}, {kReturn}},
     "Invalid Request", W, Ok, Ok},
    {warnings::kDeletionsNotAllowed, Any,
     {{"This procedure was called to delete a record"},
      {"Deletions are not allowed for this procedure."}, {kReturn}},
     "Invalid Request", W, Ok, Ok},
    {warnings::kConfirmCancel, Any, {{"Are you sure you want to cancel?"}},
     "Update Cancelled", Q, Yes | No, No},
    {warnings::kCreatesDuplicateKey, Any,
     {{"Adding this record creates a duplicate entry for the key: %1", {A1}}},
     "Duplicate Key Error", W, Ok, Ok},
    {warnings::kAutoNumberFailed, Any,
     {{"Attempts to automatically number this record have failed."}, {"Error: %1.", {E}}},
     "Auto Increment Error", W, Retry | Cancel, Cancel},
    {warnings::kFileAccessError, Any, {{"File (%1) could not be opened.  Error: %2.", {A1, E}}},
     "File Access Error", W, Ok, Ok},
    {warnings::kConfirmDelete, Any,
     {{"You've selected to delete the highlighted record."},
      {"Press OK to confirm deletion of this record."}},
     "Confirm Delete", Q, Ok | Cancel, Cancel},
    {warnings::kTransactionFramingError, Any,
     {{"Error: (%1) attempting to frame the %2 transaction on %3.", {E, A1s, A2}},
      {"%1 transaction cancelled.", {A1}}},
     "Transaction Framing Error", W, Ok, Ok},
    {warnings::kRecordRetrievalError, Any,
     {{"Error: (%1) attempting to access a record from the %2 file.", {E, A1}},
      {"Returning to previous window."}},
     "Record Retrieval Error", W, Ok, Ok},
    {warnings::kViewOpenError, Any,
     {{"Error: (%1) attempting to open the current VIEW.", {E}},
      {" Filter and Range Limits ignored."}},
     "View Open Error", W, Ok, Ok},
    {warnings::kRecordNotUpdated, Any,
     {{"This record was changed by another station."},
      {"Those changes will now be displayed."},
      {"Use the Ditto Button or Ctrl+' to recall your changes."}},
     "Record Was Not Updated", W, Ok, Ok},
};
// clang-format on

// Shown for a number the table does not hold: a programming fault made visible, never a halt.
constexpr Message kUnknown = {
    0, Any, {{"Standard warning %1 is not defined.", {Arg::Number}}}, "Unknown Warning", W, Ok, Ok};

bool applies(When when, const Error& error) {
    const bool changedOrNone = error.ok() || error.code == kChangedElsewhere;
    switch (when) {
        case When::OtherError:
            return !changedOrNone;
        case When::ChangedOrNone:
            return changedOrNone;
        case When::Always:
            break;
    }
    return true;
}

const Message& findMessage(int number, const Error& error) {
    const auto* found = std::ranges::find_if(kMessages, [&](const Message& message) {
        return message.number == number && applies(message.when, error);
    });
    return found != std::ranges::end(kMessages) ? *found : kUnknown;
}

}  // namespace

MessageBox warningBox(int number, const Error& error, std::string_view a1, std::string_view a2,
                      const Translator& translator) {
    const Message& message = findMessage(number, error);
    const std::string errorText = error.ok() ? std::string() : error.describe();
    const std::string a1Small = foldCase(a1);
    const std::string numberText = std::to_string(number);
    const auto valueOf = [&](Arg arg) -> std::string_view {
        switch (arg) {
            case Arg::ErrorText:
                return errorText;
            case Arg::A1:
                return a1;
            case Arg::A1Small:
                return a1Small;
            case Arg::A2:
                return a2;
            case Arg::Number:
                return numberText;
            case Arg::None:
                break;
        }
        return {};
    };

    std::string text;
    for (const Piece& piece : message.pieces) {
        if (piece.english.empty()) break;
        std::array<std::string_view, 3> values;
        std::size_t count = 0;
        while (count < piece.values.size() && piece.values[count] != Arg::None) {
            values[count] = valueOf(piece.values[count]);
            ++count;
        }
        if (&piece != &message.pieces[0]) text += ' ';
        text += mergeString(translator.translate(piece.english),
                            std::span<const std::string_view>(values.data(), count));
    }
    return {.caption = translator.translate(message.caption),
            .text = std::move(text),
            .icon = message.icon,
            .buttons = message.buttons,
            .defaultButton = message.defaultButton};
}

std::string_view warningHalt(int number, const Error& error, int button) {
    const Message& message = findMessage(number, error);
    if (message.haltOn != 0 && message.haltOn != button) return {};
    return message.halt;
}

}  // namespace tp::store
