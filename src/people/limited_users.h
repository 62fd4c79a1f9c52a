// The "Users for Limited ..." windows without their widgets: the users allowed to see one Limited
// record — a person (PEOUSER rows) or a project (PROJUSER rows) — listed from the link table's
// (number, user) key, Insert through the multiple selection list of users (users already listed
// stay single, missing ones are added), Delete of the highlighted row through the cascading
// delete, and Close. One presenter serves both: a LimitedSubject says which table and record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::people {

// The words of one window, translated.
struct LimitedUsersTexts {
    std::string title;  // "Users for Limited Person" / "Users for Limited Project"
    std::string subjectLabel;
    std::string subjectTip;
    std::string userColumn;
    std::string detailColumn;  // the link's second column
    std::string insert;
    std::string remove;
    std::string close;
    std::string help;
    std::string lookUpFailed;  // ends the stop of a failed look-up: " Getting PEOUSER"
    std::string addFailed;     // ends the stop of a failed add: " Adding PEOUSER"
};

enum class LimitedKind { Person, Project };

// The Limited record whose users are listed, and how its link rows look.
struct LimitedSubject {
    LimitedKind kind = LimitedKind::Person;
    store::TableId table = store::TableId::PeoUser;  // PEOUSER or PROJUSER
    const char* numberUserKey = nullptr;             // unique key over (number, user)
    Long number = 0;                                 // the person's or project's number
    std::string name;  // the short name or project name, shown read-only above the list
    const char* helpKey = "";
    LimitedUsersTexts texts;
    // The link of `user` to the record, as it is added.
    store::Row link(const std::string& user) const;
};

// The person in the PEOPLE buffer, or the project in the PROJECT buffer (whose links take the
// project's name as it stands in the buffer).
LimitedSubject limitedSubject(const shell::Session& session, LimitedKind kind);

struct LimitedUserRow {
    std::string user;
    std::string detail;  // the detail column's value as shown
    store::Stamp stamp;
};

class LimitedUsersPresenter {
  public:
    LimitedUsersPresenter(shell::Session& session, shell::Windows& windows, LimitedSubject subject);

    // Opens the link table and fills the list; false when the program ended.
    bool open();

    const LimitedSubject& subject() const { return subject_; }
    const LimitedUsersTexts& texts() const { return subject_.texts; }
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
    LimitedSubject subject_;
    std::vector<LimitedUserRow> rows_;
    int current_ = -1;
    bool programEnded_ = false;
};

}  // namespace tp::people
