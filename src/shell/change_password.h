// The "Change User Password" window without its widgets: two entries of the new password and the
// OK rule that stores its hash on the logged-in user's record. The record is read watched at OK
// and written in a transaction, so a change another station made to the user in between is
// reported and kept, never overwritten.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::shell {

enum class PasswordField { First, Second };

// The rules every password entry follows: blanks at either end do not count, and what is left is
// counted in characters (not bytes) against the shortest length allowed.
std::string_view trimPasswordBlanks(std::string_view typed);
int passwordCharacters(std::string_view utf8);

struct ChangePasswordTexts {
    std::string title;        // "Change User Password"
    std::string heading;      // "Enter password twice"
    std::string firstLabel;   // "New Password:"
    std::string firstTip;     // "First password entry"
    std::string secondLabel;  // "New Password 2:"
    std::string secondTip;    // "Second password entry"
    std::string ok;
    std::string cancel;
};

class ChangePasswordPresenter {
  public:
    static constexpr const char* kHelpKey = "~Change_Password";
    static constexpr int kEntryChars = 10;
    static constexpr int kShortestPassword = 5;

    explicit ChangePasswordPresenter(Session& session);

    const ChangePasswordTexts& texts() const { return texts_; }

    // What is typed, cut to the entry's width.
    void setFirst(std::string_view typed);
    void setSecond(std::string_view typed);
    const std::string& first() const { return first_; }
    const std::string& second() const { return second_; }

    // Runs the OK rule; None while the window stays open.
    WindowResult ok();
    void cancel();

    WindowResult result() const { return run_.result(); }
    PasswordField focus() const { return focus_; }
    // True when a stop during OK ended the program (the window has then ended cancelled).
    bool programEnded() const { return programEnded_; }

  private:
    void message(std::string text, std::string caption = {});

    Session& s_;
    ChangePasswordTexts texts_;
    std::string first_;
    std::string second_;
    FormRun run_;
    PasswordField focus_ = PasswordField::First;
    bool programEnded_ = false;
};

}  // namespace tp::shell
