// Start-up against real data folders: what a new installation gets (the first user's password only
// as a hash), that later starts add nothing, that a second station can start right after the first
// station's first run, the "All users" rule when its translation changes, and each failed add as a
// stop that ends the program or lets it go on.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/translation.h"
#include "store/crypto.h"
#include "support/station_harness.h"

namespace tp::shell {
namespace {

using store::TableId;
using test::Station;

// Reads a whole table through a cursor with an empty key, converting each stored row to T. The
// loop ends at the first next() that is not ok.
template <class T>
std::vector<T> allRecords(store::Store& s) {
    std::vector<T> out;
    store::Cursor c(store::ReadOrder{store::RecordTable<T>::id, ""});
    s.setToStart(c);
    store::StoredRow row;
    while (s.next(c, row).ok())
        out.push_back(store::fromRow<T>(row.row));
    return out;
}

std::int64_t countOf(store::Store& s, TableId table) {
    // Stays -1 when count() fails, alongside the failed expectation.
    std::int64_t n = -1;
    EXPECT_TRUE(s.count(table, n).ok());
    return n;
}

std::string fileBytes(const std::filesystem::path& p) {
    // The file's raw bytes, or an empty string if it cannot be opened.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// User names of the memberships of one group, in the order of the table's cursor.
std::vector<std::string> membersOf(store::Store& s, std::string_view group) {
    std::vector<std::string> out;
    for (const UsGrpUser& m : allRecords<UsGrpUser>(s))
        if (m.Group == group) out.push_back(m.UserName);
    return out;
}

User userNamed(std::string name) {
    User u;
    u.UserName = std::move(name);
    // A hashed password, so the record looks like a real user. Its value plays no part in the
    // tests.
    u.Password = store::hashPassword("whatever");
    return u;
}

// The first start on an empty folder writes the settings, the first user with a person and
// preferences, and the membership of the group of all users. A second start in the same folder
// adds nothing.
TEST(Startup, ANewInstallationGetsItsRecordsAndTheNextStartAddsNothing) {
    tp::test::TempFolder folder;
    const std::string firstUser(kFirstUserName);
    {
        Station a(folder.path());
        const StartupResult r = a.start();
        EXPECT_TRUE(r.settingsAdded);
        EXPECT_TRUE(r.firstUserAdded);
        EXPECT_FALSE(r.allUsersGroupAdded);  // the set-up made it already
        EXPECT_TRUE(r.settingsRead);
        EXPECT_TRUE(a.prompter.shown.empty());

        SystemPref settings;
        settings.AccessTries = 0;
        settings.PrivatePeople = 1;
        settings.ViewAll = 0;
        settings.Confidential = 1;
        settings.BackupHours = 24;
        settings.TCF = "C:\\";
        EXPECT_EQ(allRecords<SystemPref>(*a.store), std::vector{settings});
        EXPECT_EQ(a.session.buffers.of<SystemPref>().record, settings);

        const auto users = allRecords<User>(*a.store);
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].UserName, "AAAAAAAAAAAAAAA");
        EXPECT_EQ(users[0].AccessLevel, 2);
        EXPECT_EQ(users[0].FailFlag, 0);
        // The stored password is a hash that verifies against the default password, and the plain
        // password appears nowhere in the field.
        EXPECT_TRUE(store::looksLikePasswordHash(users[0].Password));
        EXPECT_TRUE(store::verifyPassword(users[0].Password, "4729305816"));
        EXPECT_EQ(users[0].Password.find("4729305816"), std::string::npos);

        Person person;
        person.ShortName = firstUser;
        person.User = firstUser;
        person.Type = "User";
        person.PersonNumber = 1;
        EXPECT_EQ(allRecords<Person>(*a.store), std::vector{person});

        UserPref prefs;
        prefs.UserName = firstUser;
        prefs.Priority = 9;
        prefs.Port = "com2";
        prefs.Alarm = 1;
        prefs.Delay = 5;
        EXPECT_EQ(allRecords<UserPref>(*a.store), std::vector{prefs});

        const auto groups = allRecords<UserGroup>(*a.store);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].Group, "All users");
        EXPECT_EQ(membersOf(*a.store, "All users"), std::vector{firstUser});

