// OK writes the group list and then its members inside one transaction: a new group list waits 3
// seconds for the lock, a changed one 2. Name problems (blank, a duplicate of the user's own group
// list) are found before anything is written and keep the form open with the name to correct;
// a failed member write rolls everything back and says so. The reserved record of an Insert is
// added without an owner, so that a user's unnamed reservations never collide on the unique
// (name, creator) key; OK gives it its creator.
#include "people/group_list_form.h"

#include <algorithm>

#include "people/key_range.h"
#include "shell/confirmed_delete.h"
#include "shell/numbering.h"
#include "store/casefold.h"

namespace tp::people {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// translated-texts begin
constexpr const char* kNameNeeded = "Please enter a name for the group list.";
// The label shown for a clash on the (name, creator) key; kDuplicateNumber labels a clash on the
// group number when adding.
constexpr const char* kDuplicateName = "Duplicate GroupName/User combination";
constexpr const char* kDuplicateNumber = "GRO:AutoNumber_key";
constexpr const char* kChangedElsewhere = "Record Changed by Another Station";
constexpr const char* kTransactionCancelled = "Transaction Cancelled";
constexpr const char* kSafeguard = "Information Safeguard";
constexpr const char* kGroupNameTransaction = "Group Name";
constexpr const char* kUpdate = "Update";
// translated-texts end

constexpr int kNewWaitMs = 3000;
// Lock waits in milliseconds, passed to store.begin.
constexpr int kChangeWaitMs = 2000;

}  // namespace

GroupListFormPresenter::GroupListFormPresenter(shell::Session& session,
                                               const shell::WindowRequest& request,
                                               shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Update Group List");
    texts_.nameLabel = tr.translate("Group Name:");
    texts_.nameTip = tr.translate("Name of group list");
    texts_.membersColumn = tr.translate("People in Group");
    texts_.numberColumn = tr.translate("TMP : Person Number");
    texts_.insert = tr.translate("&Insert");
    texts_.insertTip = tr.translate("Add person to group list");
    texts_.remove = tr.translate("&Delete");
    texts_.removeTip = tr.translate("Remove person from group list");
    texts_.print = tr.translate("Print");
    texts_.printTip = tr.translate("Print this group list");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");
    texts_.createdBy = tr.translate("Created by:");
}

const GroupList& GroupListFormPresenter::groupList() const {
    return buffer().record;
}

// Trimmed, so a name made only of blanks counts as empty for insertEnabled, ok and changed.
std::string GroupListFormPresenter::name() const {
    return store::trimRight(groupList().GroupName);
}

void GroupListFormPresenter::setName(std::string_view typed) {
    buffer().record.GroupName = store::fitText(typed, kNameChars);
}

std::string GroupListFormPresenter::createdBy() const {
    // A new group list belongs to the session's user, since the reserved record carries no owner
    // yet; otherwise the creator is the stored User.
    if (run_.action() == RequestedAction::Insert) return s_.GlobalUser;
    return store::trimRight(groupList().User);
}

bool GroupListFormPresenter::open() {
    if (!run_.openTables(tables_, {TableId::GroupName, TableId::GroupPeople})) {
        programEnded_ = true;
        return false;
    }
    switch (run_.action()) {
        case RequestedAction::Insert: {
            auto& b = buffer();
            b.clear();
            // Reserves a numbered GroupName record through AUTONUMBER_KEY into the buffer; if no
            // number can be reserved, the form ends before it is shown.
            if (!shell::addNumbered(s_, "AUTONUMBER_KEY", &GroupList::GroupNumber, b)) {
                run_.end(WindowResult::Cancelled);
                return false;
            }
            break;
        }
        case RequestedAction::Change:
            // A change needs the current members; if they cannot be read, the form ends before it
            // is shown.
            if (!loadMembers()) {
                run_.end(WindowResult::Cancelled);
                return false;
            }
            break;
        case RequestedAction::Delete:
            run_.end(shell::confirmedDelete(s_, integrity_, TableId::GroupName, buffer().stamp));
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // Snapshots for changed(). A current_ of -1 means no member is selected, which is the case for
    // an empty list.
    openedName_ = name();
    openedMembers_ = members_;
    current_ = members_.empty() ? -1 : 0;
    return true;
}

bool GroupListFormPresenter::loadMembers() {
    members_.clear();
    GroupPeople from;
    from.GroupNumber = groupList().GroupNumber;
    // The read starts at the group's number on GROUPNUMBER_KEY and stops at the first row of
    // another group.
    const Error e = readRange(
        s_.store, "GROUPNUMBER_KEY", from,
        [&](const GroupPeople& row) { return row.GroupNumber == from.GroupNumber; },
        [&](GroupPeople&& row, const store::Stamp&) {
            members_.push_back({store::trimRight(row.ShortName), row.PersonNumber});
        });
    if (e) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e,
                         store::tableDef(TableId::GroupPeople).label);
        return false;
    }
    sortMembers();
    return true;
}

