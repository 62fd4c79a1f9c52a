// The person form's algorithms. Comparisons of the record (unsaved changes, anything to write) are
// made on the record as the store would keep it (texts cut to width, trailing blanks dropped), so
// typing a blank after a name is no change. A change that another station made first leaves that
// station's version in the buffer; the old values of the next write are then that version.
#include "people/person_form.h"

#include <algorithm>

#include "shell/confirmed_delete.h"
#include "shell/numbering.h"
#include "shell/startup.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::people {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;
using users::PersonType;

namespace {

// A pointer to the Person member of an entry plus its stored name, so text, setText and maxChars
// reach any of the eleven entries through one table.
struct FieldInfo {
    std::string Person::*member;
    std::string_view name;  // the stored field or memo
};

// Indexed by PersonField.
const FieldInfo kFields[kPersonFieldCount] = {
    {&Person::ShortName, "ShortName"},       {&Person::LastName, "LastName"},
    {&Person::FirstName, "FirstName"},       {&Person::PositionHeld, "PositionHeld"},
    {&Person::Organization, "Organization"}, {&Person::PhoneNumber, "PhoneNumber"},
    {&Person::FaxNumber, "FaxNumber"},       {&Person::Email, "Email"},
    {&Person::MailAddress, "MailAddress"},   {&Person::Comments, "Comments"},
    {&Person::ConfComments, "ConfComments"},
};

// Casts the enumerator to an index; the order of kFields must follow the order of PersonField.
const FieldInfo& info(PersonField field) {
    return kFields[static_cast<int>(field)];
}

// Names are enabled by editing_.names, every other entry except ConfComments by editing_.details.
bool isName(PersonField field) {
    return field == PersonField::ShortName || field == PersonField::LastName ||
           field == PersonField::FirstName;
}

// The record as the store keeps it.
Person stored(const Person& person) {
    const store::TableDef& def = store::tableDef(TableId::People);
    // Round-trips through a row: each String field is fitted to its width and each memo cut to its
    // byte limit, so two records that differ only beyond those limits compare equal.
    store::Row row = store::toRow(person);
    for (const store::FieldDef& f : def.fields)
        if (f.type == store::FieldType::String) {
            auto& value = row.values[static_cast<std::size_t>(f.slot)];
            value = store::fitText(std::get<std::string>(value), f.width);
        }
    for (const store::MemoDef& m : def.memos) {
        auto& value = row.values[static_cast<std::size_t>(m.slot)];
        value = store::cutBytes(std::get<std::string>(value), m.maxBytes);
    }
    return store::fromRow<Person>(row);
}

// Relies on the enum order: MailAddress, Comments and ConfComments are the last three, so an entry
// added after them would count as a memo.
bool isMemo(PersonField field) {
    return field >= PersonField::MailAddress;
}

// The first `most` characters of UTF-8 text, blanks kept (the entry is still being typed).
std::string cutChars(std::string_view text, int most) {
    // end advances over bytes; n counts only lead bytes (those not of the form 10xxxxxx) and the
    // loop stops at the lead byte of character most+1. For "héllo" and most 2, end stops at byte 3
    // and "hé" is kept; a shorter text is kept whole.
    std::size_t end = 0;
    for (int n = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ == most) break;
    }
    return std::string(text.substr(0, end));
}

