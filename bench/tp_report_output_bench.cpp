// Report output without a data set: the memory a 10,000-page report takes while held for the
// preview (pages as item lists), rendering one page for the preview at 300 %, and a 1,000-page
// report written to PDF (time and file size). The pages are laid out by the report composer with
// bands shaped like the full assignment block.
//   tp_report_output_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reports/composer.h"
#include "reports/ui/page_painter.h"

namespace tp::bench {
namespace {

using reports::Band;
using reports::FontRole;
using reports::Page;
using reports::PageComposer;
using reports::PageSize;

// Resident memory of the process in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A report of about `count` pages of assignment blocks.
std::vector<Page> report(int count) {
    reports::PageFrame frame;
    frame.title = "Assignments Due Now or Earlier 2026-03-10";
    frame.printedOn = "Printed On 2026-03-10";
    frame.pageLabel = "Page:";
    frame.pageOf = "%1 of %2";
    PageComposer composer(PageSize::a4(), frame);
    const float w = composer.width();
    for (int i = 0; composer.pageCount() < count || i == 0; ++i) {
        Band block;
        block.line(FontRole::Body)
            .cell(0, 80, "Assignment", FontRole::Heading)
            .cell(84, w - 200, "Prepare the quarterly figures " + std::to_string(i))
            .cell(w - 116, 60, "Priority:", FontRole::Heading)
            .cell(w - 52, 52, std::to_string(i % 9 + 1));
        block.line(FontRole::Body)
            .cell(0, 80, "Person", FontRole::Heading)
            .cell(84, w / 2 - 88, "PERSON" + std::to_string(i % 1000))
            .cell(w / 2, 80, "Due Date:", FontRole::Heading)
            .cell(w / 2 + 84, w / 2 - 84, "2026-03-10");
        block.line(FontRole::Body)
            .cell(0, 80, "Date Assigned", FontRole::Heading)
            .cell(84, w / 2 - 88, "2026-02-18")
            .cell(w / 2, 80, "Assigned by", FontRole::Heading)
            .cell(w / 2 + 84, w / 2 - 84, "USER" + std::to_string(i % 200));
        block.line(FontRole::Body)
            .cell(0, 80, "Projects:", FontRole::Heading)
            .cell(84, w - 84, "Budget, Planning");
        block.rule(w).gap(4);
        composer.add(block);
    }
    return composer.finish();
}

void heldForPreview(benchmark::State& state) {
    for (auto _ : state) {
        const double before = residentBytes();
        const std::vector<Page> pages = report(10'000);
        state.counters["pages"] = static_cast<double>(pages.size());
        state.counters["MB"] = (residentBytes() - before) / 1e6;
        benchmark::DoNotOptimize(pages.data());
    }
}

void previewPage(benchmark::State& state, double zoom) {
    const std::vector<Page> pages = report(3);
    // The preview's scale: pixels to the point at 96 dpi, times the zoom.
    const double scale = zoom * 96.0 / 72.0;
    for (auto _ : state) {
        const QImage image = reports::ui::pageImage(pages[1], PageSize::a4(), scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void pdf(benchmark::State& state) {
    const std::vector<Page> pages = report(1000);
    const auto file = std::filesystem::temp_directory_path() / "tp-report-bench.pdf";
    for (auto _ : state) {
        if (!reports::ui::writePdf(pages, PageSize::a4(), QString::fromStdString(file.string()))) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("BM_ReportOutput/heldForPreview/10000pages",
                                 tp::bench::heldForPreview)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (double zoom : {1.0, 3.0})
        benchmark::RegisterBenchmark(
            ("BM_ReportOutput/previewPage/" + std::to_string(static_cast<int>(zoom * 100)) + "%")
                .c_str(),
            [zoom](benchmark::State& s) { tp::bench::previewPage(s, zoom); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReportOutput/pdf/1000pages", tp::bench::pdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
