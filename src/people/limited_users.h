// The "Users for Limited Person" window without its widgets: the PEOUSER rows of the person in the
// session's PEOPLE buffer, Insert through the multiple selection list of users (users already
// listed stay single, missing ones are added), Delete of the highlighted row through the
// cascading delete, and Close.
#pragma once

#include <string>
#include <vector>

#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::people {

struct LimitedUserRow {
    PeoUser record;
    store::Stamp stamp;
};

struct LimitedUsersTexts {
    std::string title;  // "Users for Limited Person"
    std::string personLabel;
    std::string personTip;
    std::string userColumn;
    std::string numberColumn;
    std::string insert;
    std::string remove;
    std::string close;
    std::string help;
};

class LimitedUsersPresenter {
  public:
    static constexpr const char* kHelpKey = "~Users_for_Limited_Person_Window";

    LimitedUsersPresenter(shell::Session& session, shell::Windows& windows);

    // Opens the tables and fills the list; false when the program ended.
    bool open();

    const LimitedUsersTexts& texts() const { return texts_; }
    // The person's short name.
    std::string person() const;
    const std::vector<LimitedUserRow>& rows() const { return rows_; }
    int current() const { return current_; }
    void select(int row);
    bool deleteEnabled() const { return current_ >= 0; }

    void insert();
    void remove();
    shell::WindowResult close();
    bool programEnded() const { return programEnded_; }

  private:
    void fill(const std::string& highlightUser);
    // Shows a stop made of the error text and `what`; false when the program was ended.
    bool goOnAfter(const store::Error& error, std::string_view what);

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    LimitedUsersTexts texts_;
    Long number_ = 0;
    std::vector<LimitedUserRow> rows_;
    int current_ = -1;
    bool programEnded_ = false;
};

}  // namespace tp::people
