// A workstation of its own: one process that opens a data folder like the program does and runs a
// seeded workload on it, for the several-stations and kill tests. Every assignment it adds records
// in ASS:DayNo and ASS:Secondary how many reminders and project rows were added with it, so the
// test can see on the final files whether an add or a cascade was ever committed only in part.
//
//   tp_station mixed FOLDER SEED OPS   prints "ready"; on the input line "read" reads counter 1
//                                      and prints "read", on "write" puts it back incremented and
//                                      prints "wrote ok" or "wrote conflict"; when its input ends,
//                                      runs OPS operations and prints its report ("word values")
//   tp_station cascade FOLDER SEED [HOLD]
//                                      prints "started", then runs cascading changes until killed,
//                                      printing "step KIND" after each; with HOLD, the cascade
//                                      after the first HOLD ones is made inside a transaction left
//                                      open: once one of them has written, it prints "holding KIND"
//                                      and waits for its input to end (the test kills it first)
//   tp_station kept-cascade FOLDER SEED [HOLD]
//                                      the same, keeping the data file's journal between its
//                                      transactions (Store::keepJournal)
//   tp_station pair FOLDER SEED        with full syncing: adds a person and a user of the same
//                                      number in one transaction over both files, printing
//                                      "committed N" after each, until killed
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "store/integrity.h"
#include "store/store.h"

namespace {

using namespace tp;
using namespace tp::store;

// Assignments 1..kCounters are the shared counters (ASS:RepNumber), made by the test and never
// deleted or changed otherwise; the stations number their own assignments after them.
constexpr Long kCounters = 10;
constexpr int kAddAttempts = 4;

// What a station did, as the test needs it to account for every write.
struct Report {
    std::vector<Long> added;
    std::vector<Long> deleted;
    long increments = 0;  // counter puts that succeeded
    long conflicts = 0;   // writes refused with 89, or change routines ending with 2
    long changes = 0;     // assignment changes that were written
    long vanished = 0;    // changes of an assignment another station deleted after it was read
    // "CODE@operation": the store error code, or "W<warning>" for a routine failing without one
    std::map<std::string, long> errors;

    void error(const char* where, const Error& e) {
        ++errors[std::to_string(e.code) + "@" + where];
    }
    void error(const char* where, const RoutineResult& r) {
        if (r.warning && r.warning->error.code != store::kOk)
            ++errors[std::to_string(r.warning->error.code) + "@" + where];
        else
            ++errors["W" + std::to_string(r.warning ? r.warning->number : 0) + "@" + where];
    }

    void print() const {
        auto list = [](const char* word, const std::vector<Long>& numbers) {
            std::printf("%s", word);
            for (Long n : numbers)
                std::printf(" %ld", static_cast<long>(n));
            std::printf("\n");
        };
        list("added", added);
        list("deleted", deleted);
        std::printf("increments %ld\nconflicts %ld\nchanges %ld\nvanished %ld\nerrors", increments,
                    conflicts, changes, vanished);
        for (const auto& [code, n] : errors)
            std::printf(" %s:%ld", code.c_str(), n);
        std::printf("\n");
        std::fflush(stdout);
    }
};

int errorCodeOf(const RoutineResult& r) {
    return r.warning ? r.warning->error.code : store::kOk;
}

// The highest ASS:AssignNumber, 0 when there is no assignment.
Error highestNumber(Store& store, Long& number) {
    Cursor c(ReadOrder{TableId::Assignment, "NUMBER_KEY"});
    store.setToEnd(c);
    StoredRow last;
    Error e = store.previous(c, last);
    number = e ? 0 : fromRow<Assignment>(last.row).AssignNumber;
    return e.code == kEndOfFile ? Error::none() : e;
}

// The first assignment numbered `from` or after, read (and watched when asked) through a cursor.
Error assignmentFrom(Store& store, Long from, bool watch, StoredRow& found) {
    Cursor c(ReadOrder{TableId::Assignment, "NUMBER_KEY"});
    Assignment at;
    at.AssignNumber = from;
    store.setToValues(c, toRow(at));
    if (watch) store.watchNext(c);
    return store.next(c, found);
}

// Adds `a` numbered one past the highest number, with its reminders and project rows, in one
// transaction. An assignment for a person (ASS:PersonNumber set) takes the person's short name as
// read inside that transaction, so a rename at another moment can never leave it behind.
Error addNumbered(Store& store, Assignment& a, int reminders, int projectRows) {
    if (Error e = store.begin(
            {TableId::Assignment, TableId::Reminder, TableId::ProjAssgn, TableId::People}, 2000))
        return e;
    auto fail = [&](Error e) {
        store.rollback();
        return e;
    };
    Long highest = 0;
    if (Error e = highestNumber(store, highest)) return fail(e);
    if (a.PersonNumber != 0) {
        Person p;
        p.PersonNumber = a.PersonNumber;
        if (Error e = store.get("PERSONNUMBER_KEY", p)) return fail(e);
        a.Person = p.ShortName;
    }
    a.AssignNumber = highest + 1;
    a.DayNo = static_cast<Byte>(reminders);
    a.Secondary = static_cast<Byte>(projectRows);
    if (Error e = store.add(a)) return fail(e);
    for (int i = 0; i < reminders; ++i) {
        Reminder r;
        r.Date = a.DueDate - i;
        r.Note = "reminder " + std::to_string(i + 1);
        r.AssignNumber = a.AssignNumber;
        r.Person = a.Person;
        r.User = a.UserName;
        r.RemindNumber = a.AssignNumber * 8 + i + 1;
        if (Error e = store.add(r)) return fail(e);
    }
    for (int i = 0; i < projectRows; ++i) {
        ProjAssgn pa;
        pa.ProjNumber = i + 1;
        pa.Name = i == 0 ? "Alpha" : "Beta";
        pa.AssignNumber = a.AssignNumber;
        pa.User = a.UserName;
        if (Error e = store.add(pa)) return fail(e);
    }
    return store.commit();
}

class Station {
  public:
    Station(Store& store, std::uint64_t seed, std::string name)
        : store_(store), integrity_(store, translator_), rng_(seed), name_(std::move(name)) {}

