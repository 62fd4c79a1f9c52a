// The page of a list window over keyset reads of the store. Every refill goes through one fill
// routine that continues from the first or last entry of the page (or from where the cursor was
// placed when the page is empty), reads batches of records, applies the record check and drops
// entries at the opposite end of a full page; the records it could not find are its shortfall.
// Batches start at the number of records wanted and double up to a bound while the record check
// rejects, so a sparse check costs a few queries per page and memory stays bounded.
#include "views/page_model.h"

#include <algorithm>

#include "store/casefold.h"

namespace tp::views {

namespace {

using store::Error;
using store::Position;
using store::Row;
using store::StoredRow;

// The largest batch one read asks for while looking for accepted records.
constexpr int kMaxBatch = 256;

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

}  // namespace

PageModel::PageModel(store::Store& store, ListDefinition definition, store::FilterBindings bindings)
    : store_(store), definition_(std::move(definition)), bindings_(std::move(bindings)) {}

void PageModel::setFilter(int order, std::string filter) {
    definition_.orders.at(static_cast<std::size_t>(order)).filter = std::move(filter);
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
    const int before = static_cast<int>(rows_.size());
    setPageSize(rows);
    if (!rows_.empty() && before < pageSize_) {
        failed_ = false;
        fill(true, pageSize_ - static_cast<int>(rows_.size()));
        const int wanted = pageSize_ - static_cast<int>(rows_.size());
        highlight_ += wanted - fill(false, wanted);  // rows added above keep it on its record
    }
    if (steps_.empty() && static_cast<int>(rows_.size()) < pageSize_) thumb_ = 0;
    changed();
}

void PageModel::reopen() {
    const SortOrder& order = definition_.orders.at(static_cast<std::size_t>(order_));
    store::Filter filter;
    if (!order.filter.empty()) {
        filter = store::Filter::parse(order.filter);
        if (Error e = store_.checkFilter(definition_.table, filter, bindings_)) {
            problems_.push_back({FillProblem::FilterRefused, e});
            filter = store::Filter();
        }
    }
    cursor_ = store::Cursor(store::ReadOrder{definition_.table, order.key}, filter, bindings_);
    failed_ = false;
}

bool PageModel::accepts(const Row& row) const {
    return !definition_.recordCheck || definition_.recordCheck(row);
}

int PageModel::readAccepted(bool forward, int n, const Sink& sink) {
    int accepted = 0;
    int batch = std::max(n, 1);
    while (accepted < n && !failed_) {
        std::vector<StoredRow> page;
        const Error e = forward ? store_.nextPage(cursor_, batch, page)
                                : store_.previousPage(cursor_, batch, page);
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
        for (StoredRow& r : page) {
            if (accepted == n) break;
            if (!accepts(r.row)) continue;
            sink(std::move(r));
            ++accepted;
        }
        if (static_cast<int>(page.size()) < batch) break;  // the end of the view
        batch = std::max(n - accepted, std::min(batch * 2, kMaxBatch));
    }
    return accepted;
}

int PageModel::fill(bool forward, int n) {
    if (n <= 0) return 0;
    if (!rows_.empty()) store_.setToRecord(cursor_, forward ? rows_.back() : rows_.front());
    const int got = readAccepted(forward, n, [this, forward](StoredRow&& r) {
        if (static_cast<int>(rows_.size()) >= pageSize_) {
            if (forward)
                rows_.erase(rows_.begin());
            else
                rows_.pop_back();
        }
        if (forward)
            rows_.push_back(std::move(r));
        else
            rows_.insert(rows_.begin(), std::move(r));
    });
    return n - got;
}

void PageModel::topOrBottom(bool top) {
    rows_.clear();
    if (top)
        store_.setToStart(cursor_);
    else
        store_.setToEnd(cursor_);
    fill(top, pageSize_);
    highlight_ = rows_.empty() ? 0 : top ? 1 : static_cast<int>(rows_.size());
}

void PageModel::open() {
    order_ = 0;
    reopen();
    topOrBottom(true);
    rebuildSteps();
    movementThumb(Movement::Top, 0);
    changed();
}

void PageModel::move(Movement m) {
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
    changed();
}

void PageModel::selectOrder(int index) {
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
    changed();
}

void PageModel::locate(const Row& keyValues, Position saved) {
    refill(keyValues, saved, Fallback::Found);
    changed();
}

void PageModel::refill(const Row& keyValues, Position saved, Fallback fallback) {
    failed_ = false;
    rows_.clear();
    // The first accepted record at or after the values and the ones after it, in one read.
    store_.setToValues(cursor_, keyValues);
    readAccepted(true, pageSize_, [this](StoredRow&& r) { rows_.push_back(std::move(r)); });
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
    changed();
}

void PageModel::afterAction() {
    if (rows_.empty()) {
        afterForm(false, std::nullopt, {});
        return;
    }
    failed_ = false;
    const auto at = static_cast<std::size_t>(highlight_ - 1);
    Position follower;
    if (at + 1 < rows_.size()) {
        follower = rows_[at + 1].stamp.pos;
    } else {
        store_.setToRecord(cursor_, rows_[at]);
        readAccepted(true, 1, [&follower](StoredRow&& r) { follower = r.stamp.pos; });
    }
    const StoredRow removed = std::move(rows_[at]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    const Row anchor = rows_.empty() ? removed.row : rows_.front().row;
    refill(anchor, follower, Fallback::Last);
    changed();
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
    store_.setToStart(ends);
    if (store_.nextPage(ends, 1, head)) return;
    store_.setToEnd(ends);
    if (store_.previousPage(ends, 1, tail)) return;
    const auto slot = static_cast<std::size_t>(field.slot);
    const std::int64_t low = numberOf(head.front().row.values[slot]);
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
    highlight_ = rows_.empty() ? 0 : std::clamp(row, 1, static_cast<int>(rows_.size()));
    if (!steps_.empty()) stepThumb();
    changed();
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

void PageModel::changed() {
    if (onChanged_) onChanged_();
}

}  // namespace tp::views
