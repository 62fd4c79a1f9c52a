// Several workstations as real processes (tp_station) on one data folder: eight stations adding
// numbered assignments, changing and deleting them through the cascade routines and counting on
// shared counters; then one writer killed at random moments. The files are checked directly with
// SQLite afterwards: no number lost or given twice, every refused write reported, no cascade ever
// committed in part. The workloads follow a fixed seed, named in every failure;
// TP_STATION_SEED=<seed> runs others. What the test asserts never depends on how the processes
// happen to be scheduled: the moments that matter (a write between another station's read and
// write, a kill inside a transaction) are brought about through the stations' input and output.
#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "store/backup.h"
#include "support/station_process.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

using tp::test::StationProcess;

constexpr int kStations = 8;
constexpr int kOpsPerStation = 1000;
constexpr int kKills = 250;
constexpr Long kCounters = 10;  // assignments 1..10, the stations' shared counters

constexpr std::uint64_t kDefaultSeed = 20240611;

// The workloads' seed: kDefaultSeed unless TP_STATION_SEED names another.
std::uint64_t runSeed() {
    const char* s = std::getenv("TP_STATION_SEED");
    const std::uint64_t seed = s && *s ? std::strtoull(s, nullptr, 10) : kDefaultSeed;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

std::string seedTrace(std::uint64_t seed) {
    return "TP_STATION_SEED=" + std::to_string(seed);
}

// A station's report, parsed from its "word values" lines.
struct StationReport {
    std::vector<long> added, deleted;
    long increments = 0, conflicts = 0, changes = 0, vanished = 0;
    std::map<std::string, long> errors;
};

StationReport parseReport(const std::string& text) {
    StationReport r;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::map<std::string, long*> counts{{"increments", &r.increments},
                                            {"conflicts", &r.conflicts},
                                            {"changes", &r.changes},
                                            {"vanished", &r.vanished}};
        if (word == "added" || word == "deleted") {
            auto& list = word == "added" ? r.added : r.deleted;
            for (long n; in >> n;)
                list.push_back(n);
        } else if (counts.count(word)) {
            in >> *counts[word];
        } else if (word == "errors") {
            for (std::string item; in >> item;) {  // CODE@operation:count
                auto colon = item.rfind(':');
                r.errors[item.substr(0, colon)] += std::stol(item.substr(colon + 1));
            }
        }
    }
    return r;
}

// TPLDATA.DAT opened with SQLite itself, as any other program would; opening it after a killed
// writer rolls back the writer's hot journal.
class DataFile {
  public:
    explicit DataFile(const std::filesystem::path& folder)
        : db_((folder / "TPLDATA.DAT").string(), SQLite::OPEN_READWRITE) {
        db_.setBusyTimeout(5000);
    }
    std::vector<std::string> texts(const std::string& sql) {
        SQLite::Statement st(db_, sql);
        std::vector<std::string> out;
        while (st.executeStep())
            out.push_back(st.getColumn(0).getString());
        return out;
    }
    std::vector<long> numbers(const std::string& sql) {
        SQLite::Statement st(db_, sql);
        std::vector<long> out;
        while (st.executeStep())
            out.push_back(st.getColumn(0).getInt64());
        return out;
    }
    long number(const std::string& sql) { return numbers(sql).at(0); }
    // Starts a read that keeps the file's shared lock until this connection closes, as a station
    // in the middle of a long read does.
    void holdRead() {
        db_.exec("BEGIN");
        numbers("SELECT count(*) FROM sqlite_master");
    }

  private:
    SQLite::Database db_;
};

std::string table(TableId t) {
    return "\"" + tableDef(t).storedName + "\"";
}

template <class List>
std::string joined(const List& items) {
    std::ostringstream s;
    const char* sep = "";
    for (const auto& i : items) {
        s << sep << i;
        sep = ", ";
    }
    return s.str();
}

