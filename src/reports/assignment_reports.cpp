// The reports on assignments and reminders: Assignments Due (summary and full), Current Reminders
// and Assignment Details. A user without View All gets only his own assignments; the filter says
// so too, so the store reads just those records (through the user's slices of the key where it
// has them) instead of handing every due assignment to the record check.
#include "reports/definitions.h"

#include "reports/report_parts.h"
#include "users/report_rights.h"

namespace tp::reports {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kIncludeSecondary = "Include Secondary";
constexpr const char* kSummaryFormat = "Summary Format";
// translated-texts end

void summaryLine(const ReportContext& c, const Assignment& a, float w, Band& band) {
    // The columns match the heading in assignmentsDue. The fractions 0.5, 0.1, 0.25 and 0.15 add
    // up to the whole width, and every cell but the last is 4 points short to leave a gap. With w
    // = 500 the name runs 0 to 246, the priority 250 to 296, the person 300 to 421 and the due
    // date 425 to 500.
    band.line(FontRole::Body)
        .cell(0, w * 0.5f - 4, a.Name)
        .cell(w * 0.5f, w * 0.1f - 4, std::to_string(a.Priority))
        .cell(w * 0.6f, w * 0.25f - 4, a.Person)
        .cell(w * 0.85f, w * 0.15f, parts::date(c, a.DueDate));
}

}  // namespace

ReportDefinition assignmentsDue(std::shared_ptr<ReportContext> c, bool summary) {
    // options refers to the session's record, so EndDate stays set to today after the report, and
    // the summary filter compares due dates with it.
    c->options.EndDate = c->today;
    const Translator& tr = c->tr;
    ReportDefinition d;
    d.tables = {TableId::Assignment, TableId::ProjAssgn};
    d.source.order = {TableId::Assignment, parts::dueKey(c->options.ListBy)};
    // Both formats take open assignments (CloseDate 0) due no later than today: the summary reads
    // the bound EndDate, and the full format calls Today().
    d.source.filter = summary ? "ASS:CloseDate = 0 AND ASS:DueDate <= EndDate"
                              : "ASS:CloseDate = 0 AND ASS:DueDate <= Today() ";
    parts::ownAssignmentsOnly(*c, d.source, true);
    d.source.bindings = parts::bindings(*c);
    d.frame = parts::frame(
        *c, tr.translate("Assignemnts Due Now or Earlier") + " " + parts::date(*c, c->today));
    d.accept = parts::check<Assignment>([c](const Assignment& a) {
        // Secondary assignments are dropped only when the Include Secondary option is 0. The
        // viewer's right to see the record is checked only for rows that pass this.
        if (c->options.Secondary == 0 && a.Secondary == 1) return Acceptance::no();
        return users::reportShowsAssignment(c->viewer, a) ? Acceptance::yes() : Acceptance::no();
    });
    if (summary) {
        // The summary header shows two boxes: Include Secondary, crossed only when the option is
        // 1, and Summary Format, always crossed.
        d.frame.options = {{tr.translate(kIncludeSecondary), c->options.Secondary == 1},
                           {tr.translate(kSummaryFormat), true}};
        const float w = parts::width(*c);
        d.frame.columns.line(FontRole::Heading)
            .cell(0, w * 0.5f - 4, tr.translate("Assignment"))
            .cell(w * 0.5f, w * 0.1f - 4, tr.translate("Priority"))
            .cell(w * 0.6f, w * 0.25f - 4, tr.translate("Person"))
            .cell(w * 0.85f, w * 0.15f, tr.translate("Due Date"));
        d.print = [c](const store::StoredRow& row, PageComposer& composer) {
            Band band;
            summaryLine(*c, store::fromRow<Assignment>(row.row), composer.width(), band);
            composer.add(band);
        };
    } else {
        // One block, held by pointer, prints every row; the print closure only copies the pointer.
        auto block = std::make_shared<parts::FullBlock>(c, false);
        d.print = [block](const store::StoredRow& row, PageComposer& composer) {
            block->print(store::fromRow<Assignment>(row.row), composer);
        };
    }
    return d;
}

