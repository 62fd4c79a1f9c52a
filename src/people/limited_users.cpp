// The users chosen are handled in the order chosen; a user already listed is found by the unique
// (number, user) key and left alone. A failed look-up is reported and the next user is tried; a
// failed add ends the loop, since the ones after it would most likely fail the same way.
#include "people/limited_users.h"

#include "people/key_range.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::people {

using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// The words that differ between the two windows, by LimitedKind.
struct LimitedUsersWords {
    // The entries of kWords are indexed by kind: entry 0 serves LimitedKind::Person and entry 1
    // serves Project, as limitedSubject picks them.
    const char* title;
    const char* subjectLabel;
    const char* subjectTip;
    const char* detailColumn;
    const char* lookUpFailed;
    const char* addFailed;
};
// translated-texts begin
constexpr LimitedUsersWords kWords[] = {
    {"Users for Limited Person", "Person:", "Short name of person", "Person Number",
     " Getting PEOUSER", " Adding PEOUSER"},
    {"Users for Limited Project", "Project:", "Project name", "Name", " Getting PROJUSER",
     " Adding PROJUSER"},
};
// translated-texts end

std::string textOf(const store::Value& v) {
    // A number is shown in decimal, so a PersonNumber of 42 becomes "42"; any other value is read
    // as a string.
    if (const auto* number = std::get_if<std::int64_t>(&v)) return std::to_string(*number);
    return std::get<std::string>(v);
}

}  // namespace

LimitedSubject limitedSubject(const shell::Session& session, LimitedKind kind) {
    const Translator& tr = session.translator;
    const bool person = kind == LimitedKind::Person;
    const LimitedUsersWords& w = kWords[person ? 0 : 1];
    LimitedSubject s;
    s.kind = kind;
    s.table = person ? TableId::PeoUser : TableId::ProjUser;
    s.numberUserKey =
        person ? store::keys::peo_user::kPersonNumber : store::keys::proj_user::kNumberUser;
    // The number and name come from whichever record sits in the PEOPLE or PROJECT buffer now, so
    // that record must be loaded before the window is made.
    s.number = person ? session.buffers.of<Person>().record.PersonNumber
                      : session.buffers.of<Project>().record.ProjNumber;
    s.name = store::trimRight(person ? session.buffers.of<Person>().record.ShortName
                                     : session.buffers.of<Project>().record.Name);
    s.helpKey = person ? "~Users_for_Limited_Person_Window" : "~Users_for_Limited_Project_Window";
    s.texts = {.title = tr.translate(w.title),
               .subjectLabel = tr.translate(w.subjectLabel),
               .subjectTip = tr.translate(w.subjectTip),
               .userColumn = tr.translate("User"),
               .detailColumn = tr.translate(w.detailColumn),
               .insert = tr.translate("&Insert"),
               .remove = tr.translate("&Delete"),
               .close = tr.translate("Close"),
               .help = tr.translate("Help"),
               .lookUpFailed = tr.translate(w.lookUpFailed),
               .addFailed = tr.translate(w.addFailed)};
    return s;
}

// A person link holds only the number and the user, while a project link also carries the project
// name as the buffer has it.
store::Row LimitedSubject::link(const std::string& user) const {
    if (kind == LimitedKind::Person) return store::toRow(PeoUser{number, user});
    return store::toRow(ProjUser{name, number, user});
}

LimitedUsersPresenter::LimitedUsersPresenter(shell::Session& session, shell::Windows& windows,
                                             LimitedSubject subject)
    : s_(session),
      windows_(windows),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      subject_(std::move(subject)) {}

bool LimitedUsersPresenter::open() {
    if (!tables_.open({subject_.table})) {
        programEnded_ = true;
        return false;
    }
    fill({});
    return true;
}