// Everything in the data file that shows a cascade committed in part or a damaged file: a failed
// integrity check, reminders or project rows without their assignment, an assignment without the
// number of reminders (ASS:DayNo) and project rows (ASS:Secondary) it was added with, or one whose
// ASS:Person is not the current short name of its person.
std::vector<std::string> cascadeProblems(DataFile& f) {
    const std::string ass = table(TableId::Assignment), rem = table(TableId::Reminder),
                      pra = table(TableId::ProjAssgn), peo = table(TableId::People);
    std::vector<std::string> problems;
    auto check = [&](const std::string& what, const std::vector<long>& numbers) {
        if (!numbers.empty()) problems.push_back(what + ": " + joined(numbers));
    };
    auto integrity = f.texts("PRAGMA integrity_check");
    if (integrity != std::vector<std::string>{"ok"})
        problems.push_back("integrity_check: " + joined(integrity));
    for (const auto& child : {rem, pra})
        check("orphan rows in " + child + " of assignments",
              f.numbers("SELECT DISTINCT c.AssignNumber FROM " + child +
                        " c WHERE NOT EXISTS (SELECT 1 FROM " + ass +
                        " a WHERE a.AssignNumber = c.AssignNumber)"));
    check("assignments without all their children",
          f.numbers("SELECT a.AssignNumber FROM " + ass +
                    " a WHERE a.DayNo <> (SELECT count(*) FROM " + rem +
                    " r WHERE r.AssignNumber = a.AssignNumber) OR a.Secondary <> (SELECT "
                    "count(*) FROM " +
                    pra + " p WHERE p.AssignNumber = a.AssignNumber)"));
    check("assignments whose ASS:Person is not their person's short name",
          f.numbers("SELECT a.AssignNumber FROM " + ass +
                    " a WHERE a.PersonNumber <> 0 AND a.Person IS NOT (SELECT p.ShortName FROM " +
                    peo + " p WHERE p.PersonNumber = a.PersonNumber)"));
    return problems;
}

