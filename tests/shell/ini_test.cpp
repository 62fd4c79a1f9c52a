// Tests of the INI files and the settings built on them: lookups without regard to case, rewrites
// that keep every line the program did not set, replacement through a temporary file, damaged and
// missing files read as defaults, and the folders the environment names.
#include "shell/ini_file.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tp::shell {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Reading in binary means the comparisons see the exact bytes written, line ends included. A
// missing file reads as empty.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The sample holds each kind of line a rewrite must keep: comments with ; and #, blanks around =,
// trailing blanks after a value, a line that is neither a key nor a section, and a blank line
// between sections.
constexpr std::string_view kSample =
    "; written by hand\n"
    "[Main]\n"
    "XPosit = 120\n"
    "Language=English\n"
    "Colour=blue   \n"
    "this line means nothing\n"
    "\n"
    "[Other]\n"
    "# a comment\n"
    "Keep=me\n";

// Blanks around = and after the value are trimmed on reading, so "XPosit = 120" gives 120 and
// "Colour=blue   " gives blue. Keys are looked up only in their own section.
TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCase) {
    const IniFile ini = IniFile::parse(kSample);
    EXPECT_EQ(ini.get("main", "XPOSIT"), "120");
    EXPECT_EQ(ini.get("MAIN", "language"), "English");
    EXPECT_EQ(ini.get("Main", "Colour"), "blue");
    EXPECT_EQ(ini.get("other", "keep"), "me");
    EXPECT_EQ(ini.get("Other", "XPosit"), std::nullopt);
    EXPECT_EQ(ini.get("Missing", "Keep"), std::nullopt);
}

TEST(IniFile, ReadsTheFirstOfRepeatedKeysAcrossRepeatedSections) {
    // [a] continues [A], because section names are matched without regard to case. Within the
    // section, the first k wins over the later one.
    const IniFile ini = IniFile::parse("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nj=4\n");
    EXPECT_EQ(ini.get("A", "k"), "1");
    EXPECT_EQ(ini.get("A", "j"), "4");
}

