// The page of a list window over keyset reads of the store. Every refill goes through one fill
// routine that continues from the first or last entry of the page (or from where the cursor was
// placed when the page is empty), reads batches of records, applies the record check and drops
// entries at the opposite end of a full page; the records it could not find are its shortfall.
// Batches start at the number of records wanted; while the record check rejects they grow to what
// its acceptance so far says will hold the missing records (doubling while it accepted none), up to
// a bound, so a sparse check costs a few queries per page, a check that rejects a few records reads
// little past them, and memory stays bounded. Rows leaving the page are kept as storage that the
// next read overwrites, so paging allocates nothing per row once the page is full.
#include "views/page_model.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "store/casefold.h"

namespace tp::views {

namespace {

using store::Error;
using store::Position;
using store::Row;
using store::StoredRow;

// The largest batch one read asks for while looking for accepted records.
constexpr int kMaxBatch = 256;

// The batch that follows `last` when `read` records gave `accepted` and `missing` are still
// wanted, rounded up to a power of two so that a list prepares few distinct page queries.
int nextBatch(int last, int read, int accepted, int missing) {
    const std::int64_t estimate = accepted == 0
                                      ? 2 * std::int64_t{last}
                                      : (std::int64_t{missing} * read + accepted - 1) / accepted;
    int batch = 1;
    while (batch < estimate && batch < kMaxBatch)
        batch *= 2;
    return std::max(missing, batch);
}

// U+10FFFF, a noncharacter nobody stores: above every text in the store's comparison.
constexpr const char* kAboveAnyText = "\xF4\x8F\xBF\xBF";

// The first character of a UTF-8 text, case-folded; empty for an empty text.
std::string foldedFirst(const std::string& text) {
    if (text.empty()) return {};
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0)
        len = 4;
    else if (lead >= 0xE0)
        len = 3;
    else if (lead >= 0xC0)
        len = 2;
    return store::foldCase(text.substr(0, std::min(len, text.size())));
}

std::int64_t numberOf(const store::Value& v) {
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

// Where `row` lies against the first `components` key values of `range` (see rangeOrder).
int orderAgainst(const store::TableDef& def, const store::KeyDef& key, const Row& range,
                 int components, const Row& row) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(components); ++i) {
        const store::KeyComponent& c = key.components[i];
        const auto slot =
            static_cast<std::size_t>(def.fields[static_cast<std::size_t>(c.field)].slot);
        int order = 0;
        if (const auto* text = std::get_if<std::string>(&row.values[slot])) {
            const std::string& bound = std::get<std::string>(range.values[slot]);
            order =
                key.caseSensitive ? text->compare(bound) : store::foldCase(*text).compare(bound);
        } else {
            const std::int64_t a = numberOf(row.values[slot]), b = numberOf(range.values[slot]);
            order = a < b ? -1 : a > b ? 1 : 0;
        }
        if (order != 0) return (order < 0) != c.descending ? -1 : 1;
    }
    return 0;
}

}  // namespace

ListDefinition::Join joinEach(
    std::function<std::vector<store::Value>(const store::StoredRow&)> lookUp) {
    return [lookUp = std::move(lookUp)](std::span<const StoredRow* const> records) {
        std::vector<std::vector<store::Value>> values;
        values.reserve(records.size());
        for (const StoredRow* r : records)
            values.push_back(lookUp(*r));
        return values;
    };
}

PageModel::PageModel(store::Store& store, ListDefinition definition, store::FilterBindings bindings)
    : store_(store), definition_(std::move(definition)), bindings_(std::move(bindings)) {}

PageModel::~PageModel() {
    store_.keepRows(definition_.table, rows_);
    store_.keepRows(definition_.table, batch_);
}

void PageModel::setFilter(int order, std::string filter) {
    definition_.orders.at(static_cast<std::size_t>(order)).filter = std::move(filter);
}

void PageModel::setSlices(int order, std::vector<Slice> slices) {
    definition_.orders.at(static_cast<std::size_t>(order)).slices = std::move(slices);
}

