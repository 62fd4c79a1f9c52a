// Tests of the standard warnings: every message's text, caption, icon and buttons from one table,
// the halts of messages 1 to 5, per-piece translation with placeholders merged after translation,
// and the placeholder merging itself. A recording prompter stands in for the screen.
#include "shell/warnings.h"
#include "support/map_translator.h"
#include "support/recording_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tp::store {
namespace {

using shell::StandardWarnings;
using test::RecordingPrompter;

// Marks every text it translates with brackets and remembers what it was asked.
class BracketTranslator final : public Translator {
  public:
    // Mutable so the const translate can record each English piece it is asked for, in call order;
    // one test sorts this list before comparing it.
    mutable std::vector<std::string> asked;
    // Wrapping each result in brackets shows how the text was split for translation: two bracketed
    // pieces joined by a space mean the message was translated as two separate pieces.
    std::string translate(std::string_view english) const override {
        asked.emplace_back(english);
        return "[" + std::string(english) + "]";
    }
};

using tp::test::MapTranslator;

// Builds an Error with designated initializers. The driver fields default to zero and empty, and
// only the driver-error test fills them.
Error failure(int code, std::string message, int driverCode = 0, std::string driverText = {}) {
    return {.code = code,
            .message = std::move(message),
            .driverCode = driverCode,
            .driverText = std::move(driverText)};
}

// Used as the error in most cases. The expected texts show it as "Record Not Found (35)": the
// message, then the code in brackets.
const Error kNotFound = failure(kNoRecord, "Record Not Found");
// Picks the other branch of message 15, whose text ignores a1 (see UpdateChangedIgnoresA1).
const Error kChanged = failure(kChangedElsewhere, "Record Changed by Another Station");
// Buttons are bit flags joined with OR. The case's buttons field holds such a mask, while
// defaultButton holds one flag.
constexpr int kYesNo = Button::kYes | Button::kNo;
constexpr int kYesNoCancel = Button::kYes | Button::kNo | Button::kCancel;

// One expected box per row. a1 and a2 are the values merged into the %1 and %2 placeholders, and
// an empty error {} means no error.
struct Case {
    const char* name;
    int number;
    Error error;
    std::string a1;
    std::string a2;
    std::string text;
    std::string caption;
    Icon icon;
    int buttons;
    int defaultButton;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Rows pin exact spacing and casing. The TwoBlanks rows keep doubled spaces.
// DeleteNoErrorHasEmptyErrorText shows an empty error leaves nothing between two spaces.
// FrameLowersNonAscii expects a1 lowered in the first sentence but kept upper case in the second,
// including the accented letter. Message 15 shows the changed-elsewhere text both for kChanged and
// for no error, and uses a1 only for other errors.
const std::vector<Case> kCases = {
    {"InvalidFile", 1, kNotFound, "PEOPLE", "",
     "Error: (Record Not Found (35)) accessing PEOPLE. Press OK to end this application.",
     "Invalid File", Icon::Warning, Button::kOk, Button::kOk},
    {"InvalidKey", 2, kNotFound, "PEOPLE", "",
     "PEOPLE key file is invalid. Do you want to rebuild the key?", "Invalid Key", Icon::Question,
     kYesNo, Button::kYes},
    {"KeyRebuild", 3, kNotFound, "PEOPLE", "",
     "Error: (Record Not Found (35)) repairing key for PEOPLE. Press OK to end this application.",
     "Key Rebuild Error", Icon::Warning, Button::kOk, Button::kOk},
    {"Create", 4, kNotFound, "PEOPLE", "",
     "Error: (Record Not Found (35)) creating PEOPLE. Press OK to end this application.",
     "File Creation Error", Icon::Warning, Button::kOk, Button::kOk},
    {"OpenCreated", 5, kNotFound, "PEOPLE", "",
     "Error: (Record Not Found (35)) opening created file: PEOPLE. Press OK to end this "
     "application.",
     "File Creation Error", Icon::Warning, Button::kOk, Button::kOk},
    {"Lower",
     8,
     {},
     "Priority",
     "10",
     "The value of Priority must be lower than 10.",
     "Range Error",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"Between",
     10,
     {},
     "Priority",
     "1 and 9",
     "The value of Priority must be between 1 and 9.",
     "Range Error",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"Insert", 14, kNotFound, "", "",
     "An error was experienced during the update of record. Error: Record Not Found (35).",
     "Record Insert Error", Icon::Warning, Button::kOk, Button::kOk},
    {"UpdateOtherError", 15, kNotFound, "ASSIGNMENT", "",
     "An error (Record Not Found (35)) occurred when attempting to update a record. Probable "
     "Cause: ASSIGNMENT.",
     "Update Operation Error", Icon::Warning, Button::kOk, Button::kOk},
    {"UpdateChangedIgnoresA1", 15, kChanged, "Record Changed by Another Station", "",
     "This record was changed by another station.", "Update Operation Error", Icon::Warning,
     Button::kOk, Button::kOk},
    {"UpdateNoError",
     15,
     {},
     "PEOPLE",
     "",
     "This record was changed by another station.",
     "Update Operation Error",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"SaveAgain",
     16,
     {},
     "",
     "",
     "An error was experienced changing this record. Do you want to try to save again?",
     "Record Update Error",
     Icon::Warning,
     kYesNoCancel,
     Button::kCancel},
    {"Delete", 17, kNotFound, "PEOPLE", "",
     "Error Record Not Found (35) occurred when deleting a record from PEOPLE",
     "Delete Operation Error", Icon::Warning, Button::kOk, Button::kOk},
    {"DeleteNoErrorHasEmptyErrorText",
     17,
     {},
     "PEOPLE",
     "",
     "Error  occurred when deleting a record from PEOPLE",
     "Delete Operation Error",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"DeleteAgain",
     18,
     {},
     "",
     "",
     "An error was experienced deleting this record. Do you want to try to save it again?",
     "Record Update Error",
     Icon::Warning,
     kYesNoCancel,
     Button::kCancel},
    {"NoInserts",
     19,
     {},
     "",
     "",
     "This procedure was called to insert a record. Inserts are not allowed for this procedure. "
     "Press OK to return to the calling procedure",
     "Invalid Request",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"NoChanges",
     20,
     {},
     "",
     "",
     "This procedure was called to change a record Changes are not allowed for this procedure. "
     "Press OK to return to the calling procedure",
     "Invalid Request",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"NoDeletions",
     21,
     {},
     "",
     "",
     "This procedure was called to delete a record Deletions are not allowed for this "
     "procedure. Press OK to return to the calling procedure",
     "Invalid Request",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"ConfirmCancel",
     23,
     {},
     "",
     "",
     "Are you sure you want to cancel?",
     "Update Cancelled",
     Icon::Question,
     kYesNo,
     Button::kNo},
    {"DuplicateKey",
     24,
     {},
     "Last Name, First Name",
     "",
     "Adding this record creates a duplicate entry for the key: Last Name, First Name",
     "Duplicate Key Error",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"AutoNumber", 25, kNotFound, "", "",
     "Attempts to automatically number this record have failed. Error: Record Not Found (35).",
     "Auto Increment Error", Icon::Warning, Button::kRetry | Button::kCancel, Button::kCancel},
    {"FileAccessTwoBlanks", 30, kNotFound, "PEOPLE", "",
     "File (PEOPLE) could not be opened.  Error: Record Not Found (35).", "File Access Error",
     Icon::Warning, Button::kOk, Button::kOk},
    {"ConfirmDelete",
     32,
     {},
     "",
     "",
     "You've selected to delete the highlighted record. Press OK to confirm deletion of this "
     "record.",
     "Confirm Delete",
     Icon::Question,
     Button::kOk | Button::kCancel,
     Button::kCancel},
    {"FrameDelete", 34, kNotFound, "Delete", "PEOPLE",
     "Error: (Record Not Found (35)) attempting to frame the delete transaction on PEOPLE. "
     "Delete transaction cancelled.",
     "Transaction Framing Error", Icon::Warning, Button::kOk, Button::kOk},
    {"FrameLowersNonAscii", 34, kNotFound, "MISE À JOUR", "USERS",
     "Error: (Record Not Found (35)) attempting to frame the mise à jour transaction on USERS. "
     "MISE À JOUR transaction cancelled.",
     "Transaction Framing Error", Icon::Warning, Button::kOk, Button::kOk},
    {"Retrieval", 35, kNotFound, "REMINDER", "",
     "Error: (Record Not Found (35)) attempting to access a record from the REMINDER file. "
     "Returning to previous window.",
     "Record Retrieval Error", Icon::Warning, Button::kOk, Button::kOk},
    {"ViewOpenTwoBlanks", 36, failure(kInvalidFilter, "Invalid Filter"), "", "",
     "Error: (Invalid Filter (36)) attempting to open the current VIEW.  Filter and Range "
     "Limits ignored.",
     "View Open Error", Icon::Warning, Button::kOk, Button::kOk},
    {"ChangedElsewhere",
     38,
     {},
     "",
     "",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes.",
     "Record Was Not Updated",
     Icon::Warning,
     Button::kOk,
     Button::kOk},
    {"UnknownNumber", 99, kNotFound, "PEOPLE", "", "Standard warning 99 is not defined.",
     "Unknown Warning", Icon::Warning, Button::kOk, Button::kOk},
};

// Each row of kCases runs through both parameterized tests below.
class EveryMessage : public testing::TestWithParam<Case> {};

TEST_P(EveryMessage, BuildsTextCaptionIconAndButtons) {
    const Case& c = GetParam();
    // The identity translator makes the built text equal the English table text, so the table can
    // be compared directly.
    const MessageBox box =
        StandardWarnings::build(c.number, c.error, c.a1, c.a2, IdentityTranslator());
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.defaultButton, c.defaultButton);
}

// Whatever button is pressed comes back; only messages 1 to 5 may end the program.
TEST_P(EveryMessage, ReturnsEachOfferedButton) {
    const Case& c = GetParam();
    // Tries each single button flag. Flags outside the case's mask are skipped, so AutoNumber
    // (Retry|Cancel) runs two iterations and most rows run one.
    for (const int button :
         {Button::kOk, Button::kYes, Button::kNo, Button::kRetry, Button::kCancel}) {
        if ((c.buttons & button) == 0) continue;
        SCOPED_TRACE(button);
        RecordingPrompter prompter;
        // Only one answer is queued, so the test also relies on show asking exactly once.
        prompter.answers = {button};
        EXPECT_EQ(
            StandardWarnings(prompter, IdentityTranslator()).show(c.number, c.error, c.a1, c.a2),
            button);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.text);
        // Only messages above 5 are checked for no endings, because messages 1 to 5 may record one
        // depending on the answer. Message 2 answered Yes records none, as the next test shows.
        if (c.number > 5) {
            EXPECT_TRUE(prompter.endings.empty());
        }
    }
}

