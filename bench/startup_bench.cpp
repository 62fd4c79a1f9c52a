// Start-up on a large data folder: from connecting to the files to the main frame being ready for
// the logged-in user (tables opened and checked, settings record, first user and "All users" rule,
// log-in with the password hash, start-up notices). Runs on a copy of the 1M-assignment data set.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "shell/login.h"
#include "shell/notices.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "store/dates.h"
#include "shell/open_routine.h"

namespace {

using namespace tp;

// Answers every box with its default button, as a user pressing Enter would.
class DefaultPrompter final : public Prompter {
  public:
    int show(const MessageBox& box) override { return box.defaultButton; }
    void endProgram(const std::string&) override {}
};

void BM_StartupToFrameReady(benchmark::State& state) {
    bench::DataSet set;
    if (store::Error e = bench::openDataSet(set, "1M")) {
        state.SkipWithError(e.describe().c_str());
        return;
    }
    const std::filesystem::path source = set.options.folder;
    set.store.reset();
    const auto folder = std::filesystem::temp_directory_path() / "tp-startup-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* f : {"TPLDATA.DAT", "USERS.DAT"})
        std::filesystem::copy_file(source / f, folder / f);
    // The generator gives every user the password "bench"; log in as the first of them.
    std::string user;
    {
        store::Error e;
        store::StoreOptions o;
        o.folder = folder;
        auto s = store::Store::connect(o, e);
        store::Cursor c(store::ReadOrder{store::TableId::Users, ""});
        store::StoredRow r;
        if (!s || s->open(store::TableId::Users) || s->next(c, r)) {
            state.SkipWithError("no user in the data set");
            return;
        }
        user = store::fromRow<User>(r.row).UserName;
    }
    IdentityTranslator translator;
    DefaultPrompter prompter;
    SystemClock clock;
    for (auto _ : state) {
        store::Error error;
        store::StoreOptions options;
        options.folder = folder;
        auto s = store::Store::connect(options, error);
        shell::StandardWarnings warnings(prompter, translator);
        shell::OpenRoutine opener(*s, warnings, prompter, translator);
        shell::Settings settings = shell::Settings::load(folder / "config");
        shell::Session session(
            shell::SessionServices{*s, translator, prompter, warnings, opener, settings, clock},
            folder);
        shell::Startup startup(session);
        startup.openTables();
        startup.prepareUsers();
        shell::LoginPresenter login(session);
        login.setUserName(user);
        login.setPassword("bench");
        if (login.ok() != shell::WindowResult::Completed) state.SkipWithError("log-in failed");
        auto notices = shell::findStartupNotices(*s, session.GlobalUser, session.today());
        benchmark::DoNotOptimize(notices);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToFrameReady)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
