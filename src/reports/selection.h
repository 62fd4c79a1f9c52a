// The "Report Selection" window's rules: the report options it starts from, what each type of
// report shows and enables (dates, summary, comments, list orders, secondary, due now, open only,
// the person, group or project selector), the list order each type starts with, and which report
// Print runs. Types whose report is not built yet are offered disabled.
#pragma once

#include <array>
#include <optional>

#include "reports/catalogue.h"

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
    explicit SelectionPresenter(shell::Session& session);

    // Clears the report options, sets ListBy 1 and Preview 1 and reads the SYSTEMPREF record; a
    // failed read is a stop (false: the window does not open).
    bool open();
    // The options the window edits, the session's record.
    shell::ReportOptions& options() { return session_.reportOptions; }

    ReportType type() const { return type_; }
    // Chooses a type: sets its default list order.
    void choose(ReportType type);
    // The type's report exists (its radio button is enabled).
    static bool available(ReportType type);
    const TypeLayout& layout() const { return typeLayout(type_); }
    // The "Include" group is shown: the type has it and Summary Format is not ticked.
    bool includeShown() const;
    // "Confidential Comments" may be ticked: SYSTEMPREF allowed it when the window opened.
    bool confidentialEnabled() const { return confidential_; }

    // The report Print runs (the summary or the full one where the type has both); nothing for
    // a type whose report does not exist.
    std::optional<ReportKind> report() const;
    // The window closes: the options are cleared.
    void close();

  private:
    shell::Session& session_;
    ReportType type_ = ReportType::AssignmentsDue;
    bool confidential_ = false;
};

}  // namespace tp::reports
