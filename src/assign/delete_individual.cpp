// The list's range is bound to the window variable LocalPersonNumber; before a person is chosen
// it is bound to a number no person has, so the list starts empty without reading anything.
#include "assign/delete_individual.h"

#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::assign {

namespace {

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kTitle = "Delete Individual Assignments";
constexpr const char* kDueDate = "Due Date";
constexpr const char* kName = "Name";
constexpr const char* kAssignNumber = "Assign Number";
constexpr const char* kPersonNumber = "Person Number";
constexpr const char* kDelete = "Delete";
constexpr const char* kDeleteTip = "Delete the highlighted assignment";
constexpr const char* kView = "View";
constexpr const char* kViewTip = "View the assignment details";
// translated-texts end

constexpr const char* kPersonVariable = "LocalPersonNumber";
// Bound as a 64-bit integer, the same type choosePerson binds, so the variable keeps one type
// whichever value it holds.
constexpr std::int64_t kNoPerson = -1;

}  // namespace

DeleteIndividualWindow::DeleteIndividualWindow(shell::Session& session, shell::Windows& windows)
    : s_(session), windows_(windows) {
    // The person panel's texts are translated once, here, and are only read afterwards through
    // texts().
    const Translator& tr = s_.translator;
    texts_ = {tr.translate("Person:"), tr.translate("The person with the assignment to be deleted"),
              tr.translate("Type:"), tr.translate("User:"), "..."};
    views::ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::Assignment;
    constexpr auto field = &views::fieldOf<Assignment>;
    // The only order: rows of the person-and-due-date key whose person part equals the value bound
    // to the window variable, so changing that binding changes the whole list.
    c.definition.orders = {{.tab = kTitle,
                            .key = store::keys::assignment::kPersNumDueDate,
                            .range = {kPersonVariable}}};
    c.columns = {
        {.heading = kDueDate,
         .field = field("DueDate"),
         .format = ColumnFormat::ShortDate,
         .width = 48},
        {.heading = kName, .field = field("Name"), .width = 160},
        {.heading = kAssignNumber,
         .field = field("AssignNumber"),
         .format = ColumnFormat::Integer,
         .width = 52},
        {.heading = kPersonNumber,
         .field = field("PersonNumber"),
         .format = ColumnFormat::Integer,
         .width = 52},
    };
    c.actions = {
        views::customAction(kDelete, kDeleteTip,
                            [this](ListPresenter& l) { deleteHighlighted(l); }),
        views::changeAction(kViewTip, kView),
        views::closeAction(),
        views::helpAction(),
    };
    c.record = views::bindRecord<Assignment>();
    c.form = WindowId::AssignmentForm;
    c.lookupTables = {TableId::Reminder, TableId::ProjAssgn, TableId::People};
    // Runs when the list opens and binds the no-person value before any read; returning true lets
    // the opening go on.
    c.opening = [](ListPresenter& l) {
        l.model().bindings().set(kPersonVariable, kNoPerson);
        return true;
    };
    list_ = std::make_unique<ListPresenter>(s_, windows_, std::move(c));
}

bool DeleteIndividualWindow::choosePerson(ListPresenter& list) {
    // A cancelled or failed choice returns here, before anything is touched, so the previous
    // person, binding and list stay as they were.
    if (!windows_.run(WindowId::PeopleAssignable, s_, {RequestedAction::Select}).completed())
        return false;
    person_ = s_.buffers.of<Person>().record;
    chosen_ = true;
    list.model().bindings().set(kPersonVariable, std::int64_t{person_.PersonNumber});
    // The list is refreshed with the new binding and moved to the top, so the person's earliest
    // due assignment is highlighted.
    list.refresh();
    list.move(views::Movement::Top);
    return true;
}

std::string DeleteIndividualWindow::typeText() const {
    // Trailing blanks are trimmed before the lookup so the stored, padded type matches its
    // translation; before a choice the text is empty.
    return chosen_ ? s_.translator.translate(store::trimRight(person_.Type)) : std::string();
}

void DeleteIndividualWindow::deleteHighlighted(ListPresenter& list) {
    // With no highlighted row nothing is asked and afterAction is not called.
    if (!list.model().current()) return;
    const int answer = s_.prompter.show(
        {s_.translator.translate(kTitle),
         s_.translator.translate("Are you sure you want to delete this assignment"), Icon::Question,
         kYes | kNo, kNo});
    // The form runs only on Yes and when loadCurrent returns false; it gets the Delete request
    // with the position stamped in the ASSIGNMENT buffer.
    if (answer == kYes && !list.loadCurrent())
        windows_.run(WindowId::AssignmentForm, s_,
                     {RequestedAction::Delete, s_.buffers.of<Assignment>().stamp.pos});
    // Called after either answer, No included.
    list.afterAction();
}

}  // namespace tp::assign
