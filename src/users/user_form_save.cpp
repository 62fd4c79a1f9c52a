// OK and Delete of the user form. Each save is one transaction over every table it touches: a new
// user with his address-book entry, preferences, "All users" membership and rights rows; a
// changed user with the rename carried into the linked tables and his rights rows rewritten after
// they were found unchanged since the form opened. The last unsuspended System Administrator is
// checked inside the transaction, so two stations cannot each demote one of the last two.
#include "users/user_form.h"

#include <algorithm>

#include "shell/change_password.h"
#include "shell/numbering.h"
#include "shell/startup.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/crypto.h"
#include "users/access.h"
#include "users/preferences_form.h"

namespace tp::users {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// Wait passed to store.begin by saveInsert and by each attempt in deleteRequested.
constexpr int kInsertWaitMs = 2000;
// Wait passed to store.begin by saveChange, which locks ten tables instead of six.
constexpr int kChangeWaitMs = 3000;
// The person's Organization takes the user's Department cut by store::fitText to this many
// characters, both on insert and on change.
constexpr int kOrganizationChars = 30;

// Only trailing blanks are dropped before the case fold, so "admin  " matches "ADMIN" but " admin"
// does not.
bool sameName(std::string_view a, std::string_view b) {
    return store::foldCase(store::trimRight(a)) == store::foldCase(store::trimRight(b));
}

// Not suspended means FailFlag is zero; any other value counts as suspended.
bool activeAdministrator(const User& u) {
    return u.AccessLevel == static_cast<Byte>(AccessLevel::SystemAdministrator) && u.FailFlag == 0;
}

// Whether a System Administrator who is not suspended exists besides `excluded`.
Error otherActiveAdministrator(store::Store& store, std::string_view excluded, bool& exists) {
    // Cleared first so that every early return below reports that no other administrator was
    // found.
    exists = false;
    // The scan relies on System Administrator rows coming first in ACCESLEVEL_KEY order: the first
    // row with another level ends it with exists false.
    store::Cursor cursor(store::ReadOrder{TableId::Users, "ACCESLEVEL_KEY"});
    store.setToStart(cursor);
    std::vector<store::StoredRow> page;
    for (;;) {
        const Error e = store.nextPage(cursor, 50, page);
        // Reaching the end of the table is no error; exists stays false.
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (const store::StoredRow& row : page) {
            const User u = store::fromRow<User>(row.row);
            if (u.AccessLevel != static_cast<Byte>(AccessLevel::SystemAdministrator)) return {};
            if (u.FailFlag == 0 && !sameName(u.UserName, excluded)) {
                exists = true;
                return {};
            }
        }
        // A page shorter than the 50 rows asked for means the table has no more rows.
        if (page.size() < 50) return {};
    }
}

// The first person whose short name equals the name, letter case aside.
Error personNamed(store::Store& store, std::string_view name, Person& found,
                  store::Stamp* stamp = nullptr) {
    // The cursor is seeded with the trimmed name, so the read starts at the first SHORTTYPE_KEY
    // entry at or after it, which may be another person.
    Person from;
    from.ShortName = store::trimRight(name);
    store::Cursor cursor(store::ReadOrder{TableId::People, "SHORTTYPE_KEY"});
    store.setToValues(cursor, store::toRow(from));
    store::StoredRow row;
    const Error e = store.next(cursor, row);
    // An empty tail of the key reads as kNoRecord, the same code as a name that does not match.
    if (e.code == store::kEndOfFile) return Error::of(store::kNoRecord);
    if (e) return e;
    found = store::fromRow<Person>(row.row);
    if (stamp) *stamp = row.stamp;
    // found and stamp already hold the row that was read even when its name differs and kNoRecord
    // is returned.
    return sameName(found.ShortName, name) ? Error{} : Error::of(store::kNoRecord);
}

// Adds the user to "All users" unless he is in it.
Error joinAllUsers(shell::Session& s, std::string_view name) {
    // The group name comes from shell::allUsersGroup with the session translator, so membership is
    // kept under the translated name.
    UsGrpUser member{shell::allUsersGroup(s.translator), store::trimRight(name)};
    UsGrpUser probe = member;
    // The lookup runs on a copy so that member keeps the values to add if no row is found.
    const Error found = s.store.get("GROUP_KEY", probe);
    if (found.ok()) return {};
    // Only kNoRecord leads to the add; any other lookup error is passed back unchanged.
    if (found.code != store::kNoRecord) return found;
    return s.store.add(member);
}

// Takes the rows by value and adds them in order; on the first error it stops, and rows already
// added stay until the caller rolls back.
template <class T>
Error addRows(store::Store& store, std::vector<T> rows) {
    for (T& row : rows)
        if (const Error e = store.add(row)) return e;
    return {};
}

// Every open assignment of the person gets today as its close date.
Error concludeOpenAssignments(shell::Session& s, Long personNumber) {
    // Open rows are collected first and written only after the scan has ended, so no put runs
    // while the cursor pages through the key.
    std::vector<std::pair<Assignment, store::Stamp>> open;
    Assignment from;
    from.PersonNumber = personNumber;
    store::Cursor cursor(store::ReadOrder{TableId::Assignment, "PERSONNUMBER_KEY"});
    s.store.setToValues(cursor, store::toRow(from));
    std::vector<store::StoredRow> page;
    for (bool more = true; more;) {
        const Error e = s.store.nextPage(cursor, 100, page);
        if (e.code == store::kEndOfFile) break;
        if (e) return e;
        for (const store::StoredRow& row : page) {
            Assignment a = store::fromRow<Assignment>(row.row);
            if (a.PersonNumber != personNumber) {
                more = false;
                break;
            }
            // A CloseDate of zero marks an assignment as still open.
            if (a.CloseDate == 0) open.emplace_back(std::move(a), row.stamp);
        }
        // A short page means the key has no more rows.
        if (page.size() < 100) more = false;
    }
    for (auto& [a, stamp] : open) {
        a.CloseDate = s.today();
        // Each put carries the stamp read with its row, so the store can refuse a row changed
        // since the scan.
        if (const Error e = s.store.put(a, stamp)) return e;
    }
    return {};
}

}  // namespace