// Only blank, tab, CR and LF count as empty; this drives the red tab markers and the missing short
// name check.
bool holdsText(std::string_view text) {
    return std::ranges::any_of(
        text, [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
}

const std::string& label(TableId table) {
    return store::tableDef(table).label;
}

}  // namespace

PersonFormPresenter::PersonFormPresenter(shell::Session& session,
                                         const shell::WindowRequest& request,
                                         shell::Windows& windows, Dialler& dialler,
                                         PersonFormOptions options)
    : s_(session),
      windows_(windows),
      dialler_(dialler),
      options_(std::move(options)),
      integrity_(session.store, session.translator),
      tables_(session.store, session.opener),
      run_(session, request) {
    const Translator& tr = s_.translator;
    PersonFormTexts& t = texts_;
    t.title = tr.translate("Update PEOPLE");
    t.generalTab = tr.translate("General");
    t.mailingTab = tr.translate("Mailing Address");
    t.commentsTab = tr.translate("Comments");
    t.confidentialTab = tr.translate("Confidential Comments");
    t.anniversariesTab = tr.translate("Anniversaries");
    t.anniversariesTip = tr.translate("Add or change anniversary event");
    t.typeBox = tr.translate("Type");
    t.typeNames = {tr.translate("User"), tr.translate("Open"), tr.translate("Private"),
                   tr.translate("Limited")};
    t.limitedUsers = tr.translate("Users - Limited");
    // Fills the label and tip of one entry at its PersonField index.
    const auto set = [&](PersonField field, std::string labelText, std::string tip) {
        t.labels[static_cast<int>(field)] = std::move(labelText);
        t.tips[static_cast<int>(field)] = std::move(tip);
    };
    set(PersonField::ShortName, tr.translate("Short Name:"), tr.translate("Short name of person"));
    set(PersonField::LastName, tr.translate("Last Name:"), tr.translate("Last name of person"));
    set(PersonField::FirstName, tr.translate("First Name:"), tr.translate("First name of person"));
    set(PersonField::PositionHeld, tr.translate("Position:"),
        tr.translate("Title or position held"));
    set(PersonField::Organization, tr.translate("Organization:"),
        tr.translate("Employer or department"));
    set(PersonField::PhoneNumber, tr.translate("Phone Number:"), tr.translate("Telephone number"));
    set(PersonField::FaxNumber, tr.translate("Fax Number:"), tr.translate("Fax number"));
    set(PersonField::Email, tr.translate("E-mail:"), tr.translate("E-mail address"));
    set(PersonField::MailAddress, {}, tr.translate("Mailing address"));
    set(PersonField::Comments, {}, tr.translate("General comments"));
    set(PersonField::ConfComments, {}, tr.translate("Confidential comments"));
    t.byLabel = tr.translate("By:");
    t.dateColumn = tr.translate("Date");
    t.noteColumn = tr.translate("Note");
    t.insert = tr.translate("&Insert");
    t.change = tr.translate("&Change");
    t.remove = tr.translate("&Delete");
    t.dial = tr.translate("Dial");
    t.dialTip = tr.translate("Dial phone number");
    t.print = tr.translate("Print");
    t.printTip = tr.translate("Print person information");
    t.ok = tr.translate("OK");
    t.cancel = tr.translate("Cancel");
    t.help = tr.translate("Help");
}

const Person& PersonFormPresenter::person() const {
    return buffer().record;
}

// ---- Opening ----

bool PersonFormPresenter::open() {
    // Failing to open the tables marks the program ended and the window is not shown.
    if (!run_.openTables(
            tables_, {TableId::People, TableId::Anniversary, TableId::PeoUser, TableId::GroupPeople,
                      TableId::Assignment, TableId::SystemPref})) {
        programEnded_ = true;
        return false;
    }
    if (!readSettings()) return false;
    viewer_ = users::viewerOf(s_);

    switch (request()) {
        // Insert: a refusal is shown and ends the run Cancelled before any number is taken. After
        // the reservation the buffer gets the session user and the type allowed for adding; these
        // are already in opened_, so they alone do not count as an edit.
        case RequestedAction::Insert: {
            adding_ = users::personAdding(viewer_);
            if (!adding_.allowed) {
                MessageBox box;
                box.text = adding_.refusal.translated(s_.translator);
                s_.prompter.show(box);
                run_.end(WindowResult::Cancelled);
                return false;
            }
            if (!reserveNumber()) return false;
            buffer().record.User = s_.GlobalUser;
            chooseType(adding_.type);
            editing_ = users::newPersonEditing();
            break;
        }
        // Change: type and editing rights are read from the person already in the buffer.
        case RequestedAction::Change:
            type_ = users::personType(person().Type);
            editing_ = users::personEditing(viewer_, person());
            break;
        // Delete runs without a window: the confirmation and the delete end the run, and false
        // tells the caller not to show the form.
        case RequestedAction::Delete:
            deletePerson();
            return false;
        default:
            run_.end(WindowResult::Cancelled);
            return false;
    }
    // opened_ is what Cancel and the empty-Insert check compare against; stored_ starts equal and
    // supplies the old values of the first change write.
    opened_ = stored(person());
    stored_ = opened_;
    // With no highlight and current_ still -1, the first row is chosen, or -1 when the list is
    // empty.
    fillAnniversaries({});
    return true;
}

// Without the settings record the rules cannot be applied: the program ends.
bool PersonFormPresenter::readSettings() {
    // Besides telling the prompter to end the program, the run is ended Cancelled so result() has
    // a value.
    const Error e = shell::readSettingsRecord(s_.store, s_.buffers.of<SystemPref>());
    if (!e) return true;
    programEnded_ = true;
    s_.prompter.endProgram(e.describe() + " " + s_.translator.translate("System Preferences"));
    run_.end(WindowResult::Cancelled);
    return false;
}

// The new person is numbered by adding it at once.
bool PersonFormPresenter::reserveNumber() {
    // The record is cleared and given type Private and today's date before addNumbered writes it;
    // the hook in options_ is passed on for the number read.
    auto& b = buffer();
    b.clear();
    b.record.Type = std::string(users::typeText(PersonType::Private));
    b.record.Date = s_.today();
    if (shell::addNumbered(s_, store::keys::people::kPersonNumber, &Person::PersonNumber, b,
                           options_.beforeNumberTaken))
        return true;
    run_.end(WindowResult::Cancelled);
    return false;
}

void PersonFormPresenter::deletePerson() {
    // Whatever confirmedDelete returns, including for a delete that was not confirmed, becomes the
    // window result.
    run_.end(
        shell::confirmedDelete(s_, integrity_, TableId::People, buffer().stamp, options_.busy));
}

// ---- Entries and rules ----

const std::string& PersonFormPresenter::text(PersonField field) const {
    return person().*info(field).member;
}

void PersonFormPresenter::setText(PersonField field, std::string_view typed) {
    // Memos are cut by bytes, other entries by characters with blanks kept, both to the limit from
    // maxChars; the full fit to stored form happens only in stored().
    const int most = maxChars(field);
    buffer().record.*info(field).member =
        isMemo(field) ? store::cutBytes(typed, most) : cutChars(typed, most);
}

// For a memo this returns its byte limit rather than a character count.
int PersonFormPresenter::maxChars(PersonField field) {
    const store::TableDef& def = store::tableDef(TableId::People);
    const std::string_view name = info(field).name;
    if (isMemo(field)) return def.memos[static_cast<std::size_t>(def.findMemo(name))].maxBytes;
    return def.fields[static_cast<std::size_t>(def.findField(name))].width;
}

// type_ and the record's Type text change together here.
void PersonFormPresenter::chooseType(PersonType type) {
    type_ = type;
    buffer().record.Type = std::string(users::typeText(type));
}

// Type radios can change only on Insert, and then only those users::typeSelectable allows for the
// adding rights read at opening.
bool PersonFormPresenter::typeEnabled(PersonType type) const {
    return request() == RequestedAction::Insert && users::typeSelectable(adding_, type);
}

// Confidential comments follow whether they are shown at all, not the editing rights.
bool PersonFormPresenter::fieldEnabled(PersonField field) const {
    if (field == PersonField::ConfComments) return confidentialShown();
    return isName(field) ? editing_.names : editing_.details;
}

bool PersonFormPresenter::commentsRed() const {
    return holdsText(person().Comments);
}

bool PersonFormPresenter::confidentialShown() const {
    // Re-evaluated on each call with the current type_, so choosing a type on Insert can show or
    // hide the tab.
    return users::confidentialCommentsShown(viewer_, type_, person().User);
}

bool PersonFormPresenter::confidentialRed() const {
    return holdsText(person().ConfComments);
}

bool PersonFormPresenter::limitedUsersEnabled() const {
    return users::limitedUsersEditable(viewer_, type_, person().User, person().ShortName);
}

bool PersonFormPresenter::printEnabled() const {
    return windows_.available(WindowId::PersonReport);
}

// ---- Anniversaries ----

void PersonFormPresenter::fillAnniversaries(const store::Position& highlight) {
    // before keeps the old row index. A read error is warned of and the list is left as the read
    // left it. A highlight found in the list wins; otherwise the old index is clamped: before 4
    // with 3 rows gives 2, before -1 with rows gives 0, and no rows gives -1.
    const int before = current_;
    if (const Error e = readAnniversaries(s_.store, person().PersonNumber, person().ShortName,
                                          anniversaries_)) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, label(TableId::Anniversary));
    }
    const auto found = std::ranges::find_if(
        anniversaries_, [&](const AnniversaryRow& row) { return row.stamp.pos == highlight; });
    if (highlight.valid() && found != anniversaries_.end())
        current_ = static_cast<int>(found - anniversaries_.begin());
    else
        current_ = std::min(std::max(before, 0), static_cast<int>(anniversaries_.size()) - 1);
}

