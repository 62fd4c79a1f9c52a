// Generation of large, realistic data folders for the benchmarks: people, assignments, reminders
// and a few users, written through the real Store API in batched transactions. Every value comes
// from one seeded generator, so a seed and a reference day always give the same folder. Projects
// and their links are an optional step with a generator of their own: added later to a folder
// made without them, they are the same as when generated with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "store/error.h"
#include "store/store.h"

namespace tp::bench {

struct GenerateOptions {
    std::filesystem::path folder;  // created when missing; must not hold data files yet
    std::int64_t assignments = 1'000'000;
    std::int64_t people = 100'000;
    std::int64_t reminders = 200'000;
    int users = 200;     // USERS records (encrypted, small by design)
    int names = 10'000;  // distinct names that user and person fields draw from
    std::uint64_t seed = 20240611;
    std::int32_t today = 0;  // day number the dates spread around; 0 takes the current date
    // Optional step (0: none, and the options' description stays that of a folder without them):
    // PROJECT records (about 1 in 5 Limited, with PROJUSER users) and PROJASSGN links of
    // assignments to them, a few projects holding many links.
    std::int64_t projects = 0;
    std::int64_t links = 0;
    int batch = 100'000;     // records per transaction
    int cacheMb = 1024;      // page cache of the generating connection; 0 keeps SQLite's default
    bool memoryTemp = true;  // statement journals in memory instead of temporary files
};

// Wall-clock seconds spent on each table, and in all.
struct GenerateTimes {
    double users = 0, people = 0, assignments = 0, reminders = 0, projects = 0, total = 0;
};

// Day number (day 0 = 28 December 1800) of the current local date.
std::int32_t currentDayNumber();

// One line describing the options that shape the data; equal lines mean equal folders.
std::string describe(const GenerateOptions& options);

// Creates every table in the folder and fills USERS, PEOPLE, ASSIGNMENT and REMINDER. Progress
// lines ("ASSIGNMENT 120000/1000000") go to `progress` when given.
store::Error generateDataFolder(const GenerateOptions& options, GenerateTimes& times,
                                const std::function<void(std::string_view)>& progress = {});

// Adds the options' projects, their PROJUSER users and links to a folder's open store, as
// generateDataFolder does: the folder must hold the assignments and names of the same options.
store::Error addProjects(store::Store& store, const GenerateOptions& options,
                         const std::function<void(std::string_view)>& progress = {});

}  // namespace tp::bench