ReportDefinition currentReminders(std::shared_ptr<ReportContext> c) {
    // StartDate 0 and EndDate today make the filter take every reminder dated up to today, and
    // both stay set in the session's options.
    c->options.StartDate = 0;
    c->options.EndDate = c->today;
    const Translator& tr = c->tr;
    ReportDefinition d;
    d.tables = {TableId::Reminder, TableId::Assignment};
    d.source.order = {TableId::Reminder, "DATE_KEY"};
    // The assignment's part of the condition (still open) is the record check's: the store
    // filters one table.
    d.source.filter = "REM:Date >= StartDate AND REM:Date <= EndDate AND REM:User = GlobalUser";
    // The slice limits the read on DATE_KEY/USER to the viewer's own user, the same user the
    // REM:User condition asks for.
    d.source.slices = {{"DATE_KEY/USER", {c->viewer.user}}};
    d.source.bindings = parts::bindings(*c);
    d.frame = parts::frame(
        *c, tr.translate("Current Reminders For") + " " + parts::date(*c, c->options.EndDate));
    const float w = parts::width(*c);
    d.frame.columns.line(FontRole::Heading)
        .cell(0, w * 0.15f - 4, tr.translate("Reminder Date"))
        .cell(w * 0.15f, w * 0.4f - 4, tr.translate("Reminder Note"))
        .cell(w * 0.55f, w * 0.3f - 4, tr.translate("Assignment"))
        .cell(w * 0.85f, w * 0.15f, tr.translate("Person"));
    // The assignment the check looked up for the record it accepted, which prints next.
    auto joined = std::make_shared<Assignment>();
    d.accept = [c, joined](const store::StoredRow& row) {
        // The reminder's assignment number is read from the raw row by the field's index. std::get
        // throws if that value is not a 64-bit integer.
        joined->AssignNumber = std::get<std::int64_t>(row.row.values[static_cast<std::size_t>(
            store::tableDef(TableId::Reminder).findField("AssignNumber"))]);
        const store::Error e = c->store.get("NUMBER_KEY", *joined);
        // A reminder whose assignment is not found is skipped. Any other store error rejects the
        // row and carries the error with the assignment table's label.
        if (e.code == store::kNoRecord) return Acceptance::no();
        if (e) return Acceptance{false, e, store::tableDef(TableId::Assignment).label, false};
        return joined->CloseDate == 0 ? Acceptance::yes() : Acceptance::no();
    };
    d.print = [c, joined](const store::StoredRow& row, PageComposer& composer) {
        const Reminder r = store::fromRow<Reminder>(row.row);
        const float w = composer.width();
        // The note is wrapped to its column. wrapText returns at least one line even for an empty
        // note, so the loop below always fills the first line.
        const std::vector<std::string> note = wrapText(r.Note, w * 0.4f - 4, FontRole::Body);
        Band band;
        band.line(FontRole::Body)
            .cell(0, w * 0.15f - 4, parts::date(*c, r.Date))
            .cell(w * 0.55f, w * 0.3f - 4, joined->Name)
            .cell(w * 0.85f, w * 0.15f, joined->Person);
        for (std::size_t i = 0; i < note.size(); ++i) {
            // The first note line shares its line with the date, assignment and person. Each
            // further note line opens a new body line under it.
            if (i > 0) band.line(FontRole::Body);
            band.cell(w * 0.15f, w * 0.4f - 4, note[i]);
        }
        band.gap(3);
        composer.add(band);
    };
    return d;
}

ReportDefinition assignmentDetails(std::shared_ptr<ReportContext> c) {
    ReportDefinition d;
    d.tables = {TableId::Assignment, TableId::ProjAssgn};
    d.source.order = {TableId::Assignment, "NUMBER_KEY"};
    // Only the one assignment whose number the context holds is read, bound as SavedAssignNumber.
    d.source.filter = "ASS:AssignNumber = SavedAssignNumber";
    d.source.bindings = parts::bindings(*c);
    d.source.bindings.set("SavedAssignNumber", std::int64_t{c->assignNumber});
    d.frame = parts::frame(*c, c->tr.translate("Assignment Details"));
    auto block = std::make_shared<parts::FullBlock>(c, true);
    d.print = [block](const store::StoredRow& row, PageComposer& composer) {
        block->print(store::fromRow<Assignment>(row.row), composer);
    };
    return d;
}

}  // namespace tp::reports