// Both entries trimmed of blanks at either end must match; a typed password needs five
// characters. On Change two empty entries keep the stored hash.
bool UserForm::passwordsAccepted() {
    const Translator& tr = s_.translator;
    const std::string_view entry = shell::trimPasswordBlanks(password_);
    // Focus moves to the password first, so either refusal below leaves the cursor there.
    focus_ = UserField::Password;
    if (entry != shell::trimPasswordBlanks(confirmation_)) {
        message(tr.translate("Password entries do not match. Please try again"));
        return false;
    }
    // On Change, matching empty entries return before the hash is touched, so the stored Password
    // is kept.
    if (entry.empty() && run_.action() == RequestedAction::Change) return true;
    if (shell::passwordCharacters(entry) < kShortestPassword) {
        message(tr.translate("Password must be at least 5 characters"));
        return false;
    }
    // Only the hash of the trimmed entry reaches the buffer; ok() restores the previous value if
    // the save then keeps the form open.
    buffer().record.Password = store::hashPassword(entry);
    return true;
}

WindowResult UserForm::ok() {
    // Once the run has ended, a repeated OK returns the stored result and writes nothing.
    if (run_.ended()) return run_.result();
    const Translator& tr = s_.translator;
    User& u = buffer().record;
    // The typed name loses leading and trailing blanks and is upper-cased, for example "  jsmith "
    // becomes "JSMITH".
    std::string_view typed = u.UserName;
    typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
    const std::string name = store::upperCase(store::trimRight(typed));
    if (name.empty()) {
        message(tr.translate("Enter a user name"));
        focus_ = UserField::UserName;
        return WindowResult::None;
    }
    // The check applies only on Change, only to the user logged in at this station as he was when
    // the form opened, and only when FailFlag goes from zero to nonzero.
    if (run_.action() == RequestedAction::Change && sameName(oldName_, s_.GlobalUser) &&
        u.FailFlag != 0 && opened_.FailFlag == 0) {
        message(tr.translate("You cannot suspend the user logged in at this station."));
        focus_ = UserField::UserName;
        return WindowResult::None;
    }
    const std::string keptPassword = u.Password;
    if (!passwordsAccepted()) return WindowResult::None;
    // Change stamps (who, day and time) are set on every insert, and on a change only when
    // changed() reports an edit.
    if (run_.action() == RequestedAction::Insert || changed()) {
        const LocalMoment now = s_.clock.now();
        u.ChangeName = s_.GlobalUser;
        u.DateChanged = now.day;
        u.TimeChanged = now.time;
    }
    // The cleaned name enters the record only after every check has passed.
    u.UserName = name;
    const WindowResult r = run_.action() == RequestedAction::Insert ? saveInsert() : saveChange();
    if (r == WindowResult::None) u.Password = keptPassword;
    return r;
}

