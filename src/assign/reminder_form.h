// The "Reminder Information" window without its widgets: one reminder of the assignment in the
// session's ASSIGNMENT buffer, inserted, changed or deleted through the session's REMINDER buffer.
// A new reminder is numbered and added as soon as the window opens (so two stations never give
// the same number) and is deleted again when the Insert is cancelled; a change is written through
// referential integrity with change detection, and a reminder another station changed meanwhile
// is shown, never overwritten.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/recall.h"
#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::assign {

// Every text of the window, translated when the form is made.
struct ReminderFormTexts {
    std::string title;  // "Reminder Information"
    std::string dateLabel;
    std::string dateTip;
    std::string calendar;  // "Cal"
    std::string calendarTip;
    std::string noteLabel;
    std::string noteTip;
    std::string alarm;            // "Flag at Start Up"
    std::string assignmentLabel;  // "For:"
    std::string assignmentTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

struct ReminderFormOptions {
    // Told each reminder number just before it is added (lets a test have another station take
    // that number first).
    std::function<void(Long number)> beforeNumberTaken;
    // Told when a store routine starts (true) and ends (false), for the busy cursor.
    std::function<void(bool busy)> busy;
};

class ReminderForm {
  public:
    static constexpr const char* kHelpKey = "~Reminder_Information_Window";
    static constexpr int kNoteChars = 50;

    ReminderForm(shell::Session& session, const shell::WindowRequest& request,
                 shell::Windows& windows, ReminderFormOptions options = {});
    ReminderForm(const ReminderForm&) = delete;
    ReminderForm& operator=(const ReminderForm&) = delete;

    // Runs the request. Insert sets the defaults (this assignment, the
    // logged-in user, the start-up flag on) and adds the numbered reminder; Delete asks and
    // deletes without a window. True when the window is to be shown; false when the form has
    // already ended (result() says how).
    bool open();

    const ReminderFormTexts& texts() const { return texts_; }
    shell::RequestedAction request() const { return run_.action(); }
    // The reminder shown: the session's REMINDER buffer.
    const Reminder& reminder() const;
    // "For:": the name of the assignment in the ASSIGNMENT buffer.
    const std::string& assignmentName() const;

    // ---- Edits ----
    // A date typed or chosen; 0 is no date. A negative day is no date at all: refused (false)
    // and the date kept.
    bool setDate(Long day);
    // The note as typed, cut to kNoteChars characters.
    void setNote(std::string_view typed);
    void setAlarm(bool on);
    // "Cal": the look-up calendar; a date chosen there becomes the reminder's date.
    void lookUpDate();
    // The reminder differs from the copy taken at opening (or from the other station's version
    // shown since), compared as the store keeps it.
    bool changed() const;

    // After another station's version replaced the user's edit (warning 38): Ctrl+' in an entry
    // puts back what the user had typed there, the Ditto button every entry he had changed.
    // Nothing is written until OK.
    enum class Entry { Date, Note, Alarm };
    bool recallAvailable() const { return recall_.available(); }
    void recall(Entry entry);
    void recallAll();

    // ---- Buttons ----
    // OK: saves and ends (Completed), or keeps the window open after a failure (None); the focus
    // then goes to the date. `then` is the navigation button OK was pressed for.
    shell::WindowResult ok(shell::Navigation then = shell::Navigation::None);
    // Cancel, the close box or closing down: None when the user chose to stay.
    shell::WindowResult cancel();

    // How the form ended: None while it is open.
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<Reminder>& buffer() const { return run_.buffer(); }
    bool openInsert();
    shell::WindowResult saveInsert();
    shell::WindowResult saveChange();
    void forgetAdded();
    void busy(bool on) const;

    shell::Session& s_;
    shell::Windows& windows_;
    ReminderFormOptions options_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    ReminderFormTexts texts_;
    // As opened (an Insert: as added), or the other station's version shown since: what changes
    // are measured against and the old values of the next write.
    Reminder saved_;
    shell::Recall<Reminder> recall_;
    shell::RecordFormRun<Reminder> run_;
    bool programEnded_ = false;
};

}  // namespace tp::assign
