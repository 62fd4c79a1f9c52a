// List window benchmarks: the page model's movements (page down, page up, bottom, locate) on the
// people list in short-name order and on ASSIGNMENT in due-date order, each beside the same keyset
// page queries run on a plain SQLite connection and walked the same way ("raw"), the floor a
// movement stands on. A record check accepting 1% of the assignments shows what a sparse check
// costs against reading as many rows raw. Page size 20, as a list window of usual height shows.
//   tp_list_bench [--tp_sizes=1k,1M] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "store/casefold.h"
#include "views/page_model.h"

namespace tp::bench {
namespace {

using store::Error;
using store::Row;
using store::StoredRow;
using store::TableId;
using store::Value;
using views::Movement;
using views::PageModel;

constexpr int kPage = 20;
constexpr int kSamples = 1000;      // records whose key values the locate benchmark cycles through
constexpr int kCheckModulus = 100;  // the sparse check accepts assignment numbers divisible by it

// The parameters the store binds for a page from a record (values and rowid) or from key values,
// for keys whose components all run ascending (one row-value comparison).
std::vector<Value> keyParams(const store::TableDef& def, const store::KeyDef& key,
                             const StoredRow& anchor, bool withRowid) {
    std::vector<Value> params;
    for (const auto& c : key.components) {
        const store::FieldDef& f = def.fields[static_cast<std::size_t>(c.field)];
        if (c.descending) throw std::runtime_error(key.name + ": a descending component");
        const Value& v = anchor.row.values[static_cast<std::size_t>(f.slot)];
        if (f.type == store::FieldType::String && !key.caseSensitive)
            params.emplace_back(store::foldCase(std::get<std::string>(v)));
        else
            params.push_back(v);
    }
    if (withRowid) params.emplace_back(std::in_place_type<std::int64_t>, anchor.stamp.pos.id);
    return params;
}

// The raw side of one list: the page queries the store runs, walked the way the model walks them
// (each page continuing from the last row read), so that both sides read the same parts of the
// file; a side that read one page over and over would find it in the cache.
struct RawList {
    const store::TableDef* def = nullptr;
    const store::KeyDef* key = nullptr;
    int width = kPage;  // rows a forward page reads
    RawStatement start, after, end, before, values;
    std::vector<Value> next;                  // the last row's key values and rowid
    std::vector<std::vector<Value>> samples;  // key values to locate at
    std::size_t sample = 0;
    std::int64_t checksum = 0;

