// The page of a list window: the records of one table shown in the order of the chosen sort tab,
// restricted by that tab's filter, by a range of leading key values where the tab names one, and by
// the view's own record check. Every movement reads only as many records as it shows (keyset pages
// of the store), so its cost does not grow with the table; a record check that rejects most rows
// reads on in bounded batches, never the whole table at once. The model keeps whole records (with
// their positions, and what a join looked up for them) for the rows; the window decides what to
// show.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/store.h"

namespace tp::views {

// A part of an order read through an access path of its key: the path, and the names bound for
// the filters whose values its fields must equal (the logged-in user); optionally the names bound
// to the first and last value of the key component the slice starts and ends at (see
// store::KeySlice).
struct Slice {
    std::string path;
    std::vector<std::string> names;
    std::string from{};
    std::string to{};
};

// The slices with their values from the bindings; none when a name is not bound.
std::vector<store::KeySlice> bindSlices(const std::vector<Slice>& slices,
                                        const store::FilterBindings& bindings);

// One sort tab: a key of the source table, a filter in the store's syntax and what it offers.
struct SortOrder {
    std::string tab;          // English tab text
    std::string key;          // "SHORT_KEY"
    std::string filter;       // may be empty
    int locatorField = -1;    // field index (TableDef::fields) typed characters locate by; -1: none
    bool thumbSteps = false;  // the scroll thumb follows a step table over the key's first field
    std::string tip;          // English tip of the tab; may be empty
    // Names bound for the filters (GlobalUser, a window variable) whose values the first key
    // components must equal, one per component; empty for the whole order. The view then reads
    // from the first such record to the last only, so it costs what those records cost however
    // many others the key holds.
    std::vector<std::string> range{};
    // Where the filter accepts only records of these slices (a user's own assignments), the
    // order reads just them, seeking into each, so a page costs what that user's records cost.
    // Empty: the whole key. Left out when a name is not bound or the filter is refused.
    std::vector<Slice> slices{};
};

struct ListDefinition {
    store::TableId table = store::TableId::People;
    std::vector<SortOrder> orders;  // at least one; the first is the default order
    // Accept (true) or skip (false) a record the store returned; null accepts every record.
    std::function<bool(const store::Row&)> recordCheck;
    // Values looked up for the records that enter the page (the assignment of a reminder, say),
    // in an order the view chooses: one list per record given, in their order (empty where there
    // is nothing to show). The records a change brings onto the page come in one call, so the
    // lookup can read the other table once per page. What was looked up is kept with the row
    // while it stays on the page and looked up again by every refill, so a refresh shows what the
    // other table holds now. Null when the rows need nothing looked up.
    using Join = std::function<std::vector<std::vector<store::Value>>(
        std::span<const store::StoredRow* const> records)>;
    Join join{};
};

// A join whose values come from each record on its own (nothing read from another table that
// the page's records could share): `lookUp` is called once per record.
ListDefinition::Join joinEach(
    std::function<std::vector<store::Value>(const store::StoredRow&)> lookUp);

enum class Movement { RowUp, RowDown, PageUp, PageDown, Top, Bottom };

// What went wrong while filling, for the window to report; the model itself shows nothing.
struct FillProblem {
    enum Kind { None, FilterRefused, ReadFailed } kind = None;
    store::Error error;  // FilterRefused: the filter went unused (warning "View Open Error");
                         // ReadFailed: "Record Retrieval Error" and the window closes
};

class PageModel {
  public:
    PageModel(store::Store& store, ListDefinition definition, store::FilterBindings bindings);
    // Leaves its rows' storage to the store's later reads of the table (the window opened again).
    ~PageModel();
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;

    const ListDefinition& definition() const { return definition_; }
    // Values that filters use besides the fields (window variables such as LocalPerson). Taken
    // when the view is (re)opened: by open() and by every selectOrder()/refresh().
    store::FilterBindings& bindings() { return bindings_; }
    // Replaces the filter of a sort order (a view whose filter depends on settings read at every
    // refill); used from the next reopen on.
    void setFilter(int order, std::string filter);
    // Replaces the slices of a sort order, in step with a filter that now does or does not limit
    // the list to them; used from the next reopen on.
    void setSlices(int order, std::vector<Slice> slices);
    // Replaces the names of a sort order's range (see SortOrder::range); from the next reopen on.
    void setRange(int order, std::vector<std::string> names);

    // Rows the window can show; read again by the window before each refill. At least 1.
    void setPageSize(int rows);
    int pageSize() const { return pageSize_; }
    // The window was resized: the new page size, and a page that grew is completed at once
    // (forward first, then backward), keeping the highlighted record.
    void resize(int rows);

