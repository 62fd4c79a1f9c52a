// The "Anniversary Information" form without its widgets: one ANNIVERS row of a person (the
// session's ANNIVERS buffer), added, changed or deleted. OK stores the day of the year with the
// row; one person cannot have two anniversaries on the same day of the year.
#pragma once

#include <string>
#include <string_view>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::people {

struct AnniversaryFormTexts {
    std::string title;  // "Anniversary Information"
    std::string personLabel;
    std::string personTip;
    std::string dateLabel;
    std::string dateTip;
    std::string calendar;  // "Cal"
    std::string noteLabel;
    std::string noteTip;
    std::string cancel;
    std::string ok;
    std::string help;
};

class AnniversaryFormPresenter {
  public:
    static constexpr const char* kHelpKey = "~Anniversary_Information_Window";
    static constexpr int kNoteChars = 50;

    AnniversaryFormPresenter(shell::Session& session, const shell::WindowRequest& request,
                             shell::Windows& windows);

    // Runs the request. True when the window is to be shown; false when the
    // form has already ended (Delete done or not confirmed, the program ended).
    bool open();

    const AnniversaryFormTexts& texts() const { return texts_; }
    const Anniversary& anniversary() const;
    void setDate(Long day);
    void setNote(std::string_view typed);
    // "Cal": the look-up calendar; a date chosen there becomes the initial date.
    void lookUpDate();

    // None while the window stays open.
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<Anniversary>& buffer() const { return run_.buffer(); }
    void duplicate();

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    AnniversaryFormTexts texts_;
    Anniversary opened_;  // as the form opened
    Anniversary stored_;  // as last read from the store: the old values of a change
    shell::RecordFormRun<Anniversary> run_;
    bool programEnded_ = false;
};

}  // namespace tp::people