void LimitedUsersPresenter::fill(const std::string& highlightUser) {
    rows_.clear();
    const LimitedSubject& sub = subject_;
    const store::TableDef& def = store::tableDef(sub.table);
    const bool person = sub.kind == LimitedKind::Person;
    const auto slot = [&def](const char* field) {
        return static_cast<std::size_t>(def.fields[def.findField(field)].slot);
    };
    const std::size_t number = slot(person ? "PersonNumber" : "ProjNumber");
    const std::size_t user = slot("User");
    // For a person the detail column reads the number slot again, so it shows the person number;
    // for a project it shows the Name field.
    const std::size_t detail = slot(person ? "PersonNumber" : "Name");
    // The read starts at the link with this number and an empty user and goes on while the number
    // matches, so the first row with another number ends it.
    const Error e = readRows(
        s_.store, sub.table, sub.numberUserKey, sub.link({}),
        [&](const store::Row& row) {
            return std::get<std::int64_t>(row.values[number]) == sub.number;
        },
        [&](store::Row&& row, const store::Stamp& stamp) {
            rows_.push_back({textOf(row.values[user]), textOf(row.values[detail]), stamp});
        });
    // A read error is reported with the table's label, and the rows read before it stay listed.
    if (e) s_.warnings.show(store::warnings::kRecordRetrievalError, e, def.label);
    int found = -1;
    // Users are compared case-folded and the loop does not stop at a match, so the last matching
    // row wins.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!highlightUser.empty() &&
            store::foldCase(rows_[i].user) == store::foldCase(highlightUser))
            found = static_cast<int>(i);
    const int last = static_cast<int>(rows_.size()) - 1;
    // Without a match the old index is clamped into range: with current_ 5 and three rows it
    // becomes 2, and with no rows min(0, -1) gives -1.
    current_ = found >= 0 ? found : std::min(std::max(current_, 0), last);
}

void LimitedUsersPresenter::select(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) current_ = row;
}

bool LimitedUsersPresenter::goOnAfter(const Error& error, std::string_view what) {
    // A false answer from stop means going on; otherwise the end of the program is recorded for
    // the caller to see.
    if (!shell::stop(s_.prompter, s_.translator, error.describe() + std::string(what))) return true;
    programEnded_ = true;
    return false;
}

void LimitedUsersPresenter::insert() {
    // The list is cleared first so that only the users tagged in this run are handled; a selection
    // that is not completed leaves the rows untouched.
    s_.selectedUsers.clear();
    if (!windows_.run(shell::WindowId::UserSelection, s_, {shell::RequestedAction::Select})
             .completed())
        return;
    const store::ReadOrder byNumberUser{subject_.table, subject_.numberUserKey};
    std::string added;
    for (const std::string& chosen : s_.selectedUsers) {
        const std::string user = store::trimRight(chosen);
        store::Row row = subject_.link(user);
        const Error found = s_.store.get(byNumberUser, row);
        if (found.ok()) continue;
        if (found.code != store::kNoRecord) {
            if (!goOnAfter(found, subject_.texts.lookUpFailed)) return;
            continue;
        }
        // The link is built again rather than adding the row that the look-up was handed.
        row = subject_.link(user);
        if (const Error e = s_.store.add(subject_.table, row)) {
            // When the program ends, the method returns at once and the list is not refilled.
            if (!goOnAfter(e, subject_.texts.addFailed)) return;
            break;
        }
        // Only the last user added is highlighted: choosing A (already listed), B and C adds B and
        // C and highlights C.
        added = user;
    }
    fill(added);
}

void LimitedUsersPresenter::remove() {
    if (!deleteEnabled()) return;
    const store::RoutineResult r =
        integrity_.deleteRecord(subject_.table, rows_[static_cast<std::size_t>(current_)].stamp);
    if (r.warning) s_.warnings.show(*r.warning);
    // Refilling with no user to highlight keeps the same index, or moves to the last row when the
    // deleted row was last.
    fill({});
}

WindowResult LimitedUsersPresenter::close() {
    // Closing has nothing to save, so it always completes.
    return WindowResult::Completed;
}

}  // namespace tp::people
