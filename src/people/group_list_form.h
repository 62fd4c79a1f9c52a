// The "Update Group List" form without its widgets: the name of a group list (the session's
// GROUPNAME buffer) and its members, held in memory sorted by short name until OK writes the name
// and replaces the member rows in one transaction, so readers never see half a membership. Insert
// reserves the group number by adding the record at once; Cancel of an Insert removes it again.
// The request Delete shows nothing: it confirms and deletes the group list with its members.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"

namespace tp::people {

struct GroupMember {
    std::string shortName;
    Long personNumber = 0;
    bool operator==(const GroupMember&) const = default;
};

struct GroupListFormTexts {
    std::string title;  // "Update Group List"
    std::string nameLabel;
    std::string nameTip;
    std::string membersColumn;
    std::string numberColumn;
    std::string insert;
    std::string insertTip;
    std::string remove;
    std::string removeTip;
    std::string print;
    std::string printTip;
    std::string ok;
    std::string cancel;
    std::string help;
    std::string createdBy;
};

class GroupListFormPresenter {
  public:
    static constexpr const char* kHelpKey = "~Update_Group_Lists_Window";
    static constexpr int kNameChars = 20;

    GroupListFormPresenter(shell::Session& session, const shell::WindowRequest& request,
                           shell::Windows& windows);

    // Runs the request. True when the window is to be shown; false when the form has already
    // ended (Delete done or not confirmed, no number reserved, the program ended).
    bool open();

    const GroupListFormTexts& texts() const { return texts_; }
    const GroupList& groupList() const;
    std::string name() const;
    void setName(std::string_view typed);
    // The creator shown under "Created by:".
    std::string createdBy() const;

    const std::vector<GroupMember>& members() const { return members_; }
    int current() const { return current_; }  // 0-based; -1 when there are no members
    void select(int row);

    // Insert works while the name is not blank.
    bool insertEnabled() const;
    bool removeEnabled() const { return current_ >= 0; }
    // The group list report exists.
    bool printEnabled() const;

    // Opens the multiple selection of people and adds each tagged person not yet a member.
    void insertMembers();
    void removeMember();
    void print();

    // None while the window stays open (a refused name or duplicate: the focus goes back to the
    // name entry).
    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    bool programEnded() const { return programEnded_; }
    // Set when the last OK was refused for the name: the view puts the focus there.
    bool nameRefused() const { return nameRefused_; }

  private:
    shell::RecordBuffer<GroupList>& buffer() const { return run_.buffer(); }
    bool loadMembers();
    void sortMembers();
    bool changed() const;
    shell::WindowResult save();
    // Replaces the member rows of the group list inside the open transaction.
    store::Error writeMembers(const GroupList& list);
    shell::WindowResult cancelledTransaction();
    void forgetReservation();

    shell::Session& s_;
    shell::Windows& windows_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    GroupListFormTexts texts_;
    shell::RecordFormRun<GroupList> run_;
    std::vector<GroupMember> members_;
    std::vector<GroupMember> openedMembers_;
    std::string openedName_;
    int current_ = -1;
    bool programEnded_ = false;
    bool nameRefused_ = false;
};

}  // namespace tp::people
