// Who sees which project is users::projectListFilter, run by the store as the order's filter: a
// page reads only projects shown, however many others come before them in name order. Delete
// applies the deletion rule first (only a System Administrator deletes an Open or Limited
// project), then runs the form's Delete request.
#include "projects/project_list.h"

#include "store/key_names.h"
#include "users/access.h"

namespace tp::projects {

namespace {

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kTitle = "Browse Projects";
constexpr const char* kProjects = "Projects";
constexpr const char* kUser = "User";
constexpr const char* kSelectTip = "Select project";
constexpr const char* kInsertTip = "Add new project";
constexpr const char* kChangeTip = "View or change project information";
constexpr const char* kDelete = "Delete";
constexpr const char* kDeleteTip = "Delete project from TASKPILOT";
// translated-texts end

constexpr const char* kHelpKey = "~Browse_Projects_Window";

// Looks up a field's index in the PROJECT table definition by its stored name; the order and both
// columns below are bound through it.
int field(const char* name) {
    return store::tableDef(TableId::Project).findField(name);
}

// Holds the two references the Delete action needs; the action's lambda keeps its own copy of the
// shared_ptr, so the state lives as long as that lambda.
struct ProjectListState {
    shell::Session& session;
    shell::Windows& windows;

    // Does nothing without a current row. Otherwise asks users::projectDeletion for the viewer and
    // the row's project; a refusal is shown as a warning with its translated reason and ends the
    // action. Only then is the form run with the Delete request, and the list is refreshed
    // afterwards.
    void deleteProject(ListPresenter& list) {
        const store::StoredRow* current = list.model().current();
        if (!current) return;
        const users::ProjectDeletion deletion =
            users::projectDeletion(users::viewerOf(session), store::fromRow<Project>(current->row));
        if (!deletion.allowed) {
            session.prompter.show({session.translator.translate(kTitle),
                                   deletion.refusal.translated(session.translator), Icon::Warning,
                                   kOk, kOk});
            return;
        }
        // The Delete request names the PROJECT buffer's stamp position, so the current row has to
        // be loaded into the buffer first; a true result from loadCurrent ends the action before
        // the form runs.
        if (list.loadCurrent()) return;
        windows.run(WindowId::ProjectForm, session,
                    {RequestedAction::Delete, session.buffers.of<Project>().stamp.pos});
        list.afterAction();
    }
};

}  // namespace

std::unique_ptr<ListPresenter> makeProjectList(shell::Session& session, shell::Windows& windows,
                                               const shell::WindowRequest& request) {
    // Shared so the Delete lambda below can capture it by value.
    auto state = std::make_shared<ProjectListState>(ProjectListState{session, windows});
    views::ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::Project;
    // The only order: the name key, with users::projectListFilter for the viewer as the store's
    // filter, so a page holds only projects this viewer may see.
    c.definition.orders = {{kProjects,
                            store::keys::project::kName,
                            users::projectListFilter(users::viewerOf(session)),
                            field("Name"),
                            false,
                            {}}};
    c.columns = {
        {kProjects, field("Name"), {}, ColumnFormat::Text, 109, true},
        {kUser, field("User"), {}, ColumnFormat::Text, 60, true},
    };
    c.actions = {
        views::selectAction(kSelectTip),
        views::insertAction(kInsertTip),
        views::changeAction(kChangeTip),
        views::customAction(kDelete, kDeleteTip,
                            [state](ListPresenter& l) { state->deleteProject(l); }),
        views::closeAction(),
        views::helpAction(),
    };
    c.record = views::bindRecord<Project>();
    c.form = WindowId::ProjectForm;
    c.lookupTables = {TableId::ProjUser, TableId::ProjAssgn};
    return std::make_unique<ListPresenter>(session, windows, std::move(c), request);
}

}  // namespace tp::projects
