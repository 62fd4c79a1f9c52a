// Pieces the report definitions share: the page frame with its title and footer, dates printed
// blank when 0, the option bindings filters use, and the full block of one assignment.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/catalogue.h"

namespace tp::reports::parts {

// A date in the short format, blank for 0.
std::string date(const ReportContext& context, Long day);
// The width bands are laid out on, for the context's page size.
float width(const ReportContext& context);
// The frame every page carries: the title, "Printed On" today, "Page: N of M".
PageFrame frame(const ReportContext& context, std::string title);
// The session's bindings with the report options filters refer to (StartDate, EndDate,
// Secondary, ConfComms, GenComms).
store::FilterBindings bindings(const ReportContext& context);
// The order of the reports that list open assignments due by a date (Assignments Due, Look
// Forward (General)) for a ListBy value: a key name, empty for the store's order.
std::string dueKey(Byte listBy);
// Restricts an assignment source to the user's own assignments for a user without View All: the
// filter says so, and where the source reads open assignments only (`open`) and its key has the
// user's slices, only those records are read.
void ownAssignmentsOnly(const ReportContext& context, RecordSource& source, bool open);
// A record check that decodes the row into its record type first.
template <class T, class F>
std::function<Acceptance(const store::StoredRow&)> check(F f) {
    return
        [f = std::move(f)](const store::StoredRow& row) { return f(store::fromRow<T>(row.row)); };
}

// The comments printed under a record: their caption at `captionX`, their text at `textX`, running
// on over the next pages when long.
enum class Comments { General, Confidential, Assignee };
void comments(const ReportContext& context, PageComposer& composer, Comments which, float captionX,
              float textX, const std::string& text);

// The dates a full block shows: assigned and due; in the History reports "Assigned:", "Due" and
// "Concluded"; in the project reports "Assigned:", "Due Date:" and "Concluded".
enum class BlockDates { Plain, History, Project };

// The full block of one assignment: its fields, its projects and the comments the options ask
// for. `generalAndAssignee` prints those two comments whatever the options say.
struct FullBlock {
    FullBlock(std::shared_ptr<const ReportContext> context, bool generalAndAssignee,
              BlockDates dates = BlockDates::Plain);
    void print(const Assignment& assignment, PageComposer& composer);

  private:
    std::string projectsOf(Long assignNumber);

    std::shared_ptr<const ReportContext> context_;
    bool generalAndAssignee_;
    BlockDates dates_;
    store::Cursor projects_;  // PROJASSGN in ASSIGNMENT_KEY order; copies share its query
    std::vector<store::StoredRow> page_;
};

}  // namespace tp::reports::parts
