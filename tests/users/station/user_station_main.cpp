// A workstation of its own for the user administration's several-stations test: a System
// Administrator who adds users through the user form and renames every second one, on a shared
// data folder. A save that meets another station's lock is tried again; what happened is printed
// for the test to check against the files.
//
//   tp_user_station FOLDER STATION OPS   prints "ready", waits for its input to end, then adds OPS
//                                        users S<station>U<i> and renames the odd ones to
//                                        S<station>R<i>; prints "added NAME", "renamed OLD NEW"
//                                        and "failed WHAT" lines
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/startup.h"
#include "shell/windows.h"
#include "support/station_harness.h"
#include "users/user_form.h"

namespace {

using namespace tp;
using shell::RequestedAction;
using shell::WindowResult;

constexpr int kAttempts = 30;

// Runs the form once for the request; Completed when it saved.
template <class Fill>
WindowResult runForm(shell::Session& session, shell::Windows& windows, RequestedAction action,
                     Fill fill) {
    users::UserForm form(session, {action, session.buffers.of<User>().stamp.pos}, windows);
    if (!form.open()) return form.result();
    fill(form);
    const WindowResult r = form.ok();
    return r == WindowResult::None ? form.cancel() : r;
}

bool addUser(shell::Session& session, shell::Windows& windows, const std::string& name) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        session.buffers.of<User>().clear();
        const WindowResult r =
            runForm(session, windows, RequestedAction::Insert, [&](users::UserForm& f) {
                f.setUserName(name);
                f.setLastName("Station");
                f.setPassword("secret1");
                f.setConfirmation("secret1");
            });
        if (r == WindowResult::Completed) return true;
    }
    return false;
}

bool renameUser(shell::Session& session, shell::Windows& windows, const std::string& from,
                const std::string& to) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto& b = session.buffers.of<User>();
        b.clear();
        b.record.UserName = from;
        if (session.store.get("USERNAME_KEY", b.record, &b.stamp, true)) continue;
        const WindowResult r = runForm(session, windows, RequestedAction::Change,
                                       [&](users::UserForm& f) { f.setUserName(to); });
        if (r == WindowResult::Completed) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tp_user_station FOLDER STATION OPS\n");
        return 2;
    }
    const std::string station = argv[2];
    const int ops = std::atoi(argv[3]);
    shell::test::Station s(argv[1]);
    s.prompter.answers.clear();  // every box answered with its default button
    s.opener.setRecoverSeconds(5);
    s.session.GlobalUser = std::string(shell::kFirstUserName);
    s.session.GlobalUserAccess = 2;
    shell::WindowTable windows;
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    for (int i = 0; i < ops; ++i) {
        const std::string name = "S" + station + "U" + std::to_string(i);
        if (!addUser(s.session, windows, name)) {
            std::printf("failed add %s\n", name.c_str());
            continue;
        }
        std::printf("added %s\n", name.c_str());
        if (i % 2 == 0) continue;
        const std::string renamed = "S" + station + "R" + std::to_string(i);
        if (renameUser(s.session, windows, name, renamed))
            std::printf("renamed %s %s\n", name.c_str(), renamed.c_str());
        else
            std::printf("failed rename %s\n", name.c_str());
    }
    std::fflush(stdout);
    return 0;
}
