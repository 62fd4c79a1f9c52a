// What a real form hands back, for the scripted windows of tests: the result, the navigation
// button it closed for and the record it ended on, made through the same FormRun every form uses.
#pragma once

#include "shell/window_request.h"

namespace tp::test {

inline shell::WindowOutcome formOutcome(const shell::WindowRequest& request,
                                        shell::WindowResult result, const store::Position& current,
                                        shell::Navigation navigation = shell::Navigation::None) {
    shell::FormRun run(request);
    run.leaveFor(navigation, [&] { return run.end(result); });
    return run.outcome(current);
}

}  // namespace tp::test
