// Start-up up to the log-in: opening the main frame's tables, the records a new installation needs
// (the settings record, the first user with person, preferences and the "All users" group) and the
// rule that the group "All users" of the current language always exists. Failures are stops; the
// caller learns from the result whether the program goes on. The first user's password is a
// setting and is stored only as its hash.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/session.h"

namespace tp::shell {

inline constexpr std::string_view kFirstUserName = "AAAAAAAAAAAAAAA";
inline constexpr std::string_view kFirstUserPassword = "4729305816";

struct StartupOptions {
    // The password the first user of a new installation logs in with.
    std::string firstUserPassword = std::string(kFirstUserPassword);
};

// The tables the main frame opens at start and keeps open for the whole run.
inline constexpr std::array<store::TableId, 8> kFrameTables = {
    store::TableId::Assignment, store::TableId::People,     store::TableId::Reminder,
    store::TableId::SystemPref, store::TableId::UserGroups, store::TableId::UserPref,
    store::TableId::Users,      store::TableId::UsGrpUsers,
};

// What start-up did so far. Once `ended` is set the program has been ended through the prompter
// (a table that could not be opened, or a stop answered Yes) and nothing more may be done.
struct StartupResult {
    bool ended = false;
    bool settingsAdded = false;       // SYSTEMPREF was empty and got its record
    bool firstUserAdded = false;      // USERS was empty and got the first user
    bool allUsersGroupAdded = false;  // the group "All users" of the current language was missing
    bool settingsRead = false;        // the settings record is in the session's SYSTEMPREF buffer
};

// The installation value holding the name the group of every user was stored under.
inline constexpr std::string_view kAllUsersGroupValue = "all-users-group";

// The name of the group holding every user: the translation of "All users", cut to the width of
// USG:Group so that it reads back exactly as it is stored.
std::string allUsersGroup(const Translator& translator);

// Reads the settings record (the first record of SYSTEMPREF) into the buffer.
store::Error readSettingsRecord(store::Store& store, RecordBuffer<SystemPref>& buffer);

class Startup {
  public:
    explicit Startup(Session& session, StartupOptions options = {});

    // Before the frame's window opens: opens the frame's tables, shared and created when missing,
    // and adds the settings record when SYSTEMPREF has none. The structure upgrade knows every
    // table through the open routine, so there is nothing to register.
    const StartupResult& openTables();

    // After the frame's window has opened and the language is chosen: the first user of a new
    // installation, the group "All users" in the current language, and the settings record read
    // into the session's buffer.
    const StartupResult& prepareUsers();

    const StartupResult& result() const { return result_; }

  private:
    // Shows a stop with the error text and a table label; true when the program was ended.
    bool stopOn(const store::Error& error, std::string_view label);
    // True (and the program ended) when USERS is empty while the data file holds data.
    bool usersLost();
    void addSettingsRecord();
    void addFirstUser();
    // Empties USERGROUPS and USGRPUSERS under an exclusive open and adds the group "All users"
    // holding the first user.
    void resetUserGroups(const std::string& group);
    void ensureAllUsersGroup();
    bool groupExists(const std::string& group);
    // Adds the group and every user as its member in one transaction, recording its name; on an
    // error the transaction is left to the caller to roll back, failedTable_ naming the table.
    store::Error addGroupOfEveryUser(const std::string& group);
    void readSettings();

    Session& s_;
    StartupOptions options_;
    StartupResult result_;
    store::TableId failedTable_ = store::TableId::UserGroups;
};

}  // namespace tp::shell