void PageModel::setRange(int order, std::vector<std::string> names) {
    definition_.orders.at(static_cast<std::size_t>(order)).range = std::move(names);
}

void PageModel::setPageSize(int rows) {
    pageSize_ = std::max(rows, 1);
    // A smaller page keeps the highlighted row: rows go from the end below it, then from the top.
    while (static_cast<int>(rows_.size()) > pageSize_) {
        if (highlight_ < static_cast<int>(rows_.size())) {
            rows_.pop_back();
        } else {
            rows_.erase(rows_.begin());
            --highlight_;
        }
    }
}

void PageModel::resize(int rows) {
    store::ReadingTogether together(store_);
    const int before = static_cast<int>(rows_.size());
    setPageSize(rows);
    if (!rows_.empty() && before < pageSize_) {
        failed_ = false;
        fill(true, pageSize_ - static_cast<int>(rows_.size()));
        const int wanted = pageSize_ - static_cast<int>(rows_.size());
        highlight_ += wanted - fill(false, wanted);  // rows added above keep it on its record
    }
    if (steps_.empty() && static_cast<int>(rows_.size()) < pageSize_) thumb_ = 0;
    changed(together);
}

// The cursor's reads are prepared here, once: a filter they cannot use is reported and dropped
// (with the slices that narrowed it) before anything is read.
void PageModel::reopen() {
    const SortOrder& order = definition_.orders.at(static_cast<std::size_t>(order_));
    cursor_ =
        store::Cursor(store::ReadOrder{definition_.table, order.key},
                      order.filter.empty() ? store::Filter() : store_.parsedFilter(order.filter),
                      bindings_, bindSlices(order.slices, bindings_));
    if (!cursor_.filter().empty())
        if (Error e = store_.prepare(cursor_); e.code == store::kInvalidFilter) {
            problems_.push_back({FillProblem::FilterRefused, e});
            cursor_.clearFilter();
        }
    failed_ = false;
    bindRange(order);
}

std::vector<store::KeySlice> bindSlices(const std::vector<Slice>& slices,
                                        const store::FilterBindings& bindings) {
    std::vector<store::KeySlice> out;
    for (const Slice& slice : slices) {
        store::KeySlice& bound = out.emplace_back(store::KeySlice{slice.path, {}});
        for (const std::string& name : slice.names) {
            const store::Value* value = bindings.find(name);
            if (!value) return {};
            bound.values.push_back(*value);
        }
        for (auto [name, edge] : {std::pair{&slice.from, &bound.from}, {&slice.to, &bound.to}}) {
            if (name->empty()) continue;
            const store::Value* value = bindings.find(*name);
            if (!value) return {};
            *edge = *value;
        }
    }
    return out;
}

// The range's values as the key compares them (text folded for a case-insensitive key). A name
// that is not bound, or bound to a value of the other kind, leaves the order whole: the filter and
// the record check still decide what is listed.
void PageModel::bindRange(const SortOrder& order) {
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::KeyDef* key = def.findKey(order.key);
    range_ = store::emptyRow(def);
    rangeComponents_ = 0;
    if (!key || order.range.size() > key->components.size()) return;
    for (std::size_t i = 0; i < order.range.size(); ++i) {
        const store::FieldDef& f = def.fields[static_cast<std::size_t>(key->components[i].field)];
        const store::Value* value = bindings_.find(order.range[i]);
        const bool text = f.type == store::FieldType::String;
        if (!value || std::holds_alternative<std::string>(*value) != text) return;
        store::Value& slot = range_.values[static_cast<std::size_t>(f.slot)];
        slot = *value;
        if (text) {
            const std::string fitted =
                store::trimRight(store::fitText(std::get<std::string>(slot), f.width));
            slot = key->caseSensitive ? fitted : store::foldCase(fitted);
        }
    }
    rangeComponents_ = static_cast<int>(order.range.size());
}

