// Delete Concluded Assignments on a copy of a data set: the batch deletion (every assignment
// concluded before the median close date, with its reminders and project links, in short
// transactions) beside one raw SQL run that deletes the same rows and children in one
// transaction, each on a fresh copy synced to the disk, both connections with the same page cache
// size (the store's). Counters: rows per second, the longest transaction of the batch run (the time
// another station may have to wait) and how far the process's peak memory rose during it. Upcoming
// Anniversaries: 100,000 anniversaries added to the copy, a week's period read through the date key
// beside the raw range query.
//   tp_deletion_bench [--tp_sizes=1k,1M] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assign/batch_deletion.h"
#include "bench_support.h"
#include "people/anniversaries.h"
#include "store/dates.h"
#include "store/integrity.h"

namespace tp::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path scratch(const DataSet& set) {
    return dataRoot() / ("scratch-deletion-" + set.label);
}

std::int64_t single(sqlite3* db, const std::string& sql) {
    RawStatement st(db, sql);
    std::vector<std::int64_t> first;
    st.run({}, &first);
    return first.empty() ? 0 : first.front();
}

// A fresh copy of the set to delete from (timing paused); false when the run was skipped.
bool freshCopy(benchmark::State& state, const DataSet& set, DataSet& copy) {
    if (store::Error e = copyDataSet(set, scratch(set), copy)) {
        state.SkipWithError(e.describe().c_str());
        return false;
    }
    return true;
}

// The close date below which about half of the concluded assignments lie.
Long medianCloseDate(DataSet& set) {
    const std::int64_t concluded =
        single(set.raw.get(), "SELECT count(*) FROM ASSIGNME WHERE CloseDate > 0");
    return static_cast<Long>(single(set.raw.get(),
                                    "SELECT CloseDate FROM ASSIGNME WHERE CloseDate > 0 ORDER BY "
                                    "CloseDate LIMIT 1 OFFSET " +
                                        std::to_string(concluded / 2)));
}

// The process's peak resident memory so far, in MB.
double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Measures the time between the pauses of the run: each is one transaction.
class TimedProgress final : public assign::DeletionProgress {
  public:
    bool carryOn(std::int64_t) override {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        return true;
    }
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
};

void deleteConcluded(benchmark::State& state, DataSet& set) {
    std::int64_t deleted = 0;
    double longestMs = 0;
    double peakRiseMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet copy;
        if (!freshCopy(state, set, copy)) return;
        const Long limit = medianCloseDate(copy);
        IdentityTranslator tr;
        store::Integrity integrity(*copy.store, tr);
        TimedProgress progress;
        const double peakBefore = peakMemoryMb();
        state.ResumeTiming();
        const assign::DeletionReport r = assign::deleteAssignments(
            *copy.store, integrity, tr, assign::concludedBefore(limit), progress);
        state.PauseTiming();
        progress.carryOn(0);
        if (!r.ok()) {
            state.SkipWithError("the deletion failed");
            return;
        }
        deleted = r.deleted;
        peakRiseMb = peakMemoryMb() - peakBefore;
        longestMs = std::chrono::duration<double, std::milli>(progress.longest).count();
        state.ResumeTiming();
    }
    state.counters["deleted"] = static_cast<double>(deleted);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(deleted), benchmark::Counter::kIsRate);
    state.counters["longestTxMs"] = longestMs;
    state.counters["peakRiseMB"] = peakRiseMb;
}

void deleteConcludedRaw(benchmark::State& state, DataSet& set) {
    std::int64_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet copy;
        if (!freshCopy(state, set, copy)) return;
        const std::string limit = std::to_string(medianCloseDate(copy));
        const std::string chosen =
            "SELECT AssignNumber FROM ASSIGNME WHERE CloseDate > 0 AND CloseDate < " + limit;
        state.ResumeTiming();
        copy.raw.exec("BEGIN IMMEDIATE");
        copy.raw.exec("DELETE FROM REMINDER WHERE AssignNumber IN (" + chosen + ")");
        copy.raw.exec("DELETE FROM PROJASSG WHERE AssignNumber IN (" + chosen + ")");
        copy.raw.exec("DELETE FROM ASSIGNME WHERE CloseDate > 0 AND CloseDate < " + limit);
        deleted = sqlite3_changes(copy.raw.get());
        copy.raw.exec("COMMIT");
    }
    state.counters["deleted"] = static_cast<double>(deleted);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(deleted), benchmark::Counter::kIsRate);
}

