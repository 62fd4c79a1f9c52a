// Reading follows the user's own slices of DUEDATE_KEY (open assignments given to him, given by
// him), so an export costs what his assignments cost, not what the table holds. The file is
// written under a temporary name and moved into place, so an import never sees half a calendar.
#include "export/calendar_export.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "export/output_file.h"
#include "shell/window_tables.h"
#include "store/crypto.h"
#include "store/key_names.h"

namespace tp::exporting {

namespace {

using store::Error;
using store::TableId;
namespace keys = store::keys;

// translated-texts begin
constexpr std::string_view kChooseFile = "Export to Calendar";
constexpr std::string_view kCalendarFiles = "iCalendar files";
// %1 is the count written and %2 the chosen file's path, both filled by mergeString in ok().
constexpr std::string_view kWritten = "%1 assignment(s) written to %2.";
// %1 is left_, the count of assignments without a due date that the all-day event form skipped.
constexpr std::string_view kLeftOut = "%1 assignment(s) without a due date left out.";
// %1 is the store's error description or the output file's error text, whichever step failed.
constexpr std::string_view kNotWritten = "The calendar could not be written: %1";
// translated-texts end

constexpr int kPage = 256;

// Gives two lowercase hex digits per byte, high nibble first, so 16 random bytes become 32
// characters; a byte 0x3A gives "3a".
std::string hex(const store::Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        out += kDigits[static_cast<unsigned char>(b) >> 4];
        out += kDigits[static_cast<unsigned char>(b) & 0xF];
    }
    return out;
}

// The current moment in UTC as yyyymmddThhmmssZ for DTSTAMP; gmtime_r fills a broken-down time
// whose tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Every record of `table` in `key` order whose key starts with the values of `from`, while `same`
// holds for it.
template <class T, class Same>
Error readRun(store::Store& store, const char* key, const T& from, Same same, std::vector<T>& out) {
    // The cursor reads T's table in `key` order; setToValues places it at the first record whose
    // leading key fields equal those set in `from`.
    store::Cursor cursor(store::ReadOrder{store::RecordTable<T>::id, key});
    store.setToValues(cursor, store::toRow(from));
    std::vector<store::StoredRow> page;
    for (;;) {
        const Error e = store.nextPage(cursor, kPage, page);
        // End of file means the run reached the table's end, a normal stop rather than an error
        // for the caller.
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        for (const store::StoredRow& row : page) {
            T record = store::fromRow<T>(row.row);
            // The first record outside the run ends the read, since the key order keeps the run's
            // records together.
            if (!same(record)) return {};
            out.push_back(std::move(record));
        }
        // A short page means no record is left, so no further nextPage call is made.
        if (page.size() < static_cast<std::size_t>(kPage)) return {};
    }
}

// Narrows the due date key to slices holding only this user's records: GivenTo reads the
// OPEN_PERSON slice, GivenBy the OPEN_USER slice, and Both reads the two.
std::vector<store::KeySlice> slicesOf(users::OwnAssignments which, const std::string& user) {
    const std::string key = keys::assignment::kDueDate;
    std::vector<store::KeySlice> slices;
    if (which != users::OwnAssignments::GivenBy)
        slices.push_back({key + "/OPEN_PERSON", {store::Value(user)}});
    if (which != users::OwnAssignments::GivenTo)
        slices.push_back({key + "/OPEN_USER", {store::Value(user)}});
    return slices;
}

// The filter matches the slices: open means CloseDate 0, and GlobalUser is bound from the
// session's filter bindings.
std::string filterOf(users::OwnAssignments which) {
    switch (which) {
        case users::OwnAssignments::GivenTo:
            return "ASS:CloseDate = 0 AND ASS:Person = GlobalUser";
        case users::OwnAssignments::GivenBy:
            return "ASS:CloseDate = 0 AND ASS:UserName = GlobalUser";
        case users::OwnAssignments::Both:
            break;
    }
    // Both, and any value outside the enum, fall through to the combined condition.
    return "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)";
}

// Adds one assignment's reminders and project links, each read as a run of its AssignNumber key;
// only each link's Name goes into entry.projects, in key order.
Error addDetails(store::Store& store, CalendarEntry& entry) {
    const Long number = entry.assignment.AssignNumber;
    Reminder fromReminder;
    fromReminder.AssignNumber = number;
    if (Error e = readRun(
            store, keys::reminder::kAssignNumber, fromReminder,
            [number](const Reminder& r) { return r.AssignNumber == number; }, entry.reminders))
        return e;
    ProjAssgn fromLink;
    fromLink.AssignNumber = number;
    std::vector<ProjAssgn> links;
    if (Error e = readRun(
            store, keys::proj_assgn::kAssignment, fromLink,
            [number](const ProjAssgn& p) { return p.AssignNumber == number; }, links))
        return e;
    for (const ProjAssgn& link : links)
        entry.projects.push_back(link.Name);
    return {};
}

}  // namespace

