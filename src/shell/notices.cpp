// The readers walk one key from the user's first entry and stop at the first record past the
// user's range: ASS:PERSCONCLPRIORITY_KEY for what he was given, ASS:USERCLOSE_KEY (ending at the
// first due date after today) for what he gave, ASS:SEENPERSON_KEY for what is unseen and
// REM:USER_KEY for reminders. Case-folding keys keep names that differ only in letter case
// together, so a range ends when the folded name changes, not the exact one.
#include "shell/notices.h"

#include <algorithm>

#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::shell {

using store::Error;

bool isDueFor(const Assignment& a, std::string_view user, Long today) {
    // Names compare exactly, letter case counting. A due date of 0 is never after a positive
    // today, so it counts as due.
    return a.CloseDate == 0 && (a.Person == user || a.UserName == user) && a.DueDate <= today &&
           a.Secondary == 0;
}

namespace {

bool unseen(std::int64_t closeDate, std::string_view person, std::string_view userName,
            std::int64_t seen, std::string_view user) {
    // The creator must differ from the person, so work a user gives himself is never unseen.
    return closeDate == 0 && person == user && userName != user && seen == 0;
}

// Where the fields the unseen rule reads are in an assignment's row.
struct UnseenSlots {
    std::size_t closeDate, person, userName, seen;
};

const UnseenSlots& unseenSlots() {
    // The slots are looked up once, on the first call. A function-local static is initialized only
    // once, even across threads.
    static const UnseenSlots slots = [] {
        const store::TableDef& def = store::tableDef(store::TableId::Assignment);
        const auto slot = [&def](const char* name) {
            return static_cast<std::size_t>(def.fields[def.findField(name)].slot);
        };
        return UnseenSlots{slot("CloseDate"), slot("Person"), slot("UserName"), slot("Seen")};
    }();
    return slots;
}

}  // namespace

bool isUnseenBy(const Assignment& a, std::string_view user) {
    return unseen(a.CloseDate, a.Person, a.UserName, a.Seen, user);
}

bool isUnseenBy(const store::Row& assignment, std::string_view user) {
    const UnseenSlots& at = unseenSlots();
    const auto& v = assignment.values;
    // A row too short for any of the four slots is rejected before it is indexed.
    if (v.size() <= std::max({at.closeDate, at.person, at.userName, at.seen})) return false;
    const auto* closeDate = std::get_if<std::int64_t>(&v[at.closeDate]);
    const auto* person = std::get_if<std::string>(&v[at.person]);
    const auto* userName = std::get_if<std::string>(&v[at.userName]);
    const auto* seen = std::get_if<std::int64_t>(&v[at.seen]);
    // A row not shaped as the store reads an assignment is nobody's unseen work.
    if (!closeDate || !person || !userName || !seen) return false;
    return unseen(*closeDate, *person, *userName, *seen, user);
}

bool isCurrentFor(const Reminder& r, std::string_view user, Long today) {
    return r.User == user && r.Date <= today;
}

bool isAlarmFor(const Reminder& r, std::string_view user, Long today) {
    return isCurrentFor(r, user, today) && r.AlarmFlag == 1;
}

namespace {

// Reads `key` from the record values in `from` while `inRange` holds, visiting every record read
// that `matches`.
template <class T>
Error walk(store::Store& store, const char* key, const T& from,
           const std::function<bool(const T&)>& inRange,
           const std::function<bool(const T&)>& matches,
           const std::function<bool(const T&, const store::Stamp&)>& visit) {
    // Reading starts at the key values of `from`. The walk ends without error at the end of the
    // file, at the first record out of range, or when `visit` returns false.
    store::Cursor cursor(store::ReadOrder{store::RecordTable<T>::id, key});
    store.setToValues(cursor, store::toRow(from));
    store::StoredRow row;
    while (true) {
        Error e = store.next(cursor, row);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        // Each record read is converted once and then shared by both checks.
        const T record = store::fromRow<T>(row.row);
        if (!inRange(record)) return {};
        if (matches(record) && !visit(record, row.stamp)) return {};
    }
}

}  // namespace

