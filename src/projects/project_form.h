// "Browse Project Information" without its widgets: one project (the session's PROJECT buffer)
// with its name and type, and the list of its assignments — the PROJASSGN links of the project's
// number, each joined with its assignment, filtered by the two check-box preferences and sorted
// by the chosen tab — with the buttons that open, add, conclude and remove them. Access (type,
// renaming, Users, Change/View, Remove) is asked of users::.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assign/conclude.h"
#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"
#include "users/access.h"

namespace tp::projects {

// What the list shows of an assignment, sorts it by and checks (who may open it from here); the
// rest of the record is read when the assignment is opened or concluded.
struct ListedAssignment {
    Long AssignNumber = 0;
    std::string Name;
    std::string Person;
    std::string UserName;
    Short Priority = 0;
    Long DueDate = 0;
    Long CloseDate = 0;
    Byte Secondary = 0;
};

struct ProjectAssignmentRow {
    ProjAssgn link;
    store::Stamp linkStamp;
    ListedAssignment assignment;
};

// The sort tabs: by due date, by priority, by person, by assignment name.
enum class ProjectSort { DueDate, Priority, Person, Assignment };

// The PROJASSGN links of project `number` (never of another project of the same name), each with
// its assignment; links whose assignment is gone are left out. `openOnly` leaves out concluded
// assignments, `includeSecondary` false the secondary ones.
store::Error readProjectAssignments(store::Store& store, Long number, bool openOnly,
                                    bool includeSecondary, std::vector<ProjectAssignmentRow>& rows);
void sortProjectAssignments(std::vector<ProjectAssignmentRow>& rows, ProjectSort sort);

struct ProjectFormControls {
    bool name = false;        // the project name may be edited
    bool type = false;        // the Type option may be changed
    bool users = false;       // "Users" (PROJUSER of a Limited project), when that window exists
    bool rowButtons = false;  // Change/View, Conclude, Remove: an assignment is highlighted
};

// The services the form needs besides the session: the nested windows and what concluding needs.
struct ProjectFormServices {
    shell::Windows& windows;
    const assign::RuleTexts& ruleTexts;
    assign::LongDateFormat longDate;
};

class ProjectFormPresenter {
  public:
    static constexpr const char* kHelpKey = "~Browse_Project_Information";
    static constexpr int kNameChars = 30;

    ProjectFormPresenter(shell::Session& session, const shell::WindowRequest& request,
                         ProjectFormServices services);

    // Runs the request: Insert reserves a new Private project owned by the user, Change reads
    // the preferences and the list, Delete asks the standard confirmation and deletes (no window).
    // False when no window is to be shown.
    bool open();

    const Project& project() const;
    void setName(std::string_view typed);
    // 1 Open, 2 Limited, 3 Private.
    int typeCode() const { return typeCode_; }
    void setTypeCode(int code);
    ProjectFormControls controls() const;

    bool openOnly() const { return prefs_.ProjOpen != 0; }
    bool includeSecondary() const { return prefs_.ProjSecondary != 0; }
    void setOpenOnly(bool on);
    void setIncludeSecondary(bool on);
    ProjectSort sort() const { return sort_; }
    void setSort(ProjectSort sort);

    const std::vector<ProjectAssignmentRow>& rows() const { return rows_; }
    int highlighted() const { return highlighted_; }
    void highlight(int row);

    void changeView();
    void insertNew();
    void conclude();
    void addExisting();
    void remove();
    void editNotes();
    void users();

    shell::WindowResult ok();
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const;
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<Project>& buffer() const { return run_.buffer(); }
    void fill();
    bool reserve();
    void message(const char* english);
    // Adds the link of the assignment to this project; "Assignment already part of project" when
    // it exists. `label` names the failed add in the stop.
    void link(Long assignNumber, bool reportExisting, const char* label);
    void savePreferences();

    shell::Session& s_;
    ProjectFormServices services_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    users::StoreRightsLookup lookup_;
    shell::RecordFormRun<Project> run_;
    Project opened_;  // as stored when the form opened: the old values of a change
    int typeCode_ = 3;
    UserPref prefs_;
    store::Stamp prefsStamp_;
    UserPref prefsOpened_;
    ProjectSort sort_ = ProjectSort::DueDate;
    std::vector<ProjectAssignmentRow> rows_;
    int highlighted_ = -1;
    bool programEnded_ = false;
};

// The type code of a stored PRO:Type and back.
int projectTypeCode(std::string_view stored);
const char* projectTypeText(int code);

}  // namespace tp::projects
