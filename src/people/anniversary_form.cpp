// OK computes the day of the year from the initial date and then adds or changes the row; a
// change is checked against the unique date key first, so that the duplicate is named the same
// way for a change as for an add. Another station's change leaves its version in the buffer.
#include "people/anniversary_form.h"

#include "people/anniversaries.h"
#include "shell/confirmed_delete.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::people {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// The normalized form used for every comparison: the note cut to kNoteChars and trailing blanks
// dropped from the short name, so such differences never count as a change.
Anniversary stored(Anniversary a) {
    a.Note = store::fitText(a.Note, AnniversaryFormPresenter::kNoteChars);
    a.ShortName = store::trimRight(a.ShortName);
    return a;
}

}  // namespace

AnniversaryFormPresenter::AnniversaryFormPresenter(shell::Session& session,
                                                   const shell::WindowRequest& request,
                                                   shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Anniversary Information");
    texts_.personLabel = tr.translate("Person:");
    texts_.personTip = tr.translate("Person with anniversary date");
    texts_.dateLabel = tr.translate("Initial Date:");
    texts_.dateTip = tr.translate("Date of anniversary");
    texts_.calendar = tr.translate("Cal");
    texts_.noteLabel = tr.translate("Note:");
    texts_.noteTip = tr.translate("Description of anniversary");
    texts_.cancel = tr.translate("Cancel");
    texts_.ok = tr.translate("OK");
    texts_.help = tr.translate("Help");
}

const Anniversary& AnniversaryFormPresenter::anniversary() const {
    return buffer().record;
}

bool AnniversaryFormPresenter::open() {
    // Tables that cannot be opened mean the program is ending; the window is not shown.
    if (!run_.openTables(tables_, {TableId::Anniversary})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
        case RequestedAction::Change:
            // Insert and Change both take the buffer as it stands: opened_ is what cancel compares
            // against, and stored_ holds the old values that changeRecord checks.
            opened_ = stored(anniversary());
            stored_ = opened_;
            return true;
        case RequestedAction::Delete:
            // Delete asks for confirmation and deletes at once; the form is never shown.
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::Anniversary, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
}

void AnniversaryFormPresenter::setDate(Long day) {
    buffer().record.Date = day;
}

void AnniversaryFormPresenter::setNote(std::string_view typed) {
    buffer().record.Note = store::fitText(typed, kNoteChars);
}

void AnniversaryFormPresenter::lookUpDate() {
    if (const std::optional<Long> date = shell::lookUpDate(s_, windows_)) setDate(*date);
}

void AnniversaryFormPresenter::duplicate() {
    s_.warnings.show(store::warnings::kCreatesDuplicateKey, Error::of(store::kDuplicateKey),
                     "Date (day of Year) Order (Primary key)");
}

WindowResult AnniversaryFormPresenter::ok() {
    if (run_.ended()) return run_.result();
    auto& b = buffer();
    // Recomputed from Date on every OK, so it always follows the date, whether the date was typed
    // or picked with Cal. For example, 1 March of any year gives 61.
    b.record.DayOfYear = dayOfYear(b.record.Date);
    if (run_.action() == RequestedAction::Insert) {
        // The add fills b.stamp for the new row.
        const Error e = s_.store.add(b.record, &b.stamp);
        if (e.ok()) return run_.end(WindowResult::Completed);
        if (e.code == store::kDuplicateKey)
            duplicate();
        else
            s_.warnings.show(store::warnings::kRecordInsertError, e);
        // None keeps the window open so the date can be corrected.
        return WindowResult::None;
    }
    // A change that leaves the normalized record equal to stored_ completes without writing.
    if (stored(b.record) == stored_) return run_.end(WindowResult::Completed);
    // The row's own position is passed so the row does not count as its own duplicate; a clash is
    // then reported exactly as an add reports it.
    if (s_.store
            .checkDuplicate({TableId::Anniversary, store::keys::anniversary::kDate},
                            store::toRow(b.record), b.stamp.pos)
            .code == store::kDuplicateKey) {
        duplicate();
        return WindowResult::None;
    }
    const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, stored_, false);
    if (r.ok()) return run_.end(WindowResult::Completed);
    // After another station's change, stored_ is taken from the buffer's values, so the next OK
    // uses them as the old values.
    if (r.code == store::kRoutineChangedElsewhere) stored_ = stored(b.record);
    if (r.warning) s_.warnings.show(*r.warning);
    return WindowResult::None;
}

WindowResult AnniversaryFormPresenter::cancel() {
    // Asks about discarding edits only when the normalized record differs from the one the form
    // opened with.
    return run_.cancelEdits(stored(anniversary()) != opened_, s_.warnings);
}

}  // namespace tp::people
