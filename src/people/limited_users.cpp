// The users chosen are handled in the order chosen; a user already listed is found by the unique
// key and left alone. A failed look-up is reported and the next user is tried; a failed add ends
// the loop, since the ones after it would most likely fail the same way.
#include "people/limited_users.h"

#include "people/key_range.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::people {

using shell::WindowResult;
using store::Error;
using store::TableId;

LimitedUsersPresenter::LimitedUsersPresenter(shell::Session& session, shell::Windows& windows)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Users for Limited Person");
    texts_.personLabel = tr.translate("Person:");
    texts_.personTip = tr.translate("Short name of person");
    texts_.userColumn = tr.translate("User");
    texts_.numberColumn = tr.translate("Person Number");
    texts_.insert = tr.translate("&Insert");
    texts_.remove = tr.translate("&Delete");
    texts_.close = tr.translate("Close");
    texts_.help = tr.translate("Help");
}

bool LimitedUsersPresenter::open() {
    number_ = s_.buffers.of<Person>().record.PersonNumber;
    if (!tables_.open({TableId::PeoUser})) {
        programEnded_ = true;
        return false;
    }
    fill({});
    return true;
}

std::string LimitedUsersPresenter::person() const {
    return store::trimRight(s_.buffers.of<Person>().record.ShortName);
}

void LimitedUsersPresenter::fill(const std::string& highlightUser) {
    rows_.clear();
    PeoUser from;
    from.PersonNumber = number_;
    const Error e = readRange(
        s_.store, store::keys::peo_user::kPersonNumber, from,
        [&](const PeoUser& row) { return row.PersonNumber == number_; },
        [&](PeoUser&& row, const store::Stamp& stamp) {
            rows_.push_back({std::move(row), stamp});
        });
    if (e)
        s_.warnings.show(store::warnings::kRecordRetrievalError, e,
                         store::tableDef(TableId::PeoUser).label);
    int found = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!highlightUser.empty() &&
            store::foldCase(rows_[i].record.User) == store::foldCase(highlightUser))
            found = static_cast<int>(i);
    const int last = static_cast<int>(rows_.size()) - 1;
    current_ = found >= 0 ? found : std::min(std::max(current_, 0), last);
}

void LimitedUsersPresenter::select(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) current_ = row;
}

bool LimitedUsersPresenter::goOnAfter(const Error& error, std::string_view what) {
    if (!shell::stop(s_.prompter, s_.translator, error.describe() + std::string(what))) return true;
    programEnded_ = true;
    return false;
}

void LimitedUsersPresenter::insert() {
    s_.selectedUsers.clear();
    if (!windows_.run(shell::WindowId::UserSelection, s_, {shell::RequestedAction::Select})
             .completed())
        return;
    std::string added;
    for (const std::string& user : s_.selectedUsers) {
        PeoUser row{number_, store::trimRight(user)};
        const Error found = s_.store.get(store::keys::peo_user::kPersonNumber, row);
        if (found.ok()) continue;
        if (found.code != store::kNoRecord) {
            if (!goOnAfter(found, s_.translator.translate(" Getting PEOUSER"))) return;
            continue;
        }
        if (const Error e = s_.store.add(row)) {
            if (!goOnAfter(e, s_.translator.translate(" Adding PEOUSER"))) return;
            break;
        }
        added = row.User;
    }
    fill(added);
}

void LimitedUsersPresenter::remove() {
    if (!deleteEnabled()) return;
    const store::RoutineResult r =
        integrity_.deleteRecord<PeoUser>(rows_[static_cast<std::size_t>(current_)].stamp);
    if (r.warning) s_.warnings.show(*r.warning);
    fill({});
}

WindowResult LimitedUsersPresenter::close() {
    return WindowResult::Completed;
}

}  // namespace tp::people