TEST(IniFile, ReadsNumbersTheWayAtoiDoes) {
    const IniFile ini =
        IniFile::parse("[S]\na=120\nb= -35 \nc=+7\nd=12px\ne=abc\nf=\ng=99999999999999999999\n");
    // Leading blanks and a sign are read, digits stop at the first other character, and no digits
    // give 0. The 20-digit value, too large for long, and an absent key also give 0.
    const std::pair<const char*, long> cases[] = {{"a", 120}, {"b", -35}, {"c", 7}, {"d", 12},
                                                  {"e", 0},   {"f", 0},   {"g", 0}, {"absent", 0}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(ini.number("S", key), expected) << key;
}

TEST(IniFile, RewritesOnlyTheValuesThatWereSet) {
    IniFile ini = IniFile::parse(kSample);
    EXPECT_FALSE(ini.modified());
    // Only the value after = is replaced, so the key keeps its spelling and the blanks around the
    // = stay.
    ini.set("MAIN", "xposit", "-40");        // existing key: spelling and blanks before it kept
    // The new key goes after Colour, the section's last key line. The line "this line means
    // nothing" is no key, so it stays below the new key.
    ini.set("Main", "Maximize", "Yes");      // new key: after the section's last key
    ini.set("TodayView", "Secondary", "2");  // new section: at the end, after a blank line
    EXPECT_TRUE(ini.modified());
    EXPECT_EQ(ini.text(),
              "; written by hand\n"
              "[Main]\n"
              "XPosit = -40\n"
              "Language=English\n"
              "Colour=blue   \n"
              "Maximize=Yes\n"
              "this line means nothing\n"
              "\n"
              "[Other]\n"
              "# a comment\n"
              "Keep=me\n"
              "\n"
              "[TodayView]\n"
              "Secondary=2\n");
    // Reading the rewritten text back gives the new value, so the rewrite is valid input again.
    EXPECT_EQ(IniFile::parse(ini.text()).get("main", "XPOSIT"), "-40");
}

TEST(IniFile, NewKeyOfAnEmptySectionFollowsItsHeader) {
    IniFile ini = IniFile::parse("[Main]\n[Other]\nx=1\n");
    ini.set("main", "Width", "640");
    // An empty section gets its new key right after its header, before the next section.
    EXPECT_EQ(ini.text(), "[Main]\nWidth=640\n[Other]\nx=1\n");
}

TEST(IniFile, SettingTheSameValueChangesNothing) {
    IniFile ini = IniFile::parse(kSample);
    ini.set("Main", "XPosit", "120");
    EXPECT_FALSE(ini.modified());
    // Setting a value to what it already is leaves the text byte for byte, even the trailing
    // blanks that reading had trimmed.
    EXPECT_EQ(ini.text(), kSample);
}

TEST(IniFile, AcceptsCrLfLinesAndAByteOrderMark) {
    const IniFile ini = IniFile::parse("\xEF\xBB\xBF[Main]\r\nWidth=800\r\nHeight=600");
    EXPECT_EQ(ini.number("Main", "Width"), 800);
    EXPECT_EQ(ini.number("Main", "Height"), 600);
    // text() drops the byte order mark, writes LF line ends and ends the last line with a newline.
    EXPECT_EQ(ini.text(), "[Main]\nWidth=800\nHeight=600\n");
}

TEST(IniFile, DamagedTextStillReadsItsGoodLinesAndIsKeptOnRewrite) {
    // The array holds a NUL, so the string is built from its size minus the terminator; building
    // it from the char pointer would stop at the NUL.
    constexpr char kGarbage[] = "[Main\n=nokey\n\x01\xff\xfe garbage\0\n";
    const std::string damaged =
        std::string(kGarbage, sizeof kGarbage - 1) + "[Main]\nWidth=800\n[]\nx=1\n";
    IniFile ini = IniFile::parse(damaged);
    EXPECT_EQ(ini.number("Main", "Width"), 800);
    ini.set("Main", "Height", "600");
    // The bad lines before "[Main]" are kept as they were. "[]" starts another section, so Height
    // goes after Width and before "[]".
    EXPECT_EQ(ini.text(), std::string(damaged).insert(damaged.find("[]"), "Height=600\n"));
}

TEST(IniFile, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder temp;
    const fs::path path = temp.path() / "new" / "TASKPILM.INI";
    IniFile ini;
    ini.set("Main", "XPosit", "10");
    // write returns an error that is empty on success. The missing folder "new" is created, and
    // modified() is false afterwards.
    ASSERT_FALSE(ini.write(path));
    EXPECT_FALSE(ini.modified());
    EXPECT_EQ(readFile(path), "[Main]\nXPosit=10\n");

    std::error_code error;
    IniFile again = IniFile::read(path, error);
    EXPECT_FALSE(error);
    again.set("Main", "XPosit", "20");
    ASSERT_FALSE(again.write(path));
    EXPECT_EQ(readFile(path), "[Main]\nXPosit=20\n");
    // After the second write, the folder holds only the INI file, so the temporary file used for
    // the replacement is gone.
    const auto entries = std::distance(fs::directory_iterator(path.parent_path()), {});
    EXPECT_EQ(entries, 1);
}

TEST(IniFile, FailedWriteLeavesTheOldFile) {
    TempFolder temp;
    const fs::path blocker = temp.path() / "plain-file";
    writeFile(blocker, "not a folder");
    IniFile ini;
    ini.set("Main", "XPosit", "10");
    // The parent is a plain file, so writing below it fails. The change stays pending and the
    // plain file keeps its bytes.
    EXPECT_TRUE(ini.write(blocker / "TASKPILM.INI"));
    EXPECT_TRUE(ini.modified());
    EXPECT_EQ(readFile(blocker), "not a folder");
}

TEST(IniFile, MissingOrUnreadableFileReadsEmpty) {
    TempFolder temp;
    std::error_code error;
    const IniFile missing = IniFile::read(temp.path() / "none.ini", error);
    // A missing file reports no_such_file_or_directory and reads as an empty file.
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(missing.text(), "");

    fs::create_directory(temp.path() / "folder.ini");
    const IniFile folder = IniFile::read(temp.path() / "folder.ini", error);
    // A folder at the path gives some error and no values.
    EXPECT_TRUE(error);
    EXPECT_EQ(folder.get("Main", "XPosit"), std::nullopt);
}

TEST(Settings, ConfigurationFolderFollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string, std::less<>> variables;
        fs::path expected;
    };
    // TASKPILOT_HOME is used as it is when set and not empty; empty counts as unset. Next comes
    // XDG_CONFIG_HOME/taskpilot, then HOME/.config/taskpilot, and with none of them a path
    // relative to the working folder.
    const Case cases[] = {
        {{{"TASKPILOT_HOME", "/srv/tp"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/srv/tp"},
        {{{"TASKPILOT_HOME", ""}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/x/taskpilot"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, "/h/.config/taskpilot"},
        {{}, "./.config/taskpilot"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(configFolder(MapEnvironment(c.variables)), c.expected) << c.expected;
}

TEST(Settings, DataFolderIsNamedByTheMainFile) {
    TempFolder temp;
    // DataFolder is read from [Main] of TASKPILM.INI in the configuration folder, with the key in
    // any case. An empty or absent value gives "data" there, and a relative value is joined to it.
    // Since paths compare element by element, the ".." case shows the joined path is resolved
    // lexically. An absolute value is kept as it is.
    const std::pair<std::string, fs::path> cases[] = {
        {"", temp.path() / "data"},
        {"[Main]\nDataFolder=\n", temp.path() / "data"},
        {"[Main]\nDataFolder=shared/tp\n", temp.path() / "shared" / "tp"},
        {"[Main]\ndatafolder=../elsewhere\n", temp.path().parent_path() / "elsewhere"},
        {"[Main]\nDataFolder=/mnt/office/tp\n", "/mnt/office/tp"},
    };
    for (const auto& [text, expected] : cases) {
        writeFile(temp.path() / "TASKPILM.INI", text);
        EXPECT_EQ(Settings::load(temp.path()).dataFolder(), expected) << text;
    }
}

TEST(Settings, FirstStartWithoutFilesGivesDefaults) {
    TempFolder temp;
    const fs::path home = temp.path() / "home";
    Settings settings = Settings::load(MapEnvironment({{"TASKPILOT_HOME", home.string()}}));
    EXPECT_EQ(settings.configFolder(), home);
    EXPECT_EQ(settings.language(), "");
    EXPECT_EQ(settings.todaySecondary(), 0);
    EXPECT_EQ(settings.mainFile().number("Main", "XPosit"), 0);
    // save reports success while nothing changed. The folder is not even created, because no file
    // needs writing.
    ASSERT_FALSE(settings.save());
    EXPECT_FALSE(fs::exists(home));  // nothing changed, nothing written
}

TEST(Settings, SavesOnlyTheFilesThatChanged) {
    TempFolder temp;
    writeFile(temp.path() / "TASKPILM.INI", "[Main]\nLanguage=English\n");
    Settings settings = Settings::load(temp.path());
    EXPECT_EQ(settings.language(), "English");
    settings.setTodaySecondary(3);
    ASSERT_FALSE(settings.save());
    // The Today view setting lives in TASKPIL.INI, which is created with only that section.
    // TASKPILM.INI had no change and keeps its bytes.
    EXPECT_EQ(readFile(temp.path() / "TASKPIL.INI"), "[TodayView]\nSecondary=3\n");
    EXPECT_EQ(readFile(temp.path() / "TASKPILM.INI"), "[Main]\nLanguage=English\n");
    EXPECT_EQ(Settings::load(temp.path()).todaySecondary(), 3);
}

TEST(Settings, FileThatCouldNotBeReadIsNeverOverwritten) {
    TempFolder temp;
    // A folder named like the main file makes reading it fail, and a file that failed to read is
    // never written.
    fs::create_directory(temp.path() / "TASKPILM.INI");
    Settings settings = Settings::load(temp.path());
    settings.mainFile().set("Main", "XPosit", "5");
    EXPECT_TRUE(settings.save());
    EXPECT_TRUE(fs::is_directory(temp.path() / "TASKPILM.INI"));
}

}  // namespace
}  // namespace tp::shell
