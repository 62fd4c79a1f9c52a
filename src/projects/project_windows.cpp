// The link of "Add to a Project" is looked up by its primary key (project number, assignment
// number) before it is added, so an assignment is linked to a project once; the name copied into
// the link is the project's as chosen.
#include "projects/project_windows.h"

#include "shell/help.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::projects {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// translated-texts begin
constexpr const char* kProjectsTitle = "Projects for Assignment";
constexpr const char* kProject = "Project";
// translated-texts end

constexpr const char* kAssignVariable = "LocalAssignNumber";

// A stop naming PROJASSGN; true when the user ended the program.
bool stopAt(shell::Session& s, const Error& e) {
    // Appends " PROJASSGN" to the error's description so the stop names the table; the result is
    // whatever shell::stop reports.
    return shell::stop(s.prompter, s.translator, e.describe() + " PROJASSGN");
}

}  // namespace

// Title and tip are translated once, when the presenter is built.
ProjectNotesPresenter::ProjectNotesPresenter(shell::Session& session)
    : s_(session),
      title_(session.translator.translate("Project Notes")),
      noteTip_(session.translator.translate("Free form text for this project")) {}

std::string ProjectNotesPresenter::name() const {
    // Trailing blanks of the stored name are cut for display.
    return store::trimRight(s_.buffers.of<Project>().record.Name);
}

std::string ProjectNotesPresenter::note() const {
    return s_.buffers.of<Project>().record.Note;
}

void ProjectNotesPresenter::setNote(std::string_view typed) {
    // The text goes only into the PROJECT buffer, cut by store::fitText to kNoteChars; nothing is
    // written to the store here.
    s_.buffers.of<Project>().record.Note = store::fitText(typed, kNoteChars);
}

shell::WindowOutcome runAssignmentProjects(shell::Session& s, shell::Windows& windows,
                                           const shell::WindowRequest& request) {
    // Delete: only an explicit Yes goes on, and No is the default button. The link removed is the
    // one whose stamp the PROJASSGN buffer holds.
    if (request.action == RequestedAction::Delete) {
        const auto& link = s.buffers.of<ProjAssgn>();
        const std::string question = s.translator.translate("Delete Assignment From") + " " +
                                     store::trimRight(link.record.Name) + "?";
        if (s.prompter.show({s.translator.translate("Projects"), question, Icon::Question,
                             kYes | kNo, kNo}) != kYes)
            return WindowResult::Cancelled;
        // A failed remove shows the stop and reports Cancelled, whatever the user chose in it.
        if (const Error e = s.store.remove(TableId::ProjAssgn, link.stamp)) {
            stopAt(s, e);
            return WindowResult::Cancelled;
        }
        return WindowResult::Completed;
    }
    // The assignment to link is the one in the ASSIGNMENT buffer; the project is taken from the
    // PROJECT buffer once the Select run of "Browse Projects" completes.
    const Long assignNumber = s.buffers.of<Assignment>().record.AssignNumber;
    if (!windows.run(WindowId::ProjectList, s, {RequestedAction::Select}).completed())
        return WindowResult::Cancelled;
    const Project& project = s.buffers.of<Project>().record;
    ProjAssgn link;
    link.ProjNumber = project.ProjNumber;
    link.AssignNumber = assignNumber;
    // Looks the link up by its primary key (project number, assignment number). Found means the
    // assignment is already in that project: Completed, and nothing is added. kNoRecord is the
    // only error that goes on to the add; any other error stops.
    const Error found = s.store.get("PRIMARY_KEY", link);
    if (found.ok()) return WindowResult::Completed;
    if (found.code != store::kNoRecord) {
        stopAt(s, found);
        return WindowResult::Cancelled;
    }
    // The link carries the project's name with trailing blanks cut, and the session's GlobalUser
    // as its user.
    link.Name = store::trimRight(project.Name);
    link.User = s.GlobalUser;
    if (const Error e = s.store.add(link)) {
        stopAt(s, e);
        return WindowResult::Cancelled;
    }
    return WindowResult::Completed;
}

std::unique_ptr<views::ListPresenter> makeAssignmentProjectList(shell::Session& session,
                                                                shell::Windows& windows) {
    views::ListConfig c;
    c.title = kProjectsTitle;
    c.helpKey = std::string(shell::kProjectsForAssignmentHelpKey);
    c.definition.table = TableId::ProjAssgn;
    // One order on the PROJASSGN assignment key, ranged by the bound variable LocalAssignNumber,
    // so only this assignment's links are read.
    c.definition.orders = {{.tab = kProjectsTitle,
                            .key = store::keys::proj_assgn::kAssignment,
                            .range = {kAssignVariable}}};
    c.columns = {{.heading = kProject, .field = views::fieldOf<ProjAssgn>("Name"), .width = 120}};
    c.actions = {views::closeAction()};
    c.record = views::bindRecord<ProjAssgn>();
    // Each time the list opens, the variable is set from the ASSIGNMENT buffer's number before
    // rows are read; the hook returns true.
    c.opening = [](views::ListPresenter& l) {
        l.model().bindings().set(
            kAssignVariable,
            std::int64_t{l.session().buffers.of<Assignment>().record.AssignNumber});
        return true;
    };
    return std::make_unique<views::ListPresenter>(session, windows, std::move(c));
}

}  // namespace tp::projects
