// One transaction over ASSIGNMENT, REMINDER and PROJASSGN (the lookups read GROUPPEOPLE, PEOPLE and
// USERASSGN in the same file). The members are decided first, so that a group with nobody to
// receive the assignment changes nothing; then N0 is written for the first of them and the others
// are added. Any failed operation rolls everything back and names its table.
#include "assign/group_distribution.h"

#include <optional>

#include "people/key_range.h"
#include "shell/numbering.h"

namespace tp::assign {

namespace {

using store::Error;
using store::TableId;
using Outcome = Distribution::Outcome;

// The failed table travels with the error so that the report can name its label.
struct Failure {
    Error error;
    TableId table;
};

std::string labelOf(TableId table) {
    return store::tableDef(table).label;
}

// The members who may receive it, in GROUPNUMBER_KEY order.
std::optional<Failure> receivers(shell::Session& s, Long groupNumber, users::RightsLookup& lookup,
                                 std::vector<GroupPeople>& out) {
    // All matching members are read before any rights check, so a failed read fails the whole
    // distribution before anything is written.
    std::vector<GroupPeople> members;
    GroupPeople from;
    from.GroupNumber = groupNumber;
    if (const Error e = people::readRange(
            s.store, "GROUPNUMBER_KEY", from,
            [groupNumber](const GroupPeople& m) { return m.GroupNumber == groupNumber; },
            [&members](GroupPeople&& m, const store::Stamp&) { members.push_back(std::move(m)); }))
        return Failure{e, TableId::GroupPeople};
    // The viewer is computed once and reused for every member.
    const users::Viewer viewer = users::viewerOf(s);
    for (GroupPeople& m : members) {
        Person p;
        p.PersonNumber = m.PersonNumber;
        // A missing person (kNoRecord) is not a failure: p keeps only its number, and the verdict
        // alone decides whether that member receives the assignment.
        if (const Error e = s.store.get("PERSONNUMBER_KEY", p); e && e.code != store::kNoRecord)
            return Failure{e, TableId::People};
        const users::Verdict v = users::receivesGroupAssignment(viewer, p, m.ShortName, lookup);
        if (v.error) return Failure{v.error, TableId::UserAssgn};
        // Allowed members keep their GROUPNUMBER_KEY order, so the first of them receives N0
        // itself.
        if (v.allowed) out.push_back(std::move(m));
    }
    return std::nullopt;
}

// Copies N0's reminders (new numbers, each the highest + 1) and project links to `to`.
std::optional<Failure> copyLinked(shell::Session& s, Long from, Long to) {
    std::vector<Reminder> reminders;
    Reminder r0;
    r0.AssignNumber = from;
    if (const Error e = people::readRange(
            s.store, "ASSIGNNUMBER_KEY", r0,
            [from](const Reminder& r) { return r.AssignNumber == from; },
            [&reminders](Reminder&& r, const store::Stamp&) { reminders.push_back(std::move(r)); }))
        return Failure{e, TableId::Reminder};
    // The highest number is read only when there is something to copy. It is then counted up
    // locally: with a highest of 40 and three reminders, the copies get 41, 42 and 43.
    Long highest = 0;
    if (!reminders.empty())
        if (const Error e = shell::highestNumber(s.store, "REMINDERNUMBER_KEY",
                                                 &Reminder::RemindNumber, highest))
            return Failure{e, TableId::Reminder};
    for (Reminder copy : reminders) {
        copy.AssignNumber = to;
        copy.RemindNumber = ++highest;
        if (const Error e = s.store.add(copy)) return Failure{e, TableId::Reminder};
    }
    std::vector<ProjAssgn> links;
    ProjAssgn p0;
    p0.AssignNumber = from;
    if (const Error e = people::readRange(
            s.store, "ASSIGNMENT_KEY", p0,
            [from](const ProjAssgn& p) { return p.AssignNumber == from; },
            [&links](ProjAssgn&& p, const store::Stamp&) { links.push_back(std::move(p)); }))
        return Failure{e, TableId::ProjAssgn};
    // A link copy differs from N0's link only in its assignment number.
    for (ProjAssgn copy : links) {
        copy.AssignNumber = to;
        if (const Error e = s.store.add(copy)) return Failure{e, TableId::ProjAssgn};
    }
    return std::nullopt;
}

std::optional<Failure> give(shell::Session& s, const std::vector<GroupPeople>& members,
                            Distribution& d) {
    auto& buffer = s.buffers.of<Assignment>();
    // N0 keeps its own reminders and links. Only the copies need copyLinked.
    const Long n0 = buffer.record.AssignNumber;
    Assignment first = buffer.record;
    first.Person = members.front().ShortName;
    first.PersonNumber = members.front().PersonNumber;
    // The put works on a copy of the stamp, so the buffer is untouched until every write succeeds.
    store::Stamp stamp = buffer.stamp;
    if (const Error e = s.store.put(first, stamp)) return Failure{e, TableId::Assignment};
    d.numbers.push_back(n0);
    for (std::size_t i = 1; i < members.size(); ++i) {
        // The highest number is read again for each copy, after the previous add. With N0 at 100
        // and no higher number, the copies get 101, then 102.
        Long highest = 0;
        if (const Error e =
                shell::highestNumber(s.store, "NUMBER_KEY", &Assignment::AssignNumber, highest))
            return Failure{e, TableId::Assignment};
        Assignment copy = first;
        copy.AssignNumber = highest + 1;
        copy.Person = members[i].ShortName;
        copy.PersonNumber = members[i].PersonNumber;
        if (const Error e = s.store.add(copy)) return Failure{e, TableId::Assignment};
        if (auto f = copyLinked(s, n0, copy.AssignNumber)) return f;
        d.numbers.push_back(copy.AssignNumber);
    }
    // The buffer takes the written N0 and its new stamp only after every member is done.
    buffer.record = first;
    buffer.stamp = stamp;
    return std::nullopt;
}

}  // namespace

Distribution distributeToGroup(shell::Session& session, Long groupNumber,
                               users::RightsLookup& lookup) {
    Distribution d;
    // Every failure path rolls back, clears the numbers gathered so far and records the table
    // label.
    const auto fail = [&](const Failure& f) {
        session.store.rollback();
        d.outcome = Outcome::Failed;
        d.numbers.clear();
        d.error = f.error;
        d.table = labelOf(f.table);
        return d;
    };
    // A copy of the buffer is taken so that it can be put back if give or the commit fails.
    const shell::RecordBuffer<Assignment> before = session.buffers.of<Assignment>();
    // If begin fails, there is nothing to roll back. The outcome stays at its default, Failed,
    // with the error blamed on ASSIGNMENT.
    if (const Error e =
            session.store.begin({TableId::Assignment, TableId::Reminder, TableId::ProjAssgn})) {
        d.error = e;
        d.table = labelOf(TableId::Assignment);
        return d;
    }
    std::vector<GroupPeople> members;
    if (auto f = receivers(session, groupNumber, lookup, members)) return fail(*f);
    // An empty receiver list rolls back the still unwritten transaction and leaves the buffer as
    // it was.
    if (members.empty()) {
        session.store.rollback();
        d.outcome = Outcome::NoMembers;
        return d;
    }
    if (auto f = give(session, members, d)) {
        session.buffers.of<Assignment>() = before;
        return fail(*f);
    }
    // A failed commit is rolled back like any other failure. Because give has already changed the
    // buffer, it is restored from the copy first.
    if (const Error e = session.store.commit()) {
        session.buffers.of<Assignment>() = before;
        return fail({e, TableId::Assignment});
    }
    d.outcome = Outcome::Given;
    return d;
}

}  // namespace tp::assign
