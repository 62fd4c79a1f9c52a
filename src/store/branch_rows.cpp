// The branch rows a cursor keeps between pages. A branch holds every one of its rows from where
// the rows were read up to its last kept row, so a later read from a place at or past that start
// finds each branch's next rows among the kept ones until a branch runs short of a page.
#include "store/branch_rows.h"

#include <algorithm>

namespace tp::store {

int compareValues(const Value& a, const Value& b) {
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    if (const auto* x = std::get_if<std::int64_t>(&a)) {
        const std::int64_t y = std::get<std::int64_t>(b);
        return *x < y ? -1 : *x > y ? 1 : 0;
    }
    return std::get<std::string>(a).compare(std::get<std::string>(b));
}

namespace {

// Orders (keys, id) against (otherKeys, otherId) ascending; keys hold `width` values each.
int compareRows(const Value* keys, std::int64_t id, const Value* otherKeys, std::int64_t otherId,
                std::size_t width) {
    for (std::size_t k = 0; k < width; ++k)
        if (const int o = compareValues(keys[k], otherKeys[k])) return o;
    return id < otherId ? -1 : id > otherId ? 1 : 0;
}

}  // namespace

bool BranchRows::before(const Branch& b, std::size_t i, const Branch& c, std::size_t j) const {
    const int o = compareRows(&b.keys[i * width_], b.ids[i], &c.keys[j * width_], c.ids[j], width_);
    return forward_ ? o < 0 : o > 0;
}

bool BranchRows::past(const Branch& b, std::size_t i, const ReadPlace& at) const {
    if (at.edge) return true;
    const int o = compareRows(&b.keys[i * width_], b.ids[i], at.key->data(), at.id, width_);
    return forward_ ? o > 0 : o < 0;
}

void BranchRows::use(const void* plan, bool forward, const FileState& state, const ReadPlace& at,
                     std::size_t branches, std::size_t width) {
    bool fits = plan && plan == plan_ && forward == forward_ && state == state_ &&
                branches == branches_.size() && width == width_;
    if (fits && !fromEdge_) {
        // `at` must not lie before the start of the rows kept
        const int o =
            at.edge ? -1 : compareRows(at.key->data(), at.id, fromKey_.data(), fromId_, width);
        fits = forward ? o >= 0 : o <= 0;
    }
    if (!fits) {
        plan_ = plan;
        forward_ = forward;
        state_ = state;
        width_ = width;
        branches_.resize(branches);
        for (std::size_t b = 0; b < branches; ++b)
            clear(b);
    }
    // The rows at or before `at` belong to pages read before this one.
    for (Branch& b : branches_)
        while (b.first < b.ids.size() && !past(b, b.first, at))
            ++b.first;
    fromEdge_ = at.edge;
    if (!at.edge) {
        fromKey_.assign(at.key->begin(), at.key->end());
        fromId_ = at.id;
    }
}

bool BranchRows::needs(std::size_t b, int n) const {
    const Branch& branch = branches_[b];
    return !branch.complete && branch.held() < static_cast<std::size_t>(n);
}

void BranchRows::clear(std::size_t b) {
    Branch& branch = branches_[b];
    branch.ids.clear();
    branch.keys.clear();
    branch.first = 0;
    branch.complete = false;
}

void BranchRows::add(std::size_t b, std::int64_t id, const std::vector<Value>& key) {
    Branch& branch = branches_[b];
    branch.ids.push_back(id);
    branch.keys.insert(branch.keys.end(), key.begin(), key.begin() + static_cast<long>(width_));
}

void BranchRows::finish(std::size_t b, bool complete) {
    branches_[b].complete = complete;
}

void BranchRows::merge(int n, std::vector<std::int64_t>& ids) {
    ids.clear();
    // A heap of the branches by their next row (each branch's rows are in reading order); every
    // branch that may hold more holds at least n, so none runs short before the n-th row.
    std::vector<std::size_t>& next = next_;
    next.resize(branches_.size());
    heap_.clear();
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        next[b] = branches_[b].first;
        if (branches_[b].held() > 0) heap_.push_back(b);
    }
    const auto later = [&](std::size_t x, std::size_t y) {
        return before(branches_[y], next[y], branches_[x], next[x]);
    };
    std::make_heap(heap_.begin(), heap_.end(), later);
    while (!heap_.empty() && static_cast<int>(ids.size()) < n) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const std::size_t b = heap_.back();
        ids.push_back(branches_[b].ids[next[b]]);
        if (++next[b] < branches_[b].ids.size())
            std::push_heap(heap_.begin(), heap_.end(), later);
        else
            heap_.pop_back();
    }
}

}  // namespace tp::store
