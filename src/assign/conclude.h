// Concluding an assignment: a non-repeating one is closed today and loses its reminders, a
// repeating one moves to its next due date; either way a line goes into its log. Everything is
// one store transaction over ASSIGNMENT and REMINDER, so a failure leaves nothing half-written,
// and a record read with watch that another station changed since is refused with error 89, so
// two stations concluding the same assignment at once move it once. The operation shows nothing:
// its result says what the caller (form or list) shows. Its tables are held like a window's
// (shell::WindowTables), for the operation only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assign/repeat.h"
#include "shell/session.h"
#include "store/warnings.h"

namespace tp::assign {

// How a date is written in the station's long date format (the desktop program passes its
// locale's format).
using LongDateFormat = std::function<std::string(Long dayNumber)>;

enum class ConcludeOutcome {
    Closed,            // "No Repeats": closed today, its reminders deleted
    Moved,             // a repeating rule: the due date moved to the next occurrence
    Logged,            // a repeat type that is none of the nine: conclusion logged, date kept
    NotAllowed,        // the user may not conclude it: nothing written, nothing to show
    RuleNotUsable,     // nothing written: the rule gives no next due date (a message to show)
    ChangedElsewhere,  // nothing written: another station changed it since it was read (89)
    Failed,            // nothing written: the record could not be read, locked or written
};

struct ConcludeResult {
    ConcludeOutcome outcome = ConcludeOutcome::Failed;
    store::Error error;                           // the store's error, for the two last outcomes
    RepeatError repeatError = RepeatError::None;  // why the rule gave no date, for RuleNotUsable
    // What the caller shows; at most one of the three is set.
    std::optional<store::WarningRequest> warning;  // through session.warnings
    std::optional<MessageBox> message;             // through session.prompter
    std::string stopText;  // a stop (the record could not be read): error text and "ASSIGNMENT"
    // A table could not be opened: the open routine has ended the program; nothing more to show.
    bool programEnded = false;

    // True when the assignment was written (Closed, Moved or Logged).
    bool written() const;
};

// Concludes the assignment in the session's ASSIGNMENT buffer, as of the session's today.
// When the buffer's stamp is watched, the record at its position is concluded only if no other
// station wrote it since it was read; otherwise the record is found by ASS:AssignNumber. Inside
// the transaction: re-read, check users::mayConclude, then
// - repeating (not "No Repeats"): ASS:PrevClose := today and "Repeat Concluded " + the long date
//   appended to the log, then ASS:DueDate := the next due date (an unknown type keeps it);
// - "No Repeats": every reminder of the assignment deleted, ASS:CloseDate := today and
//   "Concluded " + the long date appended to the log;
// and the record written. Afterwards the buffer holds the record as stored (the concluded one,
// or another station's version after 89), and its stamp the stored version, watched as before.
// `texts` are the languages a stored rule may be written in.
ConcludeResult conclude(shell::Session& session, const RuleTexts& texts,
                        const LongDateFormat& longDate);

// Shows what a result asks for: the standard warning, the message box or the stop; nothing for
// a success or for NotAllowed. Returns true when the program has ended (the user ended it at a
// stop, or a table could not be had).
bool showConcludeResult(shell::Session& session, const ConcludeResult& result);

}  // namespace tp::assign