void PageModel::startAt(store::Cursor& cursor, bool top) {
    if (rangeComponents_ == 0) {
        if (top)
            store_.setToStart(cursor);
        else
            store_.setToEnd(cursor);
        return;
    }
    // The range's values with the other components at their first (top) or last values in
    // reading order, and for the last the highest rowid too.
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::KeyDef& key =
        *def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key);
    StoredRow edge{range_, {}};
    for (std::size_t i = static_cast<std::size_t>(rangeComponents_); i < key.components.size();
         ++i) {
        const store::FieldDef& f = def.fields[static_cast<std::size_t>(key.components[i].field)];
        const bool highest = top == key.components[i].descending;
        store::Value& v = edge.row.values[static_cast<std::size_t>(f.slot)];
        if (f.type == store::FieldType::String)
            v = std::string(highest ? kAboveAnyText : "");
        else
            v = highest ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
    }
    if (top) {
        store_.setToValues(cursor, edge.row);
    } else {
        edge.stamp.pos.id = std::numeric_limits<std::int64_t>::max();
        store_.setToRecord(cursor, edge);
    }
}

int PageModel::rangeOrder(const Row& row) const {
    if (rangeComponents_ == 0) return 0;
    const store::TableDef& def = store::tableDef(definition_.table);
    return orderAgainst(def, *def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key),
                        range_, rangeComponents_, row);
}

bool PageModel::accepts(const Row& row) const {
    return !definition_.recordCheck || definition_.recordCheck(row);
}

int PageModel::readAccepted(bool forward, int n, const Sink& sink) {
    // The range's key, looked up once for all the records read.
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::KeyDef* rangeKey =
        rangeComponents_ == 0
            ? nullptr
            : def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key);
    int accepted = 0;
    int read = 0;
    int batch = std::max(n, 1);
    while (accepted < n && !failed_) {
        const Error e = forward ? store_.nextPage(cursor_, batch, batch_)
                                : store_.previousPage(cursor_, batch, batch_);
        if (e.code == store::kEndOfFile) break;
        if (e.code == store::kInvalidFilter && !cursor_.filter().empty()) {
            problems_.push_back({FillProblem::FilterRefused, e});
            cursor_.clearFilter();
            continue;
        }
        if (e) {
            problems_.push_back({FillProblem::ReadFailed, e});
            failed_ = true;
            break;
        }
        if (head_ == Head::Wanted) {
            headRow_ = batch_.front().row;
            head_ = Head::Read;
        }
        bool outside = false;  // past the end of the range: the end of the view
        for (StoredRow& r : batch_) {
            if (accepted == n) break;
            if ((outside = rangeKey &&
                           orderAgainst(def, *rangeKey, range_, rangeComponents_, r.row) != 0))
                break;
            if (!accepts(r.row)) continue;
            sink(r);
            ++accepted;
        }
        read += static_cast<int>(batch_.size());
        if (outside || static_cast<int>(batch_.size()) < batch) break;  // the end of the view
        batch = nextBatch(batch, read, accepted, n - accepted);
    }
    return accepted;
}

void PageModel::recycle(std::vector<StoredRow>::iterator first,
                        std::vector<StoredRow>::iterator last) {
    for (std::size_t i = 0; first != last && i < batch_.size(); ++first, ++i)
        std::swap(*first, batch_[i]);
}

int PageModel::fill(bool forward, int n) {
    if (n <= 0) return 0;
    if (!rows_.empty()) store_.setToRecord(cursor_, forward ? rows_.back() : rows_.front());
    // Accepted records are appended in reading order and put in page order afterwards; the rows
    // they push off a full page (at its other end) go back to the reading storage.
    const auto before = static_cast<std::ptrdiff_t>(rows_.size());
    const int got =
        readAccepted(forward, n, [this](StoredRow& r) { rows_.push_back(std::move(r)); });
    if (!forward) {
        std::reverse(rows_.begin() + before, rows_.end());
        std::rotate(rows_.begin(), rows_.begin() + before, rows_.end());
    }
    const auto excess = static_cast<std::ptrdiff_t>(rows_.size()) - pageSize_;
    if (excess > 0) {
        const auto first = forward ? rows_.begin() : rows_.end() - excess;
        recycle(first, first + excess);
        rows_.erase(first, first + excess);
        // The rows pushed off the top were accepted records before the page's first: the page
        // does not start the view, and the start probe need not read to learn it.
        if (forward) {
            atStart_ = false;
            probedFront_ = rows_.front().stamp.pos;
        }
    }
    return n - got;
}

