// The conclude operation as one transaction: the record is re-read inside it (so nothing another
// station commits can slip in between the read and the write), every step that fails rolls the
// whole transaction back, and the record is read back before the commit so that the caller's
// buffer holds exactly what was stored, texts cut to their widths included.
#include "assign/conclude.h"

#include <vector>

#include "shell/stop.h"
#include "shell/window_tables.h"
#include "store/casefold.h"
#include "store/key_names.h"
#include "users/access.h"

namespace tp::assign {

using store::Error;
using store::Stamp;
using store::TableId;

namespace {

constexpr int kSafeguardChars = 50;  // the longest error text the safeguard message shows

const std::string& assignmentLabel() {
    return store::tableDef(TableId::Assignment).label;
}

ConcludeResult failedWith(store::WarningRequest warning) {
    ConcludeResult r;
    r.outcome = ConcludeOutcome::Failed;
    r.error = warning.error;
    r.warning = std::move(warning);
    return r;
}

// The "Information Safeguard" box a failed write shows: the error text, at most 50 characters.
ConcludeResult safeguard(const Error& e, const Translator& tr) {
    ConcludeResult r;
    r.outcome = ConcludeOutcome::Failed;
    r.error = e;
    r.message = MessageBox{tr.translate("Information Safeguard"),
                           store::fitText(e.describe(), kSafeguardChars), Icon::Warning, kOk, kOk};
    return r;
}

// Reads the stored record inside the transaction. A watched buffer is read at its position and
// must still carry the version it was read with (89 otherwise, with the other station's version
// in `stored`); an unwatched one is found by its number.
Error reread(store::Store& store, const shell::RecordBuffer<Assignment>& buffer, Assignment& stored,
             Stamp& stamp) {
    if (buffer.stamp.watched && buffer.stamp.pos.valid()) {
        store::Row row;
        if (Error e = store.getAt(TableId::Assignment, buffer.stamp.pos, row, &stamp, true))
            return e;
        stored = store::fromRow<Assignment>(row);
        if (stamp.version != buffer.stamp.version) return Error::of(store::kChangedElsewhere);
        return {};
    }
    stored.AssignNumber = buffer.record.AssignNumber;
    return store.get(store::keys::assignment::kNumber, stored, &stamp, buffer.stamp.watched);
}

// Deletes every reminder of the assignment, found through REM:ASSIGNNUMBER_KEY. The reminders
// are collected first and deleted afterwards, so the read never runs over rows it removed.
Error deleteReminders(store::Store& store, Long assignNumber) {
    Reminder probe;
    probe.AssignNumber = assignNumber;
    store::Cursor cursor(store::ReadOrder{TableId::Reminder, store::keys::reminder::kAssignNumber});
    store.setToValues(cursor, store::toRow(probe));
    std::vector<Stamp> found;
    for (;;) {
        store::StoredRow row;
        const Error e = store.next(cursor, row);
        if (e.code == store::kEndOfFile) break;
        if (e) return e;
        if (store::fromRow<Reminder>(row.row).AssignNumber != assignNumber) break;
        found.push_back(row.stamp);
    }
    for (const Stamp& stamp : found)
        if (Error e = store.remove(TableId::Reminder, stamp)) return e;
    return {};
}

// Appends a line to the log: its trailing blanks removed, a carriage return, the line.
void appendLog(std::string& log, const std::string& line) {
    log = store::trimRight(log) + '\r' + line;
}

}  // namespace

bool ConcludeResult::written() const {
    return outcome == ConcludeOutcome::Closed || outcome == ConcludeOutcome::Moved ||
           outcome == ConcludeOutcome::Logged;
}

ConcludeResult conclude(shell::Session& session, const RuleTexts& texts,
                        const LongDateFormat& longDate) {
    shell::RecordBuffer<Assignment>& buffer = session.buffers.of<Assignment>();
    store::Store& store = session.store;
    const Translator& tr = session.translator;

    // The tables stay open for the operation only; one that cannot be had has ended the program.
    shell::WindowTables tables(store, session.opener);
    if (!tables.open({TableId::Assignment, TableId::Reminder})) {
        ConcludeResult ended;
        ended.programEnded = true;
        return ended;
    }
    if (Error e = store.begin({TableId::Assignment, TableId::Reminder}, store.options().lockWaitMs))
        return failedWith({store::warnings::kTransactionFramingError, tr.translate("Update"),
                           assignmentLabel(), e});

    Assignment stored;
    Stamp stamp;
    if (Error e = reread(store, buffer, stored, stamp)) {
        store.rollback();
        if (e.code == store::kChangedElsewhere) {
            buffer.record = stored;
            buffer.stamp = stamp;
            ConcludeResult r = failedWith({store::warnings::kUpdateOperationError,
                                           tr.translate("Record Changed by Another Station"),
                                           {},
                                           e});
            r.outcome = ConcludeOutcome::ChangedElsewhere;
            return r;
        }
        if (e.code == store::kNoRecord)
            return failedWith({store::warnings::kRecordRetrievalError, assignmentLabel(), {}, e});
        ConcludeResult r;
        r.error = e;
        r.stopText = e.describe() + " " + assignmentLabel();
        return r;
    }
    // From here on the buffer holds the stored record, whatever follows.
    buffer.record = stored;
    buffer.stamp = stamp;

    ConcludeResult r;
    if (!users::mayConclude(users::viewerOf(session), stored)) {
        store.rollback();
        r.outcome = ConcludeOutcome::NotAllowed;
        return r;
    }

    const Long today = session.today();
    const RepeatRule rule = readRule(stored, texts);
    Assignment changed = stored;
    if (rule.type == RepeatType::NoRepeats) {
        if (Error e = deleteReminders(store, stored.AssignNumber)) {
            store.rollback();
            return safeguard(e, tr);
        }
        changed.CloseDate = today;
        appendLog(changed.Log, tr.translate("Concluded ") + longDate(today));
        r.outcome = ConcludeOutcome::Closed;
    } else {
        const NextDue next = nextDueDate(rule, stored.DueDate, today);
        if (!next.ok() && next.error != RepeatError::UnknownType) {
            store.rollback();
            r.outcome = ConcludeOutcome::RuleNotUsable;
            r.repeatError = next.error;
            r.message =
                MessageBox{tr.translate("Information Safeguard"),
                           repeatErrorText(next.error, stored, tr), Icon::Warning, kOk, kOk};
            return r;
        }
        changed.PrevClose = today;
        appendLog(changed.Log, tr.translate("Repeat Concluded ") + longDate(today));
        if (next.ok()) changed.DueDate = next.date;
        r.outcome = next.ok() ? ConcludeOutcome::Moved : ConcludeOutcome::Logged;
    }

    Stamp written = stamp;
    store::Row asStored;
    Error e = store.put(changed, written);
    if (!e) e = store.getAt(TableId::Assignment, written.pos, asStored, &written, stamp.watched);
    if (e) {
        store.rollback();
        return safeguard(e, tr);
    }
    if (Error c = store.commit()) return safeguard(c, tr);  // the store has rolled back
    buffer.record = store::fromRow<Assignment>(asStored);
    buffer.stamp = written;
    return r;
}

bool showConcludeResult(shell::Session& session, const ConcludeResult& result) {
    if (result.programEnded) return true;
    if (result.warning) session.warnings.show(*result.warning);
    if (result.message) session.prompter.show(*result.message);
    if (!result.stopText.empty())
        return shell::stop(session.prompter, session.translator, result.stopText);
    return false;
}

}  // namespace tp::assign
