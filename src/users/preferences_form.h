// The "Update User Preferences" form without its widgets: the logged-in user's own USERPREF record
// (the session's USERPREF buffer), added when the user has none yet and changed otherwise. The
// default person of new assignments is chosen among the people the user may give assignments to
// and checked again at OK, so a name typed by hand cannot name someone the user may not assign.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::users {

// The record a new user starts with: priority 9, port "com2", the alert on and a delay of 5.
UserPref defaultPreferences(std::string_view userName);

// Whether a person with this short name exists and is listed among the people the logged-in user
// may give assignments to; the person is left in `found`. A failed read is an error.
struct AssignablePerson {
    bool assignable = false;
    Person found;
    store::Error error;
};
AssignablePerson assignablePerson(shell::Session& session, std::string_view shortName);

// The entries of the form, in tab order.
enum class PreferenceField { Priority, Person, Alarm, AssigneeConclude, Port, Delay };

inline constexpr std::array<std::string_view, 4> kPorts = {"com1", "com2", "com3", "com4"};

struct PreferencesTexts {
    std::string title;  // "Update User Preferences"
    std::string forLabel;
    std::string priorityLabel;
    std::string priorityTip;
    std::string personLabel;
    std::string personTip;
    std::string lookUp;  // "..."
    std::string lookUpTip;
    std::string alarm;
    std::string alarmTip;
    std::string assigneeConclude;
    std::string portBox;
    std::string delayLabel;
    std::string delayTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

class PreferencesForm {
  public:
    static constexpr const char* kHelpKey = "~User_Preferences_Window";
    static constexpr int kPersonChars = 15;
    static constexpr int kLowestPriority = 9;

    PreferencesForm(shell::Session& session, const shell::WindowRequest& request,
                    shell::Windows& windows);

    // Runs the request: Insert primes the record with the defaults, Change shows the record in the
    // buffer, Delete confirms and deletes without a window. True when the window is to be shown.
    bool open();

    const PreferencesTexts& texts() const { return texts_; }
    const UserPref& preferences() const;

    void setPriority(int priority);
    // Leaving the priority entry: a value outside 1 to 9 is refused with standard warning 10 and
    // the focus goes back to it (false).
    bool leavePriority();
    void setPerson(std::string_view typed);
    // The look-up button: the people who can be assigned, in select mode.
    void lookUpPerson();
    bool lookUpEnabled() const;
    void setAlarm(bool on);
    void setAssigneeConclude(bool on);
    // Index into kPorts.
    void setPort(int index);
    int port() const;  // -1 when the stored text is none of kPorts
    void setDelay(int delay);

    // None while the window stays open; the cursor then goes to focus().
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    PreferenceField focus() const { return focus_; }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<UserPref>& buffer() const { return run_.buffer(); }
    bool changed() const;
    bool personAccepted();
    shell::WindowResult saveChange();

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    PreferencesTexts texts_;
    UserPref copy_;  // the record as shown when the form opened, or as last stored
    shell::RecordFormRun<UserPref> run_;
    PreferenceField focus_ = PreferenceField::Priority;
    bool programEnded_ = false;
};

// "User Preferences" of the main frame: the logged-in user's record is looked up and the form run
// with Change when there is one, with Insert on a cleared record otherwise.
shell::WindowOutcome runUserPreferences(shell::Session& session, shell::Windows& windows);

}  // namespace tp::users