// Ends with the transaction rolled back and the form left open.
WindowResult UserForm::keepOpen(UserField focus) {
    // Used only after begin has succeeded; the rollback discards every row this save wrote.
    s_.store.rollback();
    focus_ = focus;
    return WindowResult::None;
}

// Ends with the transaction rolled back and the form closed.
WindowResult UserForm::closeAfterFailure() {
    // Ends the run as Cancelled, so the caller sees the window closed with nothing written.
    s_.store.rollback();
    return run_.end(WindowResult::Cancelled);
}

WindowResult UserForm::saveInsert() {
    const Translator& tr = s_.translator;
    auto& b = buffer();
    // When begin fails there is nothing to roll back, so the form simply stays open.
    if (const Error e = s_.store.begin({TableId::Users, TableId::UsGrpUsers, TableId::UserAssgn,
                                        TableId::UserView, TableId::People, TableId::UserPref},
                                       kInsertWaitMs)) {
        s_.warnings.show(store::warnings::kTransactionFramingError, e, "Insert", "USERS");
        return WindowResult::None;
    }
    Person existing;
    // A new user name must not already be the short name of any person, because a person entry
    // under that name is created next.
    const Error taken = personNamed(s_.store, b.record.UserName, existing);
    if (taken.ok()) {
        message(tr.translate("This User Name already used for a person entry"));
        return keepOpen(UserField::UserName);
    }
    if (taken.code != store::kNoRecord) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, taken, "PEOPLE");
        return keepOpen(UserField::UserName);
    }

    Person person;
    person.ShortName = b.record.UserName;
    person.LastName = b.record.LastName;
    person.FirstName = b.record.FirstName;
    person.Organization = store::fitText(b.record.Department, kOrganizationChars);
    person.Type = "User";
    person.User = s_.GlobalUser;
    // The new person number is one above the highest in PERSONNUMBER_KEY, for example 41 gives 42;
    // an error from that read skips the add.
    Long highest = 0;
    Error e = shell::highestNumber(s_.store, "PERSONNUMBER_KEY", &Person::PersonNumber, highest);
    person.PersonNumber = highest + 1;
    if (!e) e = s_.store.add(person);
    if (e) {
        if (e.code == store::kDuplicateKey)
            s_.warnings.show(store::warnings::kCreatesDuplicateKey, e, "Duplicate Person Number");
        else
            s_.warnings.show(store::warnings::kRecordInsertError, e);
        return keepOpen(UserField::UserName);
    }
    // Adding the user fills b.stamp with the stored position of the new row.
    e = s_.store.add(b.record, &b.stamp);
    if (e) {
        if (e.code == store::kDuplicateKey)
            s_.warnings.show(store::warnings::kCreatesDuplicateKey, e, "Duplicate UserName");
        else
            s_.warnings.show(store::warnings::kRecordInsertError, e);
        return keepOpen(UserField::UserName);
    }
    UserPref prefs = defaultPreferences(b.record.UserName);
    e = joinAllUsers(s_, b.record.UserName);
    if (!e) e = s_.store.add(prefs);
    if (!e) e = addRows(s_.store, assignRows(b.record.UserName, lists_));
    if (!e) e = addRows(s_.store, viewRows(b.record.UserName, lists_));
    // The chain stops at its first error, and commit runs only if every add succeeded.
    if (!e) e = s_.store.commit();  // a failed commit has rolled back
    if (e) {
        // A commit that failed has already rolled back, hence the inTransaction check before
        // rolling back here.
        if (s_.store.inTransaction()) s_.store.rollback();
        s_.warnings.show(store::warnings::kRecordInsertError, e);
        focus_ = UserField::UserName;
        return WindowResult::None;
    }
    return run_.end(WindowResult::Completed);
}