    // Reports "ready" and follows its input: the lines "read" and "write" run the contended
    // increment below, and the end of the input starts the workload, so that every station starts
    // it at the same moment, once all have opened their tables.
    void runMixed(int ops) {
        say("ready");
        Assignment counter;
        Stamp stamp;
        for (char line[64]; std::fgets(line, sizeof line, stdin);) {
            if (std::strcmp(line, "read\n") == 0) {
                counter = {};
                counter.AssignNumber = 1;
                Error e = store_.get("NUMBER_KEY", counter, &stamp, true);
                if (e) report_.error("increment-read", e);
                say("read");
            } else if (std::strcmp(line, "write\n") == 0) {
                ++counter.RepNumber;
                say(incrementWritten(counter, stamp) ? "wrote ok" : "wrote conflict");
            }
        }
        for (int i = 0; i < ops; ++i) {
            int pick = chance(100);
            if (pick < 30)
                add();
            else if (pick < 55)
                change();
            else if (pick < 70)
                remove();
            else
                increment();
        }
        report_.print();
    }

    // Runs cascades until killed. With `hold` >= 0 the cascades after the first `hold` ones are
    // made inside one transaction of this station that is never committed: once one of them has
    // written, the station reports it and waits, so that the test kills it in the middle of a
    // transaction for certain.
    [[noreturn]] void runCascade(int hold) {
        say("started");
        for (int done = 0;; ++done) {
            if (done == hold && store_.begin(std::span<const TableId>{}, 2000)) {
                --done;  // tried again until this station has its transaction
                continue;
            }
            const bool holding = hold >= 0 && done >= hold;
            std::int64_t n = 0;
            store_.count(TableId::Assignment, n);
            int pick = chance(100);
            const char* kind = "rename";
            bool wrote = false;
            if (n < 40 && pick < 40) {
                kind = "add";
                wrote = addForPerson();
            } else if (pick < 75) {
                kind = "delete";
                wrote = removeAny();
            } else {
                wrote = renamePerson();
            }
            if (!holding) {
                say(std::string("step ") + kind);
            } else if (wrote) {
                say(std::string("holding ") + kind);
                while (std::getchar() != EOF) {
                }
                std::exit(0);
            }
        }
    }

