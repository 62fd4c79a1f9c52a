// List window benchmarks: the page model's movements (page down, page up, bottom, locate) on the
// people list in short-name order and on ASSIGNMENT in due-date order, and the "Assignments Due
// Now" window of a user (first page and page down in its tabs, its opening, and Conclude through
// the list). Each movement stands beside the same keyset page queries run on a plain SQLite
// connection and walked the same way ("raw"), the floor it stands on; both sides read every column
// into values (numbers as integers, texts as strings) in rows they keep from page to page. A record
// check accepting 1% of the assignments shows what a sparse check costs against reading as many
// rows raw. Page size 20, as a list window of usual height shows. Due Now runs on a copy of each
// data set: it adds the settings record the program adds at its first start, and Conclude writes.
//   tp_list_bench [--tp_sizes=1k,1M] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assign/conclude.h"
#include "bench_station.h"
#include "bench_support.h"
#include "shell/startup.h"
#include "store/casefold.h"
#include "views/due_now.h"
#include "views/page_model.h"

namespace tp::bench {
namespace {

using store::Error;
using store::Row;
using store::StoredRow;
using store::TableId;
using store::Value;
using views::ListPresenter;
using views::Movement;
using views::PageModel;

constexpr int kPage = 20;
constexpr int kSamples = 1000;      // records whose key values the locate benchmark cycles through
constexpr int kCheckModulus = 100;  // the sparse check accepts assignment numbers divisible by it

// The raw side of one list: the page queries the store runs, walked the way the model walks them
// (each page continuing from the last row read), so that both sides read the same parts of the
// file; a side that read one page over and over would find it in the cache.
struct RawList {
    const store::TableDef* def = nullptr;
    const store::KeyDef* key = nullptr;
    // What the store binds first in each branch of a page query, as it binds it: the filter's
    // values; in a read through slices one branch per slice, each with the filter's values, its
    // own values and those of the slices before it. A page from a record or key values adds the
    // key values (and rowid) to every branch.
    std::vector<std::vector<Value>> heads;
    int seekFrom = 0;           // key components a sliced page leaves out of its seek: the
                                // leading ones its paths fix to a value
    std::vector<Value> filter;  // every head, for a page from either end
    int width = kPage;          // rows a forward page reads
    RawStatement start, after, end, before, values;
    std::vector<Value> next;                  // the parameters of a page after the last row read
    std::vector<std::vector<Value>> samples;  // the parameters of pages at key values to locate at
    std::size_t sample = 0;

