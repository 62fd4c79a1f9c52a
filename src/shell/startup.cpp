// Start-up steps against the store. USERGROUPS and USGRPUSERS are emptied under an exclusive open
// for the first user's set-up and then given back shared, the mode the frame keeps them in: held
// any tighter, every other station's start would wait for them and then fail.
#include "shell/startup.h"

#include "shell/stop.h"
#include "store/casefold.h"
#include "store/crypto.h"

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
    std::int64_t records = 0;
    if (s_.store.count(TableId::SystemPref, records).ok() && records == 0) addSettingsRecord();
    return result_;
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
    if (Error e = s_.store.add(allUsers); e && stopOn(e, labelOf(TableId::UserGroups))) return;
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

void Startup::ensureAllUsersGroup() {
    const std::string group = allUsersGroup(s_.translator);
    UserGroup found;
    found.Group = group;
    Error e = s_.store.get("GROUP_KEY", found);
    if (e.ok()) return;
    if (e.code != store::kNoRecord) {
        stopOn(e, labelOf(TableId::UserGroups));
        return;
    }
    UserGroup allUsers;
    allUsers.Group = group;
    if (Error added = s_.store.add(allUsers)) {
        stopOn(added, labelOf(TableId::UserGroups));  // no members for a group that is not there
        return;
    }
    result_.allUsersGroupAdded = true;

    store::Cursor users(store::ReadOrder{TableId::Users, ""});
    s_.store.setToStart(users);
    store::StoredRow row;
    while (true) {
        Error read = s_.store.next(users, row);
        if (read.code == store::kEndOfFile) return;
        if (read) {
            stopOn(read, labelOf(TableId::Users));
            return;
        }
        UsGrpUser member;
        member.Group = group;
        member.UserName = store::fromRow<User>(row.row).UserName;
        // A membership left from an earlier group of that name already says what is wanted.
        Error added = s_.store.add(member);
        if (added && added.code != store::kDuplicateKey &&
            stopOn(added, labelOf(TableId::UsGrpUsers)))
            return;
    }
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