        // Start-up leaves each frame table opened exactly once.
        for (TableId t : kFrameTables)
            EXPECT_EQ(a.store->useCount(t), 1) << store::tableDef(t).label;
    }
    // After the first station is gone, neither database file holds the plain password anywhere in
    // its bytes.
    for (const char* file : {"TPLDATA.DAT", "USERS.DAT"})
        EXPECT_EQ(fileBytes(folder.path() / file).find("4729305816"), std::string::npos) << file;

    Station b(folder.path());
    const StartupResult r = b.start();
    EXPECT_FALSE(r.settingsAdded || r.firstUserAdded || r.allUsersGroupAdded);
    EXPECT_TRUE(r.settingsRead);
    EXPECT_TRUE(b.prompter.shown.empty());
    // Every frame table then holds the one record of the first start, except Assignment and
    // Reminder, which stay empty.
    for (TableId t : kFrameTables)
        EXPECT_EQ(countOf(*b.store, t), t == TableId::Assignment || t == TableId::Reminder ? 0 : 1)
            << store::tableDef(t).label;
}

TEST(Startup, TheFirstUsersPasswordIsASetting) {
    tp::test::TempFolder folder;
    Station a(folder.path());
    // The first field of StartupOptions replaces the default password of the first user.
    a.start(StartupOptions{"chosen at set-up"});
    const auto users = allRecords<User>(*a.store);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_TRUE(store::verifyPassword(users[0].Password, "chosen at set-up"));
    EXPECT_FALSE(store::verifyPassword(users[0].Password, "4729305816"));
}

TEST(Startup, ASecondStationStartsRightAfterTheFirstStationsFirstRun) {
    tp::test::TempFolder folder;
    Station first(folder.path());
    ASSERT_TRUE(first.start().firstUserAdded);

    Station second(folder.path());
    const StartupResult r = second.start();
    EXPECT_FALSE(r.firstUserAdded);
    EXPECT_TRUE(second.prompter.shown.empty());
    EXPECT_TRUE(second.prompter.endings.empty());
    // The second station can open every registered table right after the first station's first
    // run.
    for (const store::TableDef* def : shell::OpenRoutine::registeredTables())
        EXPECT_TRUE(second.opener.open(def->id)) << def->label;

    // Both stations keep the group tables and may write them.
    for (TableId t : {TableId::UserGroups, TableId::UsGrpUsers})
        EXPECT_EQ(first.store->useCount(t), 1);
    // Both stations add to the same group table, the first after the second has started.
    UserGroup g;
    g.Group = "Office";
    EXPECT_TRUE(first.store->add(g).ok());
    g.Group = "Yard";
    EXPECT_TRUE(second.store->add(g).ok());
}

// SQLite's file change counter (header bytes 24-27): one more for every committed write.
std::uint32_t commitsOf(const std::filesystem::path& file) {
    const std::string bytes = fileBytes(file);
    std::uint32_t n = 0;
    for (int i = 24; i < 28; ++i)
        n = (n << 8) | static_cast<unsigned char>(bytes.at(i));
    return n;
}

TEST(Startup, AStationInAnotherLanguageKeepsTheGroupOfAllUsersUnderItsStoredName) {
    tp::test::TempFolder folder;
    {
        Station english(folder.path());
        english.start();
        for (const char* name : {"bob", "Cleo"}) {
            User u = userNamed(name);
            ASSERT_TRUE(english.store->add(u).ok());
        }
    }
    test::MapTranslator other;
    other.texts = {{"All users", "Tous les utilisateurs"},
                   {"Record will be Added", "L’enregistrement sera ajouté"}};
    // With this translation, allUsersGroup gives the translation cut to fifteen characters.
    const std::string stored = "Tous les utilis";  // cut to the group name's 15 characters
    EXPECT_EQ(allUsersGroup(other), stored);
    {
        Station station(folder.path(), &other);
        // The station takes its status texts from the translator when it is built, before start().
        EXPECT_EQ(station.session.statusTexts.added, "L’enregistrement sera ajouté");
        // The group stored under the English name counts as the group of all users, so no second
        // group is made. bob and Cleo, added directly to the store, did not become members.
        EXPECT_FALSE(station.start().allUsersGroupAdded);
        EXPECT_EQ(countOf(*station.store, TableId::UserGroups), 1);
        EXPECT_EQ(membersOf(*station.store, "All users"),
                  std::vector<std::string>{"AAAAAAAAAAAAAAA"});
    }
    Station again(folder.path(), &other);
    EXPECT_FALSE(again.start().allUsersGroupAdded);
    EXPECT_EQ(countOf(*again.store, TableId::UserGroups), 1);
}