// From the top, the page's first row is the view's first record: following needs no probe, and
// the step table takes the first record read (the view's first, accepted or not) from this read.
void PageModel::topOrBottom(bool top) {
    recycle(rows_.begin(), rows_.end());
    rows_.clear();
    rejoin_ = true;
    startAt(cursor_, top);
    head_ = top ? Head::Wanted : Head::Unknown;
    fill(top, pageSize_);
    if (head_ == Head::Wanted) head_ = Head::None;  // nothing was read: the view is empty
    highlight_ = rows_.empty() ? 0 : top ? 1 : static_cast<int>(rows_.size());
    if (top && !rows_.empty()) {
        atStart_ = true;
        probedFront_ = rows_.front().stamp.pos;
    }
}

void PageModel::open() {
    store::ReadingTogether together(store_);
    order_ = 0;
    reopen();
    topOrBottom(true);
    rebuildSteps();
    movementThumb(Movement::Top, 0);
    changed(together);
}

void PageModel::move(Movement m) {
    store::ReadingTogether together(store_);
    failed_ = false;
    if (rows_.empty() && m != Movement::Bottom) m = Movement::Top;
    const int size = static_cast<int>(rows_.size());
    int shortfall = 0;
    switch (m) {
        case Movement::RowUp:
            if (highlight_ > 1)
                --highlight_;
            else
                shortfall = fill(false, 1);
            break;
        case Movement::RowDown:
            if (highlight_ < size) {
                ++highlight_;
            } else {
                shortfall = fill(true, 1);
                if (shortfall == 0) highlight_ = static_cast<int>(rows_.size());
            }
            break;
        case Movement::PageUp:
            shortfall = fill(false, pageSize_);
            if (shortfall > 0) highlight_ = std::max(1, highlight_ - shortfall);
            break;
        case Movement::PageDown:
            shortfall = fill(true, pageSize_);
            if (shortfall > 0)
                highlight_ = std::min(static_cast<int>(rows_.size()), highlight_ + shortfall);
            break;
        case Movement::Top:
            topOrBottom(true);
            break;
        case Movement::Bottom:
            topOrBottom(false);
            break;
    }
    if (rows_.empty()) highlight_ = 0;
    movementThumb(m, shortfall);
    changed(together);
}

void PageModel::selectOrder(int index) {
    store::ReadingTogether together(store_);
    index = std::clamp(index, 0, static_cast<int>(definition_.orders.size()) - 1);
    std::optional<StoredRow> anchor;
    if (const StoredRow* cur = current()) {
        anchor = *cur;
        StoredRow fresh;
        if (!store_.getAt(definition_.table, cur->stamp.pos, fresh.row, &fresh.stamp))
            anchor = std::move(fresh);  // else it is gone: its old key values place the list
    }
    order_ = index;
    reopen();
    if (anchor) {
        refill(anchor->row, anchor->stamp.pos, Fallback::Found);
    } else {
        topOrBottom(true);
        rebuildSteps();
        movementThumb(Movement::Top, 0);
    }
    changed(together);
}

void PageModel::locate(const Row& keyValues, Position saved) {
    store::ReadingTogether together(store_);
    refill(keyValues, saved, Fallback::Found);
    changed(together);
}

void PageModel::refill(const Row& keyValues, Position saved, Fallback fallback) {
    failed_ = false;
    recycle(rows_.begin(), rows_.end());
    rows_.clear();
    rejoin_ = true;
    // The first accepted record at or after the values and the ones after it, in one read; values
    // before the range stand for its first record.
    if (rangeOrder(keyValues) < 0)
        startAt(cursor_, true);
    else
        store_.setToValues(cursor_, keyValues);
    readAccepted(true, pageSize_, [this](StoredRow& r) { rows_.push_back(std::move(r)); });
    if (rows_.empty()) {
        if (!failed_) topOrBottom(false);
    } else {
        const Position found = rows_.front().stamp.pos;
        fill(false, pageSize_ - static_cast<int>(rows_.size()));
        highlight_ = indexOf(saved);
        if (highlight_ == 0)
            highlight_ =
                fallback == Fallback::Found ? indexOf(found) : static_cast<int>(rows_.size());
    }
    if (rows_.empty()) highlight_ = 0;
    rebuildSteps();
    if (!steps_.empty())
        stepThumb();
    else
        thumb_ = static_cast<int>(rows_.size()) < pageSize_ ? 0 : 50;
}