    void init(const store::TableDef& d, const char* keyName,
              std::vector<std::vector<Value>> branchHeads,
              const store::AccessPath* path = nullptr) {
        def = &d;
        key = d.findKey(keyName);
        seekFrom = 0;
        while (path && seekFrom < static_cast<int>(key->components.size()) &&
               std::any_of(path->when.begin(), path->when.end(), [&](const auto& w) {
                   return w.field == key->components[static_cast<std::size_t>(seekFrom)].field;
               }))
            ++seekFrom;
        for (const auto& c : key->components)
            if (c.descending) throw std::runtime_error(key->name + ": a descending component");
        heads = std::move(branchHeads);
        filter.clear();
        for (const auto& h : heads)
            filter.insert(filter.end(), h.begin(), h.end());
        next = filter;
    }
    // Appends what the store binds for a page from a record (`slots`: its values in slot order)
    // of a key whose components all run ascending: the key values (text folded for a
    // case-insensitive key) and, after a record, its rowid.
    void appendKey(const Value* slots, const std::int64_t* rowid, std::vector<Value>& out) const {
        for (std::size_t i = static_cast<std::size_t>(seekFrom); i < key->components.size(); ++i) {
            const store::FieldDef& f =
                def->fields[static_cast<std::size_t>(key->components[i].field)];
            const Value& v = slots[f.slot];
            if (f.type == store::FieldType::String && !key->caseSensitive)
                out.emplace_back(store::foldCase(std::get<std::string>(v)));
            else
                out.push_back(v);
        }
        if (rowid) out.emplace_back(std::in_place_type<std::int64_t>, *rowid);
    }
    // The parameters of a page from a record (`slots`: its values in slot order).
    void paramsAt(const Value* slots, const std::int64_t* rowid, std::vector<Value>& out) const {
        out.clear();
        for (const auto& h : heads) {
            out.insert(out.end(), h.begin(), h.end());
            appendKey(slots, rowid, out);
        }
    }
    std::vector<Value> paramsAt(const StoredRow& r, bool withRowid) const {
        std::vector<Value> params;
        paramsAt(r.row.values.data(), withRowid ? &r.stamp.pos.id : nullptr, params);
        return params;
    }
    // Runs one page query and keeps where it ended, as the store's cursor does.
    int page(RawStatement& st, const std::vector<Value>& params) {
        const int rows = st.run(params);
        if (rows == 0) return 0;
        const std::vector<Value>& last = st.rows().back();
        paramsAt(last.data() + 2, &std::get<std::int64_t>(last[0]), next);
        return rows;
    }
};

// One list: its page (alone, or inside a window's presenter whose movements then go through the
// presenter as the window's do) and its raw side.
struct ListCase {
    std::string name;  // "PEOPLE/SHORT_KEY/all/1M"
    std::unique_ptr<PageModel> ownModel;
    PageModel* model = nullptr;
    ListPresenter* list = nullptr;
    int tab = 0;                                  // the window's tab the case reads in
    const RecordingPrompter* prompter = nullptr;  // the window's station, when there is one
    std::vector<Row> samples;                     // key values to locate at
    std::size_t next = 0;
    RawList raw;

