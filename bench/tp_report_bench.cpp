// Report engine throughput on the 1M data set: the Assignments Due report in full format (every
// assignment's block with its projects) run to its last page, for the busiest user (own
// assignments only, read through the user's slices) and for an administrator with View All (every
// assignment due); History (General) over one year by date assigned for the same two, beside a
// raw SQLite read of the same period in the same order; History (Group) for the busiest user,
// whose group check rejects most records, beside the store's keyset read of the same records in
// pages of the report run's size.
// Counters: assignments laid out per second, pages per second, and records the run visited
// against those it printed.
//   tp_report_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_station.h"
#include "bench_support.h"
#include "reports/catalogue.h"

namespace tp::bench {
namespace {

std::string numericDate(Long day) {
    return std::to_string(day);
}

// The History reports' period: the year up to the data set's reference day.
constexpr Long kYear = 365;
constexpr Long kBenchGroup = 900001;  // tp_views_bench's group list of 200 people

// Runs the report to its end once per iteration, with the options `ready` sets.
void runReport(benchmark::State& state, Station& station, reports::ReportKind kind,
               const std::function<void(shell::ReportOptions&)>& ready = {}) {
    std::int64_t printed = 0, visited = 0, pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (ready) ready(station.session.reportOptions);
        const auto start = std::chrono::steady_clock::now();
        reports::ReportContext context = reports::reportContext(station.session, numericDate);
        reports::ReportRun run(station.session.store, reports::makeReport(kind, context),
                               reports::PageSize::a4());
        reports::RunStatus status = run.begin();
        while (status == reports::RunStatus::Running)
            status = run.advance(1000);
        if (status == reports::RunStatus::Failed) {
            state.SkipWithError(run.failure().error.describe().c_str());
            return;
        }
        const std::vector<reports::Page> laidOut = run.takePages();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printed += run.printed();
        visited += run.visited();
        pages += static_cast<std::int64_t>(laidOut.size());
        benchmark::DoNotOptimize(laidOut.data());
    }
    state.counters["assignments/s"] = static_cast<double>(printed) / seconds;
    state.counters["pages/s"] = static_cast<double>(pages) / seconds;
    state.counters["printed"] = static_cast<double>(printed) / state.iterations();
    state.counters["visited"] = static_cast<double>(visited) / state.iterations();
    state.counters["pages"] = static_cast<double>(pages) / state.iterations();
}

struct Benchmarks {
    DataSet set;
    std::filesystem::path config;
    std::vector<std::unique_ptr<Station>> stations;

