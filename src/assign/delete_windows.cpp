// The questions are asked before anything is read; the report after the run always names how
// many assignments were deleted, because a cancelled or failed run has deleted some of them and
// the user must not take it for nothing done (or for everything done).
#include "assign/delete_windows.h"

#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::assign {

using shell::RequestedAction;
using shell::WindowResult;
using store::TableId;

namespace {
// translated-texts begin
constexpr const char* kConcludedTitle = "Delete Concluded Assignments";
// Both titles are translated in the derived constructors, after the base constructor has filled
// the other texts, so texts_.title stays empty until then.
constexpr const char* kForPersonTitle = "Delete All Assignments for a Person";
// translated-texts end
}  // namespace

// Only the buttons and the progress line are set here. Each derived constructor adds its own
// title, which is why the base class never reads texts_.title during construction.
BatchDeletionWindow::BatchDeletionWindow(shell::Session& session,
                                         const shell::WindowRequest& request)
    : s_(session),
      tables_(session.store, session.opener),
      integrity_(session.store, session.translator),
      run_(request) {
    const Translator& tr = s_.translator;
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");
    texts_.progress = tr.translate("Deleting assignments...");
}

// A failed open ends the run as Cancelled. Later calls to ok() then see run_.ended() and return
// that result without asking anything.
bool BatchDeletionWindow::open() {
    if (tables_.open({TableId::Assignment, TableId::Reminder, TableId::ProjAssgn})) return true;
    run_.end(WindowResult::Cancelled);
    return false;
}

// Cancel needs no question: whatever the run already holds is reported as its result.
WindowResult BatchDeletionWindow::cancel() {
    run_.cancel();
    return run_.result();
}

// The count is merged into the translated text's %1, so a count of 12 gives "12 assignments
// deleted" in the user's language.
std::string BatchDeletionWindow::progressText(std::int64_t deleted) const {
    return mergeString(s_.translator.translate("%1 assignments deleted"),
                       {std::to_string(deleted)});
}

// The deletion runs to its end before anything is shown. The summary box comes afterwards, so it
// always carries the final count, including after a Cancel or a failure part way.
WindowResult BatchDeletionWindow::runDeletion(const DeletionRange& range,
                                              DeletionProgress& progress, const BusySignal& busy) {
    // busy may be an empty std::function (the default argument of both ok methods), so it is
    // tested before each call.
    if (busy) busy(true);
    // limits_ is whatever setLimits last stored; without a call it keeps its default value.
    const DeletionReport report =
        deleteAssignments(s_.store, integrity_, s_.translator, range, progress, limits_);
    if (busy) busy(false);
    const Translator& tr = s_.translator;
    const std::string count = std::to_string(report.deleted);
    // The box starts as an information message with only OK. The branches below fill in its text
    // and, on a failure, switch it to a warning.
    MessageBox box{texts_.title, {}, Icon::Information, kOk, kOk};
    // A failure is tested before a cancel, so a report with both set is shown as a failure. Its
    // standard warning appears first, then the summary.
    if (report.failure) {
        s_.warnings.show(*report.failure);
        box.icon = Icon::Warning;
        box.text = mergeString(
            tr.translate("Deleting stopped at an error. %1 assignments were deleted; the others "
                         "are unchanged."),
            {count});
    } else if (report.cancelled) {
        box.text = mergeString(
            tr.translate("Deleting was cancelled. %1 assignments were deleted; the others are "
                         "unchanged."),
            {count});
    } else {
        box.text = mergeString(tr.translate("%1 assignments were deleted."), {count});
    }
    s_.prompter.show(box);
    // Any report that is not ok() ends the window as Cancelled, even when some assignments were
    // deleted; the count shown in the box is the only record of that.
    return run_.end(report.ok() ? WindowResult::Completed : WindowResult::Cancelled);
}

// ---- Delete Concluded Assignments ----

DeleteConcludedPresenter::DeleteConcludedPresenter(shell::Session& session,
                                                   const shell::WindowRequest& request)
    : BatchDeletionWindow(session, request) {
    // The colon is added after translating, so the translated text itself carries no colon.
    texts_.title = s_.translator.translate(kConcludedTitle);
    prompt_ = s_.translator.translate("Permanently delete all assignments concluded before") + ":";
}

