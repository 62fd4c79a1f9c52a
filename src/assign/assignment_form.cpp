// Opening, saving and cancelling the assignment form, and the rules that decide what is enabled.
// The form never keeps a record of its own: it edits the session's ASSIGNMENT buffer and compares
// it with the copy taken at opening (fields compared as the store keeps them, without trailing
// blanks), so a nested window that changed the buffer is seen as a change like any edit.
#include "assign/assignment_form.h"

#include "shell/screen_text.h"

#include <algorithm>

#include "assign/text_file.h"
#include "shell/numbering.h"
#include "shell/screen_text.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/integrity.h"
#include "store/key_names.h"
#include "users/preferences_form.h"

namespace tp::assign {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// How much a memo of ASSIGNMENT holds, in bytes of UTF-8 text.
int memoBytes(std::string_view memo) {
    const store::TableDef& def = store::tableDef(TableId::Assignment);
    return def.memos[static_cast<std::size_t>(def.findMemo(memo))].maxBytes;
}

// At most `chars` characters, blanks kept (the store removes trailing blanks when it writes).
std::string limited(std::string_view text, int chars) {
    std::size_t end = 0;
    for (int n = 0; n < chars && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return std::string(text.substr(0, end));
}

// The record as the store would keep it: texts of fields without trailing blanks (memos keep
// theirs).
Assignment asStored(Assignment a) {
    for (std::string* text :
         {&a.Name, &a.Person, &a.UserName, &a.RepeatType, &a.WeekDay, &a.WeekInMonth})
        *text = store::trimRight(*text);
    return a;
}

// The log with a line appended after its trailing blanks, on a line of its own: entries written
// elsewhere (a conclusion) begin with their carriage return instead of ending with one. When the
// memo would overflow, the oldest entries make room, so the newest entry is never lost.
std::string appendToLog(std::string_view log, std::string_view line) {
    std::string out = store::trimRight(log);
    if (!out.empty() && out.back() != '\r') out += '\r';
    out += line;
    const auto room = static_cast<std::size_t>(memoBytes("Log"));
    while (out.size() > room) {
        const std::size_t end = out.find('\r');
        if (end == std::string::npos || end + 1 == out.size())
            return store::cutBytes(out, static_cast<int>(room));
        out.erase(0, end + 1);
    }
    return out;
}

std::string hoursMinutes(Long time) {
    const Long minutes = time / 6000;
    const auto two = [](Long n) {
        return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    };
    return two(minutes / 60 % 24) + ":" + two(minutes % 60);
}

}  // namespace

// translated-texts begin
const char* missingFieldText(FormField field) {
    switch (field) {
        case FormField::Name:
            return "Type a name for the assignment.";
        case FormField::Person:
            return "Choose the person who receives the assignment.";
        case FormField::Priority:
            return "Choose a priority from 1 to 9.";
        case FormField::DueDate:
            break;
    }
    return "Type the date the assignment is due.";
}
// translated-texts end

AssignmentForm::AssignmentForm(shell::Session& session, const shell::WindowRequest& request,
                               FormServices services)
    : s_(session),
      services_(std::move(services)),
      texts_(translateFormTexts(session.translator)),
      ruleTexts_(services_.rules ? *services_.rules : RuleTexts{&session.translator}),
      tables_(session.store, session.opener),
      run_(request) {}

shell::RecordBuffer<Assignment>& AssignmentForm::buffer() {
    return s_.buffers.of<Assignment>();
}

const shell::RecordBuffer<Assignment>& AssignmentForm::buffer() const {
    return s_.buffers.of<Assignment>();
}

const Assignment& AssignmentForm::record() const {
    return buffer().record;
}

users::AssignmentRights AssignmentForm::rights() const {
    return users::assignmentRights(users::viewerOf(s_), record(), mode_ == FormMode::Insert);
}

bool AssignmentForm::valid() const {
    const Assignment& a = record();
    return !store::trimRight(a.Name).empty() && !store::trimRight(a.Person).empty() &&
           a.Priority != 0 && a.DueDate != 0;
}

FormField AssignmentForm::missingField() const {
    const Assignment& a = record();
    if (store::trimRight(a.Name).empty()) return FormField::Name;
    if (store::trimRight(a.Person).empty()) return FormField::Person;
    if (a.Priority == 0) return FormField::Priority;
    return FormField::DueDate;
}

bool AssignmentForm::changed() const {
    return asStored(record()) != asStored(saved_);
}

std::string AssignmentForm::repeatDescription() const {
    return shell::screenLine(describeRepeat(record(), s_.translator, ruleTexts_));
}

std::string AssignmentForm::logShown() const {
    return shell::screenLines(record().Log);
}

std::string AssignmentForm::longDate(Long day) const {
    return day == 0 ? std::string() : services_.longDate(day);
}

// ---- Opening ---------------------------------------------------------------------------------

// A table that cannot be had has ended the program through the open routine.
bool AssignmentForm::open() {
    if (!tables_.open({TableId::Assignment, TableId::People, TableId::Project, TableId::ProjAssgn,
                       TableId::Reminder, TableId::UserPref, TableId::UserAssgn,
                       TableId::PeoUser}) ||
        !readPreferences()) {
        run_.end(WindowResult::Cancelled);
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            mode_ = FormMode::Insert;
            if (!openInsert()) break;
            reload();
            return true;
        case RequestedAction::Change:
            mode_ = FormMode::Change;
            if (!openChange()) break;
            reload();
            return true;
        case RequestedAction::Delete:
            run_.end(deleteWithRetry() ? WindowResult::Completed : WindowResult::Cancelled);
            return false;
        default:
            break;
    }
    run_.end(WindowResult::Cancelled);
    return false;
}

// Without the user's preferences the defaults of an Insert are the program's own; the user is
// asked whether to end the program, as for any file that cannot be read.
bool AssignmentForm::readPreferences() {
    preferences_ = {};
    preferences_.UserName = s_.GlobalUser;
    if (const Error e = s_.store.get(store::keys::user_pref::kUserName, preferences_)) {
        preferences_ = {};
        if (shell::stop(s_.prompter, s_.translator, e.describe() + " USERPREF")) return false;
    }
    return true;
}

// The caller may prime fields (a person chosen in a list, say); the defaults then apply over
// them, and the memos of whatever the buffer held before are cleared.
bool AssignmentForm::openInsert() {
    Assignment a = buffer().record;
    a.Priority = kLowestPriority;
    a.RepeatType = std::string(storedTypeText(RepeatType::NoRepeats));
    a.DueDate = s_.today();
    a.AssignedDate = s_.today();
    a.UserName = s_.GlobalUser;
    a.AssigneeConclude = preferences_.AssigneeConclude;
    if (preferences_.Priority != 0)
        a.Priority = static_cast<Byte>(std::clamp<int>(preferences_.Priority, 1, kLowestPriority));
    if (store::trimRight(a.Person).empty()) takeDefaultPerson(a);
    a.GeneralMemo.clear();
    a.ConfMemo.clear();
    a.AssignMemo.clear();
    a.Log.clear();
    if (!addNumbered(std::move(a))) return false;
    saved_ = record();
    dueAtOpening_ = record().DueDate;
    return true;
}

// The preferences' default person, when the user may still give him assignments; a failed look-up
// leaves the person to be chosen, as when there is no default.
void AssignmentForm::takeDefaultPerson(Assignment& a) {
    if (store::trimRight(preferences_.Person).empty()) return;
    const users::AssignablePerson found = users::assignablePerson(s_, preferences_.Person);
    if (!found.assignable || found.error) return;
    a.Person = found.found.ShortName;
    a.PersonNumber = found.found.PersonNumber;
}

// Numbering: the new record is added at once with the number after the highest one (see
// shell/numbering.h). On success the buffer holds the new record; otherwise it is left alone.
bool AssignmentForm::addNumbered(Assignment a) {
    shell::RecordBuffer<Assignment> added{std::move(a), {}};
    if (!shell::addNumbered(s_, store::keys::assignment::kNumber, &Assignment::AssignNumber, added))
        return false;
    buffer() = std::move(added);
    return true;
}

// The assignee opening an unseen assignment marks it seen at once, whatever happens next.
bool AssignmentForm::openChange() {
    saved_ = record();
    dueAtOpening_ = saved_.DueDate;
    if (!users::viewerOf(s_).is(saved_.Person) || saved_.Seen != 0) return true;
    Assignment seen = saved_;
    seen.Seen = 1;
    store::Integrity integrity(s_.store, s_.translator);
    const store::RoutineResult r = integrity.changeRecord(seen, buffer().stamp, saved_, false);
    if (!r.ok()) {
        if (r.warning) s_.warnings.show(*r.warning);
        return false;
    }
    store::Row row;
    if (const Error e = s_.store.reget(TableId::Assignment, row, buffer().stamp)) {
        readFailed(TableId::Assignment, e);
        return false;
    }
    buffer().record = store::fromRow<Assignment>(row);
    saved_ = record();
    return true;
}

// ---- What is enabled -------------------------------------------------------------------------

FormControls AssignmentForm::controls() const {
    const Assignment& a = record();
    const shell::Windows& windows = services_.windows;
    const users::AssignmentRights rights = this->rights();
    const bool full = rights.full;
    const bool change = mode_ == FormMode::Change;

    FormControls c;
    c.generalEditable = full;
    c.choosePerson = full && windows.available(WindowId::PeopleAssignable);
    c.calendar = full && windows.available(WindowId::Calendar);
    c.repeating = full && windows.available(WindowId::RepeatRules);
    c.repeatVisible = !repeatDescription().empty();
    c.assignedVisible = change;
    c.concludedVisible = change && a.CloseDate != 0;
    c.previousDueVisible = change && a.PrevDue != 0;

    c.generalMemoReadOnly = !full;
    c.assignMemoReadOnly = !rights.assigneeNotes;

    c.addToProject = full && windows.available(WindowId::AssignmentProjects);
    c.deleteFromProject = c.addToProject && selectedProject_ >= 0;

    c.confidentialVisible = rights.confidentialShown;
    c.remindersVisible = rights.remindersShown;
    c.remindersEnabled = full;
    c.insertReminder = full && windows.available(WindowId::ReminderForm);
    c.changeReminder = c.insertReminder && selectedReminder_ >= 0;
    c.deleteReminder = c.changeReminder;

    if (full) {
        const bool ready = valid();
        if (!ready) {
            c.missing = missingField();
            c.missingText = s_.translator.translate(missingFieldText(*c.missing));
        }
        c.ok = ready;
        c.conclude = ready;
        c.duplicate = ready && !change;
        c.print = ready && change;
        c.textFile = ready && change;
    } else {
        c.ok = true;
        c.print = true;
        c.textFile = true;
        c.conclude = rights.conclude;
    }
    c.print = c.print && services_.report && windows.available(*services_.report);

    c.commentsRed = !store::trimRight(a.GeneralMemo).empty();
    c.projectsRed = !projects_.empty();
    c.remindersRed = !reminders_.empty();
    c.assigneeRed = !store::trimRight(a.AssignMemo).empty();
    c.confidentialRed = !store::trimRight(a.ConfMemo).empty();
    return c;
}

// ---- Edits -----------------------------------------------------------------------------------

void AssignmentForm::setName(std::string_view name) {
    buffer().record.Name = limited(name, kNameChars);
}

void AssignmentForm::setAssigneeConclude(bool on) {
    buffer().record.AssigneeConclude = on ? 1 : 0;
}

void AssignmentForm::setSecondary(bool on) {
    buffer().record.Secondary = on ? 1 : 0;
}

void AssignmentForm::setPriority(int priority) {
    buffer().record.Priority = static_cast<Byte>(std::clamp(priority, 0, kLowestPriority));
}

bool AssignmentForm::acceptPriority(int priority) {
    setPriority(priority);
    if (priority >= 1 && priority <= kLowestPriority) return true;
    s_.warnings.show(store::warnings::kMustBeBetween, {},
                     s_.translator.translate("Importance of Assignment"),
                     s_.translator.translate("1 and 9"));
    focus_ = FormField::Priority;
    return false;
}

void AssignmentForm::acceptDueDate(Long day) {
    Assignment& a = buffer().record;
    a.DueDate = day;
    if (mode_ == FormMode::Change && day != dueAtOpening_) a.PrevDue = dueAtOpening_;
}

void AssignmentForm::setGeneralMemo(std::string_view text) {
    buffer().record.GeneralMemo = store::cutBytes(text, memoBytes("GeneralMemo"));
}

void AssignmentForm::setAssignMemo(std::string_view text) {
    buffer().record.AssignMemo = store::cutBytes(text, memoBytes("AssignMemo"));
}

void AssignmentForm::setConfMemo(std::string_view text) {
    buffer().record.ConfMemo = store::cutBytes(text, memoBytes("ConfMemo"));
}

// ---- OK, Cancel, Delete ----------------------------------------------------------------------

// "Created 09:30 Tuesday, March 10, 2026 By admin          " and a carriage return: the user
// name takes 15 characters, so the entries of a log line up.
std::string AssignmentForm::logLine(std::string_view action) const {
    const LocalMoment now = s_.clock.now();
    return std::string(action) + " " + hoursMinutes(now.time) + " " + longDate(now.day) + " " +
           s_.translator.translate("By") + " " + padRight(s_.GlobalUser, kPersonChars) + "\r";
}

WindowResult AssignmentForm::ok(shell::Navigation then) {
    return run_.leaveFor(then, [this] {
        if (run_.ended() || !controls().ok) return run_.result();
        if (mode_ == FormMode::Insert)
            return saveInsert() ? run_.end(WindowResult::Completed) : WindowResult::None;
        return saveChange();
    });
}

// The record of an Insert exists since the form opened: saving writes it with its log begun.
bool AssignmentForm::saveInsert() {
    Assignment written = record();
    written.Log = logLine(s_.translator.translate("Created"));
    if (const Error e = s_.store.put(written, buffer().stamp)) {
        if (e.code == store::kDuplicateKey)
            s_.warnings.show(store::warnings::kCreatesDuplicateKey, e,
                             s_.translator.translate("Assignment Number Key"));
        else
            s_.warnings.show(store::warnings::kRecordInsertError, e);
        focus_ = FormField::Name;
        return false;
    }
    buffer().record = written;
    saved_ = written;
    return true;
}

// A change of the fields or of the general or assignee comments is logged and, made by anyone
// but the assignee, marks the assignment unseen; a change of the confidential comments alone is
// saved quietly. The log entry is added to the record written, not to the buffer, so a failed
// save tried again logs once.
WindowResult AssignmentForm::saveChange() {
    if (!changed()) return run_.end(WindowResult::Completed);
    Assignment edited = asStored(record());
    Assignment opened = asStored(saved_);
    edited.ConfMemo = opened.ConfMemo;
    edited.Log = opened.Log;
    Assignment written = record();
    if (edited != opened) {
        written.Log = appendToLog(written.Log, logLine(s_.translator.translate("Changed")));
        if (!users::viewerOf(s_).is(record().Person)) written.Seen = 0;
    }
    store::Integrity integrity(s_.store, s_.translator);
    const Assignment mine = record();
    for (;;) {
        Assignment attempt = written;
        const store::RoutineResult r =
            integrity.changeRecord(attempt, buffer().stamp, saved_, true);
        if (r.ok()) {
            buffer().record = attempt;
            saved_ = attempt;
            return run_.end(WindowResult::Completed);
        }
        if (r.warning) s_.warnings.show(*r.warning);
        if (r.code == store::kRoutineChangedElsewhere) {
            recall_.keep(mine, saved_);
            buffer().record = attempt;
            takeOtherVersion();
            return WindowResult::None;
        }
        const int answer = s_.warnings.show(store::warnings::kSaveAgain, {});
        if (answer == kYes) continue;
        if (answer == kNo) return run_.end(WindowResult::Cancelled);
        focus_ = FormField::Name;
        return WindowResult::None;
    }
}

// Another station's version, now in the buffer, becomes what this form compares with.
void AssignmentForm::takeOtherVersion() {
    saved_ = record();
    dueAtOpening_ = saved_.DueDate;
    focus_ = FormField::Name;
    reload();
}

void AssignmentForm::recall(EntryField field) {
    Assignment& a = buffer().record;
    using A = Assignment;
    switch (field) {
        case EntryField::Name:
            return recall_.field(a, &A::Name);
        case EntryField::Person:
            return recall_.field(a, &A::Person, &A::PersonNumber);
        case EntryField::AssigneeConclude:
            return recall_.field(a, &A::AssigneeConclude);
        case EntryField::Priority:
            return recall_.field(a, &A::Priority);
        case EntryField::Secondary:
            return recall_.field(a, &A::Secondary);
        case EntryField::DueDate:
            return recall_.field(a, &A::DueDate, &A::PrevDue);
        case EntryField::GeneralMemo:
            return recall_.field(a, &A::GeneralMemo);
        case EntryField::AssignMemo:
            return recall_.field(a, &A::AssignMemo);
        case EntryField::ConfMemo:
            return recall_.field(a, &A::ConfMemo);
    }
}

void AssignmentForm::recallAll() {
    recall_.all(buffer().record);
}

// After a Duplicate the first assignment is saved: cancelling its copy hands that one back.
WindowResult AssignmentForm::cancel() {
    const WindowResult result = run_.cancelEdits(changed(), s_.warnings, [this] {
        if (mode_ == FormMode::Insert) deleteWithRetry();
        if (!duplicated_) return WindowResult::Cancelled;
        buffer() = *duplicated_;
        return WindowResult::Completed;
    });
    if (result == WindowResult::None) focus_ = FormField::Name;
    return result;
}

// The assignment with its reminders and project links, in one transaction; a failure may be
// tried again.
bool AssignmentForm::deleteWithRetry() {
    store::Integrity integrity(s_.store, s_.translator);
    for (;;) {
        const store::RoutineResult r = integrity.deleteRecord<Assignment>(buffer().stamp);
        if (r.ok()) return true;
        if (r.warning) s_.warnings.show(*r.warning);
        if (s_.warnings.show(store::warnings::kDeleteAgain, {}) != kYes) return false;
    }
}

void AssignmentForm::readFailed(TableId table, const Error& error) {
    s_.warnings.show(store::warnings::kRecordRetrievalError, error, store::tableDef(table).label);
}

}  // namespace tp::assign