    // History (Group) over the year for a user without View All, with the 200-person group list
    // tp_views_bench adds to the data set: the store hands the check the user's records of the
    // period and the group check rejects most of them. Beside it the keyset read of the same
    // source (order, filter, slices) through the store, in pages of 1,000, without a report.
    void addRejecting(const std::string& user) {
        GroupList g;
        g.GroupNumber = kBenchGroup;
        if (set.store->open(store::TableId::GroupName) ||
            set.store->open(store::TableId::GroupPeople) || set.store->get("AUTONUMBER_KEY", g)) {
            std::fprintf(stderr, "no group list %d: run tp_views_bench on this set first\n",
                         static_cast<int>(kBenchGroup));
            return;
        }
        Station* st = stations
                          .emplace_back(std::make_unique<Station>(*set.store, config, user, 0,
                                                                  set.options.today))
                          .get();
        st->session.buffers.of<GroupList>().record = g;
        st->session.buffers.of<SystemPref>().record.ViewAll = 0;
        const Long today = set.options.today;
        const auto ready = [today](shell::ReportOptions& o) {
            o.ListBy = 4;
            o.Secondary = 1;
            o.StartDate = today - kYear;
            o.EndDate = today;
        };
        benchmark::RegisterBenchmark("BM_Report/HistoryGroupYear/busiest",
                                     [st, ready](benchmark::State& s) {
                                         runReport(s, *st, reports::ReportKind::HistoryGroup,
                                                   ready);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(
            "BM_Keyset/HistoryGroupYear/busiest",
            [st, ready](benchmark::State& s) {
                ready(st->session.reportOptions);
                reports::ReportContext context = reports::reportContext(st->session, numericDate);
                const reports::RecordSource source =
                    reports::makeReport(reports::ReportKind::HistoryGroup, context).source;
                std::int64_t rows = 0;
                for (auto _ : s) {
                    store::Cursor c(source.order, store::Filter::parse(source.filter),
                                    source.bindings, source.slices);
                    std::vector<store::StoredRow> page;
                    while (st->session.store.nextPage(c, 256, page).ok())
                        rows += static_cast<std::int64_t>(page.size());
                    benchmark::DoNotOptimize(page.data());
                }
                s.counters["rows"] = static_cast<double>(rows) / s.iterations();
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }

    void add(const std::string& label, const std::string& user, Byte access, Byte viewAll) {
        Station* st = stations
                          .emplace_back(std::make_unique<Station>(*set.store, config, user, access,
                                                                  set.options.today))
                          .get();
        st->session.buffers.of<SystemPref>().record.ViewAll = viewAll;
        st->session.reportOptions.ListBy = 1;
        st->session.reportOptions.Secondary = 1;
        benchmark::RegisterBenchmark(("BM_Report/AssignmentsDueFull/" + label).c_str(),
                                     [st](benchmark::State& s) {
                                         runReport(s, *st, reports::ReportKind::AssignmentsDueFull);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(label == "viewAll" ? 1 : 3);
        benchmark::RegisterBenchmark(("BM_Report/AssignmentsDueSummary/" + label).c_str(),
                                     [st](benchmark::State& s) {
                                         runReport(s, *st,
                                                   reports::ReportKind::AssignmentsDueSummary);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(label == "viewAll" ? 1 : 3);
        const Long today = set.options.today;
        benchmark::RegisterBenchmark(("BM_Report/HistoryGeneralYear/" + label).c_str(),
                                     [st, today](benchmark::State& s) {
                                         runReport(s, *st, reports::ReportKind::HistoryGeneral,
                                                   [today](shell::ReportOptions& o) {
                                                       o.ListBy = 4;
                                                       o.Secondary = 1;
                                                       o.StartDate = today - kYear;
                                                       o.EndDate = today;
                                                   });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(label == "viewAll" ? 1 : 3);
    }

    // The same year read by SQLite alone: every column of the assignments the History period
    // test accepts, in date-assigned order, with nothing laid out.
    void addRaw() {
        const Long today = set.options.today;
        sqlite3* db = set.raw.get();
        benchmark::RegisterBenchmark(
            "BM_Raw/HistoryGeneralYear",
            [db, today](benchmark::State& s) {
                RawStatement read(
                    db,
                    "SELECT * FROM ASSIGNME WHERE (RepeatType <> 'No Repeats' AND AssignedDate <= "
                    "?2 "
                    "AND (CloseDate = 0 OR CloseDate >= ?1)) OR (RepeatType = 'No Repeats' AND "
                    "AssignedDate >= ?1 AND AssignedDate <= ?2) ORDER BY AssignedDate, Priority");
                std::int64_t rows = 0;
                for (auto _ : s) {
                    rows += read.run({std::int64_t{today - kYear}, std::int64_t{today}});
                    benchmark::DoNotOptimize(read.checksum());
                }
                s.counters["rows/s"] =
                    benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
                s.counters["rows"] = static_cast<double>(rows) / s.iterations();
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    all.config = std::filesystem::temp_directory_path() / "tp-report-bench";
    try {
        if (auto e = tp::bench::openDataSet(all.set, "1M")) {
            std::fprintf(stderr, "data set 1M: %s\n", e.describe().c_str());
            return 1;
        }
        std::filesystem::create_directories(all.config);
        const std::vector<std::string> users = tp::bench::userNames(*all.set.store);
        all.add("busiest", users.front(), 0, 0);
        all.add("viewAll", users.front(), 2, 1);
        all.addRaw();
        all.addRejecting(users.front());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_report_bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(all.config);
    return 0;
}
