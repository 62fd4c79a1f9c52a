// The list reads GROUPNAME_KEY with the access rule of group lists as its filter; Delete hands the
// highlighted group list to its form with the Delete request, which confirms and deletes it with
// its members.
#include "people/group_lists.h"

#include "users/access.h"

namespace tp::people {

namespace {

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kTitle = "Group Lists";
constexpr const char* kByName = "By Group Name";
constexpr const char* kGroupName = "Group Name";
constexpr const char* kUser = "User";
constexpr const char* kGroupNumber = "Group Number";
constexpr const char* kSelectTip = "Select highlighted group list";
constexpr const char* kInsertTip = "Create a new group list";
constexpr const char* kChangeTip = "Change or view highlighted group list";
constexpr const char* kDelete = "Delete";
constexpr const char* kDeleteTip = "Delete highlighted group list";
// translated-texts end

constexpr const char* kHelpKey = "~Browse_Groups_Window";

// Looks up a field of the GROUPNAME table definition by name and returns what findField gives,
// which the columns below use as their field.
int field(const char* name) {
    return store::tableDef(TableId::GroupName).findField(name);
}

// Nothing is deleted here. When loadCurrent returns false, the group list form runs with the
// Delete request and the position from the stamp of the GROUPNAME buffer, and afterAction follows
// whatever the form's result. A true result from loadCurrent ends the action with nothing run.
void deleteGroupList(ListPresenter& list, shell::Windows& windows) {
    if (list.loadCurrent()) return;
    shell::Session& s = list.session();
    windows.run(WindowId::GroupListForm, s,
                {RequestedAction::Delete, s.buffers.of<GroupList>().stamp.pos});
    list.afterAction();
}

}  // namespace

std::unique_ptr<ListPresenter> makeGroupListsList(shell::Session& session, shell::Windows& windows,
                                                  const shell::WindowRequest& request) {
    views::ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::GroupName;
    // This is the only sort order, so the list has a single tab, and the access rule of group
    // lists is passed as this order's filter text.
    c.definition.orders = {
        {kByName, "GROUPNAME_KEY", std::string(users::kGroupListFilter), -1, false, {}},
    };
    c.columns = {
        {kGroupName, field("GroupName"), {}, ColumnFormat::Text, 153, true},
        {kUser, field("User"), {}, ColumnFormat::Text, 100, true},
        {kGroupNumber, field("GroupNumber"), {}, ColumnFormat::Integer, 52, true},
    };
    // The Delete lambda keeps a reference to windows, so the Windows object must outlive the
    // presenter that holds this configuration.
    c.actions = {
        views::selectAction(kSelectTip),
        views::insertAction(kInsertTip),
        views::changeAction(kChangeTip),
        views::customAction(kDelete, kDeleteTip,
                            [&windows](ListPresenter& l) { deleteGroupList(l, windows); },
                            {.inPopup = true}),
        views::closeAction(),
        views::helpAction(),
    };
    c.record = views::bindRecord<GroupList>();
    // Insert and Change/View open this form, and GroupPeople is opened alongside GROUPNAME as a
    // lookup table.
    c.form = WindowId::GroupListForm;
    c.lookupTables = {TableId::GroupPeople};
    return std::make_unique<ListPresenter>(session, windows, std::move(c), request);
}

}  // namespace tp::people
