// The settings record is the first of SYSTEMPREF, read with change watching so that OK never
// overwrites what another administrator saved in between: that version is shown instead. The
// session's buffer keeps what was saved, so the rules of this station follow at once.
#include "users/system_settings_form.h"

#include <algorithm>

#include "shell/startup.h"
#include "shell/stop.h"
#include "users/access.h"

namespace tp::users {

using shell::RequestedAction;
using shell::WindowResult;
using store::Error;

SystemSettingsForm::SystemSettingsForm(shell::Session& session, const shell::WindowRequest& request)
    : s_(session),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("System Wide Settings");
    texts_.privatePeople = tr.translate("Private People Allowed");
    texts_.privatePeopleTip =
        tr.translate("Users can add their own people (not recommended with View All)");
    texts_.confidential = tr.translate("Confidential Comments Allowed");
    texts_.confidentialTip = tr.translate("Users can create confidential comments");
    texts_.viewAll = tr.translate("View All");
    texts_.viewAllTip =
        tr.translate("Users can see all info (not recommended with Private People allowed)");
    texts_.accessTriesLabel = tr.translate("Log In Tries Permitted:");
    texts_.accessTriesTip = tr.translate("Failed logins allowed (0 = no limit)");
    texts_.backupHoursLabel = tr.translate("Back Up Hours:");
    texts_.backupHoursTip = tr.translate("Hours between internal backups (0 = no backup)");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");
}

const SystemPref& SystemSettingsForm::settings() const {
    return buffer().record;
}

bool SystemSettingsForm::open() {
    if (!administratorItemsEnabled(viewerOf(s_))) {
        run_.end(WindowResult::Cancelled);
        return false;
    }
    if (run_.action() == RequestedAction::Insert || run_.action() == RequestedAction::Delete) {
        s_.warnings.show(run_.action() == RequestedAction::Insert ? 19 : 21, Error::none());
        run_.end(WindowResult::Cancelled);
        return false;
    }
    if (!run_.openTables(tables_, {store::TableId::SystemPref})) {
        programEnded_ = true;
        return false;
    }
    Error e = shell::readSettingsRecord(s_.store, buffer());
    if (!e) {  // read again watched, so that OK cannot overwrite another station's change
        store::Row row;
        e = s_.store.getAt(store::TableId::SystemPref, buffer().stamp.pos, row, &buffer().stamp,
                           true);
        if (!e) buffer().record = store::fromRow<SystemPref>(row);
    }
    if (e) {
        programEnded_ = shell::stop(s_.prompter, s_.translator, e.describe());
        run_.end(WindowResult::Cancelled);
        return false;
    }
    copy_ = settings();
    return true;
}

void SystemSettingsForm::setPrivatePeople(bool on) {
    buffer().record.PrivatePeople = on ? 1 : 0;
}

void SystemSettingsForm::setConfidential(bool on) {
    buffer().record.Confidential = on ? 1 : 0;
}

void SystemSettingsForm::setViewAll(bool on) {
    buffer().record.ViewAll = on ? 1 : 0;
}

void SystemSettingsForm::setAccessTries(int tries) {
    buffer().record.AccessTries =
        static_cast<Short>(std::clamp(tries, kLowestTries, kHighestNumber));
}

void SystemSettingsForm::setBackupHours(int hours) {
    buffer().record.BackupHours = static_cast<Short>(std::clamp(hours, 0, kHighestNumber));
}

// As the preferences form: another station's version is shown and kept, other failures offer to
// try again.
WindowResult SystemSettingsForm::ok() {
    if (run_.ended()) return run_.result();
    auto& b = buffer();
    for (;;) {
        if (settings() == copy_) return run_.end(WindowResult::Completed);
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, copy_, false);
        if (r.ok()) return run_.end(WindowResult::Completed);
        if (r.warning) s_.warnings.show(*r.warning);
        if (r.code == store::kRoutineChangedElsewhere) {
            copy_ = settings();
            return WindowResult::None;
        }
        const int answer = s_.warnings.show(store::warnings::kSaveAgain, Error::none());
        if (answer == kNo) return run_.end(WindowResult::Cancelled);
        if (answer != kYes) return WindowResult::None;
    }
}

// Cancel gives the station back the settings it had before the form opened.
WindowResult SystemSettingsForm::cancel() {
    if (run_.ended()) return run_.result();
    buffer().record = copy_;
    return run_.end(WindowResult::Cancelled);
}

}  // namespace tp::users