// A read outside any transaction settles the usual case; only a failed read or an empty value goes
// on to the write transaction.
Error dataFolderIdentity(store::Store& store, std::string& identity) {
    if (store.installationValue(kCalendarIdentityValue, identity).ok() && !identity.empty())
        return {};
    if (Error e = store.begin({TableId::Assignment})) return e;
    // Read again inside the transaction: another station may have stored the identity since the
    // first read, and then that value is kept.
    Error e = store.installationValue(kCalendarIdentityValue, identity);
    if (e.code == store::kNoRecord || (e.ok() && identity.empty())) {
        // 16 random bytes give a 32-digit hex name followed by the .taskpilot suffix.
        identity = hex(store::randomBytes(16)) + ".taskpilot";
        e = store.setInstallationValue(kCalendarIdentityValue, identity);
    }
    // Any failure of the second read or of the store rolls the transaction back, so no identity is
    // kept from it.
    if (e) {
        store.rollback();
        return e;
    }
    return store.commit();
}

Error readCalendarEntries(shell::Session& session, users::OwnAssignments which,
                          std::vector<CalendarEntry>& out) {
    store::Store& store = session.store;
    const users::Viewer viewer = users::viewerOf(session);
    // The cursor walks the assignment table in due date order, limited to the user's slices and
    // then to open assignments by the filter.
    store::Cursor cursor(store::ReadOrder{TableId::Assignment, keys::assignment::kDueDate},
                         store::Filter::parse(filterOf(which)), session.filterBindings(),
                         slicesOf(which, session.GlobalUser));
    store.setToStart(cursor);
    std::vector<store::StoredRow> page;
    for (;;) {
        const Error e = store.nextPage(cursor, kPage, page);
        if (e.code == store::kEndOfFile) break;
        if (e) return e;
        for (const store::StoredRow& row : page) {
            CalendarEntry entry{store::fromRow<Assignment>(row.row), {}, {}};
            // users::exportedToCalendar has the last word on which rows read are the user's; a
            // rejected row is dropped and not counted anywhere.
            if (!users::exportedToCalendar(viewer, entry.assignment, which)) continue;
            out.push_back(std::move(entry));
        }
        if (page.size() < static_cast<std::size_t>(kPage)) break;
    }
    // Details are read only after the assignment cursor is finished, each with its own cursors;
    // the first error stops and is returned, leaving in `out` the entries read so far.
    for (CalendarEntry& entry : out)
        if (Error e = addDetails(store, entry)) return e;
    return {};
}

CalendarExportWindow::CalendarExportWindow(shell::Session& session, shell::FileChooser& files,
                                           const assign::RuleTexts& texts)
    : session_(session), files_(files), texts_(texts) {}

std::string CalendarExportWindow::title() const {
    return session_.translator.translate(calendar_texts::kTitle);
}

std::string CalendarExportWindow::text(std::string_view english) const {
    return session_.translator.translate(english);
}

bool CalendarExportWindow::ok() {
    const Translator& tr = session_.translator;
    const std::optional<std::filesystem::path> file = files_.chooseSaveFile(
        {tr.translate(kChooseFile), {{tr.translate(kCalendarFiles), "*.ics"}}});
    if (!file) return false;
    // busy is optional; when set it is called with true before the write and false after it,
    // whatever the result.
    if (busy) busy(true);
    std::string problem;
    const Written result = write(*file, problem);
    if (busy) busy(false);
    if (result == Written::Ended) return true;  // a table could not be opened: the program ends
    const bool done = result == Written::Done;
    if (done) {
        // written_ and left_ come from write(); the left-out line is added only when the event
        // form skipped some assignments.
        message_ = mergeString(tr.translate(kWritten), {std::to_string(written_), file->string()});
        if (left_ > 0)
            message_ += "\n" + mergeString(tr.translate(kLeftOut), {std::to_string(left_)});
    } else {
        message_ = mergeString(tr.translate(kNotWritten), {problem});
    }
    // The message shows an information icon when the file was written and a warning otherwise;
    // ok() returns true either way, so only a cancelled file question keeps the window open.
    session_.prompter.show({title(), message_, done ? Icon::Information : Icon::Warning, kOk, kOk});
    return true;
}

CalendarExportWindow::Written CalendarExportWindow::write(const std::filesystem::path& file,
                                                          std::string& problem) {
    // WindowTables opens the three tables through the session's opener; failing that, write()
    // returns Ended and ok() shows no message.
    shell::WindowTables tables(session_.store, session_.opener);
    if (!tables.open({TableId::Assignment, TableId::Reminder, TableId::ProjAssgn}))
        return Written::Ended;
    std::string identity;
    std::vector<CalendarEntry> entries;
    Error e = dataFolderIdentity(session_.store, identity);
    // Entries are read only once the identity is known; either error ends the write before any
    // file is created.
    if (!e) e = readCalendarEntries(session_, choice.assignments, entries);
    if (e) {
        problem = e.describe();
        return Written::Failed;
    }
    const CalendarContext context{identity, utcStamp(), session_.translator, texts_,
                                  localMorningUtc};
    const std::string text = calendarText(entries, choice.layout, context, &left_);
    // left_ is set by calendarText through the pointer, so written_ is the number of entries minus
    // those skipped.
    written_ = static_cast<int>(entries.size()) - left_;
    OutputFile out;
    // Each step runs only if the one before succeeded; the file reaches its chosen name only
    // through publish, and on any failure the error text is taken before discard is called.
    if (!out.create(file) || !out.write(text) || !out.close() || !out.publish()) {
        problem = out.error();
        out.discard();
        return Written::Failed;
    }
    return Written::Done;
}

}  // namespace tp::exporting
