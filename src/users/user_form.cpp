// Opening, editing and the list buttons of the user form. The lists change only in memory; the
// stored rows are written by OK (user_form_save.cpp).
#include "users/user_form.h"

#include <algorithm>

#include "shell/stop.h"
#include "store/casefold.h"
#include "users/access.h"

namespace tp::users {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// Turns a list into the index of lists_ and current_; this relies on the enumerators running 0 to
// 3 in declaration order.
std::size_t at(RightsList which) {
    return static_cast<std::size_t>(which);
}

}  // namespace

UserForm::UserForm(shell::Session& session, const shell::WindowRequest& request,
                   shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    // All texts are translated once here. The field labels add the colon after translating, so
    // "User Name" is translated as the same phrase that userColumn uses.
    const Translator& tr = s_.translator;
    UserFormTexts& t = texts_;
    t.title = tr.translate("Update User Information");
    t.generalTab = tr.translate("General");
    t.ownRightsTab = tr.translate("User's Rights Over Others");
    t.othersRightsTab = tr.translate("Others' Rights Over User");
    t.notesTab = tr.translate("Notes");
    t.userName = tr.translate("User Name") + ":";
    t.lastName = tr.translate("Last Name") + ":";
    t.firstName = tr.translate("First Name") + ":";
    t.department = tr.translate("Department") + ":";
    t.password = tr.translate("Password:");
    // The tip depends on the request: Insert asks for a password of at least five characters, and
    // every other action says how to keep the password.
    t.passwordTip = request.action == RequestedAction::Insert
                        ? tr.translate("Password of at least 5 characters")
                        : tr.translate("Leave both password entries empty to keep the password");
    t.confirmTip = tr.translate("The same password again");
    t.suspended = tr.translate("Suspended for Password Failure");
    t.accessBox = tr.translate("Access Level");
    t.levels = {tr.translate("General User"), tr.translate("People Administrator"),
                tr.translate("System Administrator")};
    t.lastChanged = tr.translate("Last Changed:");
    t.lists = {tr.translate("User can give assignments to:"),
               tr.translate("User can view assignments of:"),
               tr.translate("Who can assign to user"),
               tr.translate("Who can view user's assignments")};
    t.userColumn = tr.translate("User Name");
    t.insertUser = tr.translate("Insert User");
    t.insertUserTip = tr.translate("Add user");
    t.deleteUser = tr.translate("Delete User");
    t.deleteUserTip = tr.translate("Remove user");
    t.addGroup = tr.translate("Add User Group");
    t.addGroupTip = tr.translate("Add all users in a group");
    t.deleteGroup = tr.translate("Delete User Group");
    t.deleteGroupTip = tr.translate("Remove all users in a group");
    t.ok = tr.translate("OK");
    t.cancel = tr.translate("Cancel");
    t.help = tr.translate("Help");
}

const User& UserForm::user() const {
    return buffer().record;
}

const std::string& UserForm::changedBy() const {
    return user().ChangeName;
}