void PersonFormPresenter::selectAnniversary(int row) {
    // Out-of-range rows are ignored, so current_ stays within the list.
    if (row >= 0 && row < static_cast<int>(anniversaries_.size())) current_ = row;
}

void PersonFormPresenter::insertAnniversary() {
    auto& a = s_.buffers.of<Anniversary>();
    a.clear();
    // The new anniversary is tied to the person by number and carries the short name trimmed on
    // the right.
    a.record.Number = person().PersonNumber;
    a.record.ShortName = store::trimRight(person().ShortName);
    runAnniversaryForm(RequestedAction::Insert);
}

// The row is read again watched, so that the anniversary form's write detects another station's
// change made since the list was filled.
void PersonFormPresenter::changeAnniversary() {
    if (!anniversaryChosen()) return;
    auto& a = s_.buffers.of<Anniversary>();
    a.clear();
    a.stamp = anniversaries_[static_cast<std::size_t>(current_)].stamp;
    store::Row row;
    if (const Error e = s_.store.getAt(TableId::Anniversary, a.stamp.pos, row, &a.stamp, true)) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, label(TableId::Anniversary));
        // A failed read refills the list instead of opening the form.
        fillAnniversaries({});
        return;
    }
    a.record = store::fromRow<Anniversary>(row);
    runAnniversaryForm(RequestedAction::Change);
}

