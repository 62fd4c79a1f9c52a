// The whole export of a data set (1M by default) in both formats, beside the floor: the `sqlite3`
// shell dumping the same columns of each table with -csv into the same folder, in the same run.
// Every table's rows per second is a counter of its benchmark; the table of both sides with their
// ratio is printed to stderr at the end. Memory: the resident set is sampled at every step of the
// export, and its growth over the size at the start is reported (flat means records are streamed).
//   tp_export_bench [--tp_sizes=1M] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "export/export_run.h"

namespace tp::bench {
namespace {

namespace fs = std::filesystem;
using exporting::ExportFormat;
using Clock = std::chrono::steady_clock;

constexpr Long kToday = 82000;

// Resident set size in kB (VmRSS of /proc/self/status).
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

struct TableTimes {
    std::int64_t rows = 0;
    double seconds = 0;  // wall-clock
    double cpu = 0;      // CPU seconds of the process doing the work
};

// CPU seconds used by this process so far.
double processCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds used by the finished child processes so far (user and system).
double childrenCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// rows/s of each table by side ("dBase", "CSV", "sqlite3 dBase columns", "sqlite3 CSV columns").
std::map<std::string, std::map<std::string, TableTimes>> g_times;

std::string sideName(ExportFormat format) {
    return format == ExportFormat::DBase ? "dBase" : "CSV";
}

void exportAll(benchmark::State& state, DataSet& set, ExportFormat format, const fs::path& out) {
    std::map<std::string, TableTimes> times;
    long growthKb = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        exporting::ExportRun run(*set.store, format, out, kToday);
        if (!run.start()) {
            state.SkipWithError(run.startError().c_str());
            return;
        }
        const long startKb = residentKb();
        auto before = Clock::now();
        double cpuBefore = processCpu();
        while (!run.finished()) {
            const int table = run.progress().table;
            run.step();
            const auto now = Clock::now();
            const double cpuNow = processCpu();
            if (table < static_cast<int>(run.reports().size())) {
                TableTimes& t = times[run.reports()[static_cast<std::size_t>(table)].label];
                t.seconds += std::chrono::duration<double>(now - before).count();
                t.cpu += cpuNow - cpuBefore;
            }
            before = now;
            cpuBefore = cpuNow;
            growthKb = std::max(growthKb, residentKb() - startKb);
        }
        if (!run.complete()) {
            state.SkipWithError("the export is incomplete");
            return;
        }
        for (const auto& r : run.reports())
            times[r.label].rows = r.written;
    }
    std::int64_t rows = 0;
    for (const auto& [label, t] : times) {
        rows += t.rows;
        if (t.seconds > 0) state.counters[label + "_rows_per_s"] = t.rows / t.seconds;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rss_growth_kB"] = static_cast<double>(growthKb);
    g_times[sideName(format)] = times;
}

// The columns the export reads from a table in `format`, as named in the SQLite files.
std::string columnsOf(const exporting::ExportTable& table, ExportFormat format) {
    const store::TableDef& def = store::tableDef(table.table);
    if (def.encrypted) return "*";  // sealed records: the shell can only dump them whole
    std::string columns;
    for (const auto& c : table.columns) {
        if (format == ExportFormat::DBase && c.conversion == exporting::Conversion::Memo) continue;
        if (!columns.empty()) columns += ", ";
        columns += "\"" + def.columnName(exporting::slotOf(table, c)) + "\"";
    }
    return columns;
}

void sqliteDump(benchmark::State& state, DataSet& set, ExportFormat format, const fs::path& out) {
    std::map<std::string, TableTimes> times;
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        for (const auto& table : exporting::exportTables()) {
            const store::TableDef& def = store::tableDef(table.table);
            const fs::path file =
                def.file == store::FileId::Users ? set.store->usersFile() : set.store->dataFile();
            const std::string command = "sqlite3 -readonly -csv '" + file.string() + "' 'SELECT " +
                                        columnsOf(table, format) + " FROM \"" + def.storedName +
                                        "\"' > '" + (out / (def.storedName + ".csv")).string() +
                                        "'";
            const auto start = Clock::now();
            const double cpuStart = childrenCpu();
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError(("failed: " + command).c_str());
                return;
            }
            times[def.label].seconds = std::chrono::duration<double>(Clock::now() - start).count();
            times[def.label].cpu = childrenCpu() - cpuStart;
            std::int64_t n = 0;
            set.store->count(table.table, n);
            times[def.label].rows = n;
        }
    }
    for (const auto& [label, t] : times)
        if (t.seconds > 0) state.counters[label + "_rows_per_s"] = t.rows / t.seconds;
    g_times["sqlite3 " + sideName(format) + " columns"] = times;
}

void printComparison() {
    for (const ExportFormat format : {ExportFormat::DBase, ExportFormat::Csv}) {
        const auto ours = g_times.find(sideName(format));
        const auto floor = g_times.find("sqlite3 " + sideName(format) + " columns");
        if (ours == g_times.end() || floor == g_times.end()) continue;
        std::fprintf(stderr, "\n%s export beside sqlite3 -csv of the same columns\n",
                     sideName(format).c_str());
        std::fprintf(stderr,
                     "| table | rows | export rows/s wall | sqlite3 rows/s wall | ratio | "
                     "export rows/s CPU | sqlite3 rows/s CPU | ratio |\n");
        std::fprintf(stderr, "|---|---:|---:|---:|---:|---:|---:|---:|\n");
        auto row = [](const std::string& label, const TableTimes& o, const TableTimes& f) {
            if (o.rows == 0) return;
            const double wo = o.rows / o.seconds, wf = f.rows / f.seconds;
            const double co = o.rows / o.cpu, cf = f.rows / f.cpu;
            std::fprintf(stderr, "| %s | %lld | %.0f | %.0f | %.0f %% | %.0f | %.0f | %.0f %% |\n",
                         label.c_str(), static_cast<long long>(o.rows), wo, wf, 100 * wo / wf, co,
                         cf, 100 * co / cf);
        };
        TableTimes allOurs, allFloor;
        for (const auto& table : exporting::exportTables()) {
            const std::string label = store::tableDef(table.table).label;
            const TableTimes o = ours->second.at(label), f = floor->second.at(label);
            for (auto [sum, part] : {std::pair{&allOurs, &o}, std::pair{&allFloor, &f}}) {
                sum->rows += part->rows;
                sum->seconds += part->seconds;
                sum->cpu += part->cpu;
            }
            row(label, o, f);
        }
        row("all twelve", allOurs, allFloor);
    }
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
            sizes == "1k,1M" ? "1M" : sizes, sets, [](DataSet&) {}, "tp_export_bench"))
        return 1;
    const fs::path out = fs::temp_directory_path() / "tp-export-bench";
    for (const auto& set : sets) {
        DataSet* s = set.get();
        for (const ExportFormat format : {ExportFormat::DBase, ExportFormat::Csv}) {
            using Side = void (*)(benchmark::State&, DataSet&, ExportFormat, const fs::path&);
            const std::pair<const char*, Side> sides[] = {{"Export/", exportAll},
                                                          {"Sqlite3Csv/", sqliteDump}};
            for (const auto& [name, side] : sides)
                benchmark::RegisterBenchmark((name + sideName(format) + "/" + s->label).c_str(),
                                             [s, format, out, side](benchmark::State& state) {
                                                 side(state, *s, format, out);
                                             })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparison();
    fs::remove_all(out);
    return 0;
}
