// The log-in OK rule in its fixed order: settings re-read, user looked up (letter case ignored),
// suspension checked before any password is compared, then the password against its hash, and a
// wrong one counted. The user read for the check is watched, so that suspending him never
// overwrites a change another station made in between.
#include "shell/login.h"

#include "shell/startup.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/crypto.h"
#include "store/key_names.h"

namespace tp::shell {

using store::Error;

// The texts are translated once, here. The product, mark and version are not translated. Clearing
// the USERS buffer makes the name entry start empty.
LoginPresenter::LoginPresenter(Session& session) : s_(session) {
    const Translator& tr = s_.translator;
    texts_.product = "TASKPILOT";
    texts_.mark = "TM";
    texts_.edition = tr.translate("Multi-User");
    texts_.version = "2.1h";
    texts_.platform = tr.translate("Windows® 95\\98\\NT");
    texts_.userNameLabel = tr.translate("User Name:");
    texts_.passwordLabel = tr.translate("Password:");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    s_.buffers.of<User>().clear();
}

void LoginPresenter::setUserName(std::string_view typed) {
    // The name goes straight into the buffer record that ok() uses as the lookup key.
    s_.buffers.of<User>().record.UserName = store::fitText(typed, kUserNameChars);
}

void LoginPresenter::setPassword(std::string_view typed) {
    password_ = store::fitText(typed, kPasswordChars);
}

const std::string& LoginPresenter::userName() const {
    return s_.buffers.of<User>().record.UserName;
}

void LoginPresenter::message(std::string_view translated) {
    MessageBox box;
    box.text = std::string(translated);
    box.icon = Icon::Warning;
    s_.prompter.show(box);
}

bool LoginPresenter::stopWith(const Error& error) {
    programEnded_ = stop(s_.prompter, s_.translator, error.describe());
    return programEnded_;
}

void LoginPresenter::cancel() {
    run_.cancel();
}

WindowResult LoginPresenter::ok() {
    // Once the window has ended, OK only repeats its result and reads nothing.
    if (run_.ended()) return run_.result();
    const Translator& tr = s_.translator;

    auto& settings = s_.buffers.of<SystemPref>();
    // Settings are read on every OK so that AccessTries is current. A read error that stop() does
    // not turn into the program's end lets the check go on.
    if (Error e = readSettingsRecord(s_.store, settings); e && stopWith(e))
        return run_.end(WindowResult::Cancelled);

    auto& user = s_.buffers.of<User>();
    // Any error from the lookup is reported as an unknown name. The stamp is kept for the
    // suspending put() below.
    if (s_.store.get(store::keys::users::kUserName, user.record, &user.stamp, true)) {
        message(tr.translate("Incorrect User Name"));
        focus_ = LoginField::UserName;
        return run_.result();
    }
    // Suspension is checked before the password, so a suspended user cannot test passwords.
    if (user.record.FailFlag == 1) {
        message(tr.translate("Suspended. Password failures. See your System Administrator"));
        return run_.end(WindowResult::Cancelled);
    }
    if (store::verifyPassword(user.record.Password, password_)) {
        s_.GlobalUser = user.record.UserName;
        s_.GlobalUserAccess = user.record.AccessLevel;
        return run_.end(WindowResult::Completed);
    }

    // With AccessTries 3, the fourth wrong password in this window suspends the user then tried.
    // AccessTries of 0 or less sets no limit.
    ++failures_;
    const int allowed = settings.record.AccessTries;
    if (allowed > 0 && failures_ > allowed) {
        message(tr.translate("Too many password failures, See your System Administrator."));
        user.record.FailFlag = 1;
        // The write uses the stamp read above. The window ends cancelled whether or not the write
        // succeeds.
        if (Error e = s_.store.put(user.record, user.stamp)) stopWith(e);
        return run_.end(WindowResult::Cancelled);
    }
    message(tr.translate("Incorrect password. Try again"));
    focus_ = LoginField::Password;
    return run_.result();
}

}  // namespace tp::shell
