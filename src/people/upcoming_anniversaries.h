// The "Upcoming Anniversaries" window without its widgets: the anniversaries, of every year, that
// fall between today and a chosen end date, limited to the people the user may see them of. The
// highlighted one can be chosen (Select) or deleted after the standard delete confirmation.
#pragma once

#include <string>
#include <vector>

#include "people/anniversaries.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "users/access.h"

namespace tp::people {

struct UpcomingAnniversariesTexts {
    std::string title;  // "Upcoming Anniversaries"
    std::string endDateLabel;
    std::string endDateTip;
    std::string calendar;
    std::string initialDate;  // column headings
    std::string person;
    std::string note;
    std::string deleteButton;  // "&Delete"
    std::string select;        // "&Select"
    std::string close;
    std::string help;
};

class UpcomingAnniversariesPresenter {
  public:
    static constexpr const char* kHelpKey = "~Upcoming_Anniversary_Dates";

    UpcomingAnniversariesPresenter(shell::Session& session, const shell::WindowRequest& request,
                                   shell::Windows& windows);

    // Opens the tables; false when the program ended instead. The list starts empty.
    bool open();

    const UpcomingAnniversariesTexts& texts() const { return texts_; }
    Long endDate() const { return endDate_; }
    // Takes the end date and fills the list for the period from today to it. A failed read of the
    // settings or of a rights row shows a stop; a failed read of the anniversaries warning 35.
    void setEndDate(Long day);
    // "Cal": a date chosen in the look-up calendar becomes the end date.
    void lookUpEndDate();

    const std::vector<AnniversaryRow>& rows() const { return rows_; }
    int highlighted() const { return highlighted_; }
    void highlight(int row);

    // "Delete": the highlighted anniversary, through its form's Delete request (the standard
    // delete confirmation); the list is filled again.
    void deleteHighlighted();
    // "Select": completes with the highlighted anniversary in the ANNIVERS buffer.
    shell::WindowResult select();
    // "Close": cancelled.
    shell::WindowResult close();
    bool programEnded() const { return programEnded_; }
    shell::WindowOutcome outcome() const;

  private:
    void fill();
    // The person of the row passes the list's rule; false for a row without person.
    bool listed(const Anniversary& anniversary);

    shell::Session& s_;
    shell::Windows& windows_;
    shell::WindowTables tables_;
    users::StoreRightsLookup lookup_;
    UpcomingAnniversariesTexts texts_;
    shell::FormRun run_;
    Long endDate_ = 0;
    std::vector<AnniversaryRow> rows_;
    int highlighted_ = -1;
    bool programEnded_ = false;
};

}  // namespace tp::people
