// The data folder before the store connects: a missing configured folder is never made silently,
// a folder that cannot be written is reported at once, and a data file without its users file
// stops the program with the backups named, changing nothing.
#include "shell/data_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "support/recording_prompter.h"
#include "support/temp_folder.h"

namespace tp::shell {
namespace {

namespace fs = std::filesystem;

// Writes the bytes as the whole file. Binary mode stops any newline translation.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `check` in a child process without the rights of the files' owner: as "nobody" when the
// tests run as root (who may write anything), else as this user after the bits were removed.
int asOtherUser(const std::function<int()>& check) {
    // The check runs in a forked child so that dropping user rights cannot affect the test
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // 65534 is used as stated in the comment above. setgid comes before setuid because, once
        // the user id is dropped, the group can no longer be changed. Failing either exits with
        // 99.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child's exit code is the verdict, with 0 meaning pass. A child that did not exit
    // normally gives 98.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

struct FolderCase {
    const char* name;
    bool configured;
    // A non-zero answer means exactly one question is expected and that answer is queued for it.
    int answer;  // to the question whether to make a new installation; 0: none expected
    bool goesOn;
    bool created;
};

class MissingFolder : public ::testing::TestWithParam<FolderCase> {};

// A folder that is not configured (the default) is made without a question. A configured one is
// asked about with No as the default button, and its path in the text. Refusing leaves no folder
// and records an ending.
TEST_P(MissingFolder, IsMadeOnlyAsTheDefaultOrAfterTheUserAgreed) {
    const FolderCase& c = GetParam();
    test::TempFolder root;
    // Neither folder level exists yet, so making the folder also needs its parent.
    const fs::path folder = root.path() / "share" / "taskpilot";
    test::RecordingPrompter prompter;
    if (c.answer) prompter.answers = {c.answer};
    EXPECT_EQ(prepareDataFolder(folder, c.configured, prompter, IdentityTranslator()), c.goesOn);
    EXPECT_EQ(fs::exists(folder), c.created);
    EXPECT_EQ(prompter.shown.size(), c.answer ? 1u : 0u);
    // An ending is recorded exactly when the program does not go on.
    EXPECT_EQ(prompter.endings.empty(), c.goesOn);
    if (c.answer) {
        EXPECT_NE(prompter.shown[0].text.find(folder.string()), std::string::npos);
        EXPECT_EQ(prompter.shown[0].defaultButton, kNo);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolder,
                         ::testing::Values(FolderCase{"Default", false, 0, true, true},
                                           FolderCase{"ConfiguredRefused", true, kNo, false, false},
                                           FolderCase{"ConfiguredAgreed", true, kYes, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A data file with no users file stops the program with one message that names USERS.BK1 as a
// backup. USERS.DAT is not created.
TEST(DataFolder, AMissingUsersFileBesideDataIsReportedWithItsBackupsAndNothingIsMade) {
    test::TempFolder root;
    writeBytes(root.path() / "TPLDATA.DAT", "data");
    writeBytes(root.path() / "USERS.BK1", "copy");
    test::RecordingPrompter prompter;
    EXPECT_FALSE(prepareDataFolder(root.path(), true, prompter, IdentityTranslator()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    const std::string& text = prompter.shown[0].text;
    EXPECT_NE(text.find("USERS.DAT is missing"), std::string::npos) << text;
    EXPECT_NE(text.find("USERS.BK1"), std::string::npos) << text;
    EXPECT_EQ(prompter.endings.size(), 1u);
    EXPECT_FALSE(fs::exists(root.path() / "USERS.DAT"));
}

TEST(DataFolder, AMissingDataFileBesideUsersIsReported) {
    test::TempFolder root;
    writeBytes(root.path() / "USERS.DAT", "users");
    // The reverse case is reported as DataFileMissing, naming the data file's full path.
    EXPECT_EQ(checkDataFolder(root.path(), false).state, FolderState::DataFileMissing);
    EXPECT_EQ(checkDataFolder(root.path(), false).file, root.path() / "TPLDATA.DAT");
}

TEST(DataFolder, ANewFolderOrACompletePairIsReady) {
    test::TempFolder root;
    // An empty folder counts as Ready, the same as a folder holding both files.
    EXPECT_EQ(checkDataFolder(root.path(), true).state, FolderState::Ready);
    writeBytes(root.path() / "TPLDATA.DAT", "data");
    writeBytes(root.path() / "USERS.DAT", "users");
    EXPECT_EQ(checkDataFolder(root.path(), true).state, FolderState::Ready);
}

// With a complete pair present, the only message is the one about writing, so the write check
// comes first. The root stays 0755 so the other user can still reach the read-only folder.
TEST(DataFolder, AFolderThatCannotBeWrittenIsReportedBeforeAnythingElse) {
    test::TempFolder root;
    const fs::path folder = root.path() / "data";
    fs::create_directories(folder);
    writeBytes(folder / "TPLDATA.DAT", "data");
    writeBytes(folder / "USERS.DAT", "users");
    ::chmod(root.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    ::chmod((folder / "TPLDATA.DAT").c_str(), 0444);
    ::chmod((folder / "USERS.DAT").c_str(), 0444);
    const int verdict = asOtherUser([&] {
        test::RecordingPrompter prompter;
        const bool goesOn = prepareDataFolder(folder, true, prompter, IdentityTranslator());
        const bool named = prompter.shown.size() == 1 &&
                           prompter.shown[0].text.find(folder.string()) != std::string::npos &&
                           prompter.shown[0].text.find("cannot be written") != std::string::npos;
        // Expectations inside the child would not reach the parent's results, so every condition
        // is folded into its exit code.
        return !goesOn && named && prompter.endings.size() == 1 ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder / "TPLDATA.DAT").c_str(), 0644);
    ::chmod((folder / "USERS.DAT").c_str(), 0644);
    EXPECT_EQ(verdict, 0);
    // Once rights are back, the same folder is Ready, so the refusal came from the rights alone.
    EXPECT_EQ(checkDataFolder(folder, true).state, FolderState::Ready);
}

}  // namespace
}  // namespace tp::shell
