// Browse Projects and a project's assignment list on data sets with projects ("1kp", "1Mp": one
// project per 200 assignments, links of 3 assignments in 10): the list's first page as the window
// opens it (presenter made, tables opened, access rule R7 checked per project) for a System
// Administrator and for a General User, beside the keyset query of that page on a plain SQLite
// connection (for the General User with the rule in SQL); and the project form's list (links of
// the project read by number, each joined with its assignment, sorted by due date) for the project
// of median size and the largest, beside one raw join.
//   tp_projects_bench [--tp_sizes=1kp,1Mp] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench_station.h"
#include "bench_support.h"
#include "projects/project_form.h"
#include "projects/project_list.h"
#include "store/casefold.h"
#include "users/access.h"

namespace tp::bench {
namespace {

using store::TableId;
using store::Value;

constexpr int kPage = 20;
constexpr auto kGeneralUser = static_cast<Byte>(users::AccessLevel::GeneralUser);
constexpr auto kSystemAdministrator = static_cast<Byte>(users::AccessLevel::SystemAdministrator);

void browseFirstPage(benchmark::State& state, Station& station) {
    listFirstPage(state, station, kPage, [&station] {
        return projects::makeProjectList(station.session, station.windows, {});
    });
}

// The first page of PROJECT in name order; for a General User only the projects rule R7 shows
// (Open ones, the user's Private ones, Limited ones the user is a PROJUSER of). The PROJUSER test
// repeats the keep predicate of PRU:NUMBERUSER_KEY so that SQLite may search its partial index, as
// the view's keyed get does (without it, it scans PROJUSER for every Limited project).
void browseFirstPageRaw(benchmark::State& state, DataSet& set, const std::string& user) {
    const store::TableDef& def = store::tableDef(TableId::Project);
    std::string where = "NOT (\"Name\" = '')";
    std::vector<Value> params;
    if (!user.empty()) {
        where +=
            " AND (\"Type\" NOT IN ('Private', 'Limited') OR (\"Type\" = 'Private' AND "
            "\"_f_User\" = ?) OR (\"Type\" = 'Limited' AND EXISTS (SELECT 1 FROM "
            "main.\"PROJUSER\" u WHERE NOT (u.\"ProjNumber\" = 0 AND u.\"User\" = '') AND "
            "u.\"ProjNumber\" = p.\"ProjNumber\" AND u.\"_f_User\" = ?)))";
        params = {store::foldCase(user), store::foldCase(user)};
    }
    RawStatement page(set.raw.get(), "SELECT " + selectList(def) + " FROM main.\"" +
                                         def.storedName + "\" p WHERE " + where +
                                         " ORDER BY \"_f_Name\", \"_rid\" LIMIT " +
                                         std::to_string(kPage));
    int rows = 0;
    for (auto _ : state)
        rows = page.run(params);
    benchmark::DoNotOptimize(page.checksum());
    state.counters["rows"] = rows;
}

void projectList(benchmark::State& state, DataSet& set, Long project) {
    std::vector<projects::ProjectAssignmentRow> rows;
    for (auto _ : state) {
        if (store::Error e =
                projects::readProjectAssignments(*set.store, project, false, true, rows)) {
            state.SkipWithError(e.describe().c_str());
            return;
        }
        projects::sortProjectAssignments(rows, projects::ProjectSort::DueDate);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

void projectListRaw(benchmark::State& state, DataSet& set, Long project) {
    const store::TableDef& links = store::tableDef(TableId::ProjAssgn);
    const store::TableDef& assignments = store::tableDef(TableId::Assignment);
    // Every column of the links, and of the assignments those the list shows, sorts by and
    // checks, as the window reads them.
    std::string columns;
    for (int slot = 0; slot < links.valueCount; ++slot)
        columns +=
            std::string(columns.empty() ? "" : ", ") + "l.\"" + links.columnName(slot) + "\"";
    for (const char* shown : {"AssignNumber", "Name", "Person", "UserName", "Priority", "DueDate",
                              "CloseDate", "Secondary"})
        columns += std::string(", a.\"") + shown + "\"";
    RawStatement read(set.raw.get(),
                      "SELECT l.\"_rid\", a.\"_rid\", " + columns + " FROM main.\"" +
                          links.storedName + "\" l JOIN main.\"" + assignments.storedName +
                          "\" a ON a.\"AssignNumber\" = l.\"AssignNumber\" AND NOT "
                          "(a.\"AssignNumber\" = 0) WHERE NOT (l.\"ProjNumber\" = 0) AND "
                          "l.\"ProjNumber\" = ? ORDER BY a.\"DueDate\", a.\"Priority\", "
                          "a.\"_f_Person\"");
    int rows = 0;
    for (auto _ : state)
        rows = read.run({std::int64_t{project}});
    benchmark::DoNotOptimize(read.checksum());
    state.counters["rows"] = rows;
}

// The number of the project whose link count is at `fraction` of the projects ordered by it.
Long projectBySize(DataSet& set, double fraction) {
    RawStatement count(set.raw.get(), "SELECT count(DISTINCT \"ProjNumber\") FROM main.PROJASSG");
    std::vector<std::int64_t> n;
    count.run({}, &n);
    const auto offset = std::min<std::int64_t>(
        static_cast<std::int64_t>(static_cast<double>(n.front()) * fraction), n.front() - 1);
    RawStatement pick(set.raw.get(),
                      "SELECT \"ProjNumber\" FROM main.PROJASSG GROUP BY \"ProjNumber\" ORDER BY "
                      "count(*), \"ProjNumber\" LIMIT 1 OFFSET " +
                          std::to_string(offset));
    std::vector<std::int64_t> number;
    pick.run({}, &number);
    return static_cast<Long>(number.front());
}

struct Benchmarks {
    std::vector<std::unique_ptr<DataSet>> sets;
    std::filesystem::path config;
    std::vector<std::unique_ptr<Station>> stations;

    void add(DataSet& set) {
        const auto reg = [&set](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(("BM_Projects/" + name + "/" + set.label).c_str(), fn)
                ->Unit(benchmark::kMicrosecond);
        };
        const std::vector<std::string> users = userNames(*set.store);
        for (const auto& [who, user, access] :
             {std::tuple{"admin", users.front(), kSystemAdministrator},
              std::tuple{"general", users[users.size() / 2], kGeneralUser}}) {
            Station* st = stations
                              .emplace_back(std::make_unique<Station>(*set.store, config, user,
                                                                      access, set.options.today))
                              .get();
            reg(std::string("browse/") + who + "/view",
                [st](benchmark::State& s) { browseFirstPage(s, *st); });
            const std::string ruled = access == kSystemAdministrator ? "" : user;
            reg(std::string("browse/") + who + "/raw",
                [&set, ruled](benchmark::State& s) { browseFirstPageRaw(s, set, ruled); });
        }
        for (const auto& [which, fraction] :
             {std::pair{"median", 0.5}, std::pair{"largest", 1.0}}) {
            const Long project = projectBySize(set, fraction);
            reg(std::string("projectList/") + which + "/view",
                [&set, project](benchmark::State& s) { projectList(s, set, project); });
            reg(std::string("projectList/") + which + "/raw",
                [&set, project](benchmark::State& s) { projectListRaw(s, set, project); });
        }
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    using namespace tp::bench;
    std::string sizes = takeSizesFlag(argc, argv);
    if (sizes == "1k,1M") sizes = "1kp,1Mp";  // the flag's default: the same sizes with projects
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Benchmarks all;
    all.config = std::filesystem::temp_directory_path() / "tp-projects-bench";
    std::filesystem::create_directories(all.config);
    const auto open = [](DataSet& set) {
        for (TableId t : {TableId::Project, TableId::ProjUser})
            if (tp::store::Error e = set.store->open(t)) throw std::runtime_error(e.describe());
    };
    if (!openDataSets(sizes, all.sets, open, "tp_projects_bench")) return 1;
    try {
        for (auto& set : all.sets)
            all.add(*set);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_projects_bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(all.config);
    return 0;
}
