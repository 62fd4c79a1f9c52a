// tp_generate: writes a realistic data folder for benchmarks and manual trials, through the real
// store. Same seed and reference day give the same folder; the time taken per table is printed.
//   tp_generate --folder DIR [--assignments N] [--people N] [--reminders N] [--users N]
//               [--names N] [--seed S] [--today DAYNUMBER] [--batch N] [--cache-mb N]
//               [--memory-temp 0|1] [--projects N --links N]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "datagen.h"

namespace {

// Succeeds only when the whole text is a number that fits in T: "12x" stops at 'x' and fails,
// empty text or a value out of T's range gives an error code, so each bad value is reported
// instead of taken in part.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Prints the synopsis and returns 2, the exit status main uses for any malformed command line.
int usage() {
    std::fprintf(stderr,
                 "usage: tp_generate --folder DIR [--assignments N] [--people N] "
                 "[--reminders N]\n"
                 "                   [--users N] [--names N] [--seed S] [--today DAYNUMBER] "
                 "[--batch N] [--cache-mb N] [--memory-temp 0|1]\n"
                 "                   [--projects N --links N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tp::bench::GenerateOptions o;
    // Parsed unsigned, so "-1" is rejected by from_chars, and the check below allows only 0 or 1.
    unsigned memoryTemp = 1;
    // Arguments are read as flag and value pairs, two at a time; a flag given twice keeps its last
    // value.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A flag left at the end with no value fails here, before any value is read.
        if (i + 1 >= argc) return usage();
        // From here on i indexes the value, so the error message below finds the flag at i - 1.
        std::string_view value = argv[++i];
        bool ok = true;
        // Flag names are compared exactly; anything unknown ends in usage.
        if (arg == "--folder")
            o.folder = std::string(value);
        else if (arg == "--assignments")
            ok = parseNumber(value, o.assignments);
        else if (arg == "--people")
            ok = parseNumber(value, o.people);
        else if (arg == "--reminders")
            ok = parseNumber(value, o.reminders);
        else if (arg == "--users")
            ok = parseNumber(value, o.users);
        else if (arg == "--names")
            ok = parseNumber(value, o.names);
        else if (arg == "--seed")
            ok = parseNumber(value, o.seed);
        else if (arg == "--today")
            ok = parseNumber(value, o.today);
        else if (arg == "--projects")
            ok = parseNumber(value, o.projects);
        else if (arg == "--links")
            ok = parseNumber(value, o.links);
        else if (arg == "--batch")
            ok = parseNumber(value, o.batch);
        else if (arg == "--cache-mb")
            ok = parseNumber(value, o.cacheMb);
        else if (arg == "--memory-temp")
            ok = parseNumber(value, memoryTemp) && memoryTemp <= 1;
        else
            return usage();
        if (!ok) {
            std::fprintf(stderr, "tp_generate: %s needs a whole number, not '%s'\n", argv[i - 1],
                         argv[i]);
            return 2;
        }
    }
    // The folder is the one required flag.
    if (o.folder.empty()) return usage();
    o.memoryTemp = memoryTemp == 1;
    // Resolved before describe, so the printed line names the real reference day and can be used
    // to regenerate the same folder.
    if (o.today == 0) o.today = tp::bench::currentDayNumber();

    std::printf("generating %s into %s\n", tp::bench::describe(o).c_str(), o.folder.c_str());
    std::fflush(stdout);
    tp::bench::GenerateTimes t;
    // Each line is flushed so progress shows at once even when stdout is piped.
    auto progress = [](std::string_view line) {
        std::printf("  %.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    };
    tp::store::Error e = tp::bench::generateDataFolder(o, t, progress);
    // A true Error means generation failed; its description goes to stderr with exit status 1.
    if (e) {
        std::fprintf(stderr, "tp_generate: %s\n", e.describe().c_str());
        return 1;
    }
    std::printf(
        "USERS %.2f s, PEOPLE %.2f s, ASSIGNMENT %.2f s, REMINDER %.2f s, projects %.2f s; "
        "total %.2f s\n",
        t.users, t.people, t.assignments, t.reminders, t.projects, t.total);
    return 0;
}
