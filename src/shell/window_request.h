// What one window asks of another and what it hands back, as plain values: a window is opened with
// a WindowRequest and ends with a WindowOutcome. Nothing travels through shared fields that a
// caller sets and restores, so a nested window can never leave its caller's request changed.
// FormRun is what each window keeps of its own run: the request it was opened with and how it
// ended, so that every window reports its outcome the same way.
#pragma once

#include <functional>
#include <initializer_list>

#include "shell/warnings.h"
#include "store/records.h"
#include "store/row.h"

namespace tp::shell {

class WindowTables;

// What a window is asked to do (the numbers are the program-wide request values).
enum class RequestedAction : Long { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4 };
// How a window ended (the program-wide response values); None while it is open.
enum class WindowResult : Long { None = 0, Completed = 1, Cancelled = 2 };
// A navigation button pressed while a form opened from a list was open: the form closes and
// hands it back to the list, which moves and opens the form again.
enum class Navigation {
    None,
    InsertRecord,
    NextRecord,
    PriorRecord,
    NextPage,
    PriorPage,
    FirstPage,
    LastPage
};

// What a window is opened with. The record itself travels in the session's buffer of its table;
// `record` says where the caller read it (an invalid position for Insert and for windows that
// work on no record of their own).
struct WindowRequest {
    RequestedAction action = RequestedAction::None;
    store::Position record{};
    // Opened by a list: the form offers the navigation buttons, and the list carries out the
    // movement the form hands back.
    bool fromList = false;

    bool operator==(const WindowRequest&) const = default;
};

// How a window ended. A window that was never shown (nobody registered it) is Cancelled.
struct WindowOutcome {
    WindowOutcome() = default;
    // An outcome with a result only: what most windows hand back.
    WindowOutcome(WindowResult r) : result(r) {}  // NOLINT(google-explicit-constructor)
    WindowOutcome(WindowResult r, Navigation n, store::Position at = {})
        : result(r), navigation(n), record(at) {}

    WindowResult result = WindowResult::Cancelled;
    // The navigation button the form closed for; None when it closed with OK or Cancel.
    Navigation navigation = Navigation::None;
    // The record the window ended on: the one saved or chosen when it completed, the one it was
    // opened on when it was cancelled, none after a completed Delete.
    store::Position record{};

    bool completed() const { return result == WindowResult::Completed; }
    bool operator==(const WindowOutcome&) const = default;
};

// One run of a window: its request, and its result once it ended. A window ends once; OK,
// Cancel and a navigation button all go through here.
class FormRun {
  public:
    explicit FormRun(WindowRequest request = {}) : request_(request) {}

    const WindowRequest& request() const { return request_; }
    RequestedAction action() const { return request_.action; }
    bool ended() const { return result_ != WindowResult::None; }
    WindowResult result() const { return result_; }

    WindowResult end(WindowResult result) {
        result_ = result;
        return result;
    }
    // Cancel of a window with nothing to undo: ends it Cancelled unless it has already ended.
    void cancel() {
        if (!ended()) end(WindowResult::Cancelled);
    }
    // Cancel of a form that may hold edits: true when it may close, because nothing was changed
    // or the user confirmed leaving without saving (standard warning 23).
    static bool mayDiscard(bool changed, shell::StandardWarnings& warnings);
    // Cancel of a form that may hold edits, in one: the result it already ended with; None while
    // the user keeps it open (mayDiscard); else it ends with what `discard` gives after dropping
    // what the form itself added (Cancelled when there is nothing to drop).
    WindowResult cancelEdits(bool changed, shell::StandardWarnings& warnings,
                             const std::function<WindowResult()>& discard = {});
    // Runs OK for a navigation button: when OK ended the window, its outcome carries the movement.
    WindowResult leaveFor(Navigation navigation, const std::function<WindowResult()>& ok);

    // Opens the window's tables. When they cannot be had the open routine has ended the program:
    // the window ends Cancelled and the call returns false.
    bool openTables(WindowTables& tables, std::initializer_list<store::TableId> ids);

    // The outcome, given the position of the record the window holds now.
    WindowOutcome outcome(const store::Position& current) const;

  private:
    WindowRequest request_;
    WindowResult result_ = WindowResult::None;
    Navigation navigation_ = Navigation::None;
};

}  // namespace tp::shell
