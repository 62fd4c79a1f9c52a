// The people lists: sort tabs by short name, last name and organization with a locator on each
// key's first field, the five columns, and per list its rule and buttons. Deleting first applies
// the deletion rule (a refusal or a Yes/No question), then runs the person form with the Delete
// request, which confirms and deletes through the referential-integrity rules.
#include "people/people_list.h"

#include "shell/stop.h"
#include "store/key_names.h"
#include "users/access.h"
#include "views/list_settings.h"

namespace tp::people {

namespace {

using shell::RequestedAction;
using shell::WindowId;
using store::TableId;
namespace keys = store::keys::people;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kEditTitle = "Browse People (Edit)";
constexpr const char* kAssignableTitle = "Browse People Who Can Be Assigned";
constexpr const char* kViewableTitle = "Browse People Who Can Be Viewed";
constexpr const char* kByShortName = "By Short Name";
constexpr const char* kByLastName = "By Last Name";
constexpr const char* kByOrganization = "By Organization";
constexpr const char* kShortName = "Short Name";
constexpr const char* kLastName = "Last Name";
constexpr const char* kFirstName = "First Name";
constexpr const char* kOrganization = "Organization";
constexpr const char* kPersonNumber = "Person Number";
constexpr const char* kSelectTip = "Select person";
constexpr const char* kInsertTip = "Add new person";
constexpr const char* kChangeTip = "View or change person information";
constexpr const char* kView = "View";
constexpr const char* kDelete = "Delete";
constexpr const char* kDeleteTip = "Delete person from TASKPILOT";
constexpr const char* kDial = "Dial";
constexpr const char* kDialTip = "Dial phone number";
// translated-texts end

constexpr const char* kHelpKey = "~Browse_People_Window";

// What the list's rule and buttons work with, shared by the presenter's functions.
struct PeopleListState {
    PeopleListKind kind;
    shell::Session& session;
    shell::Windows& windows;
    Dialler& dialler;
    users::StoreRightsLookup lookup;

    // The list's access rule for one record; a failed rights lookup is reported as a stop and
    // the person is listed.
    bool passes(const store::Row& row) {
        const Person person = store::fromRow<Person>(row);
        const users::Viewer viewer = users::viewerOf(session);
        users::Verdict verdict;
        const char* label = "";
        switch (kind) {
            case PeopleListKind::Edit:
                verdict = users::seesInAddressBook(viewer, person, lookup);
                label = " PEOPLEUSERS";
                break;
            case PeopleListKind::Assignable:
                verdict = users::listedAsAssignable(viewer, person, lookup);
                label = " USERASSGN";
                break;
            case PeopleListKind::Viewable:
                verdict = users::listedAsViewable(viewer, person, lookup);
                label = " USERVIEW";
                break;
        }
        if (!verdict.error) return verdict.allowed;
        shell::stop(session.prompter, session.translator, verdict.error.describe() + label);
        return true;
    }

    void deletePerson(ListPresenter& list) {
        const store::StoredRow* current = list.model().current();
        if (!current) return;
        const Person person = store::fromRow<Person>(current->row);
        const users::PersonDeletion deletion =
            users::personDeletion(users::viewerOf(session), users::personType(person.Type));
        if (!deletion.refusal.empty() || !deletion.question.empty()) {
            const int answer =
                session.prompter.show(users::deletionBox(deletion, session.translator));
            if (!deletion.allowed || answer != kYes) return;
        }
        if (list.loadCurrent()) return;
        windows.run(WindowId::PersonForm, session,
                    {RequestedAction::Delete, session.buffers.of<Person>().stamp.pos});
        list.afterAction();
    }

    // Dials the first person with the highlighted short name, as the short-name order has them.
    void dial(ListPresenter& list) {
        const store::StoredRow* current = list.model().current();
        if (!current) return;
        Person person;
        person.ShortName = store::fromRow<Person>(current->row).ShortName;
        if (session.store.get(keys::kShort, person)) return;
        dialAndTell(session, dialler, makeDialRequest(person.PhoneNumber, person.ShortName));
    }
};

}  // namespace

const char* peopleListTitle(PeopleListKind kind) {
    switch (kind) {
        case PeopleListKind::Edit:
            return kEditTitle;
        case PeopleListKind::Assignable:
            return kAssignableTitle;
        case PeopleListKind::Viewable:
            return kViewableTitle;
    }
    return kEditTitle;
}

std::unique_ptr<ListPresenter> makePeopleList(PeopleListKind kind, shell::Session& session,
                                              shell::Windows& windows, Dialler& dialler,
                                              const shell::WindowRequest& request) {
    constexpr auto field = &views::fieldOf<Person>;
    auto state = std::make_shared<PeopleListState>(
        PeopleListState{kind, session, windows, dialler, users::StoreRightsLookup(session.store)});
    views::ListConfig c;
    c.title = peopleListTitle(kind);
    c.helpKey = kHelpKey;
    c.definition.table = TableId::People;
    c.definition.orders = {
        {.tab = kByShortName, .key = keys::kShort, .locatorField = field("ShortName")},
        {.tab = kByLastName, .key = keys::kLastName, .locatorField = field("LastName")},
        {.tab = kByOrganization, .key = keys::kOrganization, .locatorField = field("Organization")},
    };
    c.definition.recordCheck = [state](const store::Row& row) { return state->passes(row); };
    c.columns = {
        {.heading = kShortName, .field = field("ShortName"), .width = 65},
        {.heading = kLastName, .field = field("LastName"), .width = 76},
        {.heading = kFirstName, .field = field("FirstName"), .width = 43},
        {.heading = kOrganization, .field = field("Organization"), .width = 120},
        {.heading = kPersonNumber,
         .field = field("PersonNumber"),
         .format = ColumnFormat::Integer,
         .width = 52},
    };
    // The person wanted may be missing or need a correction: Insert and Change/View stay usable
    // while the list is choosing a person for another window.
    const auto evenWhenSelecting = [](views::ListAction action) {
        action.changesRecords = false;
        return action;
    };
    c.actions.push_back(views::selectAction(kSelectTip));
    if (kind != PeopleListKind::Viewable)
        c.actions.push_back(evenWhenSelecting(views::insertAction(kInsertTip)));
    c.actions.push_back(evenWhenSelecting(
        views::changeAction(kChangeTip, kind == PeopleListKind::Viewable ? kView : "")));
    if (kind == PeopleListKind::Edit)
        c.actions.push_back(views::customAction(
            kDelete, kDeleteTip, [state](ListPresenter& l) { state->deletePerson(l); },
            {.inPopup = true}));
    c.actions.push_back(views::customAction(kDial, kDialTip,
                                            [state](ListPresenter& l) { state->dial(l); },
                                            {.changesRecords = false, .inPopup = true}));
    c.actions.push_back(views::closeAction());
    c.actions.push_back(views::helpAction());
    c.record = views::bindRecord<Person>();
    c.form = WindowId::PersonForm;
    c.lookupTables = {TableId::PeoUser, TableId::UserAssgn, TableId::UserView, TableId::SystemPref};
    c.opening = [&session](ListPresenter&) { return views::readListSettings(session); };
    return std::make_unique<ListPresenter>(session, windows, std::move(c), request);
}

}  // namespace tp::people
