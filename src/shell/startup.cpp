// Start-up steps against the store. USERGROUPS and USGRPUSERS are emptied under an exclusive open
// for the first user's set-up and then given back shared, the mode the frame keeps them in: held
// any tighter, every other station's start would wait for them and then fail.
#include "shell/startup.h"

#include "shell/data_folder.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/crypto.h"
#include "store/key_names.h"

namespace tp::shell {

using store::Error;
using store::TableId;

namespace {

const std::string& labelOf(TableId table) {
    return store::tableDef(table).label;
}

}  // namespace

std::string allUsersGroup(const Translator& translator) {
    const store::TableDef& groups = store::tableDef(TableId::UserGroups);
    const int width = groups.fields[groups.findField("Group")].width;
    return store::fitText(translator.translate("All users"), width);
}

store::Error readSettingsRecord(store::Store& store, RecordBuffer<SystemPref>& buffer) {
    store::Cursor first(store::ReadOrder{TableId::SystemPref, ""});
    store.setToStart(first);
    store::StoredRow row;
    if (Error e = store.next(first, row)) return e;
    buffer.record = store::fromRow<SystemPref>(row.row);
    buffer.stamp = row.stamp;
    return {};
}

Startup::Startup(Session& session, StartupOptions options)
    : s_(session), options_(std::move(options)) {}

bool Startup::stopOn(const Error& error, std::string_view label) {
    if (stop(s_.prompter, s_.translator, error.describe() + " " + std::string(label)))
        result_.ended = true;
    return result_.ended;
}

const StartupResult& Startup::openTables() {
    for (TableId table : kFrameTables) {
        if (!s_.opener.open(table, store::ShareMode::Shared)) {
            result_.ended = true;
            return result_;
        }
    }
    if (usersLost()) {
        result_.ended = true;
        return result_;
    }
    std::int64_t records = 0;
    if (s_.store.count(TableId::SystemPref, records).ok() && records == 0) addSettingsRecord();
    return result_;
}

// The first-run set-up belongs to a new installation only. A users file without users beside a
// data file that holds people, groups or assignments was lost or emptied: setting it up again
// would bring back the default administrator and empty the groups, so nothing is changed.
bool Startup::usersLost() {
    std::int64_t users = 0;
    if (!s_.store.count(TableId::Users, users).ok() || users > 0) return false;
    std::int64_t held = 0;
    for (TableId table :
         {TableId::People, TableId::UserGroups, TableId::UsGrpUsers, TableId::Assignment}) {
        std::int64_t n = 0;
        if (s_.store.count(table, n).ok()) held += n;
    }
    if (held == 0) return false;
    const std::filesystem::path folder = s_.store.usersFile().parent_path();
    MessageBox box;
    box.caption = s_.translator.translate("Data Folder");
    box.text = mergeString(s_.translator.translate("The users file %1 holds no users while %2 "
                                                   "holds data. Nothing has been changed."),
                           {s_.store.usersFile().string(), s_.store.dataFile().string()}) +
               "\n" + restoreAdvice(folder, "USERS", s_.translator);
    s_.prompter.show(box);
    s_.prompter.endProgram(box.text);
    return true;
}

void Startup::addSettingsRecord() {
    SystemPref settings;
    settings.AccessTries = 0;
    settings.PrivatePeople = 1;
    settings.ViewAll = 0;
    settings.Confidential = 1;
    settings.BackupHours = 24;
    settings.TCF = "C:\\";
    if (Error e = s_.store.add(settings)) {
        stopOn(e, "SYSPREF");
        return;
    }
    result_.settingsAdded = true;
}

const StartupResult& Startup::prepareUsers() {
    if (result_.ended) return result_;
    std::int64_t users = 0;
    if (s_.store.count(TableId::Users, users).ok() && users == 0) addFirstUser();
    if (!result_.ended) ensureAllUsersGroup();
    if (!result_.ended) readSettings();
    return result_;
}

void Startup::addFirstUser() {
    const std::string name(kFirstUserName);
    User user;
    user.UserName = name;
    user.Password = store::hashPassword(options_.firstUserPassword);
    user.AccessLevel = 2;
    if (Error e = s_.store.add(user)) {
        stopOn(e, labelOf(TableId::Users));  // going on skips the rest of the set-up
        return;
    }
    result_.firstUserAdded = true;

    Person person;
    person.ShortName = name;
    person.User = name;
    person.Type = "User";
    person.PersonNumber = 1;
    if (Error e = s_.store.add(person); e && stopOn(e, labelOf(TableId::People))) return;

    UserPref prefs;
    prefs.UserName = name;
    prefs.Priority = 9;
    prefs.Port = "com2";
    prefs.Alarm = 1;
    prefs.Delay = 5;
    if (Error e = s_.store.add(prefs); e && stopOn(e, labelOf(TableId::UserPref))) return;

    resetUserGroups(allUsersGroup(s_.translator));
}

void Startup::resetUserGroups(const std::string& group) {
    constexpr std::array<TableId, 2> kGroupTables = {TableId::UserGroups, TableId::UsGrpUsers};
    // An exclusive open needs this station's own uses released first: a second open only counts.
    std::array<int, 2> uses{};
    for (std::size_t i = 0; i < kGroupTables.size(); ++i) {
        uses[i] = s_.store.useCount(kGroupTables[i]);
        while (s_.store.useCount(kGroupTables[i]) > 0)
            s_.store.close(kGroupTables[i]);
    }
    for (TableId table : kGroupTables) {
        if (!s_.opener.open(table, store::ShareMode::Exclusive)) {
            result_.ended = true;
            return;
        }
    }
    for (TableId table : kGroupTables)
        if (Error e = s_.store.empty(table); e && stopOn(e, labelOf(table))) return;

    UserGroup allUsers;
    allUsers.Group = group;
    if (Error e = s_.store.add(allUsers)) {
        if (stopOn(e, labelOf(TableId::UserGroups))) return;
    } else {
        s_.store.setInstallationValue(kAllUsersGroupValue, group);
    }
    UsGrpUser member;
    member.Group = group;
    member.UserName = std::string(kFirstUserName);
    if (Error e = s_.store.add(member); e && stopOn(e, labelOf(TableId::UsGrpUsers))) return;

    for (std::size_t i = 0; i < kGroupTables.size(); ++i) {
        s_.store.close(kGroupTables[i]);
        for (int n = 0; n < uses[i]; ++n) {
            if (!s_.opener.open(kGroupTables[i], store::ShareMode::Shared)) {
                result_.ended = true;
                return;
            }
        }
    }
}

bool Startup::groupExists(const std::string& group) {
    UserGroup found;
    found.Group = group;
    return s_.store.get(store::keys::user_groups::kGroup, found).ok();
}

// The group is found under the name it was stored with, whatever language this station runs in;
// an installation from before that name was recorded has it under this station's translation or
// under the English text. Only when none exists is it made, in one transaction holding every
// membership, so that its cost does not grow with the number of commits.
void Startup::ensureAllUsersGroup() {
    std::string stored;
    if (!s_.store.installationValue(kAllUsersGroupValue, stored).ok()) stored.clear();
    const std::string current = allUsersGroup(s_.translator);
    for (const std::string& candidate : {stored, current, allUsersGroup(IdentityTranslator())}) {
        if (candidate.empty() || !groupExists(candidate)) continue;
        if (candidate != stored) s_.store.setInstallationValue(kAllUsersGroupValue, candidate);
        return;
    }
    if (Error e = addGroupOfEveryUser(current); e) {
        if (s_.store.inTransaction()) s_.store.rollback();
        stopOn(e, labelOf(failedTable_));
        return;
    }
    result_.allUsersGroupAdded = true;
}

Error Startup::addGroupOfEveryUser(const std::string& group) {
    failedTable_ = TableId::UserGroups;
    if (Error e = s_.store.begin({TableId::UserGroups, TableId::UsGrpUsers})) return e;
    UserGroup allUsers;
    allUsers.Group = group;
    if (Error e = s_.store.add(allUsers)) return e;  // no members for a group that is not there

    failedTable_ = TableId::Users;
    store::Cursor users(store::ReadOrder{TableId::Users, ""});
    s_.store.setToStart(users);
    std::vector<store::StoredRow> page;
    while (true) {
        Error read = s_.store.nextPage(users, 256, page);
        if (read.code == store::kEndOfFile) break;
        if (read) return read;
        failedTable_ = TableId::UsGrpUsers;
        for (const store::StoredRow& row : page) {
            UsGrpUser member;
            member.Group = group;
            member.UserName = store::fromRow<User>(row.row).UserName;
            // A membership left from an earlier group of that name already says what is wanted.
            Error added = s_.store.add(member);
            if (added && added.code != store::kDuplicateKey) return added;
        }
        failedTable_ = TableId::Users;
    }
    failedTable_ = TableId::UserGroups;
    if (Error e = s_.store.setInstallationValue(kAllUsersGroupValue, group)) return e;
    return s_.store.commit();
}

void Startup::readSettings() {
    Error e = readSettingsRecord(s_.store, s_.buffers.of<SystemPref>());
    if (e) {
        if (stop(s_.prompter, s_.translator, e.describe())) result_.ended = true;
        return;
    }
    result_.settingsRead = true;
}

}  // namespace tp::shell