void PersonFormPresenter::deleteAnniversary() {
    if (!anniversaryChosen()) return;
    auto& a = s_.buffers.of<Anniversary>();
    // Delete uses the row as listed, without the watched re-read that Change does.
    const AnniversaryRow& row = anniversaries_[static_cast<std::size_t>(current_)];
    a.record = row.record;
    a.stamp = row.stamp;
    runAnniversaryForm(RequestedAction::Delete);
}

void PersonFormPresenter::runAnniversaryForm(RequestedAction action) {
    const shell::WindowOutcome outcome = windows_.run(
        WindowId::AnniversaryForm, s_, {action, s_.buffers.of<Anniversary>().stamp.pos});
    // A completed form highlights the record it reports; otherwise the invalid position keeps the
    // previous row, clamped to the refilled list.
    fillAnniversaries(outcome.completed() ? outcome.record : store::Position{});
}

// ---- Buttons ----

void PersonFormPresenter::limitedUsers() {
    if (!limitedUsersEnabled()) return;
    windows_.run(WindowId::UsersForLimitedPerson, s_, {});
}

void PersonFormPresenter::dial() {
    dialAndTell(s_, dialler_, makeDialRequest(person().PhoneNumber, person().ShortName));
}

bool PersonFormPresenter::confirm(std::string question) {
    MessageBox box;
    box.text = std::move(question);
    box.icon = Icon::Question;
    box.buttons = kYes | kNo;
    box.defaultButton = kNo;
    // Only an explicit Yes counts; any other answer is taken as No.
    return s_.prompter.show(box) == kYes;
}

