// Opening, OK and Cancel of the reminder form. The reminder is compared as the store keeps it
// (texts cut to their widths, no trailing blanks), so a blank typed after the note is no change.
// After another station's change the buffer holds that station's version: it is what the form
// shows and compares with from then on, so nothing of the other station's is overwritten.
#include "assign/reminder_form.h"

#include "shell/confirmed_delete.h"
#include "shell/numbering.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::assign {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// The reminder as the store keeps it.
Reminder asStored(Reminder r) {
    r.Note = store::fitText(r.Note, ReminderForm::kNoteChars);
    r.Person = store::trimRight(r.Person);
    r.User = store::trimRight(r.User);
    return r;
}

}  // namespace

ReminderForm::ReminderForm(shell::Session& session, const shell::WindowRequest& request,
                           shell::Windows& windows, ReminderFormOptions options)
    : s_(session),
      windows_(windows),
      options_(std::move(options)),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    ReminderFormTexts& t = texts_;
    t.title = tr.translate("Reminder Information");
    t.dateLabel = tr.translate("Date:");
    t.dateTip = tr.translate("Date of reminder");
    t.calendar = tr.translate("Cal");
    t.calendarTip = tr.translate("Pop up calendar");
    t.noteLabel = tr.translate("Note:");
    t.noteTip = tr.translate("Reminder note");
    t.alarm = tr.translate("Flag at Start Up");
    t.assignmentLabel = tr.translate("For:");
    t.assignmentTip = tr.translate("Label/name for assignment");
    t.ok = tr.translate("OK");
    t.cancel = tr.translate("Cancel");
    t.help = tr.translate("Help");
}

const Reminder& ReminderForm::reminder() const {
    return buffer().record;
}

const std::string& ReminderForm::assignmentName() const {
    return s_.buffers.of<Assignment>().record.Name;
}

void ReminderForm::busy(bool on) const {
    if (options_.busy) options_.busy(on);
}

// ---- Opening ---------------------------------------------------------------------------------

bool ReminderForm::open() {
    if (!run_.openTables(tables_, {TableId::Assignment, TableId::Reminder})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            if (!openInsert()) break;
            saved_ = asStored(reminder());
            return true;
        case RequestedAction::Change:
            saved_ = asStored(reminder());
            return true;
        case RequestedAction::Delete:
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::Reminder, buffer().stamp,
                                            options_.busy));
            return false;
        default:
            break;
    }
    run_.end(WindowResult::Cancelled);
    return false;
}

// The caller has cleared the buffer; the reminder belongs to the assignment being edited and to
// the user creating it, and is announced at start-up unless the user says otherwise. It is left
// without a person: reminders made here are the user's own notes.
bool ReminderForm::openInsert() {
    auto& b = buffer();
    b.record.AssignNumber = s_.buffers.of<Assignment>().record.AssignNumber;
    b.record.User = s_.GlobalUser;
    b.record.AlarmFlag = 1;
    b.stamp = {};
    return shell::addNumbered(s_, store::keys::reminder::kReminderNumber, &Reminder::RemindNumber,
                              b, options_.beforeNumberTaken);
}

// ---- Edits -----------------------------------------------------------------------------------

bool ReminderForm::setDate(Long day) {
    if (day < 0) return false;
    buffer().record.Date = day;
    return true;
}

void ReminderForm::setNote(std::string_view typed) {
    buffer().record.Note = store::fitText(typed, kNoteChars);
}

void ReminderForm::setAlarm(bool on) {
    buffer().record.AlarmFlag = on ? 1 : 0;
}

void ReminderForm::lookUpDate() {
    const std::optional<Long> date = shell::lookUpDate(s_, windows_);
    if (date) setDate(*date);
}

bool ReminderForm::changed() const {
    return asStored(reminder()) != saved_;
}

// ---- OK and Cancel ---------------------------------------------------------------------------

WindowResult ReminderForm::ok(shell::Navigation then) {
    return run_.leaveFor(then, [this] {
        if (run_.ended()) return run_.result();
        return request() == RequestedAction::Insert ? saveInsert() : saveChange();
    });
}

// The reminder of an Insert exists since the window opened: saving writes over it.
WindowResult ReminderForm::saveInsert() {
    auto& b = buffer();
    const Error e = s_.store.put(b.record, b.stamp);
    if (e.ok()) return run_.end(WindowResult::Completed);
    if (e.code == store::kDuplicateKey)
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, e, "REM:ReminderNumber_key");
    else
        s_.warnings.show(store::warnings::kRecordInsertError, e);
    return WindowResult::None;
}

// Another station's change is shown (warning 38) and becomes what the form compares with, and
// the window stays open. Any other failure offers to try again (warning 16): Yes writes again,
// No gives up, Cancel goes back to the window.
WindowResult ReminderForm::saveChange() {
    auto& b = buffer();
    for (;;) {
        if (!changed()) return run_.end(WindowResult::Completed);
        busy(true);
        const Reminder mine = b.record;
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, saved_, true);
        busy(false);
        if (r.ok()) return run_.end(WindowResult::Completed);
        if (r.warning) s_.warnings.show(*r.warning);
        if (r.code == store::kRoutineChangedElsewhere) {
            recall_.keep(mine, saved_);
            saved_ = asStored(b.record);
            return WindowResult::None;
        }
        const int answer = s_.warnings.show(store::warnings::kSaveAgain, Error::none());
        if (answer == kNo) return run_.end(WindowResult::Cancelled);
        if (answer != kYes) return WindowResult::None;
    }
}

void ReminderForm::recall(Entry entry) {
    Reminder& r = buffer().record;
    switch (entry) {
        case Entry::Date:
            return recall_.field(r, &Reminder::Date);
        case Entry::Note:
            return recall_.field(r, &Reminder::Note);
        case Entry::Alarm:
            return recall_.field(r, &Reminder::AlarmFlag);
    }
}

void ReminderForm::recallAll() {
    recall_.all(buffer().record);
}

WindowResult ReminderForm::cancel() {
    return run_.cancelEdits(changed(), s_.warnings, [this] {
        if (request() == RequestedAction::Insert) forgetAdded();
        return WindowResult::Cancelled;
    });
}

// The reminder added when the Insert opened goes again; a failure is reported and leaves it.
void ReminderForm::forgetAdded() {
    busy(true);
    const store::RoutineResult r = integrity_.deleteRecord<Reminder>(buffer().stamp);
    busy(false);
    if (r.warning) s_.warnings.show(*r.warning);
}

}  // namespace tp::assign
