// The "Update User Information" form without its widgets: the user in the session's USERS buffer
// with the four rights lists held in memory (each with an untouched copy taken at opening), the
// list buttons, OK that saves the user and everything hanging on him in one transaction, and the
// Delete request that asks both questions before it concludes and deletes in one transaction.
// Passwords exist only as hashes: on Change both entries start empty and empty means unchanged.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"
#include "users/user_rights.h"

namespace tp::users {

// The four rights lists, in the order of the window.
enum class RightsList {
    GivesTo,     // "User can give assignments to:": USERASSGN rows with USA:UserName2 = user
    ViewsOf,     // "User can view assignments of:": USERVIEW rows with USV:UserName2 = user
    AssignedBy,  // "Who can assign to user": USERASSGN rows with USA:UserName = user
    ViewedBy,    // "Who can view user's assignments": USERVIEW rows with USV:UserName = user
};
// The entries the cursor may be sent to.
enum class UserField { UserName, Password, LastName };

struct UserFormTexts {
    std::string title;  // "Update User Information"
    std::string generalTab;
    std::string ownRightsTab;
    std::string othersRightsTab;
    std::string notesTab;
    std::string userName;
    std::string lastName;
    std::string firstName;
    std::string department;
    std::string password;
    std::string passwordTip;  // says that empty entries keep the password on Change
    std::string confirmTip;
    std::string suspended;
    std::string accessBox;
    std::array<std::string, 3> levels;
    std::string lastChanged;
    std::array<std::string, kRightsListCount> lists;
    std::string userColumn;
    std::string insertUser;
    std::string insertUserTip;
    std::string deleteUser;
    std::string deleteUserTip;
    std::string addGroup;
    std::string addGroupTip;
    std::string deleteGroup;
    std::string deleteGroupTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

class UserForm {
  public:
    static constexpr const char* kHelpKey = "~Update_User_Window";
    static constexpr int kNameChars = 15;
    static constexpr int kPasswordChars = 10;
    static constexpr int kShortestPassword = 5;

    UserForm(shell::Session& session, const shell::WindowRequest& request, shell::Windows& windows);

    // Runs the request. True when the window is to be shown; false when it ended already (Delete
    // done or refused, the program ended).
    bool open();

    const UserFormTexts& texts() const { return texts_; }
    const User& user() const;
    shell::RequestedAction request() const { return run_.action(); }

    void setUserName(std::string_view typed);
    void setLastName(std::string_view typed);
    void setFirstName(std::string_view typed);
    void setDepartment(std::string_view typed);
    void setNotes(std::string_view typed);
    void setPassword(std::string_view typed);
    void setConfirmation(std::string_view typed);
    const std::string& password() const { return password_; }
    const std::string& confirmation() const { return confirmation_; }
    void setSuspended(bool on);
    void setAccessLevel(Byte level);
    // "Last Changed:" parts: who, and the day and time (0 when never).
    const std::string& changedBy() const;

    // ---- Rights lists ----
    const std::vector<std::string>& list(RightsList which) const;
    int current(RightsList which) const;
    void select(RightsList which, int row);
    void insertUsers(RightsList which);
    void deleteUser(RightsList which);
    void addGroup(RightsList which);
    void deleteGroup(RightsList which);
    bool groupsAvailable() const;
    bool usersAvailable() const;

    // None while the window stays open; the cursor then goes to focus().
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    UserField focus() const { return focus_; }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<User>& buffer() const { return run_.buffer(); }
    bool changed() const;
    bool loadLists();
    // The members of a group chosen in the user-group list; false when none was chosen.
    bool chosenGroupMembers(std::vector<std::string>& members);
    void sortList(RightsList which);
    void message(std::string translated);
    bool passwordsAccepted();
    void deleteRequested();
    shell::WindowResult saveInsert();
    shell::WindowResult saveChange();
    shell::WindowResult keepOpen(UserField focus);
    shell::WindowResult closeAfterFailure();

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    UserFormTexts texts_;
    User opened_;          // the record as shown when the form opened
    std::string oldName_;  // the stored user name (Change)
    RightsLists lists_;
    RightsLists copies_;  // as loaded: compared with the stored rows at OK
    std::array<int, kRightsListCount> current_{-1, -1, -1, -1};
    std::string password_;
    std::string confirmation_;
    shell::RecordFormRun<User> run_;
    UserField focus_ = UserField::UserName;
    bool programEnded_ = false;
};

}  // namespace tp::users
