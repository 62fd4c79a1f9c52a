// The session's shared rules: who is an administrator (asked of users::), and how the look-up
// calendar, opened with the request Select, leaves its date in the report options for every caller.
#include <gtest/gtest.h>

#include "shell/windows.h"
#include "support/station_harness.h"
#include "support/temp_folder.h"
#include "users/access.h"

namespace tp::shell {
namespace {

using test::kToday;
using test::Station;

TEST(Session, OnlyAccessLevelTwoIsAnAdministrator) {
    tp::test::TempFolder folder;
    Station s(folder.path());
    for (Byte level : {0, 1, 2, 3}) {
        s.session.GlobalUserAccess = level;
        EXPECT_EQ(users::administratorItemsEnabled(users::viewerOf(s.session)), level == 2)
            << int(level);
    }
}

TEST(Session, TheCalendarLeavesItsDateInTheReportOptions) {
    tp::test::TempFolder folder;
    Station s(folder.path());
    s.session.reportOptions.CalendarDate = 1234;
    WindowRequest seen;
    Long seenDate = -1;
    std::optional<Long> pick = kToday + 3;
    WindowTable windows;
    windows.set(WindowId::Calendar, [&](Session& session, const WindowRequest& request) {
        seen = request;
        seenDate = session.reportOptions.CalendarDate;
        if (!pick) return WindowResult::Cancelled;
        session.reportOptions.CalendarDate = *pick;
        return WindowResult::Completed;
    });
    auto chosen = lookUpDate(s.session, windows);
    EXPECT_EQ(seen.action, RequestedAction::Select);
    EXPECT_EQ(seenDate, 0);  // cleared before the window opens
    EXPECT_EQ(chosen, kToday + 3);
    EXPECT_EQ(s.session.reportOptions.CalendarDate, kToday + 3);

    pick.reset();
    auto cancelled = lookUpDate(s.session, windows);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(s.session.reportOptions.CalendarDate, 0);
}

}  // namespace
}  // namespace tp::shell
