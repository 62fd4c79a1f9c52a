// The lists of one user's own work on the 1M data set: the first page of "Current Reminders" and of
// "View Unseen or Changed Assignments" as the window opens it (presenter made, tables opened,
// page read through the record check, reminders joined to their assignments), beside the keyset
// query of that first page on a plain SQLite connection ("raw"; for Current Reminders followed by
// the read of the page's assignments by number, "rawUnjoined" without it), the unseen notice's
// reader walking all of the user's unseen assignments, and both start-up notices. Users: the
// busiest of the data set and a quiet one.
//   tp_user_lists_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_station.h"
#include "bench_support.h"
#include "shell/notices.h"
#include "shell/windows.h"
#include "store/casefold.h"
#include "views/current_reminders.h"
#include "views/unseen.h"

namespace tp::bench {
namespace {

using store::Error;
using store::TableId;
using store::Value;

constexpr int kPage = 20;

using ListFactory = std::unique_ptr<views::ListPresenter> (*)(shell::Session&, shell::Windows&);

// Opens the window's presenter, reads its first page and closes it again.
void firstPage(benchmark::State& state, Station& station, ListFactory make) {
    listFirstPage(state, station, kPage,
                  [&station, make] { return make(station.session, station.windows); });
}

// What Current Reminders looks up for a page on the plain connection: the name, person and
// number of the assignments of the page's reminders, read by number in one query (the page's
// numbers, the last repeated up to a page's worth; the number is unique, so in the index's order
// without a sort, as the window reads them).
class RawAssignmentsOf {
  public:
    explicit RawAssignmentsOf(sqlite3* db) {
        const store::TableDef& assignments = store::tableDef(TableId::Assignment);
        std::string marks;
        for (int i = 0; i < kPage; ++i)
            marks += i ? ", ?" : "?";
        read_ = RawStatement(
            db, "SELECT \"_rid\", \"Name\", \"Person\", \"AssignNumber\" FROM main.\"" +
                    assignments.storedName +
                    "\" WHERE NOT (\"AssignNumber\" = 0) AND \"AssignNumber\" IN (" + marks + ")");
        const store::TableDef& reminders = store::tableDef(TableId::Reminder);
        // A page row holds "_rid", "_version", then the values in slot order.
        numberColumn_ = 2 + static_cast<std::size_t>(
                                reminders.fields[reminders.findField("AssignNumber")].slot);
    }
    int run(std::span<const std::vector<Value>> page) {
        numbers_.clear();
        for (const auto& row : page)
            numbers_.push_back(row[numberColumn_]);
        if (numbers_.empty()) return 0;
        numbers_.resize(kPage, numbers_.back());
        return read_.run(numbers_);
    }
    std::int64_t checksum() const { return read_.checksum(); }

  private:
    RawStatement read_;
    std::size_t numberColumn_ = 0;
    std::vector<Value> numbers_;
};

// The keyset query of a list's first page on the plain connection: its order and filter, from the
// start of the order or, given `from` (the key values as the index compares them), from those
// values; with `joinAssignments`, followed by the read of the page's assignments.
void rawFirstPage(benchmark::State& state, DataSet& set, Station& station, ListFactory make,
                  const store::FilterBindings& bindings, const std::vector<Value>& from = {},
                  bool joinAssignments = false) {
    const views::ListDefinition definition =
        make(station.session, station.windows)->config().definition;
    RawPage page;
    if (!rawPage(set, definition.table, definition.orders.front(), bindings, from, kPage, page)) {
        state.SkipWithError("the filter does not compile");
        return;
    }
    std::optional<RawAssignmentsOf> join;
    if (joinAssignments) join.emplace(set.raw.get());
    int rows = 0;
    for (auto _ : state) {
        rows = page.statement.run(page.params);
        if (join) join->run(page.statement.rows());
    }
    benchmark::DoNotOptimize(page.statement.checksum() + (join ? join->checksum() : 0));
    state.counters["rows"] = rows;
}

void unseenNotice(benchmark::State& state, DataSet& set, const std::string& user) {
    int found = 0;
    for (auto _ : state) {
        found = 0;
        shell::forEachUnseen(*set.store, user, [&found](const Assignment&, const store::Stamp&) {
            ++found;
            return true;
        });
    }
    state.counters["rows"] = found;
}

// Both start-up notices as the frame finds them after the log-in.
void startupNotices(benchmark::State& state, DataSet& set, const std::string& user) {
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::findStartupNotices(*set.store, user, set.options.today));
}

struct Benchmarks {
    DataSet set;
    std::filesystem::path config;
    std::vector<std::unique_ptr<Station>> stations;

    void add(const std::string& label, const std::string& user) {
        Station* st = stations
                          .emplace_back(std::make_unique<Station>(*set.store, config, user, Byte{0},
                                                                  set.options.today))
                          .get();
        const auto reg = [&label](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(("BM_UserLists/" + name + "/" + label).c_str(), fn)
                ->Unit(benchmark::kMillisecond);
        };
        store::FilterBindings bindings = st->session.filterBindings();
        reg("CurrentReminders/firstPage/view",
            [st](benchmark::State& s) { firstPage(s, *st, views::makeCurrentRemindersList); });
        reg("CurrentReminders/firstPage/raw", [this, st, bindings](benchmark::State& s) {
            rawFirstPage(s, set, *st, views::makeCurrentRemindersList, bindings, {}, true);
        });
        reg("CurrentReminders/firstPage/rawUnjoined", [this, st, bindings](benchmark::State& s) {
            rawFirstPage(s, set, *st, views::makeCurrentRemindersList, bindings);
        });
        bindings.set("Unseen", std::int64_t{0});
        reg("Unseen/firstPage/view",
            [st](benchmark::State& s) { firstPage(s, *st, views::makeUnseenList); });
        // The list reads from the first key value of its range: (Unseen, the user's folded name).
        const std::vector<Value> range{std::int64_t{0}, store::foldCase(user)};
        reg("Unseen/firstPage/raw", [this, st, bindings, range](benchmark::State& s) {
            rawFirstPage(s, set, *st, views::makeUnseenList, bindings, range);
        });
        reg("Unseen/noticeReader",
            [this, user](benchmark::State& s) { unseenNotice(s, set, user); });
        reg("StartupNotices", [this, user](benchmark::State& s) { startupNotices(s, set, user); });
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    all.config = std::filesystem::temp_directory_path() / "tp-user-lists-bench";
    try {
        if (auto e = tp::bench::openDataSet(all.set, "1M")) {
            std::fprintf(stderr, "data set 1M: %s\n", e.describe().c_str());
            return 1;
        }
        std::filesystem::create_directories(all.config);
        const std::vector<std::string> users = tp::bench::userNames(*all.set.store);
        all.add("busy", users.front());
        all.add("quiet", users[users.size() / 2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_user_lists_bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(all.config);
    return 0;
}
