// The report rules, each tested in the order it is stated; a rights row is read only when the
// rule gets to it.
#include "users/report_rights.h"

namespace tp::users {

bool reportShowsAssignment(const Viewer& viewer, const Assignment& assignment) {
    return viewer.switches.viewAll != 0 || viewer.is(assignment.Person) ||
           viewer.is(assignment.UserName);
}

bool reportPrintsConfidential(const Viewer& viewer, const Assignment& assignment, bool asked) {
    return asked && viewer.is(assignment.UserName);
}

Verdict addressBookPrints(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    if (viewer.switches.viewAll != 0) return {true, {}};
    switch (personType(person.Type)) {
        case PersonType::Private:
            return {viewer.is(person.User), {}};
        case PersonType::Limited: {
            const Found found = lookup.limitedPersonUser(person.PersonNumber, viewer.user);
            return {found.found && found.error.ok(), found.error};
        }
        case PersonType::User:
        case PersonType::Open:
            break;
    }
    return {true, {}};
}

}  // namespace tp::users
