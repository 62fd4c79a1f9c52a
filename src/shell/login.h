// The log-in window without its widgets: its texts, the user name and password entries and the OK
// rule with the lock-out. One failure counter serves every user name tried in the window, so
// guessing across names adds up; the user whose wrong password crosses the limit is suspended.
// Passwords are compared with their stored hashes only.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::shell {

// The entry that gets the focus after OK when the window stays open.
enum class LoginField { UserName, Password };

struct LoginTexts {
    std::string product;   // "TASKPILOT"
    std::string mark;      // "TM"
    std::string edition;   // "Multi-User"
    std::string version;   // "2.1h"
    std::string platform;  // "Windows® 95\98\NT"
    std::string userNameLabel;
    std::string passwordLabel;
    std::string ok;
    std::string cancel;
};

class LoginPresenter {
  public:
    static constexpr const char* kHelpKey = "~LOG_IN";
    static constexpr int kUserNameChars = 15;
    static constexpr int kPasswordChars = 10;

    // The user name entry edits USE:UserName of the session's USERS buffer, which is cleared.
    explicit LoginPresenter(Session& session);

    const LoginTexts& texts() const { return texts_; }

    // What is typed, cut to the entry's width; trailing blanks never count and are dropped.
    void setUserName(std::string_view typed);
    void setPassword(std::string_view typed);
    const std::string& userName() const;
    const std::string& password() const { return password_; }

    // Runs the OK rule. On Completed the session's GlobalUser and GlobalUserAccess are set.
    WindowResult ok();
    void cancel();

    // None while the window is open.
    WindowResult result() const { return run_.result(); }
    LoginField focus() const { return focus_; }
    int failures() const { return failures_; }
    // True when a stop during OK ended the program (the window has then ended cancelled).
    bool programEnded() const { return programEnded_; }

  private:
    void message(std::string_view english);
    bool stopWith(const store::Error& error);

    Session& s_;
    LoginTexts texts_;
    std::string password_;
    int failures_ = 0;
    FormRun run_;
    LoginField focus_ = LoginField::UserName;
    bool programEnded_ = false;
};

}  // namespace tp::shell