    // ---- Refills ----
    // Opens the view in the default order, fills from the beginning and highlights row 1.
    void open();
    void move(Movement m);
    // Switches the sort tab (or, with the current index, refreshes after regaining focus): the
    // highlighted record is re-read and the list located at its key values in the new order.
    void selectOrder(int index);
    void refresh() { selectOrder(order_); }
    // Shows the first accepted record at or after the key values (given as a full row of the
    // table; fields not in the key are ignored) and highlights the entry at `saved` when it is on
    // the page, else that first record. With no record after the values: the last page, its last
    // row highlighted.
    void locate(const store::Row& keyValues, store::Position saved = {});
    // After a form: completed -> located at the saved record (`record`, as written, at `saved`);
    // cancelled -> refilled from the first row, the same record highlighted again.
    void afterForm(bool completed, const std::optional<store::Row>& record, store::Position saved);
    // After an action that changed the highlighted record in place: the entry is dropped and the
    // page refilled from its first row, highlighting the record that followed.
    void afterAction();
    // Another station committed: the page is read again where it stands, from its first row, or
    // from the top when it showed the top of the list (so records added above the first one show
    // there). The highlighted record stays highlighted; when it left the list, the row that took
    // its place (or the last one) is. Needs following on (below) to know where the page stood.
    void followChanges();
    // Whether the list follows other stations: the model then also notes, after every change of
    // its first row, whether any record of the view lies before it (one read of one record).
    void setFollowing(bool on);
    bool atStart() const { return atStart_; }

    // Moves by first character on the locator field of the current order (nothing when it has
    // none): one row down while the highlighted row begins with it, else located at the character.
    void typeCharacter(char32_t c);
    // Thumb dropped at 0..100: <=1 top, 100 bottom, a step value in between where there is a
    // step table, nothing otherwise.
    void dropThumb(int position);

    // ---- What the window shows ----
    const std::vector<store::StoredRow>& rows() const { return rows_; }
    int highlight() const { return highlight_; }  // 1-based; 0 when empty
    void setHighlight(int row);                   // a click; clamped to the rows
    const store::StoredRow* current() const;      // the highlighted record or null
    // The values the definition's join looked up for the row with that 0-based index; empty
    // without a join.
    const std::vector<store::Value>& joined(std::size_t row) const;
    bool empty() const { return rows_.empty(); }
    bool scrollBarVisible() const { return static_cast<int>(rows_.size()) >= pageSize_; }
    int thumb() const { return thumb_; }
    int order() const { return order_; }
    // The 100 step values of the current order; empty when it keeps no step table.
    const std::vector<std::int64_t>& steps() const { return steps_; }
    // Problems met since the last call, in the order met; reading them clears them.
    std::vector<FillProblem> takeProblems();

    // Re-reads the highlighted record by position with change watching on (before a form or an
    // action writes it); 35 when it is gone, 33 when the list is empty.
    store::Error reloadCurrent(store::StoredRow& out);

    // Called after every change of rows or highlight (the Qt model resets or signals from here).
    void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  private:
    enum class Fallback { Found, Last };
    // Takes an accepted record; what it leaves in the row is storage for the next read.
    using Sink = std::function<void(store::StoredRow&)>;

    void reopen();
    int fill(bool forward, int n);
    int readAccepted(bool forward, int n, const Sink& sink);
    // Hands rows leaving the page to the reading storage (their place gets what was there).
    void recycle(std::vector<store::StoredRow>::iterator first,
                 std::vector<store::StoredRow>::iterator last);
    bool accepts(const store::Row& row) const;
    void refill(const store::Row& keyValues, store::Position saved, Fallback fallback);
    void topOrBottom(bool top);
    void rebuildSteps();
    void movementThumb(Movement m, int shortfall);
    void stepThumb();
    int indexOf(store::Position pos) const;
    store::Row keyValuesFrom(const store::Row& source, int keepComponents) const;
    void joinRows();
    // Settles what depends on the page (start probe, joined values) in the change's reading of
    // the files, ends that reading and tells the view. Each change of the page reads the files
    // once (see store::ReadingTogether), from its first read to here.
    void changed(store::ReadingTogether& together);
    // Takes the values of the order's range from the bindings.
    void bindRange(const SortOrder& order);
    // Positions the cursor before the first (top) or after the last record of the view.
    void startAt(store::Cursor& cursor, bool top);
    // Where a record's key lies against the range of the current order, in reading order: below
    // it (-1), in it (0) or above it (1); always 0 without a range.
    int rangeOrder(const store::Row& row) const;

    // What the join looked up for the record at that position and version.
    struct Joined {
        std::int64_t id = 0;
        std::int64_t version = 0;
        std::vector<store::Value> values;
    };

    store::Store& store_;
    ListDefinition definition_;
    store::FilterBindings bindings_;
    store::Cursor cursor_;
    int pageSize_ = 20;
    int order_ = 0;
    std::vector<store::StoredRow> rows_;
    std::vector<store::StoredRow> batch_;  // the last batch read, and storage for the next
    int highlight_ = 0;
    int thumb_ = 0;
    std::vector<std::int64_t> steps_;
    bool stepsDescending_ = false;
    // The view's first record as read by a refill from the top, for the step table that follows
    // it: Wanted while that read runs, then Read (in headRow_) or None (the view is empty).
    enum class Head { Unknown, Wanted, Read, None } head_ = Head::Unknown;
    store::Row headRow_;
    std::vector<FillProblem> problems_;
    bool failed_ = false;  // a read failed during the current refill: stop reading

    store::Row range_;         // the values of the current order's range, in a row of the table
    int rangeComponents_ = 0;  // how many key components the range fixes; 0: none

    std::vector<Joined> joined_;  // one per row, in the rows' order, after every change
    bool rejoin_ = false;         // a refill happened since: every join is looked up again
    std::function<void()> onChanged_;

    // Following other stations: whether the page's first row is the view's first record, as of
    // the last change of the page (probed when the first row changed, see setFollowing).
    bool following_ = false;
    bool atStart_ = true;
    store::Position probedFront_;
    void probeStart();
};

}  // namespace tp::views
