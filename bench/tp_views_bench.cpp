// Look Forward and History on the benchmark data sets: the first page as the window opens it and a
// page down, for the busiest user, an ordinary one and a System Administrator, beside the keyset
// query of the same first page (and, for the General windows, of the page after it) on a plain
// SQLite connection ("raw"); the Group windows for a group
// list of 200 people, and History (Group) for one of 500; and the group assignment's distribution
// to 500 members with 3 reminders and 2 project links in one commit, beside raw inserts of the
// same rows in one transaction.
//   tp_views_bench [--tp_sizes=1k,1M] [Google Benchmark flags]
// USERPREF rows (History's period: the 30 days before the reference day), a SYSTEMPREF record
// (View All off) and the two group lists are added to each data set the first time; they change
// no list the other benchmarks measure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assign/group_distribution.h"
#include "bench_station.h"
#include "bench_support.h"
#include "shell/numbering.h"
#include "views/history.h"
#include "views/look_forward.h"

namespace tp::bench {
namespace {

using store::Error;
using store::TableId;
using views::ViewScope;

constexpr int kPage = 20;
constexpr std::size_t kGroupSize = 200;
constexpr std::size_t kDistributionMembers = 500;
constexpr Long kGroupNumber = 900001;  // the 200 people with assignments
constexpr Long kBigGroup = 900002;     // the 500 members of the distribution
constexpr Long kPeriodDays = 30;

const assign::RuleTexts kRuleTexts{};
std::string dayText(Long day) {
    return std::to_string(day);
}

void check(const Error& e, const char* what) {
    if (e) throw std::runtime_error(std::string(what) + ": " + e.describe());
}

// A Look Forward or History window of one scope, made and not yet opened.
struct View {
    std::shared_ptr<views::LookForwardView> coming;
    std::shared_ptr<views::HistoryView> past;
    views::ListPresenter& list() { return coming ? *coming->list : *past->list; }
    // The "..." of the Group window; the station's Group Lists answers with the 200 people.
    bool chooseGroup(shell::Windows& w) {
        return coming ? coming->choose(w, "", true) : past->choose(w, "", true);
    }
};

View makeView(bool history, ViewScope scope, Station& st) {
    View v;
    if (history)
        v.past = std::make_shared<views::HistoryView>(
            views::makeHistory(scope, st.session, st.windows, kRuleTexts, dayText));
    else
        v.coming = std::make_shared<views::LookForwardView>(
            views::makeLookForward(scope, st.session, st.windows, kRuleTexts, dayText));
    v.list().model().setPageSize(kPage);
    return v;
}

// Opens the window (and chooses the group list in a Group window): the first page as the user
// first sees it.
bool openView(View& v, ViewScope scope, Station& st) {
    if (!v.list().open()) return false;
    if (scope == ViewScope::Group && !v.chooseGroup(st.windows)) return false;
    return st.prompter.last.empty();
}

void firstPage(benchmark::State& state, Station& st, bool history, ViewScope scope) {
    std::size_t rows = 0;
    for (auto _ : state) {
        View v = makeView(history, scope, st);
        if (!openView(v, scope, st)) {
            state.SkipWithError(st.prompter.last.empty() ? "the window does not open"
                                                         : st.prompter.last.c_str());
            return;
        }
        rows = v.list().model().rows().size();
        v.list().close();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A page down from the first page: the list goes back to its top untimed before each one, so
// every iteration reads the same page (walking down the list, the figure depended on how far the
// iterations got, which depends on how fast they are).
void pageDown(benchmark::State& state, Station& st, bool history, ViewScope scope) {
    View v = makeView(history, scope, st);
    if (!openView(v, scope, st)) {
        state.SkipWithError("the window does not open");
        return;
    }
    views::PageModel& m = v.list().model();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.list().move(views::Movement::Top);
        state.ResumeTiming();
        v.list().move(views::Movement::PageDown);
        rows = m.rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    v.list().close();
}

// Runs a raw page's statement as the timed loop.
void runRaw(benchmark::State& state, RawPage& page) {
    int rows = 0;
    for (auto _ : state)
        rows = page.statement.run(page.params);
    benchmark::DoNotOptimize(page.statement.checksum());
    state.counters["rows"] = rows;
}

// The first page's keyset query on the plain connection, with the order, filter and slices the
// window read it with.
void rawFirst(benchmark::State& state, DataSet& set, Station& st, bool history, ViewScope scope) {
    View v = makeView(history, scope, st);
    if (!openView(v, scope, st)) {
        state.SkipWithError("the window does not open");
        return;
    }
    views::PageModel& m = v.list().model();
    const views::SortOrder order = m.definition().orders.front();
    RawPage page;
    store::FilterBindings bindings = m.bindings();
    const bool made = rawPage(set, TableId::Assignment, order, bindings, {}, kPage, page);
    v.list().close();
    if (!made) {
        state.SkipWithError("the filter does not compile");
        return;
    }
    runRaw(state, page);
}

// The page down's keyset query on the plain connection: the page after the first page's last
// row, with the order, filter and slices the window read it with.
void rawPageDown(benchmark::State& state, DataSet& set, Station& st, bool history,
                 ViewScope scope) {
    View v = makeView(history, scope, st);
    if (!openView(v, scope, st) || v.list().model().rows().empty()) {
        state.SkipWithError("the window shows no first page");
        return;
    }
    views::PageModel& m = v.list().model();
    RawPage page;
    const bool made = rawPageAfter(set, TableId::Assignment, m.definition().orders.front(),
                                   m.bindings(), m.rows().back(), kPage, page);
    v.list().close();
    if (!made) {
        state.SkipWithError("the page is read slice by slice");
        return;
    }
    runRaw(state, page);
}

// ---- The distribution ----

// The assignment the form reserved (N0) with 3 reminders and 2 project links, as the form leaves
// it when OK is pressed.
void reserve(Station& st) {
    auto& b = st.session.buffers.of<Assignment>();
    b.clear();
    b.record.Name = "Inventory";
    b.record.UserName = st.session.GlobalUser;
    b.record.Priority = 5;
    b.record.DueDate = st.session.today() + 7;
    b.record.AssignedDate = st.session.today();
    b.record.RepeatType = "No Repeats";
    if (!shell::addNumbered(st.session, "NUMBER_KEY", &Assignment::AssignNumber, b))
        throw std::runtime_error("N0 not added");
    Long highest = 0;
    check(shell::highestNumber(st.session.store, "REMINDERNUMBER_KEY", &Reminder::RemindNumber,
                               highest),
          "reminder numbers");
    for (int i = 0; i < 3; ++i) {
        Reminder r;
        r.AssignNumber = b.record.AssignNumber;
        r.RemindNumber = ++highest;
        r.Date = st.session.today() + i;
        r.Note = "check " + std::to_string(i);
        check(st.session.store.add(r), "reminder");
    }
    for (int i = 0; i < 2; ++i) {
        ProjAssgn p;
        p.AssignNumber = b.record.AssignNumber;
        p.ProjNumber = 800000 + i;
        p.Name = "Project " + std::to_string(i);
        check(st.session.store.add(p), "project link");
    }
    check(st.session.store.get("NUMBER_KEY", b.record, &b.stamp, true), "N0");
}

void distribution(benchmark::State& state, Station& st) {
    users::StoreRightsLookup lookup(st.session.store);
    for (auto _ : state) {
        state.PauseTiming();
        reserve(st);
        state.ResumeTiming();
        const assign::Distribution d = assign::distributeToGroup(st.session, kBigGroup, lookup);
        if (d.outcome != assign::Distribution::Outcome::Given) {
            state.SkipWithError(d.error.describe().c_str());
            return;
        }
        state.counters["assignments"] = static_cast<double>(d.numbers.size());
    }
}

// The SELECT list copying N0's row: its columns, with the number, person and folded person taken
// from the parameters ?1, ?2 and ?3.
std::string copiedColumns(sqlite3* db, std::string& names) {
    RawStatement info(db, "SELECT name FROM pragma_table_info('ASSIGNME') WHERE name <> '_rid'");
    info.run({});
    std::string values;
    for (const auto& row : info.rows()) {
        const std::string c = std::get<std::string>(row[0]);
        names += (names.empty() ? "\"" : ", \"") + c + "\"";
        std::string v = "\"" + c + "\"";
        if (c == "AssignNumber") v = "?1";
        if (c == "Person" || c == "_f_Person") v = "?2";
        if (c == "PersonNumber") v = "?3";
        values += (values.empty() ? "" : ", ") + v;
    }
    return values;
}

// The numbered keys' indexes leave out number 0: a look-up by number, or max(), uses them only
// when its condition says so as theirs does (SQLite does not infer it from "= ?" or max()).
constexpr const char* kNumbered = "NOT (AssignNumber = 0)";

// The same rows written by plain SQL in one transaction: for each further member a copy of N0's
// row with its number and person, and copies of N0's reminders and links.
void rawDistribution(benchmark::State& state, DataSet& set, Station& st) {
    sqlite3* db = set.raw.get();
    std::string names;
    const std::string values = copiedColumns(db, names);
    std::vector<std::pair<std::string, std::int64_t>> members;
    {
        RawStatement m(db, "SELECT ShortName, PersonNumber FROM GROUPPEO WHERE GroupNumber = ?");
        m.run({std::int64_t{kBigGroup}});
        for (const auto& row : m.rows())
            members.emplace_back(std::get<std::string>(row[0]), std::get<std::int64_t>(row[1]));
    }
    RawStatement copy(db, "INSERT INTO ASSIGNME (" + names + ") SELECT " + values +
                              " FROM ASSIGNME WHERE AssignNumber = ?4 AND " + kNumbered);
    RawStatement reminders(
        db,
        "INSERT INTO REMINDER (\"Date\", \"Note\", \"AssignNumber\", \"Person\", \"AlarmFlag\", "
        "\"User\", \"RemindNumber\", \"_version\") SELECT \"Date\", \"Note\", ?1, \"Person\", "
        "\"AlarmFlag\", \"User\", (SELECT max(RemindNumber) FROM REMINDER WHERE NOT (RemindNumber "
        "= "
        "0)) + rowid % 3 + 1, 1 FROM REMINDER WHERE AssignNumber = ?2 AND " +
            std::string(kNumbered));
    RawStatement links(db,
                       "INSERT INTO PROJASSG (\"Name\", \"ProjNumber\", \"AssignNumber\", "
                       "\"User\", \"_version\") SELECT \"Name\", \"ProjNumber\", ?1, \"User\", 1 "
                       "FROM PROJASSG WHERE AssignNumber = ?2 AND " +
                           std::string(kNumbered));
    RawStatement highest(db,
                         "SELECT max(AssignNumber) FROM ASSIGNME WHERE " + std::string(kNumbered));
    for (auto _ : state) {
        state.PauseTiming();
        reserve(st);
        const std::int64_t n0 = st.session.buffers.of<Assignment>().record.AssignNumber;
        state.ResumeTiming();
        set.raw.exec("BEGIN IMMEDIATE");
        for (std::size_t i = 1; i < members.size(); ++i) {
            highest.run({});
            const std::int64_t next = std::get<std::int64_t>(highest.rows()[0][0]) + 1;
            copy.run({next, members[i].first, members[i].second, n0});
            reminders.run({next, n0});
            links.run({next, n0});
        }
        set.raw.exec("COMMIT");
    }
}

// ---- Preparing a data set ----

void openPrepared(store::Store& s) {
    for (TableId t : {TableId::UserPref, TableId::GroupName, TableId::GroupPeople, TableId::People,
                      TableId::UserAssgn, TableId::SystemPref})
        check(s.open(t), "open");
}

// Adds what the windows read and the data set lacks: each user's preferences with History's
// period, a group list of 200 people who have assignments and one of 500 people who are no users.
void prepare(DataSet& set, const std::vector<std::string>& users) {
    store::Store& s = *set.store;
    openPrepared(s);
    // the settings record every list window reads at opening (View All off)
    store::Cursor settings(store::ReadOrder{TableId::SystemPref, ""});
    store::StoredRow first;
    SystemPref none;
    if (s.next(settings, first).code == store::kEndOfFile) check(s.add(none), "SYSTEMPREF");
    const Long today = set.options.today;
    for (const std::string& user : users) {
        UserPref p;
        p.UserName = user;
        if (s.get("USERNAME_KEY", p).ok()) continue;
        p.HistStartDate = today - kPeriodDays;
        p.HistEndDate = today;
        check(s.add(p), "USERPREF");
    }
    GroupList g{"Bench 200", kGroupNumber, users.front()};
    if (s.get("AUTONUMBER_KEY", g).ok()) return;
    check(s.begin({TableId::GroupName, TableId::GroupPeople}), "begin");
    check(s.add(g), "group");
    std::set<std::string> people;
    store::Cursor byPerson(store::ReadOrder{TableId::Assignment, "PERSONDATE_KEY"});
    std::vector<store::StoredRow> page;
    while (people.size() < kGroupSize && s.nextPage(byPerson, 500, page).ok() && !page.empty())
        for (const auto& r : page) {
            const Assignment a = store::fromRow<Assignment>(r.row);
            if (a.Person.empty() || people.size() >= kGroupSize || !people.insert(a.Person).second)
                continue;
            GroupPeople m{g.GroupName, kGroupNumber, a.Person, a.PersonNumber};
            check(s.add(m), "member");
        }
    GroupList big{"Bench 500", kBigGroup, users.front()};
    check(s.add(big), "group");
    store::Cursor byNumber(store::ReadOrder{TableId::People, "PERSONNUMBER_KEY"});
    std::size_t added = 0;
    while (added < kDistributionMembers && s.nextPage(byNumber, 500, page).ok() && !page.empty())
        for (const auto& r : page) {
            const Person p = store::fromRow<Person>(r.row);
            if (p.Type == "User" || added >= kDistributionMembers) continue;
            GroupPeople m{big.GroupName, kBigGroup, p.ShortName, p.PersonNumber};
            check(s.add(m), "member");
            ++added;
        }
    check(s.commit(), "commit");
}

struct Benchmarks {
    std::vector<std::unique_ptr<DataSet>> sets;
    DataSet scratch;  // a copy the distribution writes to
    std::filesystem::path config;
    std::vector<std::unique_ptr<Station>> stations;

    // A station whose Group Lists window answers with the group list `group`.
    Station* station(DataSet& set, const std::string& user, Byte access,
                     Long group = kGroupNumber) {
        Station* st = stations
                          .emplace_back(std::make_unique<Station>(*set.store, config, user, access,
                                                                  set.options.today))
                          .get();
        st->windows.set(shell::WindowId::GroupLists,
                        [group](shell::Session& s, const shell::WindowRequest&) {
                            GroupList g{"", group, ""};
                            if (s.store.get("AUTONUMBER_KEY", g))
                                return shell::WindowResult::Cancelled;
                            s.buffers.of<GroupList>().record = g;
                            return shell::WindowResult::Completed;
                        });
        return st;
    }

    void add(DataSet& set, const std::string& who, const std::string& user, Byte access) {
        Station* st = station(set, user, access);
        const auto reg = [&](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(("BM_Views/" + name + "/" + who + "/" + set.label).c_str(),
                                         fn)
                ->Unit(benchmark::kMicrosecond);
        };
        for (const bool history : {false, true}) {
            const std::string view = history ? "History" : "LookForward";
            for (const ViewScope scope : {ViewScope::General, ViewScope::Group}) {
                if (scope == ViewScope::Group && access != 2) continue;
                const std::string name =
                    view + (scope == ViewScope::Group ? "Group200" : "General");
                reg(name + "/firstPage/view", [st, history, scope](benchmark::State& s) {
                    firstPage(s, *st, history, scope);
                });
                reg(name + "/firstPage/raw", [&set, st, history, scope](benchmark::State& s) {
                    rawFirst(s, set, *st, history, scope);
                });
                reg(name + "/pageDown/view", [st, history, scope](benchmark::State& s) {
                    pageDown(s, *st, history, scope);
                });
                if (scope == ViewScope::General)
                    reg(name + "/pageDown/raw", [&set, st, history, scope](benchmark::State& s) {
                        rawPageDown(s, set, *st, history, scope);
                    });
            }
        }
    }

    // History (Group) of the 500-member group list for an administrator: more members than one
    // compound query could hold two slices each of.
    void addBigGroup(DataSet& set, const std::string& user) {
        Station* st = station(set, user, 2, kBigGroup);
        const std::string name = "BM_Views/HistoryGroup500/";
        const std::string who = "/admin/" + set.label;
        benchmark::RegisterBenchmark(
            (name + "firstPage/view" + who).c_str(),
            [st](benchmark::State& s) { firstPage(s, *st, true, ViewScope::Group); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            (name + "pageDown/view" + who).c_str(),
            [st](benchmark::State& s) { pageDown(s, *st, true, ViewScope::Group); })
            ->Unit(benchmark::kMicrosecond);
    }

    void addDistribution(const std::string& user) {
        DataSet& first = *sets.front();
        if (Error e = copyDataSet(first, config / "scratch", scratch))
            throw std::runtime_error(e.describe());
        openPrepared(*scratch.store);
        Station* st = station(scratch, user, 2);
        benchmark::RegisterBenchmark(
            ("BM_Views/GroupAssignment500/distribution/" + first.label).c_str(),
            [st](benchmark::State& s) { distribution(s, *st); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(
            ("BM_Views/GroupAssignment500/raw/" + first.label).c_str(),
            [this, st](benchmark::State& s) { rawDistribution(s, scratch, *st); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    const std::string sizes = tp::bench::takeSizesFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    all.config = std::filesystem::temp_directory_path() / "tp-views-bench";
    std::filesystem::create_directories(all.config);
    std::vector<std::vector<std::string>> users;
    if (!tp::bench::openDataSets(
            sizes, all.sets,
            [&users](tp::bench::DataSet& set) {
                users.push_back(tp::bench::userNames(*set.store));
                if (users.back().size() < 3)
                    throw std::runtime_error("too few users in the data set");
                tp::bench::prepare(set, users.back());
            },
            "tp_views_bench"))
        return 1;
    try {
        for (std::size_t i = 0; i < all.sets.size(); ++i) {
            tp::bench::DataSet& set = *all.sets[i];
            // The generator makes the busiest user first; the second is made an administrator
            // here (the session's level is what the views ask).
            all.add(set, "busiest", users[i].front(), 0);
            all.add(set, "ordinary", users[i][users[i].size() / 2], 0);
            all.add(set, "admin", users[i][1], 2);
            all.addBigGroup(set, users[i][1]);
        }
        all.addDistribution(users.front()[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_views_bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(all.config);
    return 0;
}