// Creates every table that is not encrypted, four people, two projects and the counters.
void seedFolder(const std::filesystem::path& folder) {
    auto s = test::connectStation(folder);
    ASSERT_TRUE(s);
    for (const TableDef* def : allTables()) {
        if (def->encrypted) continue;
        ASSERT_NO_FATAL_FAILURE(test::openTables(*s, {def->id}));
    }
    for (Long n = 1; n <= 4; ++n) {
        Person p;
        p.ShortName = "p" + std::to_string(n);
        p.PersonNumber = n;
        p.User = "OWNER";
        p.Type = "Open";
        ASSERT_TRUE(s->add(p).ok());
    }
    for (Long n = 1; n <= 2; ++n) {
        Project p;
        p.Name = n == 1 ? "Alpha" : "Beta";
        p.ProjNumber = n;
        p.User = "OWNER";
        p.Type = "Open";
        ASSERT_TRUE(s->add(p).ok());
    }
    for (Long n = 1; n <= kCounters; ++n) {
        Assignment a;
        a.AssignNumber = n;
        a.Name = "counter " + std::to_string(n);
        ASSERT_TRUE(s->add(a).ok());
    }
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

TEST(Stations, EightStationsLoseNoWriteAndGiveNoNumberTwice) {
    const std::uint64_t seed = runSeed();
    SCOPED_TRACE(seedTrace(seed));
    test::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(seedFolder(folder.path()));

    std::vector<std::unique_ptr<StationProcess>> stations;
    for (int i = 0; i < kStations; ++i)
        stations.push_back(std::make_unique<StationProcess>(std::vector<std::string>{
            TP_STATION_EXE, "mixed", folder.path().string(), std::to_string(seed * 100 + i),
            std::to_string(kOpsPerStation)}));
    for (int i = 0; i < kStations; ++i)
        ASSERT_EQ(stations[i]->readLine(), "ready") << "station " << i;
    // Every station reads counter 1, then they write it back one after the other: the first
    // write goes through, each later one is refused as a change by another station.
    for (auto& s : stations) {
        s->send("read");
        ASSERT_EQ(s->readLine(), "read");
    }
    for (int i = 0; i < kStations; ++i) {
        stations[i]->send("write");
        EXPECT_EQ(stations[i]->readLine(), i == 0 ? "wrote ok" : "wrote conflict")
            << "station " << i;
    }
    for (auto& s : stations)
        s->closeInput();  // go
    std::vector<StationReport> reports;
    for (int i = 0; i < kStations; ++i) {
        std::string out = stations[i]->readAll();
        int status = stations[i]->wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "station " << i << ": " << exitText(status);
        reports.push_back(parseReport(out));
    }

    // Who added and deleted what: each number added by one station and deleted at most once.
    std::map<long, int> addedBy;
    std::set<long> deleted;
    long increments = 0, conflicts = 0, lockTimeouts = 0;
    for (int i = 0; i < kStations; ++i) {
        const StationReport& r = reports[i];
        for (long n : r.added) {
            auto [it, fresh] = addedBy.emplace(n, i);
            EXPECT_TRUE(fresh) << "number " << n << " added by stations " << it->second << " and "
                               << i;
        }
        for (long n : r.deleted)
            EXPECT_TRUE(deleted.insert(n).second) << "number " << n << " deleted twice";
        std::string errors;
        for (const auto& [error, count] : r.errors) {
            errors += " " + error + ":" + std::to_string(count);
            if (error.starts_with("32@"))
                lockTimeouts += count;
            else
                ADD_FAILURE() << "station " << i << ": error " << error << " x" << count;
        }
        increments += r.increments;
        conflicts += r.conflicts;
        std::cout << "station " << i << ": added " << r.added.size() << ", deleted "
                  << r.deleted.size() << ", changed " << r.changes << ", increments "
                  << r.increments << ", conflicts " << r.conflicts << ", vanished " << r.vanished
                  << ", errors" << errors << std::endl;
    }
    std::cout << "lock timeouts (32): " << lockTimeouts << std::endl;
    EXPECT_GE(conflicts, kStations - 1);

    DataFile f(folder.path());
    const std::string ass = table(TableId::Assignment);
    auto present = f.numbers("SELECT AssignNumber FROM " + ass + " ORDER BY AssignNumber");
    EXPECT_EQ(
        f.numbers("SELECT AssignNumber FROM " + ass + " GROUP BY AssignNumber HAVING count(*) > 1"),
        std::vector<long>{});
    std::set<long> expected;
    for (long n = 1; n <= kCounters; ++n)
        expected.insert(n);
    for (const auto& [n, station] : addedBy)
        if (!deleted.count(n)) expected.insert(n);
    for (long n : deleted)
        EXPECT_TRUE(addedBy.count(n)) << "number " << n << " deleted but never added";
    std::vector<long> lost, unexpected;
    std::set<long> presentSet(present.begin(), present.end());
    std::set_difference(expected.begin(), expected.end(), presentSet.begin(), presentSet.end(),
                        std::back_inserter(lost));
    std::set_difference(presentSet.begin(), presentSet.end(), expected.begin(), expected.end(),
                        std::back_inserter(unexpected));
    EXPECT_TRUE(lost.empty()) << "added and never deleted, but missing: " << joined(lost);
    EXPECT_TRUE(unexpected.empty())
        << "present though deleted or never added: " << joined(unexpected);

    EXPECT_EQ(f.number("SELECT total(RepNumber) FROM " + ass +
                       " WHERE AssignNumber <= " + std::to_string(kCounters)),
              increments)
        << "the counters do not hold the increments the stations reported as written";
    auto problems = cascadeProblems(f);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Every other round the writer (tp_station in `mode`) is killed while it holds a transaction in
// which a cascade has written (it says so and waits); in the rounds between, right after a seeded
// number of cascades, wherever in the next one it happens to be, commit included.
void killWriterInRounds(const char* mode, int rounds) {
    const std::uint64_t seed = runSeed();
    SCOPED_TRACE(seedTrace(seed));
    test::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(seedFolder(folder.path()));
    std::mt19937_64 rng(seed);
    const auto journal = folder.path() / "TPLDATA.DAT-journal";
    std::set<std::string> held;  // the kinds of cascade cut in the middle
    for (int round = 0; round < rounds; ++round) {
        const bool hold = round % 2 == 0;
        const int cascades = static_cast<int>(rng() % 4);
        std::vector<std::string> args{TP_STATION_EXE, mode, folder.path().string(),
                                      std::to_string(seed * 1000 + round)};
        if (hold) args.push_back(std::to_string(cascades));
        StationProcess writer(args);
        ASSERT_EQ(writer.readLine(), "started")
            << "round " << round << ": " << exitText(writer.wait());
        for (int i = 0; i < cascades; ++i)
            ASSERT_TRUE(writer.readLine().starts_with("step ")) << "round " << round;
        if (hold) {
            const std::string line = writer.readLine();
            ASSERT_TRUE(line.starts_with("holding ")) << "round " << round << ": " << line;
            held.insert(line.substr(8));
        }
        writer.kill();
        const int status = writer.wait();
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": writer ended by " << exitText(status);
        if (hold)
            ASSERT_TRUE(std::filesystem::exists(journal))
                << "round " << round << ": the held transaction left no journal";

        DataFile f(folder.path());
        auto problems = cascadeProblems(f);
        ASSERT_TRUE(problems.empty()) << "after kill " << round << ": " << joined(problems);
    }
    EXPECT_EQ(held, (std::set<std::string>{"add", "delete", "rename"}))
        << "not every kind of cascade was cut in the middle";
}

TEST(Stations, KilledWriterNeverLeavesACascadeHalfDone) {
    killWriterInRounds("cascade", kKills);
}

// The same with the writer keeping its journal between transactions (as a batch deletion does):
// killed inside a transaction it leaves a journal the next station rolls back; killed between
// two, a cleared one that station reads as none.
TEST(Stations, KilledWriterKeepingItsJournalNeverLeavesACascadeHalfDone) {
    killWriterInRounds("kept-cascade", 60);
}

// The numbers of the people ("pN") and of the users ("uN") the pair writer committed, as the next
// station sees them.
std::pair<std::set<long>, std::set<long>> pairsIn(const std::filesystem::path& folder) {
    auto s = test::connectStation(folder);
    test::openTables(*s, {TableId::People, TableId::Users});
    std::pair<std::set<long>, std::set<long>> out;
    for (TableId table : {TableId::People, TableId::Users}) {
        Cursor c(ReadOrder{table, ""});
        s->setToStart(c);
        StoredRow row;
        while (s->next(c, row).ok()) {
            const std::string name = table == TableId::People ? fromRow<Person>(row.row).ShortName
                                                              : fromRow<User>(row.row).UserName;
            (table == TableId::People ? out.first : out.second).insert(std::stol(name.substr(1)));
        }
    }
    return out;
}

// Power loss is near a kill of a writer that syncs fully: the two-file commit with synchronous
// FULL, the writer killed after a seeded number of its commits, leaves both files agreeing as the
// next station opens them. The super-journals the kills leave are removed at the next backup.
TEST(Stations, KilledFullySyncedTwoFileCommitsLeaveBothFilesAgreeing) {
    const std::uint64_t seed = runSeed();
    test::TempFolder folder;
    {
        auto s = test::connectStation(folder.path());
        ASSERT_NO_FATAL_FAILURE(test::openTables(*s, {TableId::People, TableId::Users}));
    }
    std::mt19937_64 rng(seed);
    std::size_t committed = 0;
    for (int round = 0; round < 30; ++round) {
        StationProcess writer(
            {TP_STATION_EXE, "pair", folder.path().string(), std::to_string(seed * 1000 + round)});
        const int commits = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < commits; ++i)
            ASSERT_TRUE(writer.readLine().starts_with("committed"))
                << "round " << round << ": " << exitText(writer.wait());
        writer.kill();
        writer.wait();
        const auto [people, users] = pairsIn(folder.path());
        ASSERT_EQ(people, users) << "after kill " << round;
        ASSERT_GE(people.size(), committed + commits) << "a reported commit was lost";
        committed = people.size();
    }
    auto s = test::connectStation(folder.path());
    removeStaleSuperJournals(*s);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("TPLDATA.DAT-mj"))
            << entry.path();
    s.reset();
    const auto [people, users] = pairsIn(folder.path());
    EXPECT_EQ(people, users);
}

