// The selection window's table of types: one row per type, read by the view to show, hide and
// enable its controls.
#include "reports/selection.h"

#include "shell/startup.h"
#include "shell/stop.h"

namespace tp::reports {

namespace {

constexpr bool Y = true;
constexpr bool N = false;

// Start, End, Summary, Include, ListBy (DD, Pr, Pe, DA, DC, Al), Secondary, DueNow, OpenOnly,
// selector, default ListBy.
const TypeLayout kLayouts[kReportTypes] = {
    {N, N, Y, Y, {Y, Y, Y, N, N, Y}, Y, N, N, Selector::None, 1},     // Assignments Due
    {N, N, N, N, {N, N, N, N, N, N}, N, N, N, Selector::None, 0},     // Current Reminders
    {N, Y, N, Y, {Y, Y, Y, N, N, Y}, Y, Y, N, Selector::None, 1},     // Look Forward (General)
    {N, Y, N, Y, {Y, Y, N, N, N, Y}, Y, Y, N, Selector::Person, 1},   // Look Forward (Person)
    {N, Y, N, Y, {Y, Y, N, N, N, Y}, Y, Y, N, Selector::Group, 1},    // Look Forward (Group)
    {Y, Y, N, Y, {N, Y, Y, Y, Y, Y}, Y, N, N, Selector::None, 4},     // History (General)
    {Y, Y, N, Y, {N, Y, N, Y, Y, Y}, Y, N, N, Selector::Person, 4},   // History (Person)
    {Y, Y, N, Y, {N, Y, N, Y, Y, Y}, Y, N, N, Selector::Group, 4},    // History (Group)
    {N, N, Y, Y, {Y, Y, Y, N, N, Y}, Y, N, Y, Selector::Project, 1},  // Project (Single)
    {N, N, N, N, {Y, Y, Y, N, N, Y}, Y, N, Y, Selector::None, 1},     // Project (All)
};

}  // namespace

const TypeLayout& typeLayout(ReportType type) {
    return kLayouts[static_cast<int>(type)];
}

SelectionPresenter::SelectionPresenter(shell::Session& session) : session_(session) {}

bool SelectionPresenter::open() {
    shell::ReportOptions& o = options();
    o.clear();
    o.ListBy = 1;
    o.Preview = 1;
    auto& prefs = session_.buffers.of<SystemPref>();
    if (const store::Error e = shell::readSettingsRecord(session_.store, prefs))
        if (shell::stop(session_.prompter, session_.translator, e.describe() + " SYSTEMPREF"))
            return false;
    confidential_ = prefs.record.Confidential != 0;
    type_ = ReportType::AssignmentsDue;
    return true;
}

void SelectionPresenter::choose(ReportType type) {
    type_ = type;
    if (layout().defaultListBy != 0) options().ListBy = layout().defaultListBy;
}

bool SelectionPresenter::available(ReportType type) {
    return type == ReportType::AssignmentsDue || type == ReportType::CurrentReminders;
}

bool SelectionPresenter::includeShown() const {
    return layout().include && !(layout().summary && session_.reportOptions.SummaryFormat == 1);
}

std::optional<ReportKind> SelectionPresenter::report() const {
    switch (type_) {
        case ReportType::AssignmentsDue:
            return session_.reportOptions.SummaryFormat == 1 ? ReportKind::AssignmentsDueSummary
                                                             : ReportKind::AssignmentsDueFull;
        case ReportType::CurrentReminders:
            return ReportKind::CurrentReminders;
        default:
            return std::nullopt;
    }
}

void SelectionPresenter::close() {
    options().clear();
}

}  // namespace tp::reports