WindowResult UserForm::saveChange() {
    const Translator& tr = s_.translator;
    auto& b = buffer();
    // Unlike insert, a failure to begin ends the window as Cancelled instead of leaving it open.
    if (const Error e = s_.store.begin(
            {TableId::Users, TableId::Anniversary, TableId::Assignment, TableId::GroupPeople,
             TableId::People, TableId::Reminder, TableId::UserAssgn, TableId::UserView,
             TableId::UsGrpUsers, TableId::UserPref},
            kChangeWaitMs)) {
        s_.warnings.show(store::warnings::kTransactionFramingError, e, "Update", "USERS");
        return run_.end(WindowResult::Cancelled);
    }
    RightsLists stored;
    // The rights rows are read under oldName_, the name as it was when the form opened.
    if (const Error e = readRightsLists(s_.store, oldName_, stored)) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, "USERASSGN");
        return closeAfterFailure();
    }
    // Any difference from copies_ cancels the whole save and closes the form without writing.
    if (stored != copies_) {
        MessageBox box;
        box.caption = tr.translate("Information Safeguard");
        box.text = tr.translate("Information for this user has been changed by another station.") +
                   " " + tr.translate("Transaction cancelled");
        box.icon = Icon::Warning;
        s_.prompter.show(box);
        return closeAfterFailure();
    }
    // The check runs only when this edit removes active administrator status that the user had
    // when the form opened.
    if (activeAdministrator(opened_) && !activeAdministrator(b.record)) {
        bool another = false;
        // oldName_ is excluded so that the user being edited never counts as the other
        // administrator.
        if (const Error e = otherActiveAdministrator(s_.store, oldName_, another)) {
            s_.warnings.show(store::warnings::kRecordRetrievalError, e, "USERS");
            return keepOpen(UserField::UserName);
        }
        if (!another) {
            message(tr.translate("The last System Administrator cannot be demoted or suspended."));
            // Access level and fail flag go back to their opened values in the buffer, so the form
            // shows a state that can be saved.
            b.record.AccessLevel = opened_.AccessLevel;
            b.record.FailFlag = opened_.FailFlag;
            return keepOpen(UserField::UserName);
        }
    }

    // changeRecord works on a copy, and the buffer takes the written record only after it
    // succeeds.
    User written = b.record;
    const store::RoutineResult r = integrity_.changeRecord(written, b.stamp, opened_, false);
    if (!r.ok()) {
        if (r.warning) s_.warnings.show(*r.warning);
        return closeAfterFailure();
    }
    b.record = written;

    Person person;
    store::Stamp at;
    // The person is looked up by the user name as now typed, not by oldName_.
    if (const Error e = personNamed(s_.store, b.record.UserName, person, &at);
        e && e.code != store::kNoRecord) {
        // programEnded_ records what shell::stop returned for the caller to act on.
        programEnded_ = shell::stop(s_.prompter, tr, tr.translate("Error getting People"));
        return closeAfterFailure();
    }
    // The person row is rewritten only when the lookup filled in a short name.
    if (!person.ShortName.empty()) {
        person.LastName = b.record.LastName;
        person.FirstName = b.record.FirstName;
        person.Organization = store::fitText(b.record.Department, kOrganizationChars);
        if (const Error e = s_.store.put(person, at)) {
            programEnded_ = shell::stop(s_.prompter, tr, tr.translate("Error putting People"));
            return closeAfterFailure();
        }
    }

    // After a rename, rows already stored under the new name are deleted too, so only the
    // rewritten rows remain under it.
    Error e = deleteRightsRows(s_.store, oldName_);
    if (!e && !sameName(oldName_, b.record.UserName))
        e = deleteRightsRows(s_.store, b.record.UserName);
    if (!e) e = addRows(s_.store, assignRows(b.record.UserName, lists_));
    if (!e) e = addRows(s_.store, viewRows(b.record.UserName, lists_));
    if (!e) e = joinAllUsers(s_, b.record.UserName);
    if (e) {
        MessageBox box;
        box.caption = tr.translate("Information Safeguard");
        box.text = tr.translate("Transaction cancelled - ") + e.describe();
        s_.prompter.show(box);
        return closeAfterFailure();
    }
    // Any failed commit ends the window as Cancelled.
    if (const Error committed = s_.store.commit()) {
        s_.warnings.show(store::warnings::kRecordInsertError, committed);
        return run_.end(WindowResult::Cancelled);
    }
    return run_.end(WindowResult::Completed);
}