void PersonFormPresenter::print() {
    if (!printEnabled()) return;
    shell::ReportOptions& options = s_.reportOptions;
    options.GenComms = confirm(s_.translator.translate("Include Comments?")) ? 1 : 0;
    // Cleared first so an answer from an earlier print never reaches a report for a viewer who
    // cannot see confidential comments.
    options.ConfComms = 0;
    if (confidentialShown())
        options.ConfComms =
            confirm(s_.translator.translate("Include Confidential Comments?")) ? 1 : 0;
    windows_.run(WindowId::PersonReport, s_, {});
}

bool PersonFormPresenter::shortNameMissing() {
    if (holdsText(person().ShortName)) return false;
    MessageBox box;
    box.text = s_.translator.translate("Please type a short name.");
    s_.prompter.show(box);
    return true;
}

// A short name already held by any person, for a person who is not Private: the scan starts at
// the new name in SHORT_KEY order, so only the first record read can hold exactly that name.
bool PersonFormPresenter::shortNameTaken() {
    const std::string name = store::trimRight(person().ShortName);
    // A short name unchanged since opening is not checked again.
    if (name == store::trimRight(opened_.ShortName) || type_ == PersonType::Private) return false;
    Person probe;
    probe.ShortName = name;
    store::Cursor cursor(store::ReadOrder{TableId::People, store::keys::people::kShort});
    s_.store.setToValues(cursor, store::toRow(probe));
    store::StoredRow row;
    const Error e = s_.store.next(cursor, row);
    // End of file means no record sorts at or after the name, so the name is free.
    if (e.code == store::kEndOfFile) return false;
    // A read error is treated as taken, so OK stops with the warning shown.
    if (e) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, label(TableId::People));
        return true;
    }
    if (store::fromRow<Person>(row.row).ShortName != name) return false;
    MessageBox box;
    box.text =
        store::trimRight(s_.translator.translate("Invalid Short Name.")) + " " +
        store::trimRight(s_.translator.translate("Already used for User, Open, or Limited person"));
    s_.prompter.show(box);
    return true;
}

// An Insert on which nothing was typed and nothing added keeps nothing, as Cancel would; a person
// without a short name is refused, since no list (their keys leave blank names out) could reach it.
WindowResult PersonFormPresenter::ok(shell::Navigation then) {
    return run_.leaveFor(then, [this] {
        // An ended run or a user without save rights leaves the result unchanged and writes
        // nothing.
        if (run_.ended() || !okEnabled()) return run_.result();
        if (request() == RequestedAction::Insert && stored(person()) == opened_ &&
            anniversaries_.empty()) {
            forgetReservation();
            return run_.end(WindowResult::Cancelled);
        }
        // None keeps the window open after the message.
        if (shortNameMissing() || shortNameTaken()) return WindowResult::None;
        // Writes type_ into the record's Type text again before saving, in case the two differ.
        chooseType(type_);
        return request() == RequestedAction::Insert ? insertRecord() : changeRecord();
    });
}