void GroupListFormPresenter::sortMembers() {
    // The comparison ignores letter case; a stable sort keeps members whose folded names are equal
    // in their previous order.
    std::stable_sort(members_.begin(), members_.end(), [](const auto& a, const auto& b) {
        return store::foldCase(a.shortName) < store::foldCase(b.shortName);
    });
}

void GroupListFormPresenter::select(int row) {
    // Rows out of range are ignored, and the selection stays where it was.
    if (row >= 0 && row < static_cast<int>(members_.size())) current_ = row;
}

bool GroupListFormPresenter::insertEnabled() const {
    // Members can be added only once the list has a non-blank name and the form is still running.
    return !run_.ended() && !name().empty();
}

bool GroupListFormPresenter::printEnabled() const {
    return windows_.available(shell::WindowId::GroupListReport);
}

void GroupListFormPresenter::insertMembers() {
    if (!insertEnabled()) return;
    if (!windows_.run(shell::WindowId::PeopleMultipleSelect, s_, {RequestedAction::Select})
             .completed())
        return;
    // The last person chosen becomes the current row after sorting, even when that person was
    // already listed.
    Long last = 0;
    for (const shell::SelectedPerson& p : s_.selectedPeople) {
        const bool listed = std::any_of(members_.begin(), members_.end(), [&](const auto& m) {
            return m.personNumber == p.personNumber;
        });
        // Anyone already in the list is skipped, so a person never appears twice.
        if (!listed) members_.push_back({p.shortName, p.personNumber});
        last = p.personNumber;
    }
    sortMembers();
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].personNumber == last) current_ = static_cast<int>(i);
}

void GroupListFormPresenter::removeMember() {
    if (!removeEnabled()) return;
    members_.erase(members_.begin() + current_);
    // The selection stays at the same index, which is now the next member, or moves back to the
    // new last member. For example, removing row 2 of 3 gives min(2, 1) = 1; removing the only
    // member gives min(0, -1) = -1.
    current_ = std::min(current_, static_cast<int>(members_.size()) - 1);
}

void GroupListFormPresenter::print() {
    if (printEnabled()) windows_.run(shell::WindowId::GroupListReport, s_, {});
}

bool GroupListFormPresenter::changed() const {
    // Both lists are kept sorted the same way, so comparing them element by element detects added
    // or removed members.
    return name() != openedName_ || members_ != openedMembers_;
}

WindowResult GroupListFormPresenter::ok() {
    if (run_.ended()) return run_.result();
    // nameRefused_ tells the window that OK stopped on the name; it is cleared first so it always
    // describes this OK.
    nameRefused_ = false;
    GroupList record = groupList();
    record.GroupName = store::trimRight(record.GroupName);
    // The creator is set before the duplicate check, so the check covers the (name, creator) pair
    // as it will be stored.
    record.User = createdBy();
    if (record.GroupName.empty()) {
        MessageBox box;
        box.text = s_.translator.translate(kNameNeeded);
        s_.prompter.show(box);
        nameRefused_ = true;
        return WindowResult::None;
    }
    // The buffer's own position is passed so the record does not collide with itself.
    const Error dup = s_.store.checkDuplicate({TableId::GroupName, "GROUPUSER_KEY"},
                                              store::toRow(record), buffer().stamp.pos);
    if (dup.code == store::kDuplicateKey) {
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, dup,
                         s_.translator.translate(kDuplicateName));
        nameRefused_ = true;
        return WindowResult::None;
    }
    return save();
}

