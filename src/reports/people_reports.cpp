// The reports on people: Person Information (one person, with the comments the person form asked
// for) and the address book by short name or by last name, which prints each person the printed
// address book's rule lets the user see, and the members of one group list.
#include "reports/definitions.h"
#include "reports/report_parts.h"
#include "users/report_rights.h"

namespace tp::reports {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kShortName = "Short name";
constexpr const char* kLastName = "Last Name";
constexpr const char* kFirstName = "First Name";
constexpr const char* kPosition = "Position:";
constexpr const char* kOrganization = "Organization:";
constexpr const char* kPhone = "Phone";
constexpr const char* kFax = "Fax";
constexpr const char* kEmail = "E-mail";
constexpr const char* kAddress = "Address";
constexpr const char* kShortNameInfo = "Short Name";
constexpr const char* kPhoneNumber = "Phone Number:";
constexpr const char* kEmailAddress = "E-mail Address";
constexpr const char* kMailingAddress = "Mailing Address";
constexpr const char* kGroupTitle = "People in Group List:";
constexpr const char* kOrganizationColumn = "Organization";
// translated-texts end

// A caption and its value on the band's current line.
void field(Band& band, const Translator& tr, float x, float captionWidth, float width,
           const char* caption, const std::string& value) {
    // The caption cell stops 4 points short of the value, and the value gets the rest of `width`
    // less another 4. For example, at x = 180 with a 62-point caption in a 180-point field, the
    // caption is 58 wide and the value starts at 242 with 114 points. The value is not wrapped; an
    // output shortens a run that does not fit.
    band.cell(x, captionWidth - 4, tr.translate(caption), FontRole::Heading)
        .cell(x + captionWidth, width - captionWidth - 4, value);
}

// A caption with a value of several lines (an address), each on a line of its own.
void lines(Band& band, const Translator& tr, float captionWidth, float width, const char* caption,
           const std::string& value) {
    // The value is wrapped to the width right of the caption. Its first line shares the caption's
    // line, and each further line opens a new Body line at the same x. If the wrapped text has no
    // lines, only the caption prints.
    const std::vector<std::string> text = wrapText(value, width - captionWidth, FontRole::Body);
    band.line(FontRole::Body).cell(0, captionWidth - 4, tr.translate(caption), FontRole::Heading);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) band.line(FontRole::Body);
        band.cell(captionWidth, width - captionWidth, text[i]);
    }
}

// One band per person, at most three fields on a line. The width `w` is split into thirds or
// halves, with 62-point captions except Organization's 72.
void addressEntry(const Translator& tr, const Person& p, bool byShortName, float w,
                  PageComposer& composer) {
    const float third = w / 3;
    const float half = w / 2;
    Band band;
    band.line(FontRole::Body);
    // By short name, the short name takes the first third. By last name, the two names share
    // halves.
    if (byShortName) {
        field(band, tr, 0, 62, third, kShortName, p.ShortName);
        field(band, tr, third, 62, third, kLastName, p.LastName);
        field(band, tr, 2 * third, 62, third, kFirstName, p.FirstName);
    } else {
        field(band, tr, 0, 62, half, kLastName, p.LastName);
        field(band, tr, half, 62, half, kFirstName, p.FirstName);
    }
    band.line(FontRole::Body);
    field(band, tr, 0, 62, half, kPosition, p.PositionHeld);
    field(band, tr, half, 72, half, kOrganization, p.Organization);
    band.line(FontRole::Body);
    field(band, tr, 0, 62, third, kPhone, p.PhoneNumber);
    field(band, tr, third, 62, third, kFax, p.FaxNumber);
    field(band, tr, 2 * third, 62, third, kEmail, p.Email);
    // The address caption starts at x 0 and its lines run across the whole width `w`, under the
    // three phone fields.
    lines(band, tr, 62, w, kAddress, p.MailAddress);
    // The rule and the 2-point gap separate one person's entry from the next.
    band.rule(w).gap(2);
    composer.add(band);
}

}  // namespace