Error forEachDue(store::Store& store, std::string_view user, Long today,
                 const AssignmentVisitor& visit) {
    const std::string folded = store::foldCase(user);
    bool stopped = false;
    // `stopped` records whether the caller ended the reading, so that the second key is not read
    // afterwards.
    const AssignmentVisitor tracked = [&](const Assignment& a, const store::Stamp& st) {
        stopped = !visit(a, st);
        return !stopped;
    };
    Assignment from;
    // Only Person is set; the other key fields keep their defaults, so the reading begins at the
    // user's first entry.
    from.Person = std::string(user);
    Error e = walk<Assignment>(
        store, store::keys::assignment::kPersConclPriority, from,
        [&](const Assignment& a) {
            // The range ends at the first concluded assignment or at a person whose folded name
            // differs.
            return a.CloseDate == 0 && store::foldCase(a.Person) == folded;
        },
        [&](const Assignment& a) { return isDueFor(a, user, today); }, tracked);
    if (e || stopped) return e;
    // What the user gave himself was visited above.
    from = {};
    from.UserName = std::string(user);
    return walk<Assignment>(
        store, store::keys::assignment::kUserClose, from,
        [&](const Assignment& a) {
            // This range ends at another exact creator, a concluded assignment or a due date after
            // today. Person != user skips what the first walk already visited.
            return a.UserName == user && a.CloseDate == 0 && a.DueDate <= today;
        },
        [&](const Assignment& a) { return a.Person != user && isDueFor(a, user, today); }, tracked);
}

Error forEachUnseen(store::Store& store, std::string_view user, const AssignmentVisitor& visit) {
    const std::string folded = store::foldCase(user);
    Assignment from;
    from.Person = std::string(user);
    return walk<Assignment>(
        store, store::keys::assignment::kSeenPerson, from,
        [&](const Assignment& a) { return a.Seen == 0 && store::foldCase(a.Person) == folded; },
        [&](const Assignment& a) { return isUnseenBy(a, user); }, visit);
}

Error forEachAlarm(store::Store& store, std::string_view user, Long today,
                   const ReminderVisitor& visit) {
    const std::string folded = store::foldCase(user);
    Reminder from;
    from.User = std::string(user);
    return walk<Reminder>(
        store, store::keys::reminder::kUser, from,
        [&](const Reminder& r) { return store::foldCase(r.User) == folded; },
        [&](const Reminder& r) { return isAlarmFor(r, user, today); }, visit);
}

StartupNotices findStartupNotices(store::Store& store, std::string_view user, Long today) {
    // Each visitor sets its flag and returns false, so a reader stops at its first match: one
    // record is enough to raise a notice.
    const auto found = [](bool& flag) {
        return [seen = &flag](const auto&, const store::Stamp&) {
            *seen = true;
            return false;
        };
    };
    StartupNotices notices;
    UserPref prefs;
    prefs.UserName = std::string(user);
    // A failed read of the preferences, or an alarm other than 1, gives no due notice at all.
    const bool alert = store.get(store::keys::user_pref::kUserName, prefs).ok() && prefs.Alarm == 1;
    if (alert) {
        forEachDue(store, user, today, found(notices.due));
        // Reminders are read only when no due assignment was found. Errors from both readers are
        // ignored.
        if (!notices.due) forEachAlarm(store, user, today, found(notices.due));
    }
    // The unseen notice does not depend on the alarm preference.
    forEachUnseen(store, user, found(notices.unseen));
    return notices;
}

void showStartupNotices(const StartupNotices& notices, Prompter& prompter,
                        const Translator& translator) {
    const auto show = [&](std::string text) {
        // Each notice beeps before its box, so two notices beep twice.
        prompter.beep();
        MessageBox box;
        box.text = std::move(text);
        box.icon = Icon::Information;
        prompter.show(box);
    };
    if (notices.due) show(translator.translate("You have reminders or assignments due for today"));
    if (notices.unseen) show(translator.translate("You have unseen or changed assignments"));
}

StartupNotices runStartupNotices(Session& session) {
    const StartupNotices notices =
        findStartupNotices(session.store, session.GlobalUser, session.today());
    showStartupNotices(notices, session.prompter, session.translator);
    return notices;
}

}  // namespace tp::shell
