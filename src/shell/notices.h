// Which open assignments are due for a user and which he has not seen yet, and the two start-up
// notices built on that. Each rule is one predicate that the working lists share (their record
// checks call it, so a list and a notice never disagree); the readers find the candidates through
// keys that start at the user, so their cost follows the user's own open work, never the number of
// open assignments. Names compare exactly (letter case counts) while the keys fold case, so every
// reader filters exactly after the key has narrowed the range.
#pragma once

#include <functional>
#include <string_view>

#include "shell/session.h"

namespace tp::shell {

// Open (not concluded), given to or by `user`, due on or before `today` (an assignment without a
// due date counts) and not secondary.
bool isDueFor(const Assignment& a, std::string_view user, Long today);
// Open, given to `user` by someone else, and not yet seen.
bool isUnseenBy(const Assignment& a, std::string_view user);
// The same on an assignment as the store reads it, for a list's record check: nothing is copied.
bool isUnseenBy(const store::Row& assignment, std::string_view user);
// A reminder of `user` dated on or before `today`: a current reminder.
bool isCurrentFor(const Reminder& r, std::string_view user, Long today);
// A current reminder of `user` with its alarm on.
bool isAlarmFor(const Reminder& r, std::string_view user, Long today);

// Called for each record found; returning false ends the reading.
using AssignmentVisitor = std::function<bool(const Assignment&, const store::Stamp&)>;
using ReminderVisitor = std::function<bool(const Reminder&, const store::Stamp&)>;

// Each reader visits every matching record once (in no particular order) and returns the first
// read error; reaching the end of a range is not an error. ASSIGNMENT or REMINDER must be open.
store::Error forEachDue(store::Store& store, std::string_view user, Long today,
                        const AssignmentVisitor& visit);
store::Error forEachUnseen(store::Store& store, std::string_view user,
                           const AssignmentVisitor& visit);
store::Error forEachAlarm(store::Store& store, std::string_view user, Long today,
                          const ReminderVisitor& visit);

struct StartupNotices {
    bool due = false;     // "You have reminders or assignments due for today"
    bool unseen = false;  // "You have unseen or changed assignments"
    bool operator==(const StartupNotices&) const = default;
};

// The notices for `user` on `today`. The due notice needs the user's preferences record with the
// alarm on; then a due assignment or a reminder with its alarm raises it. A read that fails finds
// nothing: the notices only point at work the lists show anyway.
StartupNotices findStartupNotices(store::Store& store, std::string_view user, Long today);

// Beeps and shows each notice that is set, the due notice first.
void showStartupNotices(const StartupNotices& notices, Prompter& prompter,
                        const Translator& translator);

// After a successful log-in: finds and shows the notices of the session's user for today.
StartupNotices runStartupNotices(Session& session);

}  // namespace tp::shell