    // Puts a window shared by several cases in this case's tab.
    void enter() const {
        if (list && list->model().order() != tab) list->selectOrder(tab);
    }
    void move(Movement m) const {
        if (list)
            list->move(m);
        else
            model->move(m);
    }
    // What went wrong since the last call; empty when nothing did.
    std::string problem() const {
        if (prompter) return prompter->last;
        const auto problems = model->takeProblems();
        return problems.empty() ? std::string() : problems.front().error.describe();
    }
};

// The raw statements of a list over `cursor` (its order, filter and bindings), anchored at
// `anchor` for the pages that continue from a record or start at key values.
void prepareRaw(ListCase& lc, DataSet& set, store::Cursor& cursor, const StoredRow& anchor,
                int width) {
    store::Store& s = *set.store;
    const auto statement = [&](bool forward, int n) {
        return RawStatement(set.raw.get(), s.pageSql(cursor, forward, n));
    };
    RawList& raw = lc.raw;
    raw.width = width;
    s.setToStart(cursor);
    raw.start = statement(true, width);
    s.setToRecord(cursor, anchor);
    raw.after = statement(true, width);
    raw.before = statement(false, kPage);
    s.setToValues(cursor, anchor.row);
    raw.values = statement(true, kPage);
    s.setToEnd(cursor);
    raw.end = statement(false, kPage);
    // Both sides must read the same records after the anchor.
    std::vector<StoredRow> page;
    s.setToRecord(cursor, anchor);
    std::vector<std::int64_t> fromStore, fromRaw;
    if (Error e = s.nextPage(cursor, width, page); e && e.code != store::kEndOfFile)
        throw std::runtime_error(lc.name + ": " + e.describe());
    for (const auto& r : page)
        fromStore.push_back(r.stamp.pos.id);
    raw.after.run(raw.paramsAt(anchor, true), &fromRaw);
    if (fromStore != fromRaw)
        throw std::runtime_error(lc.name + ": the raw query returns other records than the store");
}

// Records of the table spread over it (by position), for locating and anchoring.
std::vector<StoredRow> spreadRecords(store::Store& s, TableId table, int n) {
    std::int64_t count = 0;
    if (Error e = s.count(table, count)) throw std::runtime_error(e.describe());
    std::vector<StoredRow> out;
    std::uint64_t x = 4242;
    for (int i = 0; i < n; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        StoredRow r;
        const store::Position at{1 + static_cast<std::int64_t>((x >> 33) % count)};
        if (!s.getAt(table, at, r.row, &r.stamp)) out.push_back(std::move(r));
    }
    return out;
}

// A page model over one key of a table, with an optional record check.
std::unique_ptr<ListCase> preparePlain(DataSet& set, TableId table, const char* key,
                                       std::function<bool(const Row&)> check, const char* label) {
    auto lc = std::make_unique<ListCase>();
    const store::TableDef& def = store::tableDef(table);
    lc->name = def.label + "/" + key + "/" + label + "/" + set.label;
    lc->raw.init(def, key, {{}});
    for (StoredRow& r : spreadRecords(*set.store, table, kSamples)) {
        lc->raw.samples.push_back(lc->raw.paramsAt(r, false));
        lc->samples.push_back(std::move(r.row));
    }
    std::int64_t count = 0;
    set.store->count(table, count);
    StoredRow anchor;
    if (Error e = set.store->getAt(table, store::Position{count / 2}, anchor.row, &anchor.stamp))
        throw std::runtime_error(lc->name + ": anchor: " + e.describe());
    store::Cursor cursor(store::ReadOrder{table, key});
    // As many rows as a sparse check reads to fill one page.
    prepareRaw(*lc, set, cursor, anchor, check ? kPage * kCheckModulus : kPage);

    views::SortOrder order;
    order.key = key;
    lc->ownModel = std::make_unique<PageModel>(
        *set.store, views::ListDefinition{table, {order}, std::move(check)},
        store::FilterBindings{});
    lc->model = lc->ownModel.get();
    lc->model->setPageSize(kPage);
    lc->model->open();
    if (!lc->problem().empty() || lc->model->empty())
        throw std::runtime_error(lc->name + ": the list does not fill");
    return lc;
}

// How many rows a movement brought onto the page: the rows past the one that was at the edge it
// moved from (all of them when that row left the page).
int rowsMoved(const PageModel& model, store::Position edge, bool down) {
    const auto& rows = model.rows();
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i)
        if (rows[static_cast<std::size_t>(i)].stamp.pos == edge) return down ? n - 1 - i : i;
    return n;
}

// How many page-down steps lead from the top of the list to its end (the last one moving less
// than a page), at most 1000.
int pageDownCycle(const ListCase& lc) {
    lc.enter();
    lc.move(Movement::Top);
    int steps = 0;
    while (steps < 1000 && !lc.model->empty()) {
        const store::Position edge = lc.model->rows().back().stamp.pos;
        lc.move(Movement::PageDown);
        ++steps;
        if (rowsMoved(*lc.model, edge, true) < kPage) break;
    }
    lc.move(Movement::Top);
    return steps;
}

// Repeats a movement; where it runs into the end of the list (moves less than a page) the page is
// put back at the other end outside the timing.
void moveModel(benchmark::State& state, ListCase& lc, Movement m) {
    const bool down = m == Movement::PageDown;
    const bool paging = down || m == Movement::PageUp;
    lc.enter();
    lc.move(down || m == Movement::Top ? Movement::Top : Movement::Bottom);
    for (auto _ : state) {
        const auto& rows = lc.model->rows();
        const store::Position edge = rows.empty() ? store::Position{}
                                     : down       ? rows.back().stamp.pos
                                                  : rows.front().stamp.pos;
        lc.move(m);
        if (paging && rowsMoved(*lc.model, edge, down) < kPage) {
            state.PauseTiming();
            lc.move(down ? Movement::Top : Movement::Bottom);
            state.ResumeTiming();
        }
        if (const std::string p = lc.problem(); !p.empty()) {
            state.SkipWithError(p.c_str());
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(lc.model->rows().size());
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
    int rows = raw.page(down || m == Movement::Top ? raw.start : raw.end, raw.filter);
    for (auto _ : state) {
        if (m == Movement::Top || m == Movement::Bottom) {
            rows = raw.page(m == Movement::Top ? raw.start : raw.end, raw.filter);
        } else if ((rows = raw.page(down ? raw.after : raw.before, raw.next)) < wanted) {
            state.PauseTiming();
            raw.page(down ? raw.start : raw.end, raw.filter);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(raw.start.checksum() + raw.after.checksum());
    state.counters["rows"] = rows;
}

void locateRaw(benchmark::State& state, RawList& raw) {
    for (auto _ : state)
        raw.page(raw.values, raw.samples[raw.sample++ % raw.samples.size()]);
    benchmark::DoNotOptimize(raw.values.checksum());
}

// ---- Assignments Due Now ----

// The window's tabs (its orders, in tab order) and their keys.
constexpr const char* kDueNowTabs[] = {"CLOSE_KEY", "DUEDATE_KEY", "PERSONPRIORITY_KEY",
                                       "NAME_KEY"};

std::string longDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// One user's Due Now window on a data set copy, open in one tab.
struct DueNowWindow {
    std::string label;  // "ordinary"
    std::string user;
    std::unique_ptr<Station> station;
    assign::RuleTexts texts;
    std::unique_ptr<ListPresenter> list;

    std::unique_ptr<ListPresenter> make() {
        return views::makeDueNowList(station->session, station->windows, texts, longDate);
    }
};

// How many assignments the user gave, was given, and has due now, for the report.
std::string describeShare(DataSet& set, const std::string& user, Long today) {
    RawStatement count(set.raw.get(),
                       "SELECT sum(\"UserName\" = ?1), sum(\"Person\" = ?1), "
                       "sum((\"UserName\" = ?1 OR \"Person\" = ?1) AND \"CloseDate\" = 0 AND "
                       "\"DueDate\" <= ?2), sum(\"CloseDate\" = 0 AND \"DueDate\" <= ?2), "
                       "count(*) FROM main.\"ASSIGNME\"");
    count.run({user, std::int64_t{today}});
    const auto& r = count.rows().front();
    const auto n = [&r](int i) { return std::to_string(std::get<std::int64_t>(r[i])); };
    return "gave " + n(0) + ", was given " + n(1) + ", due now " + n(2) + " of " + n(3) +
           " due now in all and " + n(4) + " assignments";
}

struct DueNowSet {
    DataSet copy;
    std::filesystem::path config;
    std::vector<std::unique_ptr<DueNowWindow>> windows;
};

// The user's window in tab `tab`, and the raw statements of that tab's pages with the window's
// filter and bindings; null when the user has nothing due.
std::unique_ptr<ListCase> prepareDueNowTab(DueNowSet& ds, DueNowWindow& w, int tab) {
    auto lc = std::make_unique<ListCase>();
    const char* key = kDueNowTabs[tab];
    lc->name = "DUENOW/" + std::string(key) + "/" + w.label + "/" + ds.copy.label;
    const store::TableDef& def = store::tableDef(TableId::Assignment);
    shell::Session& session = w.station->session;
    const store::FilterBindings bindings = session.filterBindings();
    const store::Filter filter = store::Filter::parse(views::dueNowFilter(false));
    std::string sql;
    std::vector<Value> filterValues;
    if (!filter.toSql(def, bindings, sql, filterValues))
        throw std::runtime_error(lc->name + ": the filter does not compile");
    // The window reads the user's slices: given to the user, then given by the user to others.
    std::vector<store::KeySlice> slices;
    std::vector<std::vector<Value>> heads;
    std::vector<Value> head = filterValues;
    for (const views::Slice& slice : views::dueNowSlices(key)) {
        slices.push_back({slice.path, {w.user}});
        heads.push_back(head);
        heads.back().insert(heads.back().begin() + static_cast<std::ptrdiff_t>(filterValues.size()),
                            w.user);
        head.emplace_back(w.user);  // the next branch leaves this slice's records out
    }
    lc->raw.init(def, key, std::move(heads), def.findPath(slices.front().path));
    store::Cursor cursor(store::ReadOrder{TableId::Assignment, key}, filter, bindings, slices);
    std::vector<StoredRow> first;
    ds.copy.store->setToStart(cursor);
    if (ds.copy.store->nextPage(cursor, 1, first)) {
        std::fprintf(stderr, "%s: the user has nothing due; left out\n", lc->name.c_str());
        return nullptr;
    }
    prepareRaw(*lc, ds.copy, cursor, first.front(), kPage);

    lc->list = w.list.get();
    lc->model = &w.list->model();
    lc->prompter = &w.station->prompter;
    lc->tab = tab;
    lc->enter();
    lc->model->setPageSize(kPage);
    lc->list->move(Movement::Top);
    if (!lc->problem().empty() || lc->model->empty())
        throw std::runtime_error(lc->name + ": the list does not fill: " + lc->problem());
    return lc;
}

// Opens the window (tables counted open, settings read, first page of the default tab) and
// closes it again, as a user does from the menu.
void openDueNow(benchmark::State& state, DueNowWindow& w) {
    for (auto _ : state) {
        auto list = w.make();
        list->model().setPageSize(kPage);
        if (!list->open()) {
            state.SkipWithError("the window does not open");
            return;
        }
        benchmark::DoNotOptimize(list->model().current());
        list->close();
    }
    if (!w.station->prompter.last.empty()) state.SkipWithError(w.station->prompter.last.c_str());
}

// The assignment Conclude works on and what it changes, so that it can be put back.
struct Concluded {
    StoredRow assignment;
    std::vector<Reminder> reminders;
    int row = 0;  // where it is on the first page
};

std::vector<Reminder> remindersOf(store::Store& s, Long number) {
    Reminder probe;
    probe.AssignNumber = number;
    store::Cursor c(store::ReadOrder{TableId::Reminder, "ASSIGNNUMBER_KEY"});
    s.setToValues(c, store::toRow(probe));
    std::vector<Reminder> found;
    StoredRow r;
    while (!s.next(c, r)) {
        Reminder rem = store::fromRow<Reminder>(r.row);
        if (rem.AssignNumber != number) break;
        found.push_back(rem);
    }
    return found;
}

// The first assignment on the first page that the user gave (so may conclude) and what it holds.
std::optional<Concluded> concludable(DataSet& set, ListPresenter& list, const std::string& user) {
    list.move(Movement::Top);
    const auto& rows = list.model().rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Assignment a = store::fromRow<Assignment>(rows[i].row);
        if (a.UserName != user) continue;
        Concluded c;
        c.row = static_cast<int>(i) + 1;
        if (Error e = set.store->getAt(TableId::Assignment, rows[i].stamp.pos, c.assignment.row,
                                       &c.assignment.stamp))
            throw std::runtime_error("conclude: " + e.describe());
        c.reminders = remindersOf(*set.store, a.AssignNumber);
        return c;
    }
    return std::nullopt;
}

// Writes the assignment back as it was and adds the reminders Conclude deleted.
void restore(store::Store& s, const Concluded& c) {
    store::Stamp now;
    Row current;
    if (Error e = s.getAt(TableId::Assignment, c.assignment.stamp.pos, current, &now))
        throw std::runtime_error("restore: " + e.describe());
    if (Error e = s.put(TableId::Assignment, c.assignment.row, now))
        throw std::runtime_error("restore: " + e.describe());
    const Long number = store::fromRow<Assignment>(c.assignment.row).AssignNumber;
    if (!remindersOf(s, number).empty()) return;
    for (Reminder r : c.reminders)
        if (Error e = s.add(r)) throw std::runtime_error("restore: " + e.describe());
}

// Conclude on the highlighted assignment as its button runs it (re-read with change watching,
// the conclude transaction, the page refilled in place). Outside the timing the assignment and
// its reminders are put back and the list returns to its top, so that every round concludes the
// same assignment of the same list.
void concludeThroughList(benchmark::State& state, DataSet& set, DueNowWindow& w) {
    ListPresenter& list = *w.list;
    list.selectOrder(0);
    const std::optional<Concluded> c = concludable(set, list, w.user);
    if (!c) {
        state.SkipWithError("no assignment of the user's own on the first page");
        return;
    }
    for (auto _ : state) {
        list.setHighlight(c->row);
        views::concludeHighlighted(list, w.texts, longDate);
        state.PauseTiming();
        if (!w.station->prompter.last.empty()) {
            state.SkipWithError(w.station->prompter.last.c_str());
            break;
        }
        restore(*set.store, *c);
        list.move(Movement::Top);
        state.ResumeTiming();
    }
}

// The users of a data set in the order USERS holds them (the generator made the busiest first),
// with their access levels.
std::vector<std::pair<std::string, Byte>> usersOf(store::Store& s) {
    if (Error e = s.open(TableId::Users)) throw std::runtime_error(e.describe());
    store::Cursor c(store::ReadOrder{TableId::Users, ""});
    std::vector<std::pair<std::string, Byte>> users;
    StoredRow r;
    while (!s.next(c, r)) {
        const User u = store::fromRow<User>(r.row);
        users.emplace_back(u.UserName, u.AccessLevel);
    }
    s.close(TableId::Users);
    if (users.empty()) throw std::runtime_error("no user in the data set");
    return users;
}

struct Benchmarks {
    std::vector<std::unique_ptr<DataSet>> sets;
    std::vector<std::unique_ptr<DueNowSet>> dueNow;
    std::vector<std::unique_ptr<ListCase>> cases;

    benchmark::internal::Benchmark* reg(const std::string& name,
                                        std::function<void(benchmark::State&)> fn) {
        return benchmark::RegisterBenchmark(("BM_List/" + name).c_str(), std::move(fn));
    }

    // The first page of one tab of a Due Now window and, when `paging`, page down over the whole
    // list.
    void addDueNow(DueNowSet& ds, DueNowWindow& w, int tab, bool paging) {
        std::unique_ptr<ListCase> lc = prepareDueNowTab(ds, w, tab);
        if (!lc) return;
        if (!paging) return add(std::move(lc), {Movement::Top}, false);
        const int cycle = pageDownCycle(*lc);
        add(std::move(lc), {Movement::Top, Movement::PageDown}, false, cycle);
    }

    // `cycle`: when given, page movements repeat that many times (the page-down steps from the
    // top of the list to its end), so that both sides average over the same pages of a list whose
    // pages cost differently along it.
    void add(std::unique_ptr<ListCase> lc, std::vector<Movement> moves, bool locate,
             int cycle = 0) {
        if (!lc) return;
        ListCase* c = cases.emplace_back(std::move(lc)).get();
        for (const Movement m : moves) {
            const std::string op = m == Movement::PageDown ? "PageDown"
                                   : m == Movement::PageUp ? "PageUp"
                                   : m == Movement::Top    ? "Top"
                                                           : "Bottom";
            auto* model = reg(c->name + "/" + op + "/model",
                              [c, m](benchmark::State& s) { moveModel(s, *c, m); });
            auto* raw = reg(c->name + "/" + op + "/raw",
                            [c, m](benchmark::State& s) { moveRaw(s, c->raw, m); });
            if (cycle > 0 && m == Movement::PageDown) {
                model->Iterations(cycle);
                raw->Iterations(cycle);
            }
        }
        if (!locate) return;
        reg(c->name + "/Locate/model", [c](benchmark::State& s) { locateModel(s, *c); });
        reg(c->name + "/Locate/raw", [c](benchmark::State& s) { locateRaw(s, c->raw); });
    }

    void prepare(DataSet& set) {
        const std::vector<Movement> all{Movement::PageDown, Movement::PageUp, Movement::Bottom};
        if (Error e = set.store->open(TableId::People)) throw std::runtime_error(e.describe());
        add(preparePlain(set, TableId::People, "SHORT_KEY", {}, "all"), all, true);
        if (set.label != "1k") {
            add(preparePlain(set, TableId::Assignment, "DUEDATE_KEY", {}, "all"), all, true);
            const int number = store::tableDef(TableId::Assignment).findField("AssignNumber");
            const int slot = store::tableDef(TableId::Assignment).fields[number].slot;
            const auto onePercent = [slot](const Row& r) {
                return std::get<std::int64_t>(r.values[static_cast<std::size_t>(slot)]) %
                           kCheckModulus ==
                       0;
            };
            add(preparePlain(set, TableId::Assignment, "DUEDATE_KEY", onePercent, "check1pct"),
                {Movement::PageDown}, false);
        }
        prepareDueNow(set);
    }

    // Due Now for two users: the busiest of the data set (first in USERS) and an ordinary one
    // (access level 1, halfway through USERS, whose share of the assignments is closer to what
    // one of many users has).
    void prepareDueNow(DataSet& set) {
        auto ds = std::make_unique<DueNowSet>();
        const auto folder = std::filesystem::temp_directory_path() / ("tp-list-bench-" + set.label);
        if (Error e = copyDataSet(set, folder / "data", ds->copy))
            throw std::runtime_error("copy of " + set.label + ": " + e.describe());
        ds->config = folder / "config";
        std::filesystem::create_directories(ds->config);
        const auto users = usersOf(*ds->copy.store);
        std::size_t ordinary = users.size() / 2;
        while (ordinary < users.size() && users[ordinary].second != 1)
            ++ordinary;
        // Secondary assignments are shown where the list is set beside its raw query, so that both
        // read the same rows; "default" is the window as it opens, hiding them by its record check.
        struct Variant {
            const char* label;
            std::pair<std::string, Byte> user;
            bool secondary;
        };
        for (const Variant& v :
             {Variant{"busy", users.front(), true}, Variant{"ordinary", users.at(ordinary), true},
              Variant{"ordinary-default", users.at(ordinary), false}}) {
            auto w = std::make_unique<DueNowWindow>();
            w->user = v.user.first;
            w->station = std::make_unique<Station>(*ds->copy.store, ds->config, v.user.first,
                                                   v.user.second, ds->copy.options.today);
            // The frame's tables stay open for the whole run, as in the program; the first start
            // on a data set adds its settings record.
            if (shell::Startup(w->station->session).openTables().ended)
                throw std::runtime_error("the frame's tables do not open");
            w->list = w->make();
            if (!w->list->open()) throw std::runtime_error("Due Now does not open");
            if (v.secondary) views::setIncludeSecondary(*w->list, true);
            if (std::string_view(v.label) != "ordinary")
                std::fprintf(stderr, "Due Now %s/%s: %s\n", set.label.c_str(), v.user.first.c_str(),
                             describeShare(ds->copy, v.user.first, ds->copy.options.today).c_str());
            w->label = v.label;
            ds->windows.push_back(std::move(w));
        }
        DueNowWindow& busy = *ds->windows[0];
        DueNowWindow& plain = *ds->windows[1];
        DueNowWindow& asOpened = *ds->windows[2];
        for (int tab = 0; tab < static_cast<int>(std::size(kDueNowTabs)); ++tab) {
            addDueNow(*ds, busy, tab, true);
            addDueNow(*ds, plain, tab, true);
        }
        // Hiding secondary assignments, the window reads past them: its raw floor reads fewer.
        addDueNow(*ds, asOpened, 0, false);
        reg("DUENOW/Open/" + asOpened.label + "/" + set.label,
            [&asOpened](benchmark::State& s) { openDueNow(s, asOpened); });
        DataSet& copy = ds->copy;
        reg("DUENOW/Conclude/" + busy.label + "/" + set.label,
            [&copy, &busy](benchmark::State& s) { concludeThroughList(s, copy, busy); });
        dueNow.push_back(std::move(ds));
    }
};

}  // namespace
}  // namespace tp::bench

int main(int argc, char** argv) {
    const std::string sizes = tp::bench::takeSizesFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tp::bench::Benchmarks all;
    const auto prepare = [&all](tp::bench::DataSet& set) { all.prepare(set); };
    if (!tp::bench::openDataSets(sizes, all.sets, prepare, "tp_list_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& ds : all.dueNow)
        std::filesystem::remove_all(ds->copy.options.folder.parent_path());
    return 0;
}
