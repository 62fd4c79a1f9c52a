// Generation of large, realistic data folders for the benchmarks: people, assignments, reminders
// and a few users, written through the real Store API in batched transactions. Every value comes
// from one seeded generator, so a seed and a reference day always give the same folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "store/error.h"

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
    int batch = 100'000;     // records per transaction
    int cacheMb = 1024;      // page cache of the generating connection; 0 keeps SQLite's default
    bool memoryTemp = true;  // statement journals in memory instead of temporary files
};

// Wall-clock seconds spent on each table, and in all.
struct GenerateTimes {
    double users = 0, people = 0, assignments = 0, reminders = 0, total = 0;
};

// Day number (day 0 = 28 December 1800) of the current local date.
std::int32_t currentDayNumber();

// One line describing the options that shape the data; equal lines mean equal folders.
std::string describe(const GenerateOptions& options);

// Creates every table in the folder and fills USERS, PEOPLE, ASSIGNMENT and REMINDER. Progress
// lines ("ASSIGNMENT 120000/1000000") go to `progress` when given.
store::Error generateDataFolder(const GenerateOptions& options, GenerateTimes& times,
                                const std::function<void(std::string_view)>& progress = {});

}  // namespace tp::bench