// A missing group of all users is made with every member in one commit, whatever their number,
// under this station's translation, which is then its stored name.
TEST(Startup, AMissingGroupOfAllUsersIsMadeInOneCommit) {
    tp::test::TempFolder folder;
    // The first user plus forty more users, in the order they are added, which is the order the
    // memberships are expected in.
    std::vector<std::string> everyone{"AAAAAAAAAAAAAAA"};
    {
        Station first(folder.path());
        first.start();
        for (int i = 0; i < 40; ++i) {
            User u = userNamed("user" + std::to_string(i));
            ASSERT_TRUE(first.store->add(u).ok());
            everyone.push_back(u.UserName);
        }
        // Empties both group tables and the install.% rows of _tp_meta, so the next start finds no
        // group of all users.
        ASSERT_TRUE(first.store->execRaw("DELETE FROM USERGROU").ok());
        ASSERT_TRUE(first.store->execRaw("DELETE FROM USGRPUSE").ok());
        ASSERT_TRUE(first.store->execRaw("DELETE FROM _tp_meta WHERE name LIKE 'install.%'").ok());
    }
    test::MapTranslator other;
    other.texts = {{"All users", "Tous"}};
    // Counters taken before the start that makes the group.
    const std::uint32_t before = commitsOf(folder.path() / "TPLDATA.DAT");
    const std::uint32_t usersBefore = commitsOf(folder.path() / "USERS.DAT");
    {
        Station station(folder.path(), &other);
        EXPECT_TRUE(station.start().allUsersGroupAdded);
        EXPECT_EQ(membersOf(*station.store, "Tous"), everyone);
    }
    // The group and all 41 memberships cost exactly one commit of TPLDATA.DAT, and USERS.DAT is
    // not written at all.
    EXPECT_EQ(commitsOf(folder.path() / "TPLDATA.DAT") - before, 1u);
    EXPECT_EQ(commitsOf(folder.path() / "USERS.DAT"), usersBefore);
    Station english(folder.path());
    // "Tous" is now the stored name, so an English station finds the group and adds none.
    EXPECT_FALSE(english.start().allUsersGroupAdded);  // the stored name, not "All users"
    EXPECT_EQ(countOf(*english.store, TableId::UserGroups), 1);
}

TEST(Startup, EveryShippedTranslationOfAllUsersFitsTheGroupName) {
    // Loads each translation file shipped in the source tree.
    FileTranslator files(std::filesystem::path(TP_SOURCE_DIR) / "resources/translations", "C");
    for (std::string_view file : {kEnglishTranslations, kFrenchTranslations}) {
        ASSERT_EQ(files.initTranslator(file, FileChoice::AsNamed), kTranslatorOk) << file;
        // No shipped translation of "All users" is longer than the group name, so allUsersGroup
        // returns it uncut.
        EXPECT_EQ(allUsersGroup(files), files.translate("All users")) << file;
    }
}

