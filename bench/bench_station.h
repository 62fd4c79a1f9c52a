// A station of the program for benchmarks that drive windows: a session over a data set's store,
// logged in as one user on the data set's reference day, with no window registered. Message boxes
// answer with their default button and are remembered: a benchmark that met one has met an error
// (a failed read, a refused filter, a stop) and reports it instead of a figure.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>

#include "shell/open_routine.h"
#include "shell/prompter.h"
#include "shell/session.h"
#include "shell/windows.h"
#include "store/dates.h"
#include "store/translator.h"
#include "store/warnings.h"

namespace tp::bench {

class RecordingPrompter final : public Prompter {
  public:
    int show(const MessageBox& box) override {
        last = box.caption + ": " + box.text;
        return box.defaultButton;
    }
    void endProgram(const std::string& text) override { last = "end: " + text; }
    std::string last;  // the last box shown or end text; empty while nothing was shown
};

struct Station {
    // `config` is the folder of the settings files (created by the caller).
    Station(store::Store& store, const std::filesystem::path& config, std::string user, Byte access,
            Long today)
        : warnings(prompter, translator),
          opener(store, warnings, prompter, translator),
          settings(shell::Settings::load(config)),
          clock(LocalMoment{today, 0}),
          session(shell::SessionServices{store, translator, prompter, warnings, opener, settings,
                                         clock},
                  config) {
        session.GlobalUser = std::move(user);
        session.GlobalUserAccess = access;
    }

    IdentityTranslator translator;
    RecordingPrompter prompter;
    shell::StandardWarnings warnings;
    shell::OpenRoutine opener;
    shell::Settings settings;
    FixedClock clock;
    shell::Session session;
    shell::WindowTable windows;
};

// Opens the list `make()` gives as its window does, reads its first page of `pageSize` rows and
// closes it, once per iteration; a list that does not open or shows a message skips the run.
template <class Make>
void listFirstPage(benchmark::State& state, Station& station, int pageSize, Make make) {
    std::size_t rows = 0;
    for (auto _ : state) {
        auto list = make();
        list->model().setPageSize(pageSize);
        if (!list->open()) {
            state.SkipWithError("the list does not open");
            return;
        }
        if (!station.prompter.last.empty()) {
            state.SkipWithError(station.prompter.last.c_str());
            return;
        }
        rows = list->model().rows().size();
        benchmark::DoNotOptimize(list->model().current());
        list->close();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace tp::bench
