// The "Update User Group" form without its widgets: the group in the session's USERGROUPS buffer
// and its members held in memory. OK writes the group and replaces its member rows in one
// transaction; a rename is carried into USGRPUSERS. Delete confirms and deletes without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::users {

struct UserGroupFormTexts {
    std::string title;  // "Update User Group"
    std::string groupLabel;
    std::string groupTip;
    std::string membersLabel;
    std::string userColumn;
    std::string insert;
    std::string insertTip;
    std::string remove;
    std::string removeTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

class UserGroupForm {
  public:
    static constexpr const char* kHelpKey = "~Update_User_Group_Window";
    static constexpr int kGroupChars = 15;

    UserGroupForm(shell::Session& session, const shell::WindowRequest& request,
                  shell::Windows& windows);

    // Runs the request; true when the window is to be shown.
    bool open();

    const UserGroupFormTexts& texts() const { return texts_; }
    const UserGroup& group() const;
    void setGroup(std::string_view typed);

    const std::vector<std::string>& members() const { return members_; }
    int current() const { return current_; }
    void select(int row);
    // Insert: the users chosen in the multiple selection list join the group.
    void insertMembers();
    bool insertAvailable() const;
    // Delete: the highlighted member leaves the group.
    void removeMember();

    // None while the window stays open (the cursor then goes to the group entry).
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<UserGroup>& buffer() const { return run_.buffer(); }
    bool changed() const;
    shell::WindowResult saveInsert();
    shell::WindowResult saveChange();
    store::Error replaceMembers();
    shell::WindowResult safeguard();

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    UserGroupFormTexts texts_;
    UserGroup opened_;
    std::vector<std::string> members_;
    std::vector<std::string> openedMembers_;
    int current_ = -1;
    shell::RecordFormRun<UserGroup> run_;
    bool programEnded_ = false;
};

}  // namespace tp::users