  private:
    int chance(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    static void say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    // Sometimes reads a few counters between reading a record and writing it back: a station
    // busy with other work meanwhile, which leaves the others time to write the same record.
    void pause() {
        if (chance(3) != 0) return;
        for (int i = chance(8); i >= 0; --i) {
            Assignment other;
            other.AssignNumber = 1 + chance(kCounters);
            store_.get("NUMBER_KEY", other);
        }
    }
    // Writes a counter read with change detection; false when another station wrote it first.
    bool incrementWritten(const Assignment& counter, Stamp& stamp) {
        Error e = store_.put(counter, stamp);
        if (!e)
            ++report_.increments;
        else if (e.code == kChangedElsewhere)
            ++report_.conflicts;
        else
            report_.error("increment-write", e);
        return !e;
    }

    // Adds an assignment with 0-3 reminders and sometimes a project row, retrying a refused
    // number or a lock timeout; every refusal is still reported.
    void add() {
        for (int attempt = 0; attempt < kAddAttempts; ++attempt) {
            Assignment a;
            a.Name = name_ + " task";
            a.Person = name_;
            a.UserName = name_;
            a.DueDate = 80000 + chance(400);
            a.Priority = static_cast<Byte>(1 + chance(3));
            Error e = addNumbered(store_, a, chance(4), chance(3) == 0 ? 1 : 0);
            if (!e) {
                report_.added.push_back(a.AssignNumber);
                return;
            }
            report_.error("add", e);
            if (e.code != kDuplicateKey && e.code != kFileLocked) return;
        }
    }

    // Changes one of the newest assignments, read with change detection, through the change
    // routine or a plain put.
    void change() {
        Long highest = 0;
        if (Error e = highestNumber(store_, highest)) return report_.error("change-read", e);
        if (highest <= kCounters) return;
        Long from = std::max<Long>(kCounters + 1, highest - chance(30));
        Assignment a;
        Stamp stamp;
        if (chance(2) == 0) {
            StoredRow found;
            Error e = assignmentFrom(store_, from, true, found);
            if (e.code == kEndOfFile) return;
            if (e) return report_.error("change-read", e);
            a = fromRow<Assignment>(found.row);
            stamp = found.stamp;
        } else {
            a.AssignNumber = from;
            Error e = store_.get("NUMBER_KEY", a, &stamp, true);
            if (e.code == kNoRecord) return;
            if (e) return report_.error("change-read", e);
        }
        const Assignment old = a;
        pause();
        a.Name = name_ + " changed " + std::to_string(chance(1000));
        a.Priority = static_cast<Byte>(1 + chance(3));
        a.DueDate += 1;
        if (chance(2) == 0) {
            RoutineResult r = integrity_.changeRecord(a, stamp, old, false);
            if (r.ok())
                ++report_.changes;
            else if (r.code == kRoutineChangedElsewhere)
                ++report_.conflicts;
            else if (errorCodeOf(r) == kNoRecord)
                ++report_.vanished;
            else
                report_.error("change-write", r);
            return;
        }
        Error e = store_.put(a, stamp);
        if (!e)
            ++report_.changes;
        else if (e.code == kChangedElsewhere)
            ++report_.conflicts;
        else
            report_.error("change-write", e);
    }

    // Deletes a random assignment with its reminders and project rows. The choice is made inside
    // an enclosing transaction that keeps the highest number, so no number is ever handed out
    // twice and the test can tie every number to the one station that added it.
    void remove() {
        if (Error e =
                store_.begin({TableId::Assignment, TableId::Reminder, TableId::ProjAssgn}, 2000))
            return report_.error("delete", e);
        Long highest = 0;
        StoredRow found;
        Error e = highestNumber(store_, highest);
        if (!e && highest > kCounters + 1)
            e = assignmentFrom(store_, kCounters + 1 + chance(highest - kCounters), false, found);
        if (e || highest <= kCounters + 1 ||
            fromRow<Assignment>(found.row).AssignNumber == highest) {
            store_.rollback();
            if (e && e.code != kEndOfFile) report_.error("delete", e);
            return;
        }
        RoutineResult r = integrity_.deleteRecord<Assignment>(found.stamp);
        if (!r.ok()) {
            store_.rollback();
            return report_.error("delete", r);
        }
        if (Error c = store_.commit()) return report_.error("delete", c);
        report_.deleted.push_back(fromRow<Assignment>(found.row).AssignNumber);
    }

    // Adds one to a shared counter read with change detection; a refused put is not retried.
    void increment() {
        Assignment counter;
        counter.AssignNumber = 1 + chance(kCounters);
        Stamp stamp;
        if (Error e = store_.get("NUMBER_KEY", counter, &stamp, true))
            return report_.error("increment-read", e);
        pause();
        ++counter.RepNumber;
        incrementWritten(counter, stamp);
    }

    // ---- The killed writer: each step is one cascade, committed whole or not at all ----

    bool addForPerson() {
        Assignment a;
        a.PersonNumber = 1 + chance(4);
        a.Name = "cascade task";
        a.UserName = "OWNER";
        a.DueDate = 80000 + chance(400);
        return !addNumbered(store_, a, 2 + chance(3), 1 + chance(2));
    }

    bool removeAny() {
        Long highest = 0;
        StoredRow found;
        if (highestNumber(store_, highest) || highest == 0) return false;
        if (assignmentFrom(store_, 1 + chance(highest), false, found)) return false;
        return integrity_.deleteRecord<Assignment>(found.stamp).ok();
    }

    bool renamePerson() {
        Person p;
        p.PersonNumber = 1 + chance(4);
        Stamp stamp;
        if (store_.get("PERSONNUMBER_KEY", p, &stamp, true)) return false;
        const Person old = p;
        p.ShortName = "p" + std::to_string(p.PersonNumber) + "-" + std::to_string(rng_() % 1000000);
        return integrity_.changeRecord(p, stamp, old, false).ok();
    }

    Store& store_;
    IdentityTranslator translator_;
    Integrity integrity_;
    std::mt19937_64 rng_;
    std::string name_;
    Report report_;
};

int usage() {
    std::fprintf(stderr,
                 "usage: tp_station mixed FOLDER SEED OPS | tp_station cascade|kept-cascade "
                 "FOLDER SEED [HOLD] | tp_station pair FOLDER SEED\n");
    return 2;
}

// The two-file commit as the program syncs it (synchronous FULL on both files): person N in
// TPLDATA.DAT and user N in USERS.DAT, committed together or not at all.
int runPairs(Store& store, std::uint64_t seed) {
    for (TableId table : {TableId::People, TableId::Users})
        if (Error o = store.open(table)) {
            std::fprintf(stderr, "tp_station: open: %s\n", o.describe().c_str());
            return 1;
        }
    for (Long n = static_cast<Long>(seed % 1000) * 100000 + 1;; ++n) {
        if (store.begin({TableId::People, TableId::Users}, 10000)) continue;
        Person p;
        p.PersonNumber = n;
        p.ShortName = "p" + std::to_string(n);
        User u;
        u.UserName = "u" + std::to_string(n);
        if (store.add(p) || store.add(u)) {
            store.rollback();
            continue;
        }
        if (store.commit()) continue;
        std::printf("committed %ld\n", static_cast<long>(n));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string mode = argv[1];
    const bool keepJournal = mode == "kept-cascade";
    if (keepJournal) mode = "cascade";
    if ((mode == "mixed" && argc != 5) || (mode == "cascade" && argc != 4 && argc != 5) ||
        (mode == "pair" && argc != 4) || (mode != "mixed" && mode != "cascade" && mode != "pair"))
        return usage();
    StoreOptions options;
    options.folder = argv[2];
    options.kdf = KdfParams::minimal();
    const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);

    Error e;
    auto store = Store::connect(options, e);
    if (!store) {
        std::fprintf(stderr, "tp_station: connect: %s\n", e.describe().c_str());
        return 1;
    }
    if (mode == "pair") return runPairs(*store, seed);
    // These workloads are about stations' locks and all-or-nothing transactions when a process
    // dies; a killed process loses nothing the kernel has accepted, so syncing to the disk would
    // only add its latency, turning the run into a queue of lock waits.
    if (Error s = store->execRaw("PRAGMA main.synchronous = OFF")) {
        std::fprintf(stderr, "tp_station: %s\n", s.describe().c_str());
        return 1;
    }
    if (keepJournal)
        if (Error k = store->keepJournal(FileId::Data, true)) {
            std::fprintf(stderr, "tp_station: %s\n", k.describe().c_str());
            return 1;
        }
    for (const TableDef* def : allTables()) {
        if (def->encrypted) continue;
        if (Error o = store->open(def->id)) {
            std::fprintf(stderr, "tp_station: open %s: %s\n", def->label.c_str(),
                         o.describe().c_str());
            return 1;
        }
    }
    Station station(*store, seed, "S" + std::to_string(seed % 1000));
    if (mode == "cascade") station.runCascade(argc == 5 ? std::atoi(argv[4]) : -1);
    station.runMixed(std::atoi(argv[4]));
    return 0;
}
