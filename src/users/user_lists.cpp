// Both lists are plain configurations of the list presenter: tabs over the tables' keys with a
// locator on each key's first text field, their columns, and Delete through the form.
#include "users/user_lists.h"

#include <algorithm>

#include "store/casefold.h"

namespace tp::users {

namespace {

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kUsersTitle = "Browse Users";
// These labels go into the list configuration untranslated.
constexpr const char* kByUserName = "By User Name";
constexpr const char* kByLastName = "By Last Name";
constexpr const char* kByDepartment = "By Department";
constexpr const char* kByAccessLevel = "By Access Level";
constexpr const char* kUserName = "User Name";
constexpr const char* kLastName = "Last Name";
constexpr const char* kFirstName = "First Name";
constexpr const char* kDepartment = "Department";
constexpr const char* kAccessLevel = "Access Level";
constexpr const char* kFailFlag = "Fail Flag";
constexpr const char* kInsertUserTip = "Add new user";
constexpr const char* kChangeUserTip = "View or change user information";
constexpr const char* kDeleteUserTip = "Delete user";
constexpr const char* kDelete = "Delete";
constexpr const char* kGroupsTitle = "Browse User Groups";
constexpr const char* kGroup = "Group";
constexpr const char* kSelectGroupTip = "Select user group";
constexpr const char* kInsertGroupTip = "Add new user group";
constexpr const char* kChangeGroupTip = "View or change user group information";
constexpr const char* kDeleteGroupTip = "Delete user group";
constexpr const char* kSelectionTitle = "Browse Users - Multiple Select";
constexpr const char* kSelectionTip =
    "Double click or use Tag/Clear button to mark/unmark selections";
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";
constexpr const char* kTagClear = "Tag/Clear";
constexpr const char* kTagClearTip = "Tag or clear highlighted user for selection";
constexpr const char* kClearAll = "Clear All";
constexpr const char* kClearAllTip = "Clear all selections and start again";
// translated-texts end

constexpr const char* kTagMark = "\u2713";

// Looks up a field's index in the USERS table definition by name; the index serves both tab
// locators and columns.
int usersField(const char* name) {
    return store::tableDef(TableId::Users).findField(name);
}

// Delete: the highlighted record reloaded with change watching, then the form with Delete.
views::ListAction deleteThrough(WindowId form, const char* tip, shell::Windows& windows) {
    // The windows object is captured by reference, so it must outlive every list built with this
    // action.
    return views::customAction(kDelete, tip,
                               [&windows, form](ListPresenter& list) {
                                   // When loadCurrent returns true, nothing else happens and the
                                   // form is not opened.
                                   if (list.loadCurrent()) return;
                                   shell::Session& s = list.session();
                                   // The position is read from the session buffer of the form's
                                   // own record type, into which loadCurrent has just loaded the
                                   // row.
                                   const store::Position at =
                                       form == WindowId::UserForm
                                           ? s.buffers.of<User>().stamp.pos
                                           : s.buffers.of<UserGroup>().stamp.pos;
                                   windows.run(form, s, {RequestedAction::Delete, at});
                                   // The list is refreshed after the form has run, whatever its
                                   // result.
                                   list.afterAction();
                               },
                               {.inPopup = true});
}

// The highlighted user enters the selection, or leaves it when he is in it.
void toggleTag(ListPresenter& list) {
    const store::StoredRow* current = list.model().current();
    if (!current) return;
    // Names are trimmed so that they compare with the trimmed names held in selectedUsers.
    const std::string name = store::trimRight(store::fromRow<User>(current->row).UserName);
    std::vector<std::string>& chosen = list.session().selectedUsers;
    const auto found = std::find(chosen.begin(), chosen.end(), name);
    if (found == chosen.end())
        chosen.push_back(name);
    else
        chosen.erase(found);
    list.refresh();  // the tag column shows the change; the highlight stays
}

// The selection hands its users back in Session::selectedUsers and leaves the USERS buffer alone:
// the user form that opens it holds the user being edited there.
views::RecordBinding noBuffer() {
    // Loading and clearing do nothing, and the current record is always an empty row.
    return {[](shell::Session&, const store::StoredRow&) {}, [](shell::Session&) {},
            [](const shell::Session&) { return store::StoredRow{}; }};
}

}  // namespace

std::unique_ptr<ListPresenter> makeUserSelection(shell::Session& session, shell::Windows& windows) {
    // The tag column keeps a pointer to the session, so the session must outlive the presenter.
    shell::Session* s = &session;
    views::ListConfig c;
    c.title = kSelectionTitle;
    c.helpKey = "~Browse_Users_Multiple_Select_Window";
    c.tip = kSelectionTip;
    c.definition.table = TableId::Users;
    c.definition.orders = {{kByUserName, "USERNAME_KEY", {}, usersField("UserName"), false, {}}};
    // The tag column is bound to no field (-1) and shows the mark only for users currently in
    // selectedUsers.
    views::ListColumn mark{
        "", -1, [s](const store::StoredRow& row) -> store::Value {
            const std::string name = store::trimRight(store::fromRow<User>(row.row).UserName);
            const auto& chosen = s->selectedUsers;
            const bool tagged = std::find(chosen.begin(), chosen.end(), name) != chosen.end();
            return std::string(tagged ? kTagMark : "");
        }};
    mark.width = 10;
    mark.resizable = false;
    c.columns = {
        mark,
        {kUserName, usersField("UserName"), {}, ColumnFormat::Text, 70, true},
        {kLastName, usersField("LastName"), {}, ColumnFormat::Text, 77, true},
        {kFirstName, usersField("FirstName"), {}, ColumnFormat::Text, 80, true},
    };
    // OK needs no highlighted record, so it completes even when nothing is highlighted; the chosen
    // users travel in selectedUsers.
    views::ListAction ok = views::selectAction();
    ok.label = kOk;
    ok.needsRecord = false;
    views::ListAction cancel = views::closeAction();
    cancel.label = kCancel;
    c.actions = {
        ok, cancel,
        views::customAction(kTagClear, kTagClearTip, toggleTag,
                            {.changesRecords = false, .inPopup = true}),
        views::customAction(kClearAll, kClearAllTip,
                            [](ListPresenter& list) {
                                list.session().selectedUsers.clear();
                                list.refresh();
                            },
                            {.needsRecord = false, .changesRecords = false, .inPopup = true}),
        views::helpAction()};
    c.record = noBuffer();
    // Activating a row toggles its tag instead of completing the selection.
    c.activated = toggleTag;
    return std::make_unique<ListPresenter>(session, windows, std::move(c),
                                           shell::WindowRequest{RequestedAction::Select});
}

std::unique_ptr<ListPresenter> makeUsersList(shell::Session& session, shell::Windows& windows,
                                             const shell::WindowRequest& request) {
    views::ListConfig c;
    c.title = kUsersTitle;
    c.helpKey = "~Browse_Users_Window";
    c.definition.table = TableId::Users;
    c.definition.orders = {
        {kByUserName, "USERNAME_KEY", {}, usersField("UserName"), false, {}},
        {kByLastName, "LASTNAME_KEY", {}, usersField("LastName"), false, {}},
        {kByDepartment, "DEPARTMENT_KEY", {}, usersField("Department"), false, {}},
        {kByAccessLevel, "ACCESLEVEL_KEY", {}, -1, false, {}},
    };
    c.columns = {
        {kUserName, usersField("UserName"), {}, ColumnFormat::Text, 79, true},
        {kLastName, usersField("LastName"), {}, ColumnFormat::Text, 86, true},
        {kFirstName, usersField("FirstName"), {}, ColumnFormat::Text, 67, true},
        {kDepartment, usersField("Department"), {}, ColumnFormat::Text, 85, true},
        {kAccessLevel, usersField("AccessLevel"), {}, ColumnFormat::Integer, 26, true},
        {kFailFlag, usersField("FailFlag"), {}, ColumnFormat::Integer, 12, true},
    };
    c.actions = {views::insertAction(kInsertUserTip), views::changeAction(kChangeUserTip),
                 deleteThrough(WindowId::UserForm, kDeleteUserTip, windows), views::closeAction(),
                 views::helpAction()};
    // The highlighted user is loaded into the USERS buffer, which is where deleteThrough reads the
    // position to delete.
    c.record = views::bindRecord<User>();
    c.form = WindowId::UserForm;
    return std::make_unique<ListPresenter>(session, windows, std::move(c), request);
}

std::unique_ptr<ListPresenter> makeUserGroupsList(shell::Session& session, shell::Windows& windows,
                                                  const shell::WindowRequest& request) {
    // A single field index for Group serves both the tab's locator and the only column.
    const int group = store::tableDef(TableId::UserGroups).findField("Group");
    views::ListConfig c;
    c.title = kGroupsTitle;
    c.helpKey = "~Browse_User_Groups_Window";
    c.definition.table = TableId::UserGroups;
    c.definition.orders = {{kGroup, "GROUP_KEY", {}, group, false, {}}};
    c.columns = {{kGroup, group, {}, ColumnFormat::Text, 90, true}};
    c.actions = {views::selectAction(kSelectGroupTip),
                 views::insertAction(kInsertGroupTip),
                 views::changeAction(kChangeGroupTip),
                 deleteThrough(WindowId::UserGroupForm, kDeleteGroupTip, windows),
                 views::closeAction(),
                 views::helpAction()};
    c.record = views::bindRecord<UserGroup>();
    c.form = WindowId::UserGroupForm;
    c.lookupTables = {TableId::UsGrpUsers};
    return std::make_unique<ListPresenter>(session, windows, std::move(c), request);
}

}  // namespace tp::users
