// How a window's run turns into its outcome: the navigation a form closed for is handed back only
// when the form really ended, and the record named is the one the form ended on.
#include <gtest/gtest.h>

#include "shell/window_request.h"

namespace tp::shell {
namespace {

constexpr store::Position kOpenedOn{7};
constexpr store::Position kSaved{9};

TEST(FormRun, TheOutcomeNamesTheRecordTheWindowEndedOn) {
    struct Case {
        const char* what;
        RequestedAction action;
        WindowResult result;  // None: still open
        store::Position expected;
    };
    const Case cases[] = {
        {"a saved change", RequestedAction::Change, WindowResult::Completed, kSaved},
        {"a cancelled change", RequestedAction::Change, WindowResult::Cancelled, kOpenedOn},
        {"a window left open", RequestedAction::Change, WindowResult::None, kOpenedOn},
        {"a completed delete", RequestedAction::Delete, WindowResult::Completed, {}},
        {"a cancelled insert", RequestedAction::Insert, WindowResult::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const store::Position opened =
            c.action == RequestedAction::Insert ? store::Position{} : kOpenedOn;
        FormRun run({c.action, opened});
        if (c.result != WindowResult::None) run.end(c.result);
        const WindowOutcome o = run.outcome(kSaved);
        EXPECT_EQ(o.result, c.result == WindowResult::None ? WindowResult::Cancelled : c.result);
        EXPECT_EQ(o.record, c.expected);
        EXPECT_EQ(o.navigation, Navigation::None);
    }
}

TEST(FormRun, ANavigationCountsOnlyWhenTheFormEnded) {
    FormRun run({RequestedAction::Change, kOpenedOn, true});
    // OK failed (a required field, a refused write): the form stays, nothing is handed back.
    EXPECT_EQ(run.leaveFor(Navigation::NextRecord, [] { return WindowResult::None; }),
              WindowResult::None);
    EXPECT_FALSE(run.ended());
    EXPECT_EQ(run.outcome(kSaved).navigation, Navigation::None);
    // Saved: the list is told to move on.
    EXPECT_EQ(run.leaveFor(Navigation::PriorPage, [&] { return run.end(WindowResult::Completed); }),
              WindowResult::Completed);
    EXPECT_EQ(run.outcome(kSaved),
              WindowOutcome(WindowResult::Completed, Navigation::PriorPage, kSaved));
}

}  // namespace
}  // namespace tp::shell
