// Insert adds the record at OK (a duplicate names the user-name key); Change writes through the
// change routine only when something differs from the copy, keeps another station's version on
// screen when that station was first, and offers to try again after any other failure.
#include "users/preferences_form.h"

#include <algorithm>

#include "shell/confirmed_delete.h"
#include "shell/startup.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "users/access.h"

namespace tp::users {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

// A new user's starting values: priority 9, the second entry of kPorts, the reminder alert on and
// a delay of 5; every other field keeps UserPref's default.
UserPref defaultPreferences(std::string_view userName) {
    UserPref p;
    p.UserName = std::string(userName);
    p.Priority = 9;
    p.Port = std::string(kPorts[1]);
    p.Alarm = 1;
    p.Delay = 5;
    return p;
}

// Trims the typed short name and reads the person by SHORT_KEY. An unknown person gives assignable
// false with no error, and a failed read gives its error. Otherwise the assignable rule decides,
// and any failed rights read comes back as the error. The record read stays in `found`.
AssignablePerson assignablePerson(shell::Session& session, std::string_view shortName) {
    AssignablePerson r;
    r.found.ShortName = store::trimRight(shortName);
    const Error e = session.store.get("SHORT_KEY", r.found);
    if (e.code == store::kNoRecord) return r;
    if (e) {
        r.error = e;
        return r;
    }
    StoreRightsLookup lookup(session.store);
    const Verdict v = listedAsAssignable(viewerOf(session), r.found, lookup);
    r.assignable = v.allowed;
    r.error = v.error;
    return r;
}

namespace {

// The record as the store keeps it, for comparing with the copy.
UserPref asStored(UserPref p) {
    // The stored text fields lose their trailing blanks. This lets a record padded on screen
    // compare equal to copy_ when nothing was really edited.
    p.UserName = store::trimRight(p.UserName);
    p.Person = store::trimRight(p.Person);
    p.Port = store::trimRight(p.Port);
    return p;
}

}  // namespace

PreferencesForm::PreferencesForm(shell::Session& session, const shell::WindowRequest& request,
                                 shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Update User Preferences");
    texts_.forLabel = tr.translate("For:");
    texts_.priorityLabel = tr.translate("Priority:");
    texts_.priorityTip = tr.translate("Default priority for new assignments");
    texts_.personLabel = tr.translate("Person:");
    texts_.personTip = tr.translate("Default person for new assignments");
    texts_.lookUp = tr.translate("...");
    texts_.lookUpTip = tr.translate("Choose among the people you can give assignments to");
    texts_.alarm = tr.translate("Reminders and Assignments Due Alert");
    texts_.alarmTip = tr.translate("Notify user when assignments or reminders are due");
    texts_.assigneeConclude = tr.translate("Assignee can conclude");
    texts_.portBox = tr.translate("Port");
    texts_.delayLabel = tr.translate("Delay:");
    texts_.delayTip = tr.translate("Handset release delay");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");
}

const UserPref& PreferencesForm::preferences() const {
    return buffer().record;
}

bool PreferencesForm::open() {
    // When a table cannot be opened, the form marks the program as ended and goes no further. ok
    // and cancel then rely on run_ having ended.
    if (!run_.openTables(tables_, {TableId::UserPref, TableId::People, TableId::PeoUser,
                                   TableId::UserAssgn, TableId::SystemPref})) {
        programEnded_ = true;
        return false;
    }
    // The settings record must sit in the session's SYSTEMPREF buffer before viewerOf is asked. A
    // failed read closes the form only when stop says the program ends; otherwise the form goes
    // on.
    if (const Error e = shell::readSettingsRecord(s_.store, s_.buffers.of<SystemPref>())) {
        programEnded_ = shell::stop(s_.prompter, s_.translator, e.describe() + " SYSTEMPREF");
        if (programEnded_) {
            run_.end(WindowResult::Cancelled);
            return false;
        }
    }
    // Insert starts from the defaults for GlobalUser. Change uses the record runUserPreferences
    // already loaded. Delete asks for confirmation and deletes by stamp without ever showing the
    // form, and any other action cancels.
    switch (run_.action()) {
        case RequestedAction::Insert:
            buffer().clear();
            buffer().record = defaultPreferences(s_.GlobalUser);
            break;
        case RequestedAction::Change:
            break;
        case RequestedAction::Delete:
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::UserPref, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // copy_ is taken after the defaults or the loaded record are in place, so an Insert left
    // untouched counts as unchanged.
    copy_ = asStored(preferences());
    return true;
}

void PreferencesForm::setPriority(int priority) {
    // The value is only clamped to 0..99 so that it fits in a Short; the range 1..kLowestPriority
    // is enforced when leaving the field. For example, 150 becomes 99, which leavePriority then
    // rejects.
    buffer().record.Priority = static_cast<Short>(std::clamp(priority, 0, 99));
}

bool PreferencesForm::leavePriority() {
    const Short p = preferences().Priority;
    if (p >= 1 && p <= kLowestPriority) return true;
    s_.warnings.show(store::warnings::kMustBeBetween, Error::none(), "USP:Priority", "1 and 9");
    focus_ = PreferenceField::Priority;
    return false;
}

void PreferencesForm::setPerson(std::string_view typed) {
    buffer().record.Person = store::fitText(typed, kPersonChars);
}

bool PreferencesForm::lookUpEnabled() const {
    return windows_.available(shell::WindowId::PeopleAssignable);
}

void PreferencesForm::lookUpPerson() {
    focus_ = PreferenceField::Person;
    // The chosen person is copied only when the selection window completes. That short name then
    // comes from the session's Person buffer, and focus moves on to Alarm.
    if (!windows_.run(shell::WindowId::PeopleAssignable, s_, {RequestedAction::Select}).completed())
        return;
    setPerson(s_.buffers.of<Person>().record.ShortName);
    focus_ = PreferenceField::Alarm;
}

void PreferencesForm::setAlarm(bool on) {
    buffer().record.Alarm = on ? 1 : 0;
}

void PreferencesForm::setAssigneeConclude(bool on) {
    buffer().record.AssigneeConclude = on ? 1 : 0;
}

void PreferencesForm::setPort(int index) {
    // An index outside kPorts leaves the stored port unchanged.
    if (index >= 0 && index < static_cast<int>(kPorts.size()))
        buffer().record.Port = std::string(kPorts[static_cast<std::size_t>(index)]);
}

int PreferencesForm::port() const {
    // The trimmed, case-folded stored text is matched against each kPorts entry. When no entry
    // matches, the result is -1.
    const std::string stored = store::trimRight(preferences().Port);
    for (std::size_t i = 0; i < kPorts.size(); ++i)
        if (store::foldCase(stored) == kPorts[i]) return static_cast<int>(i);
    return -1;
}

void PreferencesForm::setDelay(int delay) {
    // Clamped to 0..32767, the non-negative range of a Short.
    buffer().record.Delay = static_cast<Short>(std::clamp(delay, 0, 32767));
}

bool PreferencesForm::changed() const {
    return asStored(preferences()) != copy_;
}

// A blank person means "none"; anyone else must still be someone the user may assign to.
bool PreferencesForm::personAccepted() {
    const std::string person = store::trimRight(preferences().Person);
    // An empty person and a person equal to the copy are accepted without a look-up. Only a newly
    // typed person is checked against the assignable rule.
    if (person.empty() || person == copy_.Person) return true;
    const AssignablePerson found = assignablePerson(s_, person);
    if (found.error) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, found.error, "PEOPLE");
    } else if (!found.assignable) {
        MessageBox box;
        box.text = s_.translator.translate(
            "You cannot give assignments to this person. Choose one "
            "from the list of people who can be assigned.");
        s_.prompter.show(box);
    } else {
        // The short name as found in PEOPLE replaces what was typed.
        buffer().record.Person = found.found.ShortName;
        return true;
    }
    focus_ = PreferenceField::Person;
    return false;
}