// Test names come out as "No" plus the number, an underscore and the row name, e.g.
// No34_FrameDelete. Two rows may share a number because their names differ.
INSTANTIATE_TEST_SUITE_P(StandardWarnings, EveryMessage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "No" + std::to_string(info.param.number) + "_" +
                                    info.param.name;
                         });

// The ending text is its own translated phrase, not the caption: message 3's caption is "Key
// Rebuild Error" but its ending is "Error Rebuilding Key!". Message 2 ends only when answered No.
TEST(StandardWarnings, MessagesOneToFiveEndTheProgramWithTheTranslatedText) {
    const struct {
        int number;
        int answer;
        std::vector<std::string> endings;
    } cases[] = {
        {1, Button::kOk, {"[Invalid File!]"}},        {2, Button::kYes, {}},
        {2, Button::kNo, {"[Invalid Key!]"}},         {3, Button::kOk, {"[Error Rebuilding Key!]"}},
        {4, Button::kOk, {"[File Creation Error!]"}}, {5, Button::kOk, {"[File Creation Error!]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        RecordingPrompter prompter;
        prompter.answers = {c.answer};
        const BracketTranslator translator;
        // a2 is left out here, so show's default for it is used.
        EXPECT_EQ(StandardWarnings(prompter, translator).show(c.number, kNotFound, "PEOPLE"),
                  c.answer);
        // The box must be recorded even when the program ends, and the whole endings vector is
        // compared, so at most one ending is allowed.
        EXPECT_EQ(prompter.shown.size(), 1u);  // the box comes first
        EXPECT_EQ(prompter.endings, c.endings);
    }
}

// Message 34 is translated as two pieces plus the caption. The translator sees the placeholders,
// never PEOPLE, Delete or the error text, because values are merged after translation. "Delete"
// still appears lowered inside the first bracketed piece.
TEST(StandardWarnings, TranslatesEachPieceAndTheCaptionBeforeMergingValues) {
    const BracketTranslator translator;
    const MessageBox box = StandardWarnings::build(34, kNotFound, "Delete", "PEOPLE", translator);
    EXPECT_EQ(box.text,
              "[Error: (Record Not Found (35)) attempting to frame the delete transaction on "
              "PEOPLE.] [Delete transaction cancelled.]");
    EXPECT_EQ(box.caption, "[Transaction Framing Error]");
    // After sorting, "%1 …" comes before "Error…" and "Transaction…" because '%' sorts before
    // capital letters in ASCII.
    std::ranges::sort(translator.asked);  // the order of the look-ups does not matter
    EXPECT_EQ(translator.asked,
              (std::vector<std::string>{"%1 transaction cancelled.",
                                        "Error: (%1) attempting to frame the %2 transaction on %3.",
                                        "Transaction Framing Error"}));
}

TEST(StandardWarnings, ATranslationMayReorderThePlaceholders) {
    // The French text puts %2 before %1, so merging has to go by placeholder number, not by
    // position. The caption is looked up in the same map.
    const MapTranslator french({
        {"File (%1) could not be opened.  Error: %2.",
         "Erreur %2 : le fichier %1 n'a pas pu être ouvert."},
        {"File Access Error", "Erreur d'accès au fichier"},
    });
    const MessageBox box = StandardWarnings::build(30, kNotFound, "PEOPLE", "", french);
    // %2 took the error text and %1 took a1, each in the translator's chosen order.
    EXPECT_EQ(box.text, "Erreur Record Not Found (35) : le fichier PEOPLE n'a pas pu être ouvert.");
    EXPECT_EQ(box.caption, "Erreur d'accès au fichier");
}

TEST(StandardWarnings, ValuesAreNotMergedAgain) {
    // The values themselves contain placeholders. With a second pass, "%2 of %3" would pick up
    // "100%1", so the expected text proves a single pass.
    const MessageBox box =
        StandardWarnings::build(8, Error::none(), "%2 of %3", "100%1", IdentityTranslator());
    EXPECT_EQ(box.text, "The value of %2 of %3 must be lower than 100%1.");
}

TEST(StandardWarnings, DriverErrorsShowTheDriversOwnMessageAndCode) {
    // For a driver error the text uses driverText and driverCode ("database is locked (5)") rather
    // than the Error's own message and code.
    const Error locked = failure(kDriverError, "Driver Error", 5, "database is locked");
    const MessageBox box = StandardWarnings::build(14, locked, "", "", IdentityTranslator());
    EXPECT_EQ(box.text,
              "An error was experienced during the update of record. Error: database is locked "
              "(5).");
}

// A WarningRequest carries the same four inputs as show's other overload. The shown box must equal
// what build makes from them, which needs MessageBox to support ==.
TEST(StandardWarnings, ShowsARequestReturnedByARoutine) {
    RecordingPrompter prompter;
    prompter.answers = {Button::kOk};
    const IdentityTranslator translator;
    const WarningRequest request{.number = 34, .a1 = "Update", .a2 = "PEOPLE", .error = kNotFound};
    EXPECT_EQ(StandardWarnings(prompter, translator).show(request), Button::kOk);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0],
              StandardWarnings::build(34, kNotFound, "Update", "PEOPLE", translator));
}

// Each row goes through mergeString once. With three values, %0, %4, %% and a trailing % are left
// untouched. A placeholder with no value is kept, and inserted values are never rescanned.
TEST(MergeString, ReplacesPlaceholdersInOnePass) {
    const struct {
        std::string_view text;
        std::vector<std::string_view> values;
        std::string merged;
    } cases[] = {
        {"%1 and %2 and %3", {"a", "b", "c"}, "a and b and c"},
        {"%3 before %1", {"a", "b", "c"}, "c before a"},
        {"%1%1", {"x"}, "xx"},
        {"%1 %2", {"%2", "%1"}, "%2 %1"},  // values stay literal
        {"%1 %2 %3", {"a"}, "a %2 %3"},    // no value: placeholder kept
        {"%0 %4 %% 100%", {"a", "b", "c"}, "%0 %4 %% 100%"},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mergeString(c.text, c.values), c.merged);
    }
    // The braced string literals become the vector of string_views that mergeString takes, here
    // swapping two values.
    EXPECT_EQ(mergeString("%2, %1", {"first", "second"}), "second, first");
}

}  // namespace
}  // namespace tp::store