// A zero limit date counts as blank: 0 is the initial value of limit_.
WindowResult DeleteConcludedPresenter::ok(DeletionProgress& progress, const BusySignal& busy) {
    // A run already ended, by a failed open or an earlier deletion, returns its stored result
    // without prompting again.
    if (run_.ended()) return run_.result();
    const Translator& tr = s_.translator;
    if (limit_ == 0) {
        s_.prompter.show(
            {texts_.title, tr.translate("Please enter a date."), Icon::Warning, kOk, kOk});
        // None keeps the window open so that a date can be entered.
        return WindowResult::None;
    }
    // Cancel is the default button. Any answer other than Yes, including closing the box, leaves
    // the window open.
    const int answer = s_.prompter.show({texts_.title, tr.translate("Are you ABSOLUTELY sure?"),
                                         Icon::Question, kYes | kCancel, kCancel});
    if (answer != kYes) return WindowResult::None;
    return runDeletion(concludedBefore(limit_), progress, busy);
}

// ---- Delete All Assignments for a Person ----

DeleteForPersonPresenter::DeleteForPersonPresenter(shell::Session& session,
                                                   const shell::WindowRequest& request,
                                                   shell::Windows& windows)
    : BatchDeletionWindow(session, request), windows_(windows) {
    texts_.title = s_.translator.translate(kForPersonTitle);
}

// The base tables are opened first. If that fails, the run has already ended and People is never
// opened.
bool DeleteForPersonPresenter::open() {
    if (!BatchDeletionWindow::open()) return false;
    if (tables_.open({TableId::People})) return true;
    run_.end(WindowResult::Cancelled);
    return false;
}

// Only the first row read after positioning at the typed name is checked. Both sides are trimmed
// and case-folded, so only an exact match apart from case and trailing blanks is accepted;
// anything else opens the chooser.
bool DeleteForPersonPresenter::takeShortName(std::string_view typed) {
    const std::string wanted = store::foldCase(store::trimRight(typed));
    Person from;
    from.ShortName = store::trimRight(typed);
    store::Cursor cursor(store::ReadOrder{TableId::People, store::keys::people::kPrimary});
    s_.store.setToValues(cursor, store::toRow(from));
    store::StoredRow row;
    // An empty name skips the lookup and goes straight to the people list.
    if (!wanted.empty() && s_.store.next(cursor, row).ok()) {
        Person found = store::fromRow<Person>(row.row);
        if (store::foldCase(store::trimRight(found.ShortName)) == wanted) {
            person_ = std::move(found);
            found_ = true;
            return true;
        }
    }
    return choosePerson();
}

// After a completed Select, the chosen person is taken from the session's Person buffer. A
// cancelled list leaves person_ and found_ as they were.
bool DeleteForPersonPresenter::choosePerson() {
    if (!windows_.run(shell::WindowId::PeopleEdit, s_, {RequestedAction::Select}).completed())
        return false;
    person_ = s_.buffers.of<Person>().record;
    found_ = true;
    return true;
}

// Without a person, every display is empty. The type is trimmed before it is translated, so
// padding in the stored text does not stop the match.
PersonDisplays DeleteForPersonPresenter::displays() const {
    if (!hasPerson()) return {};
    return {person_.LastName,
            person_.FirstName,
            person_.PositionHeld,
            person_.Organization,
            s_.translator.translate(store::trimRight(person_.Type)),
            person_.User};
}

WindowResult DeleteForPersonPresenter::ok(DeletionProgress& progress, const BusySignal& busy) {
    // Without a person, OK does nothing and returns the run's current result without any question.
    if (run_.ended() || !hasPerson()) return run_.result();
    const int answer =
        s_.prompter.show({texts_.title, s_.translator.translate("Are you sure you want to delete?"),
                          Icon::Question, kYes | kCancel, kCancel});
    if (answer != kYes) return WindowResult::None;
    return runDeletion(ofPerson(person_.PersonNumber), progress, busy);
}

}  // namespace tp::assign