// Both questions come first; only after two Yes answers are the user's open assignments concluded
// and the user deleted, in one transaction, so a No or a failure leaves everything as it was.
void UserForm::deleteRequested() {
    const Translator& tr = s_.translator;
    // A copy of the user is taken once, and every retry below checks this same record.
    const User u = user();
    // The logged-in user is refused before any question is asked or any transaction begins.
    if (sameName(u.UserName, s_.GlobalUser)) {
        message(tr.translate("You cannot delete the user logged in at this station."));
        run_.end(WindowResult::Cancelled);
        return;
    }
    MessageBox question;
    question.text = tr.translate("All assignments for this User will be concluded.") + " " +
                    tr.translate("Continue?");
    question.icon = Icon::Question;
    question.buttons = kYes | kNo;
    question.defaultButton = kNo;
    // Deletion needs Yes to the first question and kOk from the kConfirmDelete warning; the first
    // answer that differs cancels.
    if (s_.prompter.show(question) != kYes ||
        s_.warnings.show(store::warnings::kConfirmDelete, Error::none()) != kOk) {
        run_.end(WindowResult::Cancelled);
        return;
    }
    const std::initializer_list<TableId> tables = {
        TableId::Users,       TableId::Assignment, TableId::People,   TableId::GroupPeople,
        TableId::UserAssgn,   TableId::UserPref,   TableId::UserView, TableId::UsGrpUsers,
        TableId::Anniversary, TableId::PeoUser};
    // Each failed attempt is rolled back, and a Yes to kDeleteAgain starts a new transaction from
    // begin.
    for (;;) {
        Error e = s_.store.begin(tables, kInsertWaitMs);
        if (e) {
            s_.warnings.show(store::warnings::kTransactionFramingError, e, "Delete", "USERS");
        } else {
            // Starts as true so that a user who is not an active administrator skips the check.
            bool another = true;
            if (activeAdministrator(u)) e = otherActiveAdministrator(s_.store, u.UserName, another);
            if (!e && !another) {
                s_.store.rollback();
                message(tr.translate("The last System Administrator cannot be deleted."));
                run_.end(WindowResult::Cancelled);
                return;
            }
            Person person;
            if (!e) {
                e = personNamed(s_.store, u.UserName, person);
                // A user without a person entry is deleted without concluding any assignments.
                if (e.code == store::kNoRecord) e = {};
            }
            if (!e && !person.ShortName.empty())
                e = concludeOpenAssignments(s_, person.PersonNumber);
            store::RoutineResult r;
            // The delete goes through integrity_ with the stamp held in the buffer.
            if (!e) r = integrity_.deleteRecord<User>(buffer().stamp);
            if (!e && r.ok()) e = s_.store.commit();
            if (!e && r.ok()) {
                run_.end(WindowResult::Completed);
                return;
            }
            if (s_.store.inTransaction()) s_.store.rollback();
            // A warning from the integrity routine is shown in preference to the store error.
            if (r.warning)
                s_.warnings.show(*r.warning);
            else
                s_.warnings.show(store::warnings::kDeleteOperationError, e, "USERS");
        }
        if (s_.warnings.show(store::warnings::kDeleteAgain, Error::none()) != kYes) {
            run_.end(WindowResult::Cancelled);
            return;
        }
    }
}

}  // namespace tp::users
