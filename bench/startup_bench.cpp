// Start-up on a large data folder: from connecting to the files to the main frame being ready for
// the logged-in user (tables opened and checked, settings record, first user and "All users" rule,
// log-in with the password hash, start-up notices). Runs on a copy of the 1M-assignment data set.
// The "All users" rule alone runs on a folder of its own with 200 and 10,000 users.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "bench_support.h"
#include "shell/login.h"
#include "shell/notices.h"
#include "shell/open_routine.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "store/dates.h"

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

// SQLite's file change counter (header bytes 24-27): one more for every committed write.
std::uint32_t commitsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) |
           (std::uint32_t{header[26]} << 8) | header[27];
}

// The "All users" rule of a start whose group is missing: the group and one membership per user,
// with the number of users as the argument. Reports the commits it cost (both files) per start.
void BM_AllUsersRule(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "tp-all-users-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    store::StoreOptions options;
    options.folder = folder;
    options.kdf = store::KdfParams::minimal();
    {
        store::Error e;
        auto s = store::Store::connect(options, e);
        if (!s || s->create(store::TableId::Users) || s->open(store::TableId::Users) ||
            s->begin({store::TableId::Users}, 60000)) {
            state.SkipWithError("cannot make the users");
            return;
        }
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            User u;
            u.UserName = "user" + std::to_string(i);
            s->add(u);
        }
        s->commit();
    }
    IdentityTranslator translator;
    DefaultPrompter prompter;
    SystemClock clock;
    std::uint64_t commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store::Error error;
        auto s = store::Store::connect(options, error);
        shell::StandardWarnings warnings(prompter, translator);
        shell::OpenRoutine opener(*s, warnings, prompter, translator);
        shell::Settings settings = shell::Settings::load(folder / "config");
        shell::Session session(
            shell::SessionServices{*s, translator, prompter, warnings, opener, settings, clock},
            folder);
        shell::Startup startup(session);
        startup.openTables();
        s->execRaw("DELETE FROM USERGROU");
        s->execRaw("DELETE FROM USGRPUSE");
        s->execRaw("DELETE FROM _tp_meta WHERE name LIKE 'install.%'");
        const std::uint32_t before =
            commitsOf(folder / "TPLDATA.DAT") + commitsOf(folder / "USERS.DAT");
        state.ResumeTiming();
        if (!startup.prepareUsers().allUsersGroupAdded) state.SkipWithError("no group added");
        state.PauseTiming();
        commits += commitsOf(folder / "TPLDATA.DAT") + commitsOf(folder / "USERS.DAT") - before;
        state.ResumeTiming();
    }
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(commits), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AllUsersRule)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
