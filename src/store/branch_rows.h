// What a cursor read through many slices keeps between its pages: each slice's branch rows past
// the last page that the page did not use. A page down then asks again only the branches with too
// few rows left, instead of searching every member's index once more. Rows are kept as row ids and
// key values only, and only while the file is in the state they were read from. Not for use
// outside src/store.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/row.h"

namespace tp::store {

// Orders two key values as SQLite does: numbers before texts, texts bytewise.
int compareValues(const Value& a, const Value& b);

// A place in a read's order: key values (as the index compares them) and a row id; a read from
// key values starts at their lowest id. `edge`: before every record in the reading direction.
struct ReadPlace {
    bool edge = false;
    const std::vector<Value>* key = nullptr;
    std::int64_t id = 0;
};

class BranchRows {
  public:
    // The state of the file rows are valid in: the other stations' commits (SQLite's
    // data_version) and this connection's writes.
    using FileState = std::array<std::uint64_t, 3>;

    // Whether the rows serve a read of `plan` from `at` in the direction: read under the same plan,
    // direction and state of the file, and `at` not before where they were read from. Otherwise
    // they are dropped and every branch is read again (`branches` of `width` key values).
    void use(const void* plan, bool forward, const FileState& state, const ReadPlace& at,
             std::size_t branches, std::size_t width);
    // Whether branch b must be read again for a page of n rows: it may hold more rows past the
    // ones kept and fewer than n are kept.
    bool needs(std::size_t b, int n) const;
    // Replaces branch b's rows with the ones read (row id and key values, `width` each, in
    // reading order); `complete`: they are all the branch has past the read's start.
    void clear(std::size_t b);
    void add(std::size_t b, std::int64_t id, const std::vector<Value>& key);
    void finish(std::size_t b, bool complete);
    // The row ids of the first n rows of every branch in reading order.
    void merge(int n, std::vector<std::int64_t>& ids);

  private:
    struct Branch {
        std::vector<std::int64_t> ids;
        std::vector<Value> keys;  // `width_` per row
        std::size_t first = 0;    // the rows before it lie at or before the last read's start
        bool complete = false;
        std::size_t held() const { return ids.size() - first; }
    };
    // Whether row i of branch b comes before row j of branch c in the reading direction.
    bool before(const Branch& b, std::size_t i, const Branch& c, std::size_t j) const;
    // Whether the row lies past `at` in the reading direction.
    bool past(const Branch& b, std::size_t i, const ReadPlace& at) const;

    const void* plan_ = nullptr;
    bool forward_ = true;
    FileState state_{};
    // Where the rows kept start: each branch holds every one of its rows past it, up to its last
    // kept row (all of them when complete).
    bool fromEdge_ = true;
    std::vector<Value> fromKey_;
    std::int64_t fromId_ = 0;
    std::size_t width_ = 0;
    std::vector<Branch> branches_;
    std::vector<std::size_t> heap_, next_;  // storage of merge()
};

}  // namespace tp::store
