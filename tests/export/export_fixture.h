// What the export tests work on: a station on a new data folder holding a few records in each of
// the twelve exported tables (accented and unmappable text, an open and a concluded assignment,
// seen and unseen, memos, a user with a password hash) and in tables that are never exported, an
// output folder, and the independent readers (python3 dbf, python3 csv, GDAL's ogrinfo) run on the
// written files, whose facts come back as a map "FILE/record/COLUMN" -> value.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "export/export_run.h"
#include "store/crypto.h"
#include "store/dates.h"
#include "support/store_fixture.h"

namespace tp::exporting::test {

inline constexpr const char* kUserPassword = "s3cret!pw";
inline constexpr Long kToday = 82000;

// Runs a command and returns what it printed (stdout and stderr); `status` gets its exit status.
inline std::string runProgram(const std::string& command, int& status) {
    std::string printed;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return printed;
    }
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        printed.append(chunk, n);
    status = ::pclose(pipe);
    return printed;
}

// The facts a reader script prints (see tests/export/readers): "KEY=value" lines, and
// "FILE fact=value ..." lines whose facts go under the key "FILE fact" (a fact printed again for
// the same file is appended after a comma: the field list).
inline std::map<std::string, std::string> readFacts(const std::string& printed) {
    std::map<std::string, std::string> facts;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        const auto blank = line.find(' ');
        const auto equals = line.find('=');
        if (blank != std::string::npos && blank < equals) {
            // "FILE fact=value fact=value"
            const std::string file = line.substr(0, blank);
            std::istringstream words(line.substr(blank + 1));
            std::string word;
            std::string lastKey;
            while (words >> word) {
                const auto eq = word.find('=');
                if (eq == std::string::npos) {
                    facts[lastKey] += " " + word;
                    continue;
                }
                lastKey = file + " " + word.substr(0, eq);
                std::string& fact = facts[lastKey];
                fact += (fact.empty() ? "" : ",") + word.substr(eq + 1);
            }
        } else if (equals != std::string::npos) {
            facts[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return facts;
}

// The python3 that has the dbf package (the system one).
inline std::string python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

class ExportTest : public ::testing::Test {
  protected:
    void SetUp() override;

    store::Store& store() { return *station_; }
    const std::filesystem::path& out() const { return out_.path(); }
    const std::filesystem::path& data() const { return data_.path(); }

    // Runs an export of the fixture's data into out() to its end.
    std::unique_ptr<ExportRun> exportAll(ExportFormat format, int pageSize = 1000);
    // The facts the python3 dbf reader (or csv reader) finds in out().
    std::map<std::string, std::string> dbfFacts();
    std::map<std::string, std::string> csvFacts();
    // Every byte of every file in a folder, concatenated.
    static std::string allBytes(const std::filesystem::path& folder);
    // The names of the files in a folder, sorted, separated by blanks.
    static std::string fileNames(const std::filesystem::path& folder);

    std::string passwordHash;  // as stored in USE:Password

  private:
    void fill();
    tp::test::TempFolder data_;
    tp::test::TempFolder out_;
    std::unique_ptr<store::Store> station_;
};

inline void ExportTest::SetUp() {
    station_ = tp::test::connectStation(data_.path());
    ASSERT_TRUE(station_);
    for (const store::TableDef* def : store::allTables())
        tp::test::openTables(*station_, {def->id});
    ASSERT_TRUE(station_->begin({}).ok());  // one commit for every record
    fill();
    ASSERT_TRUE(station_->commit().ok());
}

inline void ExportTest::fill() {
    auto add = [this](auto record) {
        const store::Error e = station_->add(record);
        ASSERT_TRUE(e.ok()) << e.describe();
    };
    static const std::string hash = store::hashPassword(kUserPassword);  // once: it is slow
    passwordHash = hash;
    User admin;
    admin.UserName = "ADMIN";
    admin.LastName = "Dupré";
    admin.FirstName = "Zoë";
    admin.Department = "Ventes & Marketing";
    admin.Password = passwordHash;
    admin.AccessLevel = 2;
    admin.ChangeName = "CHANGER-X";
    admin.Notes = "user-notes-text";
    add(admin);
    User bob;
    bob.UserName = "BOB";
    bob.LastName = "Smith";
    bob.Password = "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
    add(bob);

    Person cafe;
    cafe.ShortName = "CAFÉ";
    cafe.PersonNumber = 2;
    cafe.User = "ADMIN";
    cafe.Type = "Limited";
    cafe.LastName = "Müller";
    cafe.FirstName = "Jürgen";
    cafe.PhoneNumber = "+33 1 23 45 67 89";
    cafe.Email = "jm@example.org";
    cafe.Date = dayNumber(2024, 5, 2);
    cafe.MailAddress = "1 rue de la Paix";
    cafe.Comments = "peo-comments-text";
    cafe.ConfComments = "peo-confidential-text";
    add(cafe);
    Person bobPerson;
    bobPerson.ShortName = "BOB";
    bobPerson.PersonNumber = 1;
    bobPerson.User = "BOB";
    bobPerson.Type = "User";
    add(bobPerson);

    Assignment open;
    open.AssignNumber = 1;
    open.PersonNumber = 2;
    open.Name = "Réviser le budget, \"Q3\"";
    open.DueDate = dayNumber(2024, 6, 11);
    open.Person = "CAFÉ";
    open.UserName = "ADMIN";
    open.Seen = 0;
    open.AssignedDate = dayNumber(2024, 6, 1);
    open.Priority = 3;
    open.AssigneeConclude = 1;
    open.RepeatType = "Set Weekdays";
    open.RepNumber = 12;
    open.SetDayRept = {0, 1, 0, 1, 0, 0, 0};
    open.GeneralMemo = "general line 1\ngeneral line 2";
    open.ConfMemo = "ass-confidential-text";
    open.AssignMemo = "assignee, notes";
    open.Log = "log-line-text";
    add(open);
    Assignment closed;
    closed.AssignNumber = 1234567;
    closed.PersonNumber = 1;
    closed.Name = "Tâche 中文 €";
    closed.DueDate = dayNumber(2024, 6, 20);
    closed.Person = "BOB";
    closed.UserName = "ADMIN";
    closed.Seen = 1;
    closed.AssignedDate = dayNumber(2024, 6, 2);
    closed.CloseDate = dayNumber(2024, 7, 1);
    closed.PrevClose = dayNumber(2024, 6, 3);
    closed.PrevDue = dayNumber(2024, 6, 4);
    closed.Priority = 9;
    closed.Secondary = 1;
    closed.RepeatType = "Specific Weekday";
    closed.RepNumber = 1;
    closed.WeekDay = "Wednesday";
    closed.DayNo = 3;
    closed.WeekInMonth = "Last";
    add(closed);

    add(PeoUser{2, "BOB"});
    add(UserAssgn{"ADMIN", "BOB"});
    add(UserView{"BOB", "ADMIN"});
    add(GroupList{"Équipe", 7, "ADMIN"});
    add(GroupPeople{"Équipe", 7, "CAFÉ", 2});
    add(GroupPeople{"Équipe", 7, "BOB", 1});
    Project project;
    project.Name = "Projet Noël";
    project.ProjNumber = 5;
    project.User = "ADMIN";
    project.Type = "Limited";
    project.Note = "project-note-text";
    add(project);
    add(ProjUser{"Projet Noël", 5, "BOB"});
    add(ProjAssgn{"Projet Noël", 5, 1, "ADMIN"});
    add(Anniversary{dayNumber(1980, 6, 11), "Anniversaire de Jürgen", "CAFÉ", 2, 163});

    Reminder reminder;
    reminder.Note = "reminder-note-text";
    reminder.AssignNumber = 1;
    reminder.RemindNumber = 1;
    add(reminder);
    UserPref prefs;
    prefs.UserName = "ADMIN";
    prefs.Port = "com3";
    add(prefs);
}

inline std::unique_ptr<ExportRun> ExportTest::exportAll(ExportFormat format, int pageSize) {
    auto run = std::make_unique<ExportRun>(*station_, format, out_.path(), kToday, pageSize);
    EXPECT_TRUE(run->start()) << run->startError();
    run->runToEnd();
    return run;
}

inline std::map<std::string, std::string> ExportTest::dbfFacts() {
    int status = 0;
    const std::string printed = runProgram(
        python() + " " TP_SOURCE_DIR "/tests/export/readers/dbf_dump.py " + out_.path().string(),
        status);
    EXPECT_EQ(status, 0) << printed;
    return readFacts(printed);
}

inline std::map<std::string, std::string> ExportTest::csvFacts() {
    int status = 0;
    const std::string printed = runProgram(
        python() + " " TP_SOURCE_DIR "/tests/export/readers/csv_dump.py " + out_.path().string(),
        status);
    EXPECT_EQ(status, 0) << printed;
    return readFacts(printed);
}

inline std::string ExportTest::allBytes(const std::filesystem::path& folder) {
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream f(entry.path(), std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return bytes;
}

inline std::string ExportTest::fileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

// An iCalendar file read back by python3-icalendar (tests/export/readers/ics_dump.py, recurrences
// expanded over `horizonDays`): "UID|fact" -> value.
inline std::map<std::string, std::string> icsFacts(const std::filesystem::path& file,
                                                   int horizonDays) {
    int status = 0;
    const std::string printed =
        runProgram(python() + " " TP_SOURCE_DIR "/tests/export/readers/ics_dump.py " +
                       file.string() + " " + std::to_string(horizonDays),
                   status);
    EXPECT_EQ(status, 0) << printed;
    std::map<std::string, std::string> facts;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        const auto first = line.find('|');
        const auto second = line.find('|', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        facts[line.substr(0, second)] = line.substr(second + 1);
    }
    return facts;
}

}  // namespace tp::exporting::test
