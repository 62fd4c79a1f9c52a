// The member rows of a group are replaced as a whole inside the save transaction: every row of the
// group goes and the listed members are added anew, so what OK writes is exactly the list shown.
// Removing a member changes no rights rows: groups only help to fill the rights lists.
#include "users/user_group_form.h"

#include <algorithm>

#include "shell/confirmed_delete.h"
#include "store/casefold.h"
#include "users/user_rights.h"

namespace tp::users {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// Wait passed to store.begin by saveInsert; saveChange uses the shorter kChangeWaitMs.
constexpr int kInsertWaitMs = 3000;
constexpr int kChangeWaitMs = 2000;

// Trailing blanks are dropped from the group name so that padded and typed names compare equal in
// changed() and saveChange.
UserGroup asStored(UserGroup g) {
    g.Group = store::trimRight(g.Group);
    return g;
}

}  // namespace

// All window texts are translated once, here, with the session translator.
UserGroupForm::UserGroupForm(shell::Session& session, const shell::WindowRequest& request,
                             shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Update User Group");
    texts_.groupLabel = tr.translate("Group:");
    texts_.groupTip = tr.translate("User group name");
    texts_.membersLabel = tr.translate("Users in Group");
    texts_.userColumn = tr.translate("User Name");
    texts_.insert = tr.translate("&Insert");
    texts_.insertTip = tr.translate("Add user to group");
    texts_.remove = tr.translate("&Delete");
    texts_.removeTip = tr.translate("Remove user from group");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");
}

const UserGroup& UserGroupForm::group() const {
    return buffer().record;
}

