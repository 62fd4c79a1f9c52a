// The History windows: the assignments made, or concluded, within a period, open and concluded
// alike, for everything the user may see (General), one person (Person) or the members of one
// group list (Group). The period and the secondary option come from the user's USERPREF record
// and go back to it when the window closes; nothing is listed until both period dates are set.
#pragma once

#include <memory>

#include "assign/conclude.h"
#include "views/assignment_views.h"
#include "views/list_presenter.h"

namespace tp::views {

// The options and choice of one open History window.
struct HistoryState {
    ViewScope scope = ViewScope::General;
    Byte secondary = 0;  // USP:HistSecondary
    Long start = 0;      // USP:HistStartDate
    Long end = 0;        // USP:HistEndDate
    ViewSelector selector;
    UserPref opened;                   // the USERPREF record as the window read it
    const PageModel* model = nullptr;  // the window's page: which tab the record check serves
};

const char* historyTitle(ViewScope scope);

// Whether an assignment made on `assigned`, closed on `closed` (0: open), repeating or not, lies
// in the period from `start` to `end` (`byConclusion`: the conclusion date counts for a
// non-repeating one, else the date assigned). A start of 0 reaches back to the beginning.
bool inPeriod(std::int64_t start, std::int64_t end, bool repeating, std::int64_t assigned,
              std::int64_t closed, bool byConclusion);
// The same in the window, as the tab reads it: nothing is in a period with a date missing.
bool inPeriod(const HistoryState& state, bool repeating, std::int64_t assigned, std::int64_t closed,
              bool byConclusion);
// The period test as a store filter over the bound names `start` and `end`.
std::string periodFilter(bool byConclusion, const std::string& start, const std::string& end);

// The slices of a History order's key (by date assigned or, `byConclusion`, by date concluded)
// that hold every record the period filter accepts over the bound names `start` and `end`: the
// non-repeating records from the period's first day to its last, and the repeating ones up to its
// end. So a period's page never walks the non-repeating records before it. The records are those
// of the persons bound to `people` and (given to someone else) of the user bound to `user`; with
// both empty, everyone's. Empty for a key without such paths: the whole key is read.
std::vector<Slice> periodSlices(const std::string& key, bool byConclusion,
                                const std::vector<std::string>& people, const std::string& user,
                                const std::string& start = "HistStart",
                                const std::string& end = "HistEnd");

struct HistoryView {
    std::unique_ptr<ListPresenter> list;  // handed to the window that shows it
    ListPresenter* presenter = nullptr;   // the same presenter, for the options to refresh
    std::shared_ptr<HistoryState> state;

    void setSecondary(bool include);
    void setStart(Long day);
    void setEnd(Long day);
    // "Cal" beside either date; false when the calendar was cancelled.
    bool lookUpStart(shell::Windows& windows);
    bool lookUpEnd(shell::Windows& windows);
    bool choose(shell::Windows& windows, std::string_view typed, bool always);
};

HistoryView makeHistory(ViewScope scope, shell::Session& session, shell::Windows& windows,
                        const assign::RuleTexts& texts, assign::LongDateFormat longDate,
                        const shell::WindowRequest& request = {});

}  // namespace tp::views