void PageModel::afterForm(bool completed, const std::optional<Row>& record, Position saved) {
    store::ReadingTogether together(store_);
    if (completed && record) {
        refill(*record, saved, Fallback::Found);
    } else if (rows_.empty()) {
        failed_ = false;
        topOrBottom(true);
        rebuildSteps();
        movementThumb(Movement::Top, 0);
    } else {
        const Position again = saved.valid() ? saved : current()->stamp.pos;
        const Row first = rows_.front().row;
        refill(first, again, Fallback::Found);
    }
    changed(together);
}

void PageModel::afterAction() {
    if (rows_.empty()) {
        afterForm(false, std::nullopt, {});
        return;
    }
    store::ReadingTogether together(store_);
    failed_ = false;
    const auto at = static_cast<std::size_t>(highlight_ - 1);
    Position follower;
    if (at + 1 < rows_.size()) {
        follower = rows_[at + 1].stamp.pos;
    } else {
        store_.setToRecord(cursor_, rows_[at]);
        readAccepted(true, 1, [&follower](StoredRow& r) { follower = r.stamp.pos; });
    }
    const StoredRow removed = std::move(rows_[at]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    const Row anchor = rows_.empty() ? removed.row : rows_.front().row;
    refill(anchor, follower, Fallback::Last);
    changed(together);
}

void PageModel::typeCharacter(char32_t c) {
    const SortOrder& order = definition_.orders[static_cast<std::size_t>(order_)];
    if (order.locatorField < 0) return;
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::FieldDef& field = def.fields[static_cast<std::size_t>(order.locatorField)];
    const bool text = field.type == store::FieldType::String;
    if (!text && (c < U'0' || c > U'9')) return;
    std::string typed;
    store::appendUtf8(c, typed);
    const std::string folded = store::foldCase(typed);
    const auto begins = [&](const StoredRow* r) {
        if (!r) return false;
        const store::Value& v = r->row.values[static_cast<std::size_t>(field.slot)];
        if (text) return foldedFirst(std::get<std::string>(v)) == folded;
        const std::string digits = std::to_string(numberOf(v));
        return !digits.empty() && digits.front() == static_cast<char>(c);
    };
    if (begins(current())) {
        move(Movement::RowDown);
        if (begins(current())) return;
    }
    const store::KeyDef* key = def.findKey(order.key);
    int component = 0;
    if (key)
        for (std::size_t i = 0; i < key->components.size(); ++i)
            if (key->components[i].field == order.locatorField) component = static_cast<int>(i);
    const StoredRow* cur = current();
    Row values = keyValuesFrom(cur ? cur->row : store::emptyRow(def), component);
    auto& slot = values.values[static_cast<std::size_t>(field.slot)];
    // A case-sensitive order puts capitals first: a typed letter finds its capital there.
    if (text)
        slot = key && key->caseSensitive ? store::upperCase(typed) : typed;
    else
        slot = static_cast<std::int64_t>(c - U'0');
    locate(values);
}

void PageModel::dropThumb(int position) {
    if (position <= 1) {
        move(Movement::Top);
    } else if (position >= 100) {
        move(Movement::Bottom);
    } else if (!steps_.empty()) {
        const store::TableDef& def = store::tableDef(definition_.table);
        const store::KeyDef* key =
            def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key);
        Row values = store::emptyRow(def);
        const int field = key->components.front().field;
        values.values[static_cast<std::size_t>(def.fields[static_cast<std::size_t>(field)].slot)] =
            steps_[static_cast<std::size_t>(position - 1)];
        locate(values);
    }
}