bool UserGroupForm::open() {
    // A failure to open the tables marks the program as ended and keeps the window from showing.
    if (!run_.openTables(tables_, {TableId::UserGroups, TableId::UsGrpUsers})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert:
            buffer().clear();
            break;
        case RequestedAction::Change:
            // The members are read under the group name held in the buffer when the window opens.
            if (const Error e = readGroupMembers(s_.store, group().Group, members_)) {
                s_.warnings.show(store::warnings::kRecordRetrievalError, e, "USGRPUSERS");
                run_.end(WindowResult::Cancelled);
                return false;
            }
            sortNames(members_);
            break;
        case RequestedAction::Delete:
            // Delete runs the confirmation and the deletion at once and reports false, so the
            // window is never shown.
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::UserGroups, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // These snapshots are the baseline for changed() and for changeRecord in saveChange.
    opened_ = asStored(group());
    openedMembers_ = members_;
    // An empty list has no highlighted row, which -1 marks.
    current_ = members_.empty() ? -1 : 0;
    return true;
}

void UserGroupForm::setGroup(std::string_view typed) {
    // The typed text is cut to kGroupChars (15) characters.
    buffer().record.Group = store::fitText(typed, kGroupChars);
}

// An index outside the list is ignored and leaves the highlight where it was.
void UserGroupForm::select(int row) {
    if (row >= 0 && row < static_cast<int>(members_.size())) current_ = row;
}

bool UserGroupForm::insertAvailable() const {
    return windows_.available(shell::WindowId::UserSelection);
}

void UserGroupForm::insertMembers() {
    // selectedUsers is cleared before and after the selection window, so users picked in an
    // earlier run never join this group.
    s_.selectedUsers.clear();
    if (windows_.run(shell::WindowId::UserSelection, s_, {RequestedAction::Select}).completed()) {
        for (const std::string& chosen : s_.selectedUsers)
            if (!holdsName(members_, chosen)) members_.push_back(store::trimRight(chosen));
        sortNames(members_);
        if (current_ < 0 && !members_.empty()) current_ = 0;
    }
    s_.selectedUsers.clear();
}

void UserGroupForm::removeMember() {
    if (current_ < 0 || current_ >= static_cast<int>(members_.size())) return;
    members_.erase(members_.begin() + current_);
    // The highlight keeps its index, or moves to the new last row: with 3 members and row 2
    // removed it becomes 1, and removing the only member gives -1.
    current_ = std::min(current_, static_cast<int>(members_.size()) - 1);
}

bool UserGroupForm::changed() const {
    return asStored(group()) != opened_ || members_ != openedMembers_;
}

WindowResult UserGroupForm::ok() {
    if (run_.ended()) return run_.result();
    // A name made only of blanks counts as empty.
    if (store::trimRight(group().Group).empty()) {
        MessageBox box;
        box.text = s_.translator.translate("Enter a group name");
        s_.prompter.show(box);
        return WindowResult::None;
    }
    // An unchanged group on Change completes without opening a transaction.
    if (run_.action() == RequestedAction::Change && !changed())
        return run_.end(WindowResult::Completed);
    const LocalMoment now = s_.clock.now();
    UserGroup& g = buffer().record;
    g.LastChangedBy = s_.GlobalUser;
    g.DateChanged = now.day;
    g.TimeChanged = now.time;
    return run_.action() == RequestedAction::Insert ? saveInsert() : saveChange();
}

// Every stored row of the group is deleted by reading its stamp through GROUP_KEY, then each
// listed member is added; the first error stops both loops.
Error UserGroupForm::replaceMembers() {
    std::vector<std::string> stored;
    const std::string name = store::trimRight(group().Group);
    Error e = readGroupMembers(s_.store, name, stored);
    for (const std::string& member : stored) {
        if (e) break;
        UsGrpUser row{name, member};
        store::Stamp at;
        e = s_.store.get("GROUP_KEY", row, &at);
        if (!e) e = s_.store.remove(TableId::UsGrpUsers, at);
    }
    for (const std::string& member : members_) {
        if (e) break;
        UsGrpUser row{name, member};
        e = s_.store.add(row);
    }
    return e;
}

// Rolls back whatever the save wrote, tells the user, and closes the window as Cancelled.
WindowResult UserGroupForm::safeguard() {
    s_.store.rollback();
    MessageBox box;
    box.caption = s_.translator.translate("Information Safeguard");
    box.text = s_.translator.translate("Transaction Cancelled");
    s_.prompter.show(box);
    return run_.end(WindowResult::Cancelled);
}

WindowResult UserGroupForm::saveInsert() {
    auto& b = buffer();
    if (const Error e = s_.store.begin({TableId::UserGroups, TableId::UsGrpUsers}, kInsertWaitMs)) {
        s_.warnings.show(store::warnings::kTransactionFramingError, e, "Insert", "User Group");
        return WindowResult::None;
    }
    if (const Error e = s_.store.add(b.record, &b.stamp)) {
        s_.store.rollback();
        if (e.code == store::kDuplicateKey)
            s_.warnings.show(store::warnings::kCreatesDuplicateKey, e,
                             "Duplicate USERGROUPS/User combination");
        else
            s_.warnings.show(store::warnings::kRecordInsertError, e);
        // The stamp that the rolled-back add may have set is cleared.
        b.stamp = {};
        return WindowResult::None;
    }
    // Commit runs only if replacing the members succeeded; either failure leads to safeguard.
    if (replaceMembers() || s_.store.commit()) return safeguard();
    return run_.end(WindowResult::Completed);
}

WindowResult UserGroupForm::saveChange() {
    auto& b = buffer();
    if (const Error e = s_.store.begin({TableId::UserGroups, TableId::UsGrpUsers}, kChangeWaitMs)) {
        s_.warnings.show(store::warnings::kTransactionFramingError, e, "Update", "User Group");
        return run_.end(WindowResult::Cancelled);
    }
    // The duplicate check runs only when the trimmed name differs from the opened one and excludes
    // the group's own position; only kDuplicateKey stops the save.
    if (asStored(b.record).Group != opened_.Group &&
        s_.store.checkDuplicate({TableId::UserGroups, "GROUP_KEY"}, store::toRow(b.record),
                                b.stamp.pos)
                .code == store::kDuplicateKey) {
        s_.store.rollback();
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, Error::of(store::kDuplicateKey),
                         "Duplicate USERGROUPS/User combination");
        return WindowResult::None;
    }
    UserGroup written = b.record;
    // changeRecord works on a copy compared against opened_, and the buffer takes it only after it
    // succeeds.
    const store::RoutineResult r = integrity_.changeRecord(written, b.stamp, opened_, false);
    if (!r.ok()) {
        s_.store.rollback();
        if (r.warning) s_.warnings.show(*r.warning);
        return run_.end(WindowResult::Cancelled);
    }
    b.record = written;
    if (replaceMembers() || s_.store.commit()) return safeguard();
    return run_.end(WindowResult::Completed);
}

WindowResult UserGroupForm::cancel() {
    if (run_.ended()) return run_.result();
    // When changes exist, mayDiscard decides through the warnings whether they may be dropped;
    // otherwise the window stays open.
    if (!shell::FormRun::mayDiscard(changed(), s_.warnings)) return WindowResult::None;
    return run_.end(WindowResult::Cancelled);
}

}  // namespace tp::users
