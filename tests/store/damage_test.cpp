// A data file damaged in the middle (random bytes over a page of its table): the first read that
// meets the damage makes the store name the file, tell its listener once and stop writing, so that
// nothing is written over a file that may be recovered; the quick check finds the damage too, and
// the administrator's check of the files names the damaged one and stops writes the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "shell/file_damage.h"
#include "support/map_translator.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 4 KB of random bytes from the place in the file that holds `text` (a record's memo, stored in
// the table alone), wherever the file's indexes put the table's pages.
void damagePageOf(const fs::path& file, const std::string& text) {
    const std::size_t at = bytesOf(file).find(text);
    ASSERT_NE(at, std::string::npos);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    std::mt19937 random(13);
    for (int i = 0; i < 4096; ++i)
        f.put(static_cast<char>(random()));
}

// 1,500 assignments, then 4 KB of random bytes from the record of the middle one on.
void fillAndDamage(const fs::path& folder) {
    {
        auto s = test::connectStation(folder);
        test::openTables(*s, {TableId::Assignment});
        ASSERT_TRUE(s->begin({TableId::Assignment}).ok());
        for (int i = 0; i < 1500; ++i) {
            Assignment a;
            a.AssignNumber = i + 1;
            a.Name = "assignment " + std::to_string(i);
            a.UserName = "OWNER";
            a.GeneralMemo = "memo of " + std::to_string(i) + ".";
            ASSERT_TRUE(s->add(a).ok());
        }
        ASSERT_TRUE(s->commit().ok());
    }
    damagePageOf(folder / "TPLDATA.DAT", "memo of 750.");
}

TEST(Damage, IsNamedReportedOnceAndStopsEveryWrite) {
    test::TempFolder folder;
    fillAndDamage(folder.path());

    auto s = test::connectStation(folder.path());
    std::vector<Damage> told;
    s->setDamageListener([&](const Damage& d) { told.push_back(d); });
    test::openTables(*s, {TableId::Assignment, TableId::People});
    Cursor all(ReadOrder{TableId::Assignment, "NUMBER_KEY"});
    s->setToStart(all);
    StoredRow row;
    Error read;
    int rows = 0;
    while ((read = s->next(all, row)).ok())
        ++rows;
    EXPECT_LT(rows, 1500);
    EXPECT_EQ(read.driverCode & 0xff, 11) << read.describe();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, folder.path() / "TPLDATA.DAT");
    ASSERT_TRUE(s->damage());

    const std::string before = bytesOf(folder.path() / "TPLDATA.DAT");
    Person p;
    p.ShortName = "written anyway";
    EXPECT_EQ(s->add(p).code, kAccessDenied);
    s->setToStart(all);
    while (s->next(all, row).ok()) {
    }
    EXPECT_EQ(told.size(), 1u);  // told once
    EXPECT_EQ(bytesOf(folder.path() / "TPLDATA.DAT"), before);

    std::string verdict;
    EXPECT_TRUE(s->quickCheck(FileId::Data, verdict).ok());
    EXPECT_NE(verdict, "ok");
    EXPECT_TRUE(s->quickCheck(FileId::Users, verdict).ok());
    EXPECT_EQ(verdict, "ok");
}

TEST(Damage, TheAdministratorsCheckNamesTheDamagedFileAndStopsWrites) {
    test::TempFolder folder;
    fillAndDamage(folder.path());
    auto s = test::connectStation(folder.path());
    int told = 0;
    s->setDamageListener([&](const Damage&) { ++told; });
    test::openTables(*s, {TableId::People});

    const shell::FileCheck check = shell::checkDataFiles(*s, test::MapTranslator());
    EXPECT_FALSE(check.sound);
    EXPECT_NE(check.text.find((folder.path() / "TPLDATA.DAT").string() + " is damaged"),
              std::string::npos)
        << check.text;
    EXPECT_EQ(check.text.find("USERS.DAT is damaged"), std::string::npos) << check.text;
    EXPECT_EQ(told, 0);  // the check's own message tells it
    ASSERT_TRUE(s->damage());
    Person p;
    p.ShortName = "written anyway";
    EXPECT_EQ(s->add(p).code, kAccessDenied);
}

TEST(Damage, TheCheckOfSoundFilesSaysSoAndWritesGoOn) {
    test::TempFolder folder;
    auto s = test::connectStation(folder.path());
    test::openTables(*s, {TableId::People});
    const shell::FileCheck check = shell::checkDataFiles(*s, test::MapTranslator());
    EXPECT_TRUE(check.sound);
    EXPECT_NE(check.text.find("both are sound"), std::string::npos) << check.text;
    EXPECT_FALSE(s->damage());
    Person p;
    p.ShortName = "written";
    EXPECT_TRUE(s->add(p).ok());
}

}  // namespace
}  // namespace tp::store