// The reserved record is written over; a duplicate names the key it would break.
WindowResult PersonFormPresenter::insertRecord() {
    auto& b = buffer();
    const Error e = s_.store.put(b.record, b.stamp);
    if (e.ok()) return run_.end(WindowResult::Completed);
    if (e.code == store::kDuplicateKey) {
        // A duplicate-key check on the primary key, given this record's position, decides which
        // key is named: PEO:Primary_key when it clashes, PEO:PersonNumber_key otherwise.
        const bool primary = s_.store
                                 .checkDuplicate({TableId::People, store::keys::people::kPrimary},
                                                 store::toRow(b.record), b.stamp.pos)
                                 .code == store::kDuplicateKey;
        s_.warnings.show(store::warnings::kCreatesDuplicateKey, e,
                         primary ? "PEO:Primary_key" : "PEO:PersonNumber_key");
    } else {
        s_.warnings.show(store::warnings::kRecordInsertError, e);
    }
    return WindowResult::None;
}

// Retry runs the comparison and the write again. After another station's change the buffer holds
// that station's version and the user's own is kept for recall: a retry then finds nothing of the
// user's to write, so it says how to recall his changes and leaves the form open rather than
// report a save that did not happen.
WindowResult PersonFormPresenter::changeRecord() {
    auto& b = buffer();
    bool replaced = false;
    for (;;) {
        // Nothing to write: completes unless a replacement happened during this call.
        if (stored(b.record) == stored_) {
            if (!replaced) return run_.end(WindowResult::Completed);
            s_.warnings.show(store::warnings::kRecordNotUpdated, Error::none());
            return WindowResult::None;
        }
        // The user's values are copied before the write, which may leave the other station's
        // version in the buffer.
        const Person mine = b.record;
        // stored_ gives the old values the integrity routine compares against.
        const store::RoutineResult r = integrity_.changeRecord(b.record, b.stamp, stored_, false);
        if (r.ok()) {
            stored_ = stored(b.record);
            return run_.end(WindowResult::Completed);
        }
        if (r.code == store::kRoutineChangedElsewhere) {
            // Keeps the user's values against the version they were based on for recall, then
            // takes the new version as stored_ and its type as type_.
            recall_.keep(mine, stored_);
            replaced = true;
            stored_ = stored(b.record);
            type_ = users::personType(b.record.Type);
        }
        if (r.warning) s_.warnings.show(*r.warning);
        // No cancels the form, Yes loops to compare and write again, and any other answer leaves
        // the form open.
        const int answer = s_.warnings.show(store::warnings::kSaveAgain, Error::none());
        if (answer == kNo) return run_.end(WindowResult::Cancelled);
        if (answer != kYes) return WindowResult::None;
    }
}

void PersonFormPresenter::recall(PersonField field) {
    recall_.field(buffer().record, info(field).member);
}

void PersonFormPresenter::recallAll() {
    recall_.all(buffer().record);
}

WindowResult PersonFormPresenter::cancel() {
    // The discard question is asked only when the stored form differs from opened_; a discarded
    // Insert also deletes its reservation.
    return run_.cancelEdits(stored(person()) != opened_, s_.warnings, [this] {
        if (request() == RequestedAction::Insert) forgetReservation();
        return WindowResult::Cancelled;
    });
}

// The reserved person goes with everything added for it meanwhile. Its anniversaries carry the
// short name typed in the form, which the stored record never got, so they are deleted by number
// (a number nobody else holds) before the person itself.
void PersonFormPresenter::forgetReservation() {
    std::vector<AnniversaryRow> rows;
    // std::nullopt reads by number alone, so the anniversaries are found whatever short name they
    // carry.
    if (const Error e = readAnniversaries(s_.store, person().PersonNumber, std::nullopt, rows))
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, label(TableId::Anniversary));
    // Each failed delete is warned of and the rest still go ahead; the person is deleted last.
    for (const AnniversaryRow& row : rows)
        if (const store::RoutineResult r = integrity_.deleteRecord<Anniversary>(row.stamp);
            r.warning)
            s_.warnings.show(*r.warning);
    if (const store::RoutineResult r = integrity_.deleteRecord<Person>(buffer().stamp); r.warning)
        s_.warnings.show(*r.warning);
}

}  // namespace tp::people
