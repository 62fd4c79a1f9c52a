// The "Report Selection" window's rules: the report options it starts from, what each type of
// report shows and enables (dates, summary, comments, list orders, secondary, due now, open only,
// the person, group or project selector), the list order each type starts with, the choices of
// the selectors and dates, and which report Print runs. The selectors open the choosing windows
// through Windows; a chosen record goes into its record buffer when Print starts the report.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "reports/catalogue.h"
#include "shell/windows.h"
#include "views/assignment_views.h"

namespace tp::reports {

enum class ReportType {
    AssignmentsDue,
    CurrentReminders,
    LookForwardGeneral,
    LookForwardPerson,
    LookForwardGroup,
    HistoryGeneral,
    HistoryPerson,
    HistoryGroup,
    ProjectSingle,
    ProjectAll,
};
inline constexpr int kReportTypes = 10;

enum class Selector { None, Person, Group, Project };

// What the window shows and enables for a type (a false entry is hidden or disabled).
struct TypeLayout {
    bool startDate = false;
    bool endDate = false;
    bool summary = false;
    bool include = false;  // the "Include" comments group (hidden too while Summary is ticked
                           // where the type prints a summary)
    std::array<bool, 6> listBy{};  // Due Date, Priority, Person, Date Assigned, Date Concluded,
                                   // Alphabetically
    bool secondary = false;
    bool dueNow = false;
    bool openOnly = false;
    Selector selector = Selector::None;
    Byte defaultListBy = 0;  // 0: the type leaves ListBy as it is
};

const TypeLayout& typeLayout(ReportType type);

class SelectionPresenter {
  public:
    SelectionPresenter(shell::Session& session, shell::Windows& windows);

    // Clears the report options, sets ListBy 1 and Preview 1 and reads the SYSTEMPREF record; a
    // failed read is a stop (false: the window does not open).
    bool open();
    // The options the window edits, the session's record.
    shell::ReportOptions& options() { return session_.reportOptions; }

    ReportType type() const { return type_; }
    // Chooses a type: sets its default list order.
    void choose(ReportType type);
    const TypeLayout& layout() const { return typeLayout(type_); }
    // The "Include" group is shown: the type has it and Summary Format is not ticked.
    bool includeShown() const;
    // "Confidential Comments" may be ticked: SYSTEMPREF allowed it when the window opened.
    bool confidentialEnabled() const { return confidential_; }

    // The report Print runs: the summary or the full one where the type has both.
    ReportKind report() const;

    // What the selector entries show: the chosen person's short name, group list's and project's
    // names (blank until chosen).
    const std::string& person() const { return chosen_.person; }
    const std::string& group() const { return chosen_.groupName; }
    const std::string& project() const { return project_.Name; }
    // A selector's entry accepted with `typed` (looked up among the records the user may see), or
    // its "..." button (`always`): the choosing window opens in select mode when nothing was
    // found. True when a record was taken.
    bool choosePerson(std::string_view typed, bool always);
    bool chooseGroup(std::string_view typed, bool always);
    bool chooseProject(std::string_view typed, bool always);
    // "Cal" beside the start or end date: the calendar's date goes into the option; false when
    // the calendar was cancelled.
    bool lookUpStart();
    bool lookUpEnd();

    // Print: the report to run, with the chosen person, group list or project put into its
    // record buffer. When the type needs a choice or an end date that is missing, the user is
    // told so and nothing is returned.
    std::optional<ReportKind> prepare();
    // The window closes: the options are cleared.
    void close();

  private:
    std::optional<ReportKind> refuse(const char* english);

    shell::Session& session_;
    shell::Windows& windows_;
    views::ViewSelector chosen_;
    Project project_;
    ReportType type_ = ReportType::AssignmentsDue;
    bool confidential_ = false;
};

}  // namespace tp::reports
