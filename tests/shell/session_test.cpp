// The session's shared rules: who is an administrator, and how the look-up calendar leaves its
// date in the report options for every caller.
#include <gtest/gtest.h>

#include "support/station_harness.h"
#include "support/temp_folder.h"

namespace tp::shell {
namespace {

using test::kToday;
using test::Station;

TEST(Session, OnlyAccessLevelTwoIsAnAdministrator) {
    tp::test::TempFolder folder;
    Station s(folder.path());
    for (Byte level : {0, 1, 2, 3}) {
        s.session.GlobalUserAccess = level;
        EXPECT_EQ(s.session.isAdministrator(), level == 2) << int(level);
    }
}

TEST(Session, TheCalendarLeavesItsDateInTheReportOptions) {
    tp::test::TempFolder folder;
    Station s(folder.path());
    s.session.reportOptions.CalendarDate = 1234;
    RequestedAction seen = RequestedAction::None;
    Long seenDate = -1;
    auto chosen = s.session.lookUpDate([&]() -> std::optional<Long> {
        seen = s.session.requestedAction;
        seenDate = s.session.reportOptions.CalendarDate;
        return kToday + 3;
    });
    EXPECT_EQ(seen, RequestedAction::Select);
    EXPECT_EQ(seenDate, 0);  // cleared before the window opens
    EXPECT_EQ(chosen, kToday + 3);
    EXPECT_EQ(s.session.reportOptions.CalendarDate, kToday + 3);
    EXPECT_EQ(s.session.windowResult, WindowResult::Completed);

    auto cancelled = s.session.lookUpDate([] { return std::optional<Long>(); });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(s.session.reportOptions.CalendarDate, 0);
    EXPECT_EQ(s.session.windowResult, WindowResult::Cancelled);
}

}  // namespace
}  // namespace tp::shell