ReportDefinition personInformation(std::shared_ptr<ReportContext> c) {
    ReportDefinition d;
    d.tables = {TableId::People};
    d.source.order = {TableId::People, "PERSONNUMBER_KEY"};
    // The filter's name `SavedPersonNumber` must match the binding set below. A filter the store
    // refuses ends the run in `begin()` with warning 36 and prints nothing.
    d.source.filter = "PEO:PersonNumber = SavedPersonNumber";
    d.source.bindings = parts::bindings(*c);
    d.source.bindings.set("SavedPersonNumber", std::int64_t{c->person.PersonNumber});
    d.frame = parts::frame(*c, c->tr.translate("Person Information"));
    // The lambda holds `c`, so the context outlives this call for as long as the run keeps the
    // definition.
    d.print = [c](const store::StoredRow& row, PageComposer& composer) {
        const Person p = store::fromRow<Person>(row.row);
        const Translator& tr = c->tr;
        const float w = composer.width();
        // Every caption, the mailing address's included, uses this 110-point column, so all values
        // line up at x 110.
        const float caption = 110;
        // These pointers refer into `p`, so the table is usable only within this call.
        const std::pair<const char*, const std::string*> rows[] = {
            {kShortNameInfo, &p.ShortName},
            {kLastName, &p.LastName},
            {kFirstName, &p.FirstName},
            {kPosition, &p.PositionHeld},
            {kOrganization, &p.Organization},
            {kPhoneNumber, &p.PhoneNumber},
            {kFax, &p.FaxNumber},
            {kEmailAddress, &p.Email},
        };
        Band band;
        for (const auto& [english, value] : rows) {
            band.line(FontRole::Body);
            field(band, tr, 0, caption, w, english, *value);
        }
        lines(band, tr, caption, w, kMailingAddress, p.MailAddress);
        band.gap(6);
        composer.add(band);
        // Each comment block prints only when its option is exactly 1. Each is laid out after the
        // person's band, general comments before confidential ones.
        if (c->options.GenComms == 1)
            parts::comments(*c, composer, parts::Comments::General, 0, caption, p.Comments);
        if (c->options.ConfComms == 1)
            parts::comments(*c, composer, parts::Comments::Confidential, 0, caption,
                            p.ConfComments);
    };
    return d;
}

ReportDefinition addressBook(std::shared_ptr<ReportContext> c, bool byShortName) {
    ReportDefinition d;
    d.tables = {TableId::People, TableId::PeoUser};
    // There is no filter: every person is read in the chosen key's order, and the record check
    // alone decides who prints.
    d.source.order = {TableId::People, byShortName ? "SHORT_KEY" : "LASTNAME_KEY"};
    d.source.bindings = parts::bindings(*c);
    d.frame = parts::frame(*c, c->tr.translate("TASKPILOT Address Book"));
    // One lookup is made per definition and shared by every call of the record check.
    auto lookup = std::make_shared<users::StoreRightsLookup>(c->store);
    d.accept = parts::check<Person>([c, lookup](const Person& p) {
        const users::Verdict v = users::addressBookPrints(c->viewer, p, *lookup);
        // A failed rights lookup ends the run with "Record Retrieval Error" naming the PeoUser
        // table's label, not the People table's.
        if (v.error) return Acceptance{false, v.error, store::tableDef(TableId::PeoUser).label};
        return v.allowed ? Acceptance::yes() : Acceptance::no();
    });
    d.print = [c, byShortName](const store::StoredRow& row, PageComposer& composer) {
        addressEntry(c->tr, store::fromRow<Person>(row.row), byShortName, composer.width(),
                     composer);
    };
    return d;
}

ReportDefinition groupMembers(std::shared_ptr<ReportContext> c) {
    const Translator& tr = c->tr;
    ReportDefinition d;
    d.tables = {TableId::GroupPeople, TableId::People};
    d.source.order = {TableId::GroupPeople, "GROUPNAME_KEY"};
    // By number, not by name: another user's group list of the same name has other members.
    d.source.filter = "GRP:GroupNumber = ReportGroup";
    d.source.bindings = parts::bindings(*c);
    d.source.bindings.set("ReportGroup", std::int64_t{c->group.GroupNumber});
    d.frame = parts::frame(*c, tr.translate(kGroupTitle) + " " + c->group.GroupName);
    const float w = parts::width(*c);
    // The headings use the same fractions as the member bands below. With w = 500, columns start
    // at 0, 175 and 325, and are 171, 146 and 175 points wide.
    d.frame.columns.line(FontRole::Heading)
        .cell(0, w * 0.35f - 4, tr.translate(kLastName))
        .cell(w * 0.35f, w * 0.3f - 4, tr.translate(kFirstName))
        .cell(w * 0.65f, w * 0.35f, tr.translate(kOrganizationColumn));
    // The member's person, looked up by the check for the entry it accepted; a member whose
    // person is gone is left out.
    auto joined = std::make_shared<Person>();
    // The check writes the member's person into `joined`, and print reads it back. This holds
    // because the run prints each accepted record before it checks the next one.
    d.accept = parts::check<GroupPeople>([c, joined](const GroupPeople& member) {
        joined->PersonNumber = member.PersonNumber;
        const store::Error e = c->store.get("PERSONNUMBER_KEY", *joined);
        // A member whose person record is missing is skipped. Any other read error ends the run,
        // naming the People table's label.
        if (e.code == store::kNoRecord) return Acceptance::no();
        if (e) return Acceptance{false, e, store::tableDef(TableId::People).label};
        return Acceptance::yes();
    });
    // The row itself is ignored: every value printed comes from `joined`.
    d.print = [joined](const store::StoredRow&, PageComposer& composer) {
        const float w = composer.width();
        Band band;
        band.line(FontRole::Body)
            .cell(0, w * 0.35f - 4, joined->LastName)
            .cell(w * 0.35f, w * 0.3f - 4, joined->FirstName)
            .cell(w * 0.65f, w * 0.35f, joined->Organization);
        composer.add(band);
    };
    return d;
}

}  // namespace tp::reports