// Super-journals no journal names any more are removed at backup time; the data stays usable.
TEST(Stations, LeftOverSuperJournalsAreRemovedAtBackupTime) {
    test::TempFolder folder;
    auto s = test::connectStation(folder.path());
    ASSERT_NO_FATAL_FAILURE(test::openTables(*s, {TableId::People}));
    for (const char* name : {"TPLDATA.DAT-mj1A2B3C4D", "TPLDATA.DAT-mj00FF00FF"})
        std::ofstream(folder.path() / name)
            << (folder.path() / "TPLDATA.DAT-journal").string() << '\0';
    EXPECT_EQ(removeStaleSuperJournals(*s), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "TPLDATA.DAT-mj1A2B3C4D"));
    Person p;
    p.ShortName = "after";
    EXPECT_TRUE(s->add(p).ok());
}

// A put whose commit times out behind another station's read is not written, and its stamp stays
// as read: the same put succeeds once the reader is done, instead of reporting a change by another
// station that never happened.
TEST(Stations, PutTimingOutBehindAReaderCanBeRetried) {
    test::TempFolder folder;
    auto store = test::connectStation(folder.path(), 100);
    ASSERT_NO_FATAL_FAILURE(test::openTables(*store, {TableId::Assignment}));
    Assignment a;
    a.AssignNumber = 1;
    a.Name = "as added";
    ASSERT_TRUE(store->add(a).ok());
    Stamp stamp;
    ASSERT_TRUE(store->get("NUMBER_KEY", a, &stamp, true).ok());
    a.Name = "changed";
    {
        DataFile reader(folder.path());
        reader.holdRead();
        EXPECT_EQ(store->put(a, stamp).code, kFileLocked);
        EXPECT_EQ(reader.texts("SELECT Name FROM " + table(TableId::Assignment)),
                  std::vector<std::string>{"as added"});
    }
    Error retry = store->put(a, stamp);
    EXPECT_TRUE(retry.ok()) << retry.describe();
    Assignment stored;
    stored.AssignNumber = 1;
    ASSERT_TRUE(store->get("NUMBER_KEY", stored).ok());
    EXPECT_EQ(stored.Name, "changed");
}

}  // namespace
}  // namespace tp::store
