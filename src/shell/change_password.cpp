// The OK rule of the password change: both entries trimmed of blanks at either end must match and
// hold at least five characters; the user is read watched, the hash of the new password is
// written in a transaction with a 2-second lock wait, and any failure rolls back and ends the
// window cancelled with the old password kept.
#include "shell/change_password.h"

#include "shell/stop.h"
#include "store/casefold.h"
#include "store/crypto.h"
#include "store/key_names.h"

namespace tp::shell {

using store::Error;

namespace {

constexpr int kLockWaitMs = 2000;

}  // namespace

std::string_view trimPasswordBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

int passwordCharacters(std::string_view utf8) {
    int n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

ChangePasswordPresenter::ChangePasswordPresenter(Session& session) : s_(session) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Change User Password");
    texts_.heading = tr.translate("Enter password twice");
    texts_.firstLabel = tr.translate("New Password:");
    texts_.firstTip = tr.translate("First password entry");
    texts_.secondLabel = tr.translate("New Password 2:");
    texts_.secondTip = tr.translate("Second password entry");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
}

void ChangePasswordPresenter::setFirst(std::string_view typed) {
    first_ = store::fitText(typed, kEntryChars);
}

void ChangePasswordPresenter::setSecond(std::string_view typed) {
    second_ = store::fitText(typed, kEntryChars);
}

void ChangePasswordPresenter::message(std::string text, std::string caption) {
    MessageBox box;
    box.caption = std::move(caption);
    box.text = std::move(text);
    box.icon = Icon::Warning;
    s_.prompter.show(box);
}

void ChangePasswordPresenter::cancel() {
    run_.cancel();
}

WindowResult ChangePasswordPresenter::ok() {
    if (run_.ended()) return run_.result();
    const Translator& tr = s_.translator;
    const std::string_view entry = trimPasswordBlanks(first_);
    focus_ = PasswordField::First;
    if (entry != trimPasswordBlanks(second_)) {
        message(tr.translate("Entries do not match. Please try again"));
        return run_.result();
    }
    if (passwordCharacters(entry) < kShortestPassword) {
        message(tr.translate("Password must be at least 5 characters"));
        return run_.result();
    }

    auto& user = s_.buffers.of<User>();
    user.clear();
    user.record.UserName = s_.GlobalUser;
    if (s_.store.get(store::keys::users::kUserName, user.record, &user.stamp, true)) {
        programEnded_ =
            stop(s_.prompter, s_.translator, tr.translate("Error in USERS, old password retained"));
        return run_.end(WindowResult::Cancelled);
    }
    user.record.Password = store::hashPassword(entry);

    Error e = s_.store.begin({store::TableId::Users}, kLockWaitMs);
    if (!e) {
        e = s_.store.put(user.record, user.stamp);
        if (e)
            s_.store.rollback();
        else
            e = s_.store.commit();  // a failed commit has rolled back
    }
    if (e) {
        message(tr.translate("Transaction cancelled - ") + e.describe(),
                tr.translate("Information Safeguard"));
        user.clear();
        return run_.end(WindowResult::Cancelled);
    }
    MessageBox done;
    done.text = tr.translate("Password Changed");
    done.icon = Icon::Information;
    s_.prompter.show(done);
    return run_.end(WindowResult::Completed);
}

}  // namespace tp::shell
