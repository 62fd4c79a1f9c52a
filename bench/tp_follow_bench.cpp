// Following other stations at 1M: the idle cost of one tick of the change watch with ten list
// windows open (what the program spends every second while nothing changes; the goal is below 1 %
// of one core, 10 ms a second), and the cost of one list reading its page again in place after a
// change beside the same list reading its first page. The lists are those of the busiest user:
// Current Reminders and Unseen Assignments, five of each, 20 rows a page.
//   tp_follow_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_station.h"
#include "bench_support.h"
#include "views/change_follow.h"
#include "views/current_reminders.h"
#include "views/list_presenter.h"
#include "views/unseen.h"

namespace tp::bench {
namespace {

constexpr int kPage = 20;
constexpr int kLists = 10;

using ListFactory = std::unique_ptr<views::ListPresenter> (*)(shell::Session&, shell::Windows&);

struct Bench {
    DataSet set;
    std::filesystem::path config;
    std::unique_ptr<Station> station;
    std::vector<std::unique_ptr<views::ListPresenter>> lists;

    views::ListPresenter& open(ListFactory make) {
        auto& list = lists.emplace_back(make(station->session, station->windows));
        list->model().setPageSize(kPage);
        if (!list->open() || !station->prompter.last.empty())
            throw std::runtime_error("a list does not open: " + station->prompter.last);
        return *list;
    }
};

// CPU time of the calling thread, in seconds.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One tick with nothing committed: the change signal read once, every list asked.
void idleTick(benchmark::State& state, Bench& b) {
    views::ChangeWatch watch(*b.set.store);
    std::vector<views::ListPresenter*> lists;
    for (auto& l : b.lists)
        lists.push_back(l.get());
    watch.tick();
    int changes = 0;
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state)
        changes += views::followTick(watch, lists) ? 1 : 0;
    const double cpuPerTick =
        (threadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["lists"] = static_cast<double>(lists.size());
    state.counters["changes"] = changes;
    // Percent of one core the ticks take when they run once a second: a plain number, no unit.
    state.counters["core_share_pct"] = cpuPerTick * 100.0;
}

// One list reading its page again in place after a change.
void refill(benchmark::State& state, views::ListPresenter& list) {
    for (auto _ : state)
        if (!list.followTick(true)) state.SkipWithError("the list did not read again");
    state.counters["rows"] = static_cast<double>(list.model().rows().size());
}

// The same list reading its first page (the top of its order).
void firstPage(benchmark::State& state, views::ListPresenter& list) {
    for (auto _ : state)
        list.move(views::Movement::Top);
    state.counters["rows"] = static_cast<double>(list.model().rows().size());
}

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Bench b;
    b.config = std::filesystem::temp_directory_path() / "tp-follow-bench";
    try {
        if (auto e = tp::bench::openDataSet(b.set, "1M")) {
            std::fprintf(stderr, "data set 1M: %s\n", e.describe().c_str());
            return 1;
        }
        std::filesystem::create_directories(b.config);
        const std::string user = tp::bench::userNames(*b.set.store).front();
        b.station = std::make_unique<tp::bench::Station>(*b.set.store, b.config, user, tp::Byte{0},
                                                         b.set.options.today);
        for (int i = 0; i < tp::bench::kLists / 2; ++i) {
            b.open(tp::views::makeCurrentRemindersList);
            b.open(tp::views::makeUnseenList);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_follow_bench: %s\n", e.what());
        return 1;
    }
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_Follow/idleTick/10lists", [&b](benchmark::State& s) {
        tp::bench::idleTick(s, b);
    })->Unit(benchmark::kMicrosecond);
    const char* names[] = {"CurrentReminders", "Unseen"};
    for (int i = 0; i < 2; ++i) {
        tp::views::ListPresenter& list = *b.lists[static_cast<std::size_t>(i)];
        RegisterBenchmark((std::string("BM_Follow/refillInPlace/") + names[i]).c_str(),
                          [&list](benchmark::State& s) { tp::bench::refill(s, list); })
            ->Unit(benchmark::kMicrosecond);
        RegisterBenchmark((std::string("BM_Follow/firstPage/") + names[i]).c_str(),
                          [&list](benchmark::State& s) { tp::bench::firstPage(s, list); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& l : b.lists)
        l->close();
    std::filesystem::remove_all(b.config);
    return 0;
}
