// Browse Users on a data set with 10,000 users: the first page, page down over the whole list and
// the last page in each of its four tabs, through the window's presenter, beside the same keyset
// pages on a plain SQLite table holding the same users unencrypted with one index per tab ("raw"),
// the floor a page of users stands on. USERS is encrypted, so the store reads it from a decrypted
// copy that is made again after any write to USERS: "refresh after a change" is the page the list
// shows when another station has just changed a user, and has no raw side.
//   tp_users_bench [--tp_sizes=10ku10000] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_station.h"
#include "bench_support.h"
#include "store/casefold.h"
#include "users/user_lists.h"

namespace tp::bench {
namespace {

using store::Error;
using store::TableId;
using store::Value;
using views::Movement;

constexpr int kPage = 20;
constexpr const char* kTabs[] = {"USERNAME_KEY", "LASTNAME_KEY", "DEPARTMENT_KEY",
                                 "ACCESLEVEL_KEY"};

// The plain table and the page queries of one tab: from the start, after a row, before the end.
struct RawTab {
    RawStatement start, after, end;
    std::vector<Value> next;  // the key values and rowid of the last row read
    int keyColumns = 0;       // leading result columns that are the key values, rowid last
};

const char* kColumns = "rid, name_f, last_f, first_f, dept_f, level, name, last, first, dept, fail";

// Per tab: the key's columns in the plain table, and whether it runs from the highest level.
struct TabKey {
    const char* columns;
    int count;
    bool descending;
};
constexpr TabKey kKeys[] = {{"name_f", 1, false},
                            {"last_f, first_f", 2, false},
                            {"dept_f, last_f, first_f", 3, false},
                            {"level", 1, true}};

void makePlainTable(RawDb& db, store::Store& store) {
    db.exec(
        "CREATE TEMP TABLE u (rid INTEGER PRIMARY KEY, name_f, last_f, first_f, dept_f, level, "
        "name, last, first, dept, fail)");
    db.exec("CREATE INDEX u_name ON u (name_f, rid)");
    db.exec("CREATE INDEX u_last ON u (last_f, first_f, rid)");
    db.exec("CREATE INDEX u_dept ON u (dept_f, last_f, first_f, rid)");
    db.exec("CREATE INDEX u_level ON u (level DESC, rid)");
    RawStatement insert(db.get(), "INSERT INTO u VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    store::Cursor c(store::ReadOrder{TableId::Users, ""});
    store.setToStart(c);
    store::StoredRow r;
    db.exec("BEGIN");
    while (!store.next(c, r)) {
        const User u = store::fromRow<User>(r.row);
        insert.run({r.stamp.pos.id, store::foldCase(u.UserName), store::foldCase(u.LastName),
                    store::foldCase(u.FirstName), store::foldCase(u.Department),
                    std::int64_t{u.AccessLevel}, u.UserName, u.LastName, u.FirstName, u.Department,
                    std::int64_t{u.FailFlag}});
    }
    db.exec("COMMIT");
}

std::unique_ptr<RawTab> prepareTab(RawDb& db, const TabKey& key) {
    auto tab = std::make_unique<RawTab>();
    tab->keyColumns = key.count;
    const std::string select = std::string("SELECT ") + key.columns + ", " + kColumns + " FROM u";
    if (!key.descending) {
        std::string marks;
        for (int i = 0; i <= key.count; ++i)
            marks += i ? ", ?" : "?";
        const std::string order = std::string(key.columns) + ", rid";
        tab->start = RawStatement(db.get(), select + " ORDER BY " + order + " LIMIT 20");
        tab->after = RawStatement(db.get(), select + " WHERE (" + order + ") > (" + marks +
                                                ") ORDER BY " + order + " LIMIT 20");
        tab->end = RawStatement(
            db.get(), select + " ORDER BY " + key.columns + " DESC, rid DESC" + " LIMIT 20");
        return tab;
    }
    // Highest level first: the rest of the anchor's level, then the lower levels.
    tab->start = RawStatement(db.get(), select + " ORDER BY level DESC, rid LIMIT 20");
    tab->after = RawStatement(
        db.get(), "SELECT * FROM (" + select + " WHERE level = ?1 AND rid > ?2 ORDER BY rid " +
                      "LIMIT 20) UNION ALL SELECT * FROM (" + select +
                      " WHERE level < ?1 ORDER BY level DESC, rid LIMIT 20) LIMIT 20");
    tab->end = RawStatement(db.get(), select + " ORDER BY level, rid DESC LIMIT 20");
    return tab;
}

// Reads one page and keeps where it ended.
int rawPage(RawTab& tab, RawStatement& st, const std::vector<Value>& params) {
    const int rows = st.run(params);
    if (rows == 0) return 0;
    const std::vector<Value>& last = st.rows().back();
    tab.next.assign(last.begin(), last.begin() + tab.keyColumns);
    tab.next.push_back(last[static_cast<std::size_t>(tab.keyColumns)]);  // rid
    return rows;
}

void rawMove(benchmark::State& state, RawTab& tab, Movement m) {
    int rows = rawPage(tab, tab.start, {});
    for (auto _ : state) {
        if (m == Movement::Top) {
            rows = rawPage(tab, tab.start, {});
        } else if (m == Movement::Bottom) {
            rows = rawPage(tab, tab.end, {});
        } else if ((rows = rawPage(tab, tab.after, tab.next)) < kPage) {
            state.PauseTiming();
            rawPage(tab, tab.start, {});
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(tab.after.checksum() + tab.start.checksum());
    state.counters["rows"] = rows;
}

// The window's presenter in one tab; a movement that runs into the end of the list starts again
// at the top outside the timing.
void modelMove(benchmark::State& state, views::ListPresenter& list, int tab, Movement m,
               RecordingPrompter& prompter) {
    if (list.model().order() != tab) list.selectOrder(tab);
    list.move(Movement::Top);
    for (auto _ : state) {
        list.move(m);
        if (m == Movement::PageDown && list.model().rows().size() < kPage) {
            state.PauseTiming();
            list.move(Movement::Top);
            state.ResumeTiming();
        }
        if (!prompter.last.empty()) {
            state.SkipWithError(prompter.last.c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(list.model().rows().size());
}

// Another station changes a user (outside the timing); the list is refreshed.
void refreshAfterChange(benchmark::State& state, views::ListPresenter& list, store::Store& other,
                        RecordingPrompter& prompter) {
    list.selectOrder(0);
    list.move(Movement::Top);
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store::Cursor c(store::ReadOrder{TableId::Users, ""});
        other.setToStart(c);
        store::StoredRow r;
        other.watchNext(c);
        if (other.next(c, r)) {
            state.SkipWithError("no user to change");
            return;
        }
        User u = store::fromRow<User>(r.row);
        u.Notes = "changed " + std::to_string(++n);
        if (other.put(u, r.stamp)) {
            state.SkipWithError("the other station could not write");
            return;
        }
        state.ResumeTiming();
        list.refresh();
    }
    if (!prompter.last.empty()) state.SkipWithError(prompter.last.c_str());
}

struct Benchmarks {
    std::vector<std::unique_ptr<DataSet>> sets;
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<std::unique_ptr<views::ListPresenter>> lists;
    std::vector<std::unique_ptr<RawTab>> tabs;
    std::vector<std::unique_ptr<store::Store>> others;
    std::filesystem::path config = std::filesystem::temp_directory_path() / "tp-users-bench";

    void prepare(DataSet& set) {
        std::filesystem::create_directories(config);
        Station* st = stations
                          .emplace_back(std::make_unique<Station>(*set.store, config, "ADMIN",
                                                                  Byte{2}, set.options.today))
                          .get();
        views::ListPresenter* list =
            lists.emplace_back(users::makeUsersList(st->session, st->windows, {})).get();
        list->model().setPageSize(kPage);
        if (!list->open()) throw std::runtime_error("Browse Users does not open");
        RawDb* db = &set.raw;
        makePlainTable(*db, *set.store);
        const auto reg = [&set](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(("BM_Users/" + name + "/" + set.label).c_str(), fn);
        };
        for (int t = 0; t < 4; ++t) {
            RawTab* raw = tabs.emplace_back(prepareTab(*db, kKeys[t])).get();
            for (const auto& [m, op] :
                 {std::pair{Movement::Top, "Top"}, std::pair{Movement::PageDown, "PageDown"},
                  std::pair{Movement::Bottom, "Bottom"}}) {
                const std::string name = std::string(kTabs[t]) + "/" + op;
                reg(name + "/model", [list, t, m, st](benchmark::State& s) {
                    modelMove(s, *list, t, m, st->prompter);
                });
                reg(name + "/raw", [raw, m](benchmark::State& s) { rawMove(s, *raw, m); });
            }
        }
        store::StoreOptions options = set.store->options();
        Error e;
        store::Store* other = others.emplace_back(store::Store::connect(options, e)).get();
        if (!other || other->open(TableId::Users))
            throw std::runtime_error("second station: " + e.describe());
        reg("USERNAME_KEY/RefreshAfterChange/model", [list, other, st](benchmark::State& s) {
            refreshAfterChange(s, *list, *other, st->prompter);
        });
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    std::string sizes = tp::bench::takeSizesFlag(argc, argv);
    if (sizes == "1k,1M") sizes = "10ku10000";  // the flag's default: this bench's own set
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    if (!tp::bench::openDataSets(
            sizes, all.sets, [&all](tp::bench::DataSet& set) { all.prepare(set); },
            "tp_users_bench"))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& list : all.lists)
        list->close();
    std::filesystem::remove_all(all.config);
    return 0;
}
