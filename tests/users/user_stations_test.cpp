// Four workstations as real processes (tp_user_station) adding users through the user form and
// renaming every second one, all at once on one data folder. Afterwards every user a station
// reported is there exactly once under its last name, with his address-book entry, preferences
// and "All users" membership, nothing else was added, and both files pass SQLite's integrity check.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/station_process.h"
#include "users_fixture.h"

namespace tp::users {
namespace {

using test::UsersTest;
using tp::test::StationProcess;

constexpr int kStations = 4;
constexpr int kUsersPerStation = 12;

std::string integrity(const std::filesystem::path& file) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA integrity_check").getString();
}

TEST_F(UsersTest, FourStationsAddAndRenameUsersWithNoneLostOrDoubled) {
    tp::test::openTables(store(), {TableId::UserGroups, TableId::UsGrpUsers, TableId::Reminder});
    std::vector<std::unique_ptr<StationProcess>> stations;
    for (int k = 0; k < kStations; ++k) {
        stations.push_back(std::make_unique<StationProcess>(
            std::vector<std::string>{TP_USER_STATION_EXE, folder->path().string(),
                                     std::to_string(k), std::to_string(kUsersPerStation)}));
        ASSERT_EQ(stations.back()->readLine(), "ready");
    }
    for (auto& s : stations)
        s->closeInput();

    std::set<std::string> expected{std::string(shell::kFirstUserName)};
    std::vector<std::string> failures;
    for (auto& s : stations) {
        std::istringstream lines(s->readAll());
        EXPECT_EQ(s->wait(), 0);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::string word, a, b;
            in >> word >> a >> b;
            if (word == "added") {
                EXPECT_TRUE(expected.insert(a).second) << "added twice: " << a;
            } else if (word == "renamed") {
                EXPECT_EQ(expected.erase(a), 1u) << a;
                expected.insert(b);
            } else {
                failures.push_back(line);
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(expected.size(), 1u + kStations * kUsersPerStation);

    std::multiset<std::string> users, people, prefs, members;
    for (const User& u : all<User>())
        users.insert(u.UserName);
    for (const Person& p : all<Person>())
        if (p.Type == "User") people.insert(p.ShortName);
    for (const UserPref& p : all<UserPref>())
        prefs.insert(p.UserName);
    for (const UsGrpUser& m : all<UsGrpUser>())
        if (m.Group == "All users") members.insert(m.UserName);
    const std::multiset<std::string> want(expected.begin(), expected.end());
    EXPECT_EQ(users, want);
    EXPECT_EQ(people, want);
    EXPECT_EQ(prefs, want);
    EXPECT_EQ(members, want);
    EXPECT_EQ(integrity(store().dataFile()), "ok");
    EXPECT_EQ(integrity(store().usersFile()), "ok");
}

}  // namespace
}  // namespace tp::users
