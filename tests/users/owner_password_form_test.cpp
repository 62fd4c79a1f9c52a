// Setting the installation's own owner password from the administrator's window, and a station
// unlocking the files at start: the kept password first, then what the user types, kept once it
// opens the files, in a file no other user can read.
#include "users/owner_password_form.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/owner_password.h"
#include "users_fixture.h"

namespace tp::users {
namespace {

namespace fs = std::filesystem;

class OwnerPasswordTest : public test::UsersTest {};

TEST_F(OwnerPasswordTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        Byte access;
        const char* first;
        const char* second;
        const char* says;
    } cases[] = {
        {"not a System Administrator", 1, "New one", "New one", "Only a System Administrator"},
        {"nothing typed", 2, "", "", "Type the new owner password."},
        {"blank at the start", 2, " New", " New", "cannot begin or end with a blank"},
        {"blank at the end", 2, "New ", "New ", "cannot begin or end with a blank"},
        {"entries differ", 2, "New one", "New onE", "The two entries differ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(test::kAdmin, c.access);
        const OwnerPasswordOutcome outcome = setOwnerPassword(session(), c.first, c.second);
        EXPECT_FALSE(outcome.changed);
        EXPECT_NE(outcome.text.find(c.says), std::string::npos) << outcome.text;
        EXPECT_TRUE(tp::test::connectStation(folder->path())->checkOwnerKey().ok());
        EXPECT_FALSE(fs::exists(shell::OwnerPasswords(session().settings.configFolder()).file()));
    }
}

TEST_F(OwnerPasswordTest, ANewPasswordIsKeptPrivatelyAndAnotherStationAsksForItOnce) {
    const OwnerPasswordOutcome outcome = setOwnerPassword(session(), "Ours 2026", "Ours 2026");
    ASSERT_TRUE(outcome.changed) << outcome.text;
    EXPECT_NE(outcome.text.find("Every other station asks for it"), std::string::npos);

    shell::OwnerPasswords kept(session().settings.configFolder());
    EXPECT_EQ(kept.find(folder->path()), "Ours 2026");
    struct stat info {};
    ASSERT_EQ(stat(kept.file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(kept.file().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Another station: nothing kept, so it asks; a wrong answer asks again, the right one opens.
    tp::test::TempFolder otherConfig;
    shell::OwnerPasswords otherKept(otherConfig.path());
    auto other = tp::test::connectStation(folder->path());
    std::vector<bool> asked;
    std::vector<std::string> answers{"ours 2026", "Ours 2026"};
    const auto ask = [&](bool again) -> std::optional<std::string> {
        asked.push_back(again);
        if (asked.size() > answers.size()) return std::nullopt;
        return answers[asked.size() - 1];
    };
    ASSERT_TRUE(shell::unlockOwnerKey(*other, otherKept, ask));
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_TRUE(other->checkOwnerKey().ok());
    EXPECT_EQ(otherKept.find(folder->path()), "Ours 2026");

    // At its next start it uses what it kept and asks nothing.
    auto again = tp::test::connectStation(folder->path());
    asked.clear();
    EXPECT_TRUE(shell::unlockOwnerKey(*again, otherKept, ask));
    EXPECT_TRUE(asked.empty());

    // A station whose user gives up does not start.
    tp::test::TempFolder thirdConfig;
    shell::OwnerPasswords none(thirdConfig.path());
    auto third = tp::test::connectStation(folder->path());
    EXPECT_FALSE(shell::unlockOwnerKey(*third, none, [](bool) { return std::nullopt; }));
}

TEST_F(OwnerPasswordTest, AnInstallationWithTheDefaultPasswordAsksNothing) {
    tp::test::TempFolder config;
    shell::OwnerPasswords kept(config.path());
    int asked = 0;
    EXPECT_TRUE(shell::unlockOwnerKey(store(), kept, [&](bool) -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    }));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(fs::exists(kept.file()));
}

}  // namespace
}  // namespace tp::users
