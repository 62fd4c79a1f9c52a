// The rights lookup for the members reads USERASSGN; the group lists window is the chooser. The
// log of every stored record is replaced by one "Created" entry with today's date.
#include "assign/group_assignment_form.h"

#include "shell/stop.h"
#include "store/casefold.h"
#include "store/integrity.h"

namespace tp::assign {

using shell::RequestedAction;
using shell::WindowResult;

namespace {
// translated-texts begin
constexpr const char* kNoPeople = "No People in that Group";
constexpr const char* kTransactionError = "Transaction error - Assignment for Group";
// translated-texts end
}  // namespace

// The inner form and this form's run are both set up for Insert, so opening the inner form
// reserves N0.
GroupAssignmentForm::GroupAssignmentForm(shell::Session& session, FormServices services,
                                         std::function<std::string(Long)> shortDate)
    : s_(session),
      windows_(services.windows),
      shortDate_(std::move(shortDate)),
      form_(session, {RequestedAction::Insert}, std::move(services)),
      run_({RequestedAction::Insert}) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Assignment Information Group");
    texts_.groupLabel = tr.translate("Group:");
    texts_.groupTip = tr.translate("Group receiving assignment");
    texts_.lookUpTip = tr.translate("Look up group");
    texts_.assigneesConclude = tr.translate("Assignees can conclude");
    texts_.projectsColumn = tr.translate("Projects Assignment is Part Of");
    texts_.numberColumn = tr.translate("Number");
}

bool GroupAssignmentForm::open() {
    // The buffer is cleared before the inner form opens, so the reserved record starts empty.
    s_.buffers.of<Assignment>().clear();
    // If the inner form cannot open, the run ends Cancelled and ok() stays disabled.
    if (!form_.open()) {
        run_.end(WindowResult::Cancelled);
        return false;
    }
    // The group form applies none of the user's preferences.
    form_.setPriority(AssignmentForm::kLowestPriority);
    form_.setAssigneeConclude(false);
    // The person is cleared because the distribution writes each member's short name and number
    // into the copies.
    s_.buffers.of<Assignment>().record.Person.clear();
    s_.buffers.of<Assignment>().record.PersonNumber = 0;
    return true;
}

// A cancelled chooser leaves any earlier group unchanged. The name is trimmed so that a
// blank-padded name counts as no group.
bool GroupAssignmentForm::chooseGroup() {
    if (!windows_.run(shell::WindowId::GroupLists, s_, {RequestedAction::Select}).completed())
        return false;
    const GroupList& chosen = s_.buffers.of<GroupList>().record;
    groupName_ = store::trimRight(chosen.GroupName);
    groupNumber_ = chosen.GroupNumber;
    return true;
}

// These conditions must match missingField's checks. That way, while the run is open, missingField
// is empty exactly when OK is enabled.
bool GroupAssignmentForm::okEnabled() const {
    const Assignment& a = form_.record();
    return !run_.ended() && !store::trimRight(a.Name).empty() && !groupName_.empty() &&
           a.Priority != 0 && a.DueDate != 0;
}

std::optional<GroupAssignmentForm::Field> GroupAssignmentForm::missingField() const {
    const Assignment& a = form_.record();
    if (run_.ended()) return std::nullopt;
    // The order Name, Group, Priority, DueDate is the tab order. Only the first missing field is
    // reported.
    if (store::trimRight(a.Name).empty()) return Field::Name;
    if (groupName_.empty()) return Field::Group;
    if (a.Priority == 0) return Field::Priority;
    if (a.DueDate == 0) return Field::DueDate;
    return std::nullopt;
}

std::string GroupAssignmentForm::missingText() const {
    const std::optional<Field> field = missingField();
    if (!field) return {};
    const Translator& tr = s_.translator;
    switch (*field) {
        case Field::Name:
            return tr.translate(missingFieldText(FormField::Name));
        case Field::Group:
            return tr.translate("Choose the group list that receives the assignment.");
        case Field::Priority:
            return tr.translate(missingFieldText(FormField::Priority));
        case Field::DueDate:
            // DueDate falls out of the switch to share the return below.
            break;
    }
    return tr.translate(missingFieldText(FormField::DueDate));
}

WindowResult GroupAssignmentForm::ok() {
    if (!okEnabled()) return run_.result();
    auto& buffer = s_.buffers.of<Assignment>();
    // The typed log is kept so that it can be restored after a failure. On success, every stored
    // record carries only the "Created" entry instead.
    const std::string typedLog = buffer.record.Log;
    buffer.record.Log = s_.translator.translate("Created") + " " + shortDate_(s_.today()) + "\r";
    users::StoreRightsLookup lookup(s_.store);
    // The result is kept for distribution(); on Failed its numbers have been cleared.
    distribution_ = distributeToGroup(s_, groupNumber_, lookup);
    switch (distribution_.outcome) {
        case Distribution::Outcome::Given:
            return run_.end(WindowResult::Completed);
        case Distribution::Outcome::NoMembers: {
            s_.prompter.beep();
            MessageBox box;
            box.text = s_.translator.translate(kNoPeople);
            s_.prompter.show(box);
            // With no receivers nothing was written, so the reserved N0 is deleted before the
            // window ends.
            forgetReservation();
            return run_.end(WindowResult::Cancelled);
        }
        case Distribution::Outcome::Failed:
            break;
    }
    // Restoring the typed log here, and not on NoMembers, means only a failed run goes back to
    // what the user typed.
    buffer.record.Log = typedLog;
    s_.prompter.beep();
    // The window ends only when shell::stop returns true. Otherwise None keeps the form open with
    // the user's input.
    if (shell::stop(s_.prompter, s_.translator,
                    s_.translator.translate(kTransactionError) + "\n" +
                        distribution_.error.describe() + " " + distribution_.table))
        return run_.end(WindowResult::Cancelled);
    return WindowResult::None;
}

// Cancelling an ended run changes nothing. Otherwise the reservation goes without asking.
WindowResult GroupAssignmentForm::cancel() {
    if (run_.ended()) return run_.result();
    forgetReservation();
    return run_.end(WindowResult::Cancelled);
}

// A failed delete is reported as a warning and not retried.
void GroupAssignmentForm::forgetReservation() {
    store::Integrity integrity(s_.store, s_.translator);
    const store::RoutineResult r =
        integrity.deleteRecord<Assignment>(s_.buffers.of<Assignment>().stamp);
    if (r.warning) s_.warnings.show(*r.warning);
}

// The position of the buffer's stamp is passed on with the run's outcome.
shell::WindowOutcome GroupAssignmentForm::outcome() const {
    return run_.outcome(s_.buffers.of<Assignment>().stamp.pos);
}

}  // namespace tp::assign
