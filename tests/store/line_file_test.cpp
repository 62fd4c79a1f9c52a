// The line file: lines cut to 60 characters, the file replaced whole, and a failed write leaving
// the previous file as it was.
#include <gtest/gtest.h>

#include "store/line_file.h"
#include "support/temp_folder.h"

namespace tp::store {
namespace {

TEST(LineFile, WritesLinesCutToSixtyCharacters) {
    test::TempFolder dir;
    LineFile f(dir.path() / "assignment.txt");
    std::string accents, many;
    for (int i = 0; i < 50; ++i)
        accents += "é";
    many = accents + accents;
    f.add(std::string(70, 'x'));
    f.add("Échéance: " + many);  // cut by characters, not bytes
    f.add("short   ");
    ASSERT_TRUE(f.write().ok());
    std::vector<std::string> lines;
    ASSERT_TRUE(f.read(lines).ok());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(60, 'x'));
    EXPECT_EQ(lines[1], "Échéance: " + accents);
    EXPECT_EQ(lines[2], "short");
    // rewriting replaces the whole file
    f.empty();
    f.add("one");
    ASSERT_TRUE(f.write().ok());
    ASSERT_TRUE(f.read(lines).ok());
    EXPECT_EQ(lines, std::vector<std::string>{"one"});
}

TEST(LineFile, AFailedWriteLeavesTheOldFileAndNoDebris) {
    test::TempFolder dir;
    LineFile good(dir.path() / "a.txt");
    good.add("kept");
    ASSERT_TRUE(good.write().ok());
    // the target is a folder: the rename fails
    std::filesystem::create_directory(dir.path() / "b.txt");
    std::filesystem::create_directory(dir.path() / "b.txt" / "inside");
    LineFile bad(dir.path() / "b.txt");
    bad.add("lost");
    EXPECT_FALSE(bad.write().ok());
    LineFile missingFolder(dir.path() / "no-such-folder" / "c.txt");
    missingFolder.add("x");
    EXPECT_FALSE(missingFolder.write().ok());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);  // a.txt and the folder b.txt; no temporary file left behind
    std::vector<std::string> lines;
    ASSERT_TRUE(good.read(lines).ok());
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace tp::store