// A copy with 100,000 anniversaries of 10,000 people spread over every day of the year, made when
// a benchmark first asks for it (a run filtered to the deletions makes none).
struct AnniversarySet {
    const DataSet* from = nullptr;
    DataSet copy;
    Long today = 0;
    bool made = false;
};

store::Error fillAnniversaries(AnniversarySet& a) {
    store::Store& s = *a.copy.store;
    if (store::Error e = s.open(store::TableId::Anniversary)) return e;
    std::mt19937 random(20240611);
    if (store::Error e = s.begin({store::TableId::Anniversary})) return e;
    for (Long n = 0; n < 100'000; ++n) {
        Anniversary row;
        row.Number = n % 10'000 + 1;
        row.ShortName = "p" + std::to_string(row.Number);
        for (;;) {
            row.Date = dayNumber(1950 + static_cast<int>(random() % 60), 1, 1) +
                       static_cast<Long>(random() % 366);
            row.DayOfYear = people::dayOfYear(row.Date);
            const store::Error e = s.add(row);
            if (e.ok()) break;
            if (e.code != store::kDuplicateKey) return e;
        }
    }
    a.today = dayNumber(2025, 6, 1);
    return s.commit();
}

// Makes the copy on the first call; false (the run skipped) when it cannot be made.
bool madeAnniversaries(benchmark::State& state, AnniversarySet& a) {
    if (a.made) return true;
    store::Error e = copyDataSet(*a.from, dataRoot() / ("scratch-anniv-" + a.from->label), a.copy);
    if (!e) e = fillAnniversaries(a);
    if (e) {
        state.SkipWithError(e.describe().c_str());
        return false;
    }
    a.made = true;
    return true;
}

void upcomingWeek(benchmark::State& state, AnniversarySet& a) {
    if (!madeAnniversaries(state, a)) return;
    std::size_t rows = 0;
    const people::AnniversaryPeriod period = people::anniversaryPeriod(a.today, a.today + 6);
    for (auto _ : state) {
        std::vector<people::AnniversaryRow> read;
        if (store::Error e = people::readAnniversariesIn(*a.copy.store, period, read)) {
            state.SkipWithError(e.describe().c_str());
            return;
        }
        rows = read.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void upcomingWeekRaw(benchmark::State& state, AnniversarySet& a) {
    if (!madeAnniversaries(state, a)) return;
    const people::AnniversaryPeriod period = people::anniversaryPeriod(a.today, a.today + 6);
    RawStatement st(a.copy.raw.get(),
                    "SELECT * FROM ANNIVERS WHERE DayOfYear >= ? AND DayOfYear <= ? ORDER BY "
                    "DayOfYear, Number");
    int rows = 0;
    for (auto _ : state)
        rows = st.run({std::int64_t{period.first}, std::int64_t{period.last}});
    state.counters["rows"] = rows;
}

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    using namespace tp::bench;
    const std::string sizes = takeSizesFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::unique_ptr<DataSet>> sets;
    if (!openDataSets(
            sizes, sets, [](DataSet&) {}, "tp_deletion_bench"))
        return 1;
    std::vector<std::unique_ptr<AnniversarySet>> anniversaries;
    for (auto& set : sets) {
        DataSet* s = set.get();
        benchmark::RegisterBenchmark(("BM_DeleteConcluded/batch/" + s->label).c_str(),
                                     [s](benchmark::State& st) { deleteConcluded(st, *s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_DeleteConcluded/raw/" + s->label).c_str(),
                                     [s](benchmark::State& st) { deleteConcludedRaw(st, *s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        auto a = std::make_unique<AnniversarySet>();
        a->from = s;
        AnniversarySet* ap = a.get();
        benchmark::RegisterBenchmark(("BM_UpcomingAnniversaries/week/view/" + s->label).c_str(),
                                     [ap](benchmark::State& st) { upcomingWeek(st, *ap); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_UpcomingAnniversaries/week/raw/" + s->label).c_str(),
                                     [ap](benchmark::State& st) { upcomingWeekRaw(st, *ap); })
            ->Unit(benchmark::kMicrosecond);
        anniversaries.push_back(std::move(a));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