// When the tables fail to open, programEnded_ is set and the window is never shown.
bool UserForm::open() {
    if (!run_.openTables(tables_, {TableId::Users, TableId::People, TableId::UserPref,
                                   TableId::UserAssgn, TableId::UserView, TableId::UserGroups,
                                   TableId::UsGrpUsers, TableId::GroupPeople, TableId::Anniversary,
                                   TableId::PeoUser, TableId::Assignment})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            buffer().clear();
            break;
        case RequestedAction::Change:
            // On Change the session's buffer already holds the stored user. Its trimmed name is
            // kept as oldName_, and the rights lists are read under that name.
            oldName_ = store::trimRight(user().UserName);
            if (!loadLists()) {
                run_.end(WindowResult::Cancelled);
                return false;
            }
            break;
        case RequestedAction::Delete:
            // Delete is carried out by deleteRequested() without showing the window, so open()
            // returns false.
            deleteRequested();
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // These snapshots are what changed() compares against. For Insert, lists_ is still empty, so
    // copies_ is empty too.
    opened_ = user();
    copies_ = lists_;
    return true;
}

// A false Error means the rows were read; on failure a retrieval warning naming USERASSGN is shown
// and the form does not open.
bool UserForm::loadLists() {
    const Error e = readRightsLists(s_.store, oldName_, lists_);
    if (!e) return true;
    s_.warnings.show(store::warnings::kRecordRetrievalError, e, "USERASSGN");
    return false;
}

void UserForm::setUserName(std::string_view typed) {
    // Each setter cuts the typed text to the column width, for example 15 characters for the user
    // name and 40 for the department.
    buffer().record.UserName = store::fitText(typed, kNameChars);
}

void UserForm::setLastName(std::string_view typed) {
    buffer().record.LastName = store::fitText(typed, 20);
}

void UserForm::setFirstName(std::string_view typed) {
    buffer().record.FirstName = store::fitText(typed, 20);
}

void UserForm::setDepartment(std::string_view typed) {
    buffer().record.Department = store::fitText(typed, 40);
}

void UserForm::setNotes(std::string_view typed) {
    buffer().record.Notes = store::fitText(typed, 1000);
}

void UserForm::setPassword(std::string_view typed) {
    password_ = store::fitText(typed, kPasswordChars);
}

void UserForm::setConfirmation(std::string_view typed) {
    confirmation_ = store::fitText(typed, kPasswordChars);
}

void UserForm::setSuspended(bool on) {
    buffer().record.FailFlag = on ? 1 : 0;
}

void UserForm::setAccessLevel(Byte level) {
    // Clamps the level, so an id of 7 is stored as 2.
    buffer().record.AccessLevel = std::min<Byte>(level, 2);
}

// ---- Rights lists ----

const std::vector<std::string>& UserForm::list(RightsList which) const {
    return lists_[at(which)];
}

int UserForm::current(RightsList which) const {
    return current_[at(which)];
}

void UserForm::select(RightsList which, int row) {
    // Rows outside the list are ignored; in a list of three names, row 3 leaves the current row
    // unchanged.
    if (row >= 0 && row < static_cast<int>(list(which).size())) current_[at(which)] = row;
}

// Sorts the names, then keeps the current row in range. With four names and current 3, a deletion
// leaves three names, so current becomes 2. An empty list gives -1, and a list that had no current
// row gets row 0. The row number is kept, not the name it pointed to.
void UserForm::sortList(RightsList which) {
    sortNames(lists_[at(which)]);
    const int last = static_cast<int>(list(which).size()) - 1;
    current_[at(which)] = std::min(current_[at(which)], last);
    if (current_[at(which)] < 0 && last >= 0) current_[at(which)] = 0;
}

bool UserForm::usersAvailable() const {
    return windows_.available(WindowId::UserSelection);
}

bool UserForm::groupsAvailable() const {
    return windows_.available(WindowId::UserGroupSelection);
}

void UserForm::insertUsers(RightsList which) {
    // selectedUsers is cleared before and after, so names from an earlier or cancelled selection
    // never reach this list.
    s_.selectedUsers.clear();
    if (windows_.run(WindowId::UserSelection, s_, {RequestedAction::Select}).completed()) {
        // Names are compared upper-cased and trimmed against the user's own name. holdsName keeps
        // each name from appearing twice, and names are stored trimmed.
        for (const std::string& chosen : s_.selectedUsers)
            if (entersRightsList(store::upperCase(store::trimRight(user().UserName)),
                                 store::upperCase(store::trimRight(chosen)), false) &&
                !holdsName(list(which), chosen))
                lists_[at(which)].push_back(store::trimRight(chosen));
        sortList(which);
    }
    s_.selectedUsers.clear();
}

void UserForm::deleteUser(RightsList which) {
    // Nothing happens when no row is current (-1).
    const int row = current(which);
    if (row < 0 || row >= static_cast<int>(list(which).size())) return;
    lists_[at(which)].erase(lists_[at(which)].begin() + row);
    sortList(which);
}

bool UserForm::chosenGroupMembers(std::vector<std::string>& members) {
    if (!windows_.run(WindowId::UserGroupSelection, s_, {RequestedAction::Select}).completed())
        return false;
    // The chosen group is read from the session's UserGroup buffer that the selection window
    // leaves behind, and its members are loaded from there.
    const Error e = readGroupMembers(s_.store, s_.buffers.of<UserGroup>().record.Group, members);
    if (!e) return true;
    s_.warnings.show(store::warnings::kRecordRetrievalError, e, "USGRPUSERS");
    return false;
}

void UserForm::addGroup(RightsList which) {
    std::vector<std::string> members;
    if (!chosenGroupMembers(members)) return;
    // Unlike insertUsers, the names go to entersRightsList and into the list as read, with true as
    // the third argument.
    for (const std::string& member : members)
        if (entersRightsList(user().UserName, member, true) && !holdsName(list(which), member))
            lists_[at(which)].push_back(member);
    sortList(which);
}

void UserForm::deleteGroup(RightsList which) {
    std::vector<std::string> members;
    if (!chosenGroupMembers(members)) return;
    auto& names = lists_[at(which)];
    // Removes every name that holdsName finds among the group's members. The list is sorted again
    // even when nothing was removed.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) { return holdsName(members, n); }),
                names.end());
    sortList(which);
}

// ---- Closing ----

bool UserForm::changed() const {
    // Any typed password counts as a change even when the record is equal, because non-empty
    // entries would set a new password.
    return user() != opened_ || lists_ != copies_ || !password_.empty() || !confirmation_.empty();
}

WindowResult UserForm::cancel() {
    // When the request has already ended, for example after a failure, the stored result is
    // returned without asking anything.
    if (run_.ended()) return run_.result();
    // When the user declines to discard the changes, the window stays open with the cursor on the
    // user name.
    if (!shell::FormRun::mayDiscard(changed(), s_.warnings)) {
        focus_ = UserField::UserName;
        return WindowResult::None;
    }
    // Edits went straight into the session's buffer, so the record as it was at opening is put
    // back before the window ends.
    buffer().record = opened_;
    return run_.end(WindowResult::Cancelled);
}

// Shows an already translated text in a warning box through the session's prompter.
void UserForm::message(std::string translated) {
    MessageBox box;
    box.text = std::move(translated);
    box.icon = Icon::Warning;
    s_.prompter.show(box);
}

}  // namespace tp::users