void PageModel::rebuildSteps() {
    steps_.clear();
    const SortOrder& order = definition_.orders[static_cast<std::size_t>(order_)];
    if (!order.thumbSteps || failed_) return;
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::KeyDef* key = def.findKey(order.key);
    if (!key || key->components.empty()) return;
    const store::KeyComponent& first = key->components.front();
    const store::FieldDef& field = def.fields[static_cast<std::size_t>(first.field)];
    if (field.type == store::FieldType::String) return;
    store::Cursor ends = cursor_;
    std::vector<StoredRow> head, tail;
    const Head known = std::exchange(head_, Head::Unknown);
    if (known == Head::None) return;
    if (known == Head::Unknown) {
        startAt(ends, true);
        if (store_.nextPage(ends, 1, head)) return;
        headRow_ = std::move(head.front().row);
    }
    if (rangeOrder(headRow_) != 0) return;
    startAt(ends, false);
    if (store_.previousPage(ends, 1, tail)) return;
    const auto slot = static_cast<std::size_t>(field.slot);
    const std::int64_t low = numberOf(headRow_.values[slot]);
    const std::int64_t high = numberOf(tail.front().row.values[slot]);
    for (std::int64_t i = 1; i <= 100; ++i)
        steps_.push_back(low + (high - low) * (i - 1) / 99);
    stepsDescending_ = first.descending;
}

void PageModel::stepThumb() {
    const StoredRow* cur = current();
    if (!cur) {
        thumb_ = 0;
        return;
    }
    const store::TableDef& def = store::tableDef(definition_.table);
    const store::KeyDef* key =
        def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key);
    const int field = key->components.front().field;
    const std::int64_t value =
        numberOf(cur->row.values[static_cast<std::size_t>(def.fields[field].slot)]);
    int index = 100;
    for (int i = 0; i < static_cast<int>(steps_.size()); ++i) {
        const std::int64_t step = steps_[static_cast<std::size_t>(i)];
        if (stepsDescending_ ? step <= value : step >= value) {
            index = i + 1;
            break;
        }
    }
    thumb_ = index < 2 ? 0 : index;
}

void PageModel::movementThumb(Movement m, int shortfall) {
    if (!steps_.empty()) {
        stepThumb();
        return;
    }
    const bool up = m == Movement::RowUp || m == Movement::PageUp;
    const bool down = m == Movement::RowDown || m == Movement::PageDown;
    // Top and Bottom stand at the ends of the view, like a movement that ran into them.
    if (static_cast<int>(rows_.size()) < pageSize_ || m == Movement::Top || (up && shortfall > 0))
        thumb_ = 0;
    else if (m == Movement::Bottom || (down && shortfall > 0))
        thumb_ = 100;
    else
        thumb_ = 50;
}

void PageModel::setHighlight(int row) {
    store::ReadingTogether together(store_);
    highlight_ = rows_.empty() ? 0 : std::clamp(row, 1, static_cast<int>(rows_.size()));
    if (!steps_.empty()) stepThumb();
    changed(together);
}

const StoredRow* PageModel::current() const {
    if (highlight_ < 1 || highlight_ > static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(highlight_ - 1)];
}

int PageModel::indexOf(Position pos) const {
    if (!pos.valid()) return 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].stamp.pos == pos) return static_cast<int>(i) + 1;
    return 0;
}

Row PageModel::keyValuesFrom(const Row& source, int keepComponents) const {
    const store::TableDef& def = store::tableDef(definition_.table);
    Row values = store::emptyRow(def);
    const store::KeyDef* key =
        def.findKey(definition_.orders[static_cast<std::size_t>(order_)].key);
    if (!key) return values;
    for (int i = 0; i < keepComponents && i < static_cast<int>(key->components.size()); ++i) {
        const auto slot = static_cast<std::size_t>(
            def.fields[static_cast<std::size_t>(key->components[static_cast<std::size_t>(i)].field)]
                .slot);
        values.values[slot] = source.values[slot];
    }
    return values;
}

std::vector<FillProblem> PageModel::takeProblems() {
    return std::exchange(problems_, {});
}