// Makes every add to the table fail inside the database engine.
void refuseAdds(store::Store& s, TableId table) {
    // Tables of the users file live in the schema users, all others in main. The table is created
    // first so the trigger has a table to attach to.
    const store::TableDef& def = store::tableDef(table);
    const std::string schema = def.file == store::FileId::Users ? "users" : "main";
    ASSERT_TRUE(s.create(table).ok());
    // RAISE(ABORT) inside a BEFORE INSERT trigger makes every insert into the table fail with the
    // message refused.
    ASSERT_TRUE(s.execRaw("CREATE TRIGGER " + schema + ".refuse BEFORE INSERT ON \"" +
                          def.storedName + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
}

TEST(Startup, AFailedAddIsAStopThatEndsTheProgramOrGoesOn) {
    struct Case {
        const char* what;
        TableId refused;
        std::deque<int> answers;
        std::vector<std::string> stopsEndingWith;  // the stop texts before the question
        bool ended;
        // records afterwards: USERS, PEOPLE, USERPREF, USERGROUPS, USGRPUSERS
        std::array<std::int64_t, 5> counts;
    };
    // An answer of kYes ends the program, and kNo goes on. When the settings add fails and
    // start-up goes on, the read of the settings fails as well and asks again. After a failed
    // group add, the group rule fails a second time.
    const Case cases[] = {
        {"settings, go on: the read fails too",
         TableId::SystemPref,
         {kNo, kNo},
         {" SYSPREF", "(33)"},
         false,
         {1, 1, 1, 1, 1}},
        {"settings, end", TableId::SystemPref, {kYes}, {" SYSPREF"}, true, {0, 0, 0, 0, 0}},
        {"user, go on: the rest of the set-up is skipped",
         TableId::Users,
         {kNo},
         {" USERS"},
         false,
         {0, 0, 0, 1, 0}},
        {"person, go on", TableId::People, {kNo}, {" PEOPLE"}, false, {1, 0, 1, 1, 1}},
        {"person, end", TableId::People, {kYes}, {" PEOPLE"}, true, {1, 0, 0, 0, 0}},
        {"preferences, go on", TableId::UserPref, {kNo}, {" USERPREF"}, false, {1, 1, 0, 1, 1}},
        {"group, go on: the membership is added, the group rule fails again",
         TableId::UserGroups,
         {kNo, kNo},
         {" USERGROUPS", " USERGROUPS"},
         false,
         {1, 1, 1, 0, 1}},
        {"membership, go on", TableId::UsGrpUsers, {kNo}, {" USGRPUSERS"}, false, {1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tp::test::TempFolder folder;
        Station a(folder.path());
        refuseAdds(*a.store, c.refused);
        // One answer is taken for each stop, in order.
        a.prompter.answers = c.answers;
        Startup startup(a.session);
        startup.openTables();
        // prepareUsers runs after openTables, as in a real start, and its result tells whether the
        // program ended.
        const StartupResult& r = startup.prepareUsers();
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_EQ(a.prompter.endings.size(), c.ended ? 1u : 0u);

        // Each stop is its own box with the caption Stop and Yes and No buttons.
        ASSERT_EQ(a.prompter.shown.size(), c.stopsEndingWith.size());
        for (std::size_t i = 0; i < c.stopsEndingWith.size(); ++i) {
            const MessageBox& box = a.prompter.shown[i];
            EXPECT_EQ(box.caption, "Stop");
            EXPECT_EQ(box.buttons, kYes | kNo);
            // The stop's text and its question are separated by an empty line. The text's last
            // words name the table, or for the failed read end with (33).
            const auto split = box.text.find("\n\n");
            ASSERT_NE(split, std::string::npos);
            EXPECT_TRUE(box.text.substr(0, split).ends_with(c.stopsEndingWith[i])) << box.text;
            EXPECT_EQ(box.text.substr(split + 2), "Do you want to end the program?");
        }
        // The ending message is the first line of the last stop's text.
        if (c.ended) {  // the program ends with the stop's own text
            const std::string& last = a.prompter.shown.back().text;
            EXPECT_EQ(a.prompter.endings[0], last.substr(0, last.find('\n')));
        }
        const TableId counted[] = {TableId::Users, TableId::People, TableId::UserPref,
                                   TableId::UserGroups, TableId::UsGrpUsers};
        for (std::size_t i = 0; i < 5; ++i) {
            std::int64_t n = 0;
            // Count's status is not checked, so a table that cannot be counted is reported as 0.
            a.store->count(counted[i], n);
            EXPECT_EQ(n, c.counts[i]) << store::tableDef(counted[i]).label;
        }
    }
}

}  // namespace
}  // namespace tp::shell

namespace tp::shell {
namespace {

// A users file lost or emptied beside a data file that holds data is no new installation: the start
// stops naming the file and its backups, and neither the default administrator comes back nor are
// the groups emptied.
TEST(Startup, AUsersFileWithoutUsersBesideDataStopsAndChangesNothing) {
    // Runs once with USERS.DAT deleted and once with every user record removed. In both runs the
    // data file still holds the group Office.
    for (const bool removeFile : {true, false}) {
        SCOPED_TRACE(removeFile ? "file removed" : "users deleted");
        tp::test::TempFolder folder;
        {
            Station first(folder.path());
            first.start();
            UserGroup office;
            office.Group = "Office";
            ASSERT_TRUE(first.store->add(office).ok());
            if (!removeFile) {
                store::Cursor c(store::ReadOrder{TableId::Users, ""});
                first.store->setToStart(c);
                store::StoredRow row;
                // Removes each user row by its stamp while the cursor walks the table, until
                // next() is not ok.
                while (first.store->next(c, row).ok())
                    ASSERT_TRUE(first.store->remove(TableId::Users, row.stamp).ok());
            }
        }
        // A backup file beside the data, which the stop must name.
        std::ofstream(folder.path() / "USERS.BAK") << "an older copy";
        if (removeFile) std::filesystem::remove(folder.path() / "USERS.DAT");

        Station again(folder.path());
        Startup startup(again.session);
        // openTables alone ends the start, before any user is prepared.
        EXPECT_TRUE(startup.openTables().ended);
        ASSERT_EQ(again.prompter.shown.size(), 1u);
        const std::string& text = again.prompter.shown[0].text;
        EXPECT_NE(text.find("USERS.DAT holds no users"), std::string::npos) << text;
        EXPECT_NE(text.find("USERS.BAK"), std::string::npos) << text;
        EXPECT_EQ(again.prompter.endings.size(), 1u);
        EXPECT_EQ(countOf(*again.store, TableId::Users), 0);
        // Nothing was added or emptied: no users, the groups All users and Office, and the first
        // user's one membership.
        EXPECT_EQ(countOf(*again.store, TableId::UserGroups), 2);
        EXPECT_EQ(countOf(*again.store, TableId::UsGrpUsers), 1);
    }
}

}  // namespace
}  // namespace tp::shell
