// The Look Forward windows: the open assignments coming due up to an optional end date, for
// everything the user may see (General), one person (Person) or the members of one group list
// (Group). The "secondary" and "due now" options come from the user's USERPREF record and go
// back to it when the window closes; the end date is the window's own and is not kept. Every
// option acts through the record check, and the list is read again at the highlighted record.
#pragma once

#include <memory>

#include "assign/conclude.h"
#include "views/assignment_views.h"
#include "views/list_presenter.h"

namespace tp::views {

// The options and choice of one open Look Forward window.
struct LookForwardState {
    ViewScope scope = ViewScope::General;
    Byte secondary = 0;   // USP:Secondary
    Byte currentDue = 0;  // USP:CurrentDue
    Long endDate = 0;     // 0: no end date
    ViewSelector selector;
    UserPref opened;  // the USERPREF record as the window read it
};

// The English title of each window.
const char* lookForwardTitle(ViewScope scope);

// One Look Forward window: its list presenter and the state its options edit.
struct LookForwardView {
    std::unique_ptr<ListPresenter> list;  // handed to the window that shows it
    ListPresenter* presenter = nullptr;   // the same presenter, for the options to refresh
    std::shared_ptr<LookForwardState> state;

    void setSecondary(bool include);
    void setCurrentDue(bool include);
    void setEndDate(Long day);
    // "Cal": the calendar's date becomes the end date; false when it was cancelled.
    bool lookUpEndDate(shell::Windows& windows);
    // The selector entry accepted with `typed`, or given the focus (`always` false), or the "..."
    // button (`always` true): see choosePerson / chooseGroup. True when the choice changed.
    bool choose(shell::Windows& windows, std::string_view typed, bool always);
};

// `request` Select runs General in select mode (the projects window picks an assignment with it).
// `texts` must outlive the window; `longDate` writes the dates of the log lines Conclude adds.
LookForwardView makeLookForward(ViewScope scope, shell::Session& session, shell::Windows& windows,
                                const assign::RuleTexts& texts, assign::LongDateFormat longDate,
                                const shell::WindowRequest& request = {});

}  // namespace tp::views