Error PageModel::reloadCurrent(StoredRow& out) {
    const StoredRow* cur = current();
    if (!cur) return Error::of(store::kEndOfFile);
    return store_.getAt(definition_.table, cur->stamp.pos, out.row, &out.stamp, true);
}

const std::vector<store::Value>& PageModel::joined(std::size_t row) const {
    static const std::vector<store::Value> kNone;
    if (row >= rows_.size()) return kNone;
    const std::int64_t id = rows_[row].stamp.pos.id;
    if (row < joined_.size() && joined_[row].id == id) return joined_[row].values;
    // A page trimmed by a smaller page size keeps its joins, shifted.
    for (const Joined& j : joined_)
        if (j.id == id) return j.values;
    return kNone;
}

// Rows still on the page keep what was looked up for them unless a refill came in between; the
// others are looked up now, all in one call, and the joins of rows that left the page are dropped.
void PageModel::joinRows() {
    if (!definition_.join) return;
    std::vector<Joined> next;
    next.reserve(rows_.size());
    std::vector<const StoredRow*> lookUp;
    std::vector<std::size_t> lookedUpAt;  // where in `next` each of them goes
    for (const StoredRow& r : rows_) {
        const auto kept =
            rejoin_ ? joined_.end() : std::ranges::find_if(joined_, [&](const Joined& j) {
                return j.id == r.stamp.pos.id && j.version == r.stamp.version;
            });
        if (kept != joined_.end()) {
            next.push_back(std::move(*kept));
            continue;
        }
        lookedUpAt.push_back(next.size());
        lookUp.push_back(&r);
        next.push_back({r.stamp.pos.id, r.stamp.version, {}});
    }
    if (!lookUp.empty()) {
        std::vector<std::vector<store::Value>> found = definition_.join(lookUp);
        found.resize(lookUp.size());
        for (std::size_t i = 0; i < lookUp.size(); ++i)
            next[lookedUpAt[i]].values = std::move(found[i]);
    }
    joined_ = std::move(next);
    rejoin_ = false;
}

void PageModel::followChanges() {
    store::ReadingTogether together(store_);
    if (rows_.empty() || atStart_) {
        const Position saved = rows_.empty() ? Position{} : current()->stamp.pos;
        const int at = highlight_;
        failed_ = false;
        topOrBottom(true);
        rebuildSteps();
        movementThumb(Movement::Top, 0);
        highlight_ = rows_.empty() ? 0 : indexOf(saved);
        if (highlight_ == 0 && !rows_.empty())
            highlight_ = std::clamp(at, 1, static_cast<int>(rows_.size()));
    } else {
        const Position saved = current()->stamp.pos;
        const int at = highlight_;
        const Row first = rows_.front().row;
        refill(first, saved, Fallback::Found);
        if (!rows_.empty() && rows_[static_cast<std::size_t>(highlight_ - 1)].stamp.pos != saved)
            highlight_ = std::clamp(at, 1, static_cast<int>(rows_.size()));
    }
    probedFront_ = {};  // the data changed: where the page stands is probed again
    changed(together);
}

void PageModel::setFollowing(bool on) {
    following_ = on;
    probedFront_ = {};
}

void PageModel::probeStart() {
    if (!following_) return;
    if (rows_.empty()) {
        atStart_ = true;
        probedFront_ = {};
        return;
    }
    if (rows_.front().stamp.pos == probedFront_) return;
    probedFront_ = rows_.front().stamp.pos;
    // The view's first record, read forwards from its top, is the page's first row or not. That
    // read stops at the page's first row at the latest; a read backwards from it would walk every
    // record before the view's range that the filter refuses.
    startAt(cursor_, true);
    Position first;
    readAccepted(true, 1, [&first](StoredRow& r) { first = r.stamp.pos; });
    atStart_ = first == probedFront_;
}

void PageModel::changed(store::ReadingTogether& together) {
    head_ = Head::Unknown;  // what a refill from the top read serves only its own step table
    probeStart();
    joinRows();
    together.end();  // the view may open forms or write: its reads are its own
    if (onChanged_) onChanged_();
}

}  // namespace tp::views
