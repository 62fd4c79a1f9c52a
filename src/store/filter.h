// Filter expressions over one table: parsed once into an immutable syntax tree, then compiled
// against a table description and the bound names into an SQL condition with '?' parameters. No
// text of the filter ever reaches the SQL: only column names taken from the TableDef do; every
// literal and bound value travels as a parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/schema.h"

namespace tp::store {

// Hostile input stays bounded: longer text, deeper nesting of parentheses and UPPER() or more
// comparisons are refused. Depth and count also keep the compiled SQL within the database engine's
// parser stack (about 15 levels of parentheses fit in a keyed read's compound query) and its
// expression height (1000), with room left for the statement around the filter.
inline constexpr int kMaxFilterLength = 8192;
inline constexpr int kMaxFilterDepth = 12;
inline constexpr int kMaxFilterComparisons = 500;

// Why a filter does not parse or does not compile; empty message means no error.
struct FilterError {
    std::string message;  // plain English: "expected a value"
    int position = -1;    // byte offset into the filter text, -1 when not tied to a place

    bool ok() const { return message.empty(); }
    // "expected a value at position 7" (1-based, as shown to a person)
    std::string describe() const;
};

// Values of the bound names (GlobalUser, GlobalUserAccess, window variables); letter case of the
// names does not matter. Values are taken when a filter is compiled.
class FilterBindings {
  public:
    void set(std::string name, Value value);  // replaces a value bound under the same name
    const Value* find(std::string_view name) const;
    std::int64_t today = 0;  // the day number TODAY() stands for
    // The same names bound to the same values in the same order, and the same day.
    bool operator==(const FilterBindings&) const = default;

  private:
    std::vector<std::pair<std::string, Value>> values_;
};

namespace detail {
struct FilterNode;
struct FilterState;
struct BoundNode;
}  // namespace detail

// A filter resolved against one table and one set of bindings: names turned into columns and
// constants, types checked. Cheap to copy; immutable.
class CompiledFilter {
  public:
    bool ok() const { return error_.ok(); }
    const FilterError& error() const { return error_; }
    // Appends one self-contained SQL boolean term (safe to join with AND; the empty filter gives
    // "1") and its parameters in placeholder order. Nothing is appended when !ok(). Columns are
    // kept out of SQLite's index choice (a unary plus): a keyed read continuing from a record seeks
    // with its whole key, which an equality on the key's first field would otherwise replace with
    // a walk over every record it matches, and a condition on a later field would make SQLite sort
    // whole groups of records. Only `indexable` (the key's first field, for a read from either end
    // of the key, where its condition is what finds the first record) is left to the index.
    void appendSql(std::string& sql, std::vector<Value>& params,
                   std::string_view indexable = {}) const;

  private:
    friend class Filter;
    std::shared_ptr<const detail::BoundNode> root_;  // null for the empty filter
    FilterError error_;
};

class Filter {
  public:
    Filter();  // the empty filter: valid, restricts nothing

    // Never throws; a text that does not parse gives a Filter with valid() false and error() set.
    static Filter parse(std::string_view text);

    bool valid() const;
    bool empty() const;  // valid and blank: no restriction
    const std::string& text() const;
    const FilterError& error() const;

    // Resolves field and bound names against `table` and `bindings`. An invalid filter compiles to
    // its parse error; an unknown field or name, a foreign prefix or a type mismatch is an error.
    CompiledFilter compile(const TableDef& table, const FilterBindings& bindings) const;

    // compile() then appendSql(): appends to `sql` and `params`, or on an error leaves both as they
    // were, fills `error` when given and returns false.
    bool toSql(const TableDef& table, const FilterBindings& bindings, std::string& sql,
               std::vector<Value>& params, FilterError* error = nullptr) const;

  private:
    std::shared_ptr<const detail::FilterState> state_;
};

}  // namespace tp::store