    // Runs one page query, reading every column as the store does, and keeps where it ended.
    int page(RawStatement& st, const std::vector<Value>& params) {
        st.bind(params);
        sqlite3_stmt* h = st.handle();
        int rows = 0;
        while (sqlite3_step(h) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(h); ++c)
                checksum += sqlite3_column_type(h, c) == SQLITE_INTEGER
                                ? sqlite3_column_int64(h, c)
                                : sqlite3_column_bytes(h, c);
            next.clear();
            for (const auto& comp : key->components) {
                const store::FieldDef& f = def->fields[static_cast<std::size_t>(comp.field)];
                const int column = 2 + f.slot;
                if (f.type != store::FieldType::String) {
                    next.emplace_back(std::in_place_type<std::int64_t>,
                                      sqlite3_column_int64(h, column));
                    continue;
                }
                std::string text(reinterpret_cast<const char*>(sqlite3_column_text(h, column)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(h, column)));
                next.emplace_back(key->caseSensitive ? std::move(text) : store::foldCase(text));
            }
            next.emplace_back(std::in_place_type<std::int64_t>, sqlite3_column_int64(h, 0));
        }
        sqlite3_reset(h);
        return rows;
    }
};

struct ListCase {
    std::string name;  // "PEOPLE/SHORT_KEY/all/1M"
    DataSet* set = nullptr;
    std::unique_ptr<PageModel> model;
    std::vector<Row> samples;  // key values to locate at
    std::size_t next = 0;
    RawList raw;
};

RawStatement rawFor(ListCase& lc, store::Cursor& c, bool forward, int n) {
    return RawStatement(lc.set->raw.get(), lc.set->store->pageSql(c, forward, n));
}

// Builds the model and the raw statements of one list, and checks that the raw page after the
// anchor holds the records the store reads there.
std::unique_ptr<ListCase> prepare(DataSet& set, TableId table, const char* key,
                                  std::function<bool(const Row&)> check, const char* label) {
    auto lc = std::make_unique<ListCase>();
    lc->set = &set;
    lc->name =
        std::string(store::tableDef(table).label) + "/" + key + "/" + label + "/" + set.label;
    const store::TableDef& def = store::tableDef(table);
    const store::KeyDef& keyDef = *def.findKey(key);
    RawList& raw = lc->raw;
    raw.def = &def;
    raw.key = &keyDef;
    std::int64_t count = 0;
    if (Error e = set.store->count(table, count)) throw std::runtime_error(e.describe());
    std::uint64_t x = 4242;
    for (int i = 0; i < kSamples; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        StoredRow r;
        const store::Position at{1 + static_cast<std::int64_t>((x >> 33) % count)};
        if (set.store->getAt(table, at, r.row, &r.stamp)) continue;
        raw.samples.push_back(keyParams(def, keyDef, r, false));
        lc->samples.push_back(std::move(r.row));
    }
    StoredRow anchor;
    if (Error e = set.store->getAt(table, store::Position{count / 2}, anchor.row, &anchor.stamp))
        throw std::runtime_error(lc->name + ": anchor: " + e.describe());

    // As many rows as a sparse check reads to fill one page.
    raw.width = check ? kPage * kCheckModulus : kPage;
    store::Cursor c(store::ReadOrder{table, key});
    raw.start = rawFor(*lc, c, true, raw.width);
    set.store->setToRecord(c, anchor);
    raw.after = rawFor(*lc, c, true, raw.width);
    raw.before = rawFor(*lc, c, false, kPage);
    set.store->setToValues(c, anchor.row);
    raw.values = rawFor(*lc, c, true, kPage);
    set.store->setToEnd(c);
    raw.end = rawFor(*lc, c, false, kPage);

    std::vector<StoredRow> page;
    set.store->setToRecord(c, anchor);
    if (Error e = set.store->nextPage(c, raw.width, page)) throw std::runtime_error(e.describe());
    std::vector<std::int64_t> fromStore, fromRaw;
    for (const auto& r : page)
        fromStore.push_back(r.stamp.pos.id);
    raw.after.run(keyParams(def, keyDef, anchor, true), &fromRaw);
    if (fromStore != fromRaw)
        throw std::runtime_error(lc->name + ": the raw query returns other records than the store");

    lc->model = std::make_unique<PageModel>(
        *set.store, views::ListDefinition{table, {{"", key, {}, -1, false, {}}}, std::move(check)},
        store::FilterBindings{});
    lc->model->setPageSize(kPage);
    lc->model->open();
    if (!lc->model->takeProblems().empty() || lc->model->empty())
        throw std::runtime_error(lc->name + ": the list does not fill");
    return lc;
}

// Repeats a movement; where it runs into the end of the list the page is put back at the other
// end outside the timing.
void moveModel(benchmark::State& state, ListCase& lc, Movement m) {
    PageModel& model = *lc.model;
    const bool down = m == Movement::PageDown;
    model.move(down ? Movement::Top : Movement::Bottom);
    for (auto _ : state) {
        model.move(m);
        if (m != Movement::Bottom && model.thumb() == (down ? 100 : 0)) {
            state.PauseTiming();
            model.move(down ? Movement::Top : Movement::Bottom);
            state.ResumeTiming();
        }
        if (!model.takeProblems().empty()) {
            state.SkipWithError("read failed");
            break;
        }
    }
}

void locateModel(benchmark::State& state, ListCase& lc) {
    for (auto _ : state) {
        lc.model->locate(lc.samples[lc.next++ % lc.samples.size()]);
        benchmark::DoNotOptimize(lc.model->current());
    }
}

// The raw pages of the same movements, with the same restart outside the timing.
void moveRaw(benchmark::State& state, RawList& raw, Movement m) {
    const bool down = m == Movement::PageDown;
    const int wanted = down ? raw.width : kPage;
    raw.page(down ? raw.start : raw.end, {});
    for (auto _ : state) {
        if (m == Movement::Bottom) {
            raw.page(raw.end, {});
        } else if (raw.page(down ? raw.after : raw.before, raw.next) < wanted) {
            state.PauseTiming();
            raw.page(down ? raw.start : raw.end, {});
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(raw.checksum);
}

void locateRaw(benchmark::State& state, RawList& raw) {
    for (auto _ : state)
        raw.page(raw.values, raw.samples[raw.sample++ % raw.samples.size()]);
    benchmark::DoNotOptimize(raw.checksum);
}

std::int64_t sizeOf(const std::string& label) {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(label, &used);
    const std::string unit = label.substr(used);
    if (unit == "k") return n * 1000;
    if (unit == "M") return n * 1'000'000;
    if (unit.empty()) return n;
    throw std::runtime_error("unknown data set size " + label);
}

struct Benchmarks {
    std::vector<std::unique_ptr<DataSet>> sets;
    std::vector<std::unique_ptr<ListCase>> cases;

    void add(std::unique_ptr<ListCase> lc, bool sparse) {
        ListCase* c = cases.emplace_back(std::move(lc)).get();
        const auto reg = [c](const std::string& op, auto fn) {
            benchmark::RegisterBenchmark(("BM_List/" + c->name + "/" + op).c_str(), fn);
        };
        const std::vector<Movement> moves =
            sparse ? std::vector{Movement::PageDown}
                   : std::vector{Movement::PageDown, Movement::PageUp, Movement::Bottom};
        for (const Movement m : moves) {
            const std::string op = m == Movement::PageDown ? "PageDown"
                                   : m == Movement::PageUp ? "PageUp"
                                                           : "Bottom";
            reg(op + "/model", [c, m](benchmark::State& s) { moveModel(s, *c, m); });
            reg(op + "/raw", [c, m](benchmark::State& s) { moveRaw(s, c->raw, m); });
        }
        if (sparse) return;
        reg("Locate/model", [c](benchmark::State& s) { locateModel(s, *c); });
        reg("Locate/raw", [c](benchmark::State& s) { locateRaw(s, c->raw); });
    }

    void prepare(DataSet& set) {
        if (Error e = set.store->open(TableId::People)) throw std::runtime_error(e.describe());
        add(bench::prepare(set, TableId::People, "SHORT_KEY", {}, "all"), false);
        if (set.label == "1k") return;
        add(bench::prepare(set, TableId::Assignment, "DUEDATE_KEY", {}, "all"), false);
        const int number = store::tableDef(TableId::Assignment).findField("AssignNumber");
        const int slot = store::tableDef(TableId::Assignment).fields[number].slot;
        const auto onePercent = [slot](const Row& r) {
            return std::get<std::int64_t>(r.values[static_cast<std::size_t>(slot)]) %
                       kCheckModulus ==
                   0;
        };
        add(bench::prepare(set, TableId::Assignment, "DUEDATE_KEY", onePercent, "check1pct"), true);
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    std::string sizes = "1k,1M";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--tp_sizes="))
            sizes = std::string(arg.substr(11));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    try {
        std::string_view list = sizes;
        while (!list.empty()) {
            const auto comma = list.find(',');
            const std::string label(list.substr(0, comma));
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            auto set = std::make_unique<tp::bench::DataSet>();
            if (auto e = tp::bench::openDataSet(*set, label, tp::bench::sizeOf(label))) {
                std::fprintf(stderr, "data set %s: %s\n", label.c_str(), e.describe().c_str());
                return 1;
            }
            all.prepare(*set);
            all.sets.push_back(std::move(set));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tp_list_bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
