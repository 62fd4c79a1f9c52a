// The tag column is a value looked up for each row from the session's selection, so a refill after
// every tag shows the mark at once. The offer rule is users::offeredForGroupList; a failed rights
// read is reported as a stop and the person is not offered.
#include "people/people_multiple.h"

#include <algorithm>

#include "shell/stop.h"
#include "store/casefold.h"
#include "users/access.h"

namespace tp::people {

namespace {

using store::TableId;
using views::ColumnFormat;
using views::ListPresenter;

// translated-texts begin
constexpr const char* kTitle = "Browse People - Multiple Select";
constexpr const char* kByShortName = "By Short Name";
constexpr const char* kByLastName = "By Last Name";
constexpr const char* kByOrganization = "By Organization";
constexpr const char* kPerson = "Person";
constexpr const char* kLastName = " Last  Name";
constexpr const char* kFirstName = "First Name";
constexpr const char* kOrganization = "Organization";
constexpr const char* kPersonNumber = "PQ : Person Number";
constexpr const char* kOk = "OK";
constexpr const char* kOkTip = "Select all the tagged people";
constexpr const char* kTag = "Tag/Clear";
constexpr const char* kTagTip = "Tag or clear highlighted person for selection";
constexpr const char* kClearAll = "Clear All";
constexpr const char* kClearAllTip = "Clear all selections and start again";
constexpr const char* kCancel = "Cancel";
// translated-texts end

constexpr const char* kHelpKey = "~Browse_People_Multiple_Window";
// Organization is cut to this many characters both in the list column and in the entry a tag adds
// to the selection, so the two show the same text; a 30-character organization keeps its first 20.
constexpr int kOrganizationChars = 20;

// Index of the named PEOPLE field, used both as the sort field of an order and as the source field
// of a column.
int field(const char* name) {
    return store::tableDef(TableId::People).findField(name);
}

}  // namespace

// A linear scan of the selection by person number; the tag column calls it once for each row it
// fills, so each refill costs rows times tagged people.
bool tagged(const shell::Session& session, Long personNumber) {
    return std::any_of(
        session.selectedPeople.begin(), session.selectedPeople.end(),
        [personNumber](const shell::SelectedPerson& p) { return p.personNumber == personNumber; });
}

// Works on the highlighted row and does nothing when there is none. The person is matched by
// number, so tagging a tagged person removes the entry rather than adding a second one.
void toggleTag(ListPresenter& list) {
    const store::StoredRow* current = list.model().current();
    if (!current) return;
    const Person person = store::fromRow<Person>(current->row);
    auto& chosen = list.session().selectedPeople;
    const auto it = std::find_if(chosen.begin(), chosen.end(), [&](const auto& p) {
        return p.personNumber == person.PersonNumber;
    });
    // The entry added keeps the names trimmed on the right and the organization fitted to
    // kOrganizationChars.
    if (it != chosen.end())
        chosen.erase(it);
    else
        chosen.push_back({store::trimRight(person.ShortName), store::trimRight(person.LastName),
                          store::trimRight(person.FirstName),
                          store::fitText(person.Organization, kOrganizationChars),
                          person.PersonNumber});
    list.refresh();
}

void clearTags(ListPresenter& list) {
    list.session().selectedPeople.clear();
    list.refresh();
}

std::unique_ptr<ListPresenter> makePeopleMultipleList(shell::Session& session,
                                                      shell::Windows& windows) {
    // Made once and shared with the row check, which keeps it alive for as long as the presenter
    // holds the check; the session is captured by reference and must outlive the presenter.
    auto lookup = std::make_shared<users::StoreRightsLookup>(session.store);
    views::ListConfig c;
    c.title = kTitle;
    c.helpKey = kHelpKey;
    c.definition.table = TableId::People;
    c.definition.orders = {
        {kByShortName, "SHORT_KEY", {}, field("ShortName"), false, {}},
        {kByLastName, "LASTNAME_KEY", {}, field("LastName"), false, {}},
        {kByOrganization, "ORGANIZATION_KEY", {}, field("Organization"), false, {}},
    };
    c.definition.recordCheck = [&session, lookup](const store::Row& row) {
        const users::Verdict v = users::offeredForGroupList(users::viewerOf(session),
                                                            store::fromRow<Person>(row), *lookup);
        if (v.error)
            shell::stop(session.prompter, session.translator, v.error.describe() + " USERASSGN");
        return v.allowed;
    };
    // Slot of PersonNumber within a stored row, found once here so the join reads the value
    // directly for each row; the value in that slot is taken as a 64-bit integer.
    const auto number =
        static_cast<std::size_t>(store::tableDef(TableId::People)
                                     .fields[static_cast<std::size_t>(field("PersonNumber"))]
                                     .slot);
    c.definition.join = views::joinEach([&session, number](const store::StoredRow& r) {
        const Long n = static_cast<Long>(std::get<std::int64_t>(r.row.values[number]));
        // One joined value per row: "*" when the person is tagged, an empty text otherwise.
        return std::vector<store::Value>{std::string(tagged(session, n) ? "*" : "")};
    });
    // No stored field (-1); joined = 0 makes the column show the first value the join returned.
    views::ListColumn tag{"", -1, {}, ColumnFormat::Text, 10, false};
    tag.joined = 0;
    views::ListColumn organization{kOrganization, -1, {}, ColumnFormat::Text, 108, true};
    const int organizationField = field("Organization");
    // Also no stored field: the value is computed from the Organization slot and fitted, so the
    // column matches the text of the tag entries.
    organization.value = [organizationField](const store::StoredRow& r) {
        const auto& def = store::tableDef(TableId::People);
        const auto& text = std::get<std::string>(r.row.values[static_cast<std::size_t>(
            def.fields[static_cast<std::size_t>(organizationField)].slot)]);
        return store::Value(store::fitText(text, kOrganizationChars));
    };
    c.columns = {
        tag,
        {kPerson, field("ShortName"), {}, ColumnFormat::Text, 62, true},
        {kLastName, field("LastName"), {}, ColumnFormat::Text, 74, true},
        {kFirstName, field("FirstName"), {}, ColumnFormat::Text, 56, true},
        organization,
        {kPersonNumber, field("PersonNumber"), {}, ColumnFormat::Integer, 24, true},
    };
    // OK, Clear All and Cancel are marked needsRecord = false so they work on an empty list;
    // Tag/Clear has no such mark and is marked for the popup menu.
    c.actions = {
        views::customAction(kOk, kOkTip, [](ListPresenter& l) { l.complete(); },
                            {.needsRecord = false, .changesRecords = false}),
        views::customAction(kTag, kTagTip, toggleTag, {.changesRecords = false, .inPopup = true}),
        views::customAction(kClearAll, kClearAllTip, clearTags,
                            {.needsRecord = false, .changesRecords = false}),
        views::customAction(kCancel, {}, [](ListPresenter& l) { l.close(); },
                            {.needsRecord = false, .changesRecords = false}),
        views::helpAction(),
    };
    c.record = views::bindRecord<Person>();
    c.lookupTables = {TableId::PeoUser, TableId::UserAssgn};
    // Tags left in the session's selection from an earlier use are dropped before the list opens;
    // returning true lets the opening go on.
    c.opening = [](ListPresenter& l) {
        l.session().selectedPeople.clear();
        return true;
    };
    return std::make_unique<ListPresenter>(session, windows, std::move(c),
                                           shell::WindowRequest{shell::RequestedAction::Select});
}

}  // namespace tp::people
