// The page frame and the full assignment block shared by the reports. Captions are translated once
// per use; the projects of an assignment are read by one keyed page read per assignment.
#include "reports/report_parts.h"

#include "users/report_rights.h"

namespace tp::reports::parts {

namespace {

// Rows fetched per read in projectsOf. An assignment with more than 16 linked projects takes
// further reads, which go on until a read returns a short page.
constexpr int kProjectsPage = 16;

// translated-texts begin
constexpr const char* kGeneralComments = "General Comments:";
constexpr const char* kConfidentialComments = "Confidential Comments";
constexpr const char* kAssigneeComments = "Assignee Comments";
constexpr const char* kDue = "Due";
constexpr const char* kDueDate = "Due Date:";
constexpr const char* kAssigned = "Assigned:";
constexpr const char* kDateAssigned = "Date Assigned";
constexpr const char* kConcluded = "Concluded";
// translated-texts end

}  // namespace

// Only ListBy values 1, 2, 3 and 6 have a key here. Any other value, such as 4 or 5, gives the
// empty name, so those reports read in the store's order. For example, ListBy 2 gives
// "PRIORITY_KEY".
std::string dueKey(Byte listBy) {
    switch (listBy) {
        case 1:
            return "DUEDATE_KEY";
        case 2:
            return "PRIORITY_KEY";
        case 3:
            return "PERSONDATE_KEY";
        case 6:
            return "NAME_KEY";
        default:
            return {};
    }
}

// The filter is added whenever viewAll is 0, so every record is checked against it. Slices are
// added only when they can narrow the read further.
void ownAssignmentsOnly(const ReportContext& c, RecordSource& source, bool open) {
    if (c.viewer.switches.viewAll != 0) return;
    source.filter += " AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
    const std::string& key = source.order.key;
    const store::TableDef& def = store::tableDef(store::TableId::Assignment);
    // Both OPEN_PERSON and OPEN_USER paths must exist under the order's key. With only one of
    // them, the slices would drop half of the filter's OR, so no slices are set at all.
    if (!open || key.empty() || !def.findPath(key + "/OPEN_PERSON") ||
        !def.findPath(key + "/OPEN_USER"))
        return;
    // There is one slice for each half of the filter's OR, and both are bound to the viewer's
    // user. The filter stays in place, so rows read through either slice are still checked by it.
    source.slices = {{key + "/OPEN_PERSON", {c.viewer.user}},
                     {key + "/OPEN_USER", {c.viewer.user}}};
}

// Day 0 stands for no date and prints blank, not as a formatted zero day.
std::string date(const ReportContext& context, Long day) {
    return day == 0 ? std::string() : context.shortDate(day);
}

// The margin is taken from both sides. For example, a 612-point page with a kMargin of 36 lays
// bands out on 540 points.
float width(const ReportContext& context) {
    return context.pageSize.width - 2 * kMargin;
}

PageFrame frame(const ReportContext& context, std::string title) {
    PageFrame f;
    f.title = std::move(title);
    // This goes through date(), so a today of 0 prints "Printed On" followed by a blank date.
    f.printedOn = context.tr.translate("Printed On") + " " + date(context, context.today);
    f.pageLabel = context.tr.translate("Page:");
    // Only the translated pattern is stored here. Its %1 and %2 are not filled in by this
    // function.
    f.pageOf = context.tr.translate("%1 of %2");
    return f;
}

// The filter bindings start as a copy of the context's bindings, and the five options are added to
// that copy as 64-bit integers. AssigneeComms is not among the options bound here.
store::FilterBindings bindings(const ReportContext& context) {
    store::FilterBindings b = context.bindings;
    const shell::ReportOptions& o = context.options;
    b.set("StartDate", std::int64_t{o.StartDate});
    b.set("EndDate", std::int64_t{o.EndDate});
    b.set("Secondary", std::int64_t{o.Secondary});
    b.set("ConfComms", std::int64_t{o.ConfComms});
    b.set("GenComms", std::int64_t{o.GenComms});
    return b;
}

void comments(const ReportContext& context, PageComposer& composer, Comments which, float captionX,
              float textX, const std::string& text) {
    // Any value other than General or Confidential takes the assignee caption.
    const char* english = which == Comments::General        ? kGeneralComments
                          : which == Comments::Confidential ? kConfidentialComments
                                                            : kAssigneeComments;
    Band caption;
    // The caption cell runs from captionX to the composer's right edge. The text itself starts at
    // textX.
    caption.line(FontRole::Heading)
        .cell(captionX, composer.width() - captionX, context.tr.translate(english));
    composer.addText(caption, textX, text);
}

// One cursor in ASSIGNMENT_KEY order is made per block and reused by every print. The page_ buffer
// is reused the same way.
FullBlock::FullBlock(std::shared_ptr<const ReportContext> context, bool generalAndAssignee,
                     BlockDates dates)
    : context_(std::move(context)),
      generalAndAssignee_(generalAndAssignee),
      dates_(dates),
      projects_(store::ReadOrder{store::TableId::ProjAssgn, "ASSIGNMENT_KEY"}) {}

// The cursor is set to the first link row whose key equals the assignment number (the other probe
// fields keep their defaults). Names are then joined with ", " page by page. For example, with two
// links, the first page holds A, B and a row of the next assignment, so the result is "A, B" and
// no second read happens.
std::string FullBlock::projectsOf(Long assignNumber) {
    ProjAssgn probe;
    probe.AssignNumber = assignNumber;
    context_->store.setToValues(projects_, store::toRow(probe));
    std::string names;
    for (;;) {
        // A failed read lists the projects read so far: the block prints without the rest.
        if (context_->store.nextPage(projects_, kProjectsPage, page_)) return names;
        for (const store::StoredRow& row : page_) {
            const ProjAssgn link = store::fromRow<ProjAssgn>(row.row);
            // Rows come in key order, so the first row belonging to another assignment ends the
            // list.
            if (link.AssignNumber != assignNumber) return names;
            if (!names.empty()) names += ", ";
            names += link.Name;
        }
        // A page shorter than 16 rows means there are no more rows to read. An assignment with
        // exactly 16 links takes one more read, which ends the list.
        if (page_.size() < static_cast<std::size_t>(kProjectsPage)) return names;
    }
}

// Labels sit in an 80-point column at x 0, and values start at x 84. The right half of the block
// starts at w/2. For example, at w 540 the Person value spans 84 to 266, the due label starts at
// 270 and the due value spans 354 to 540.
void FullBlock::print(const Assignment& a, PageComposer& composer) {
    const ReportContext& c = *context_;
    const Translator& tr = c.tr;
    const float w = composer.width();
    const float half = w / 2;
    const float value = 84;
    Band block;
    // The name ends at w-120, 4 points before the Priority label at w-116. The Priority value
    // takes the last 52 points.
    block.line(FontRole::Body)
        .cell(0, value - 4, tr.translate("Assignment"), FontRole::Heading)
        .cell(value, w - value - 120, a.Name)
        .cell(w - 116, 60, tr.translate("Priority:"), FontRole::Heading)
        .cell(w - 52, 52, std::to_string(a.Priority));
    // History and Project differ from Plain in the same two ways: they print "Assigned:" and add a
    // Concluded line. History also prints "Due" where the others print "Due Date:".
    const bool plain = dates_ == BlockDates::Plain;
    block.line(FontRole::Body)
        .cell(0, value - 4, tr.translate("Person"), FontRole::Heading)
        .cell(value, half - value - 4, a.Person)
        .cell(half, value - 4, tr.translate(dates_ == BlockDates::History ? kDue : kDueDate),
              FontRole::Heading)
        .cell(half + value, half - value, date(c, a.DueDate));
    block.line(FontRole::Body)
        .cell(0, value - 4, tr.translate(plain ? kDateAssigned : kAssigned), FontRole::Heading)
        .cell(value, half - value - 4, date(c, a.AssignedDate))
        .cell(half, value - 4, tr.translate("Assigned by"), FontRole::Heading)
        .cell(half + value, half - value, a.UserName);
    // The Concluded line fills only the right half, so its left half stays blank.
    if (!plain)
        block.line(FontRole::Body)
            .cell(half, value - 4, tr.translate(kConcluded), FontRole::Heading)
            .cell(half + value, half - value, date(c, a.CloseDate));
    // The joined names are wrapped to the value column's width. The first line goes beside
    // "Projects:", and each further line gets a body line of its own.
    const std::vector<std::string> projects =
        wrapText(projectsOf(a.AssignNumber), w - value, FontRole::Body);
    block.line(FontRole::Body).cell(0, value - 4, tr.translate("Projects:"), FontRole::Heading);
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (i > 0) block.line(FontRole::Body);
        block.cell(value, w - value, projects[i]);
    }
    composer.add(block);

    const shell::ReportOptions& o = c.options;
    // generalAndAssignee forces the general and assignee comments. The confidential comments
    // depend only on users::reportPrintsConfidential with the ConfComms option.
    if (generalAndAssignee_ || o.GenComms == 1)
        comments(c, composer, Comments::General, 12, 24, a.GeneralMemo);
    if (users::reportPrintsConfidential(c.viewer, a, o.ConfComms == 1))
        comments(c, composer, Comments::Confidential, 12, 24, a.ConfMemo);
    if (generalAndAssignee_ || o.AssigneeComms == 1)
        comments(c, composer, Comments::Assignee, 12, 24, a.AssignMemo);
    // A full-width rule and a 4-point gap close each block and separate it from the next.
    Band end;
    end.rule(w).gap(4);
    composer.add(end);
}

}  // namespace tp::reports::parts
