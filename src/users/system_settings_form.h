// The "System Wide Settings" form without its widgets: the one SYSTEMPREF record, read afresh with
// change watching when the form opens and written through the change routine only when something
// differs. Only System Administrators may run it; a request to insert or delete the record is
// refused with its standard warning.
#pragma once

#include <string>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_request.h"
#include "shell/window_tables.h"
#include "store/integrity.h"

namespace tp::users {

struct SystemSettingsTexts {
    std::string title;  // "System Wide Settings"
    std::string privatePeople;
    std::string privatePeopleTip;
    std::string confidential;
    std::string confidentialTip;
    std::string viewAll;
    std::string viewAllTip;
    std::string accessTriesLabel;
    std::string accessTriesTip;
    std::string backupHoursLabel;
    std::string backupHoursTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

class SystemSettingsForm {
  public:
    static constexpr const char* kHelpKey = "~System_Preferences_Window";
    // What the entries accept: the range of the stored fields.
    static constexpr int kLowestTries = -32768;
    static constexpr int kHighestNumber = 32767;

    SystemSettingsForm(shell::Session& session, const shell::WindowRequest& request);

    // Reads the record; true when the window is to be shown.
    bool open();

    const SystemSettingsTexts& texts() const { return texts_; }
    const SystemPref& settings() const;

    void setPrivatePeople(bool on);
    void setConfidential(bool on);
    void setViewAll(bool on);
    void setAccessTries(int tries);
    void setBackupHours(int hours);

    // None while the window stays open.
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<SystemPref>& buffer() const { return run_.buffer(); }

    shell::Session& s_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    SystemSettingsTexts texts_;
    SystemPref copy_;
    shell::RecordFormRun<SystemPref> run_;
    bool programEnded_ = false;
};

}  // namespace tp::users