WindowResult PreferencesForm::ok() {
    // Once the run has ended, OK only repeats its result.
    if (run_.ended()) return run_.result();
    // Priority is checked first. Because of short-circuiting, the person look-up runs only for a
    // valid priority.
    if (!leavePriority() || !personAccepted()) return WindowResult::None;
    if (run_.action() != RequestedAction::Insert) return saveChange();
    auto& b = buffer();
    // The add fills b.stamp. A duplicate on the user-name key and other failures get different
    // warnings, and both leave the form open at Priority.
    const Error e = s_.store.add(b.record, &b.stamp);
    if (e.ok()) return run_.end(WindowResult::Completed);
    if (e.code == store::kDuplicateKey)
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, e, "USP:UserName_key");
    else
        s_.warnings.show(store::warnings::kRecordInsertError, e);
    focus_ = PreferenceField::Priority;
    return WindowResult::None;
}

// Another station's version is shown and becomes the copy; any other failure asks whether to try
// again: Yes writes again, No closes the form, Cancel returns to it.
WindowResult PreferencesForm::saveChange() {
    auto& b = buffer();
    for (;;) {
        // Before every attempt, including a retry after Yes, the form closes as completed without
        // writing when nothing differs from the copy.
        if (!changed()) return run_.end(WindowResult::Completed);
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, copy_, false);
        if (r.ok()) return run_.end(WindowResult::Completed);
        if (r.warning) s_.warnings.show(*r.warning);
        focus_ = PreferenceField::Priority;
        // Here the buffer holds the other station's version, and it becomes the copy. A second OK
        // without edits then completes without writing.
        if (r.code == store::kRoutineChangedElsewhere) {
            copy_ = asStored(b.record);
            return WindowResult::None;
        }
        // No closes the form as cancelled, Yes tries again, and any other answer returns to the
        // form.
        const int answer = s_.warnings.show(store::warnings::kSaveAgain, Error::none());
        if (answer == kNo) return run_.end(WindowResult::Cancelled);
        if (answer != kYes) return WindowResult::None;
    }
}

WindowResult PreferencesForm::cancel() {
    if (run_.ended()) return run_.result();
    // When there are unsaved changes, mayDiscard decides whether they may be lost; a refusal keeps
    // the form open at Priority.
    if (!shell::FormRun::mayDiscard(changed(), s_.warnings)) {
        focus_ = PreferenceField::Priority;
        return WindowResult::None;
    }
    return run_.end(WindowResult::Cancelled);
}

shell::WindowOutcome runUserPreferences(shell::Session& session, shell::Windows& windows) {
    auto& b = session.buffers.of<UserPref>();
    b.clear();
    b.record.UserName = session.GlobalUser;
    // GlobalUser's record is read by USERNAME_KEY. A missing record opens the form for Insert with
    // a cleared buffer, while any other failed read cancels before the form opens.
    const Error e = session.store.get("USERNAME_KEY", b.record, &b.stamp, true);
    if (e && e.code != store::kNoRecord) {
        session.warnings.show(store::warnings::kRecordRetrievalError, e, "USERPREF");
        return WindowResult::Cancelled;
    }
    if (e) b.clear();
    return windows.run(shell::WindowId::UserPreferences, session,
                       {e ? RequestedAction::Insert : RequestedAction::Change, b.stamp.pos});
}

}  // namespace tp::users