WindowResult GroupListFormPresenter::save() {
    const bool adding = run_.action() == RequestedAction::Insert;
    auto& b = buffer();
    // The work is done on a copy; the buffer receives the record and stamp only after the commit,
    // so any failure leaves the typed values untouched.
    GroupList record = b.record;
    record.GroupName = store::trimRight(record.GroupName);
    record.User = createdBy();
    // Both tables are locked together. If the lock is not obtained, an add stays open so OK can be
    // tried again, while a change ends cancelled.
    if (const Error e = s_.store.begin({TableId::GroupName, TableId::GroupPeople},
                                       adding ? kNewWaitMs : kChangeWaitMs)) {
        s_.warnings.show(store::warnings::kTransactionFramingError, e,
                         s_.translator.translate(kUpdate),
                         s_.translator.translate(kGroupNameTransaction));
        if (adding) return WindowResult::None;
        return run_.end(WindowResult::Cancelled);
    }
    store::Stamp stamp = b.stamp;
    // A failed write is rolled back before any warning is shown.
    if (const Error e = s_.store.put(record, stamp)) {
        s_.store.rollback();
        if (adding) {
            if (e.code == store::kDuplicateKey)
                s_.warnings.show(store::warnings::kCreatesDuplicateKey, e,
                                 s_.translator.translate(kDuplicateNumber));
            else
                s_.warnings.show(store::warnings::kUpdateOperationError, e,
                                 store::tableDef(TableId::GroupName).label);
            // A failed add is treated like a name problem, and the form stays open for a
            // correction.
            nameRefused_ = true;
            return WindowResult::None;
        }
        // A failed change closes the form, naming the other station's change when that was the
        // cause.
        s_.warnings.show(store::warnings::kUpdateOperationError, e,
                         e.code == store::kChangedElsewhere
                             ? s_.translator.translate(kChangedElsewhere)
                             : store::tableDef(TableId::GroupName).label);
        return run_.end(WindowResult::Cancelled);
    }
    // A non-empty Error from writeMembers means a member row failed; cancelledTransaction rolls
    // back and closes.
    if (writeMembers(record)) return cancelledTransaction();
    if (const Error e = s_.store.commit()) {
        s_.store.rollback();
        return cancelledTransaction();
    }
    // Reached only after a successful commit.
    b.record = record;
    b.stamp = stamp;
    return run_.end(WindowResult::Completed);
}

Error GroupListFormPresenter::writeMembers(const GroupList& list) {
    // All stamps are gathered first, and rows are removed only after the read has finished, so
    // nothing is removed while the key is being walked.
    std::vector<store::Stamp> old;
    GroupPeople from;
    from.GroupNumber = list.GroupNumber;
    if (const Error e = readRange(
            s_.store, "GROUPNUMBER_KEY", from,
            [&](const GroupPeople& row) { return row.GroupNumber == list.GroupNumber; },
            [&](GroupPeople&&, const store::Stamp& stamp) { old.push_back(stamp); }))
        return e;
    // Every member row of the group is replaced, not compared: all old rows are removed, then each
    // listed member is added in list order.
    for (const store::Stamp& stamp : old)
        if (const Error e = s_.store.remove(TableId::GroupPeople, stamp)) return e;
    for (const GroupMember& m : members_) {
        // Each row also carries the group's name, so renaming a list rewrites it in every member
        // row.
        GroupPeople row{list.GroupName, list.GroupNumber, m.shortName, m.personNumber};
        if (const Error e = s_.store.add(row)) return e;
    }
    return {};
}

// A member row could not be replaced: nothing of OK stays, the user is told, and the form closes.
WindowResult GroupListFormPresenter::cancelledTransaction() {
    // Undoes everything OK wrote in the transaction.
    s_.store.rollback();
    MessageBox box;
    box.caption = s_.translator.translate(kSafeguard);
    box.text = s_.translator.translate(kTransactionCancelled);
    s_.prompter.show(box);
    // The record reserved in open() was added outside this transaction, so it is deleted here.
    if (run_.action() == RequestedAction::Insert) forgetReservation();
    return run_.end(WindowResult::Cancelled);
}

WindowResult GroupListFormPresenter::cancel() {
    if (run_.ended()) return run_.result();
    // Asks to discard edits only when changed() is true; if the user declines, the window stays
    // open.
    if (!shell::FormRun::mayDiscard(changed(), s_.warnings)) return WindowResult::None;
    if (run_.action() == RequestedAction::Insert) forgetReservation();
    return run_.end(WindowResult::Cancelled);
}

void GroupListFormPresenter::forgetReservation() {
    // Deletes the reserved record by its stamp; a failure is only shown, and cancelling still goes
    // ahead.
    if (const store::RoutineResult r = integrity_.deleteRecord<GroupList>(buffer().stamp);
        r.warning)
        s_.warnings.show(*r.warning);
}

}  // namespace tp::people
