// The report rules, each tested in the order it is stated; a rights row is read only when the
// rule gets to it.
#include "users/report_rights.h"

#include "store/casefold.h"

namespace tp::users {

using store::trimRight;

// View All is tested first, so when it is set no name is compared; otherwise the user must match
// either the assignment's Person or its UserName, and no access level is consulted.
bool reportShowsAssignment(const Viewer& viewer, const Assignment& assignment) {
    return viewer.switches.viewAll != 0 || viewer.is(assignment.Person) ||
           viewer.is(assignment.UserName);
}

bool reportPrintsConfidential(const Viewer& viewer, const Assignment& assignment, bool asked) {
    return asked && viewer.is(assignment.UserName);
}

Verdict reportShowsPersonsAssignments(const Viewer& viewer, const Person& person,
                                      RightsLookup& lookup) {
    // Limited and Open persons, and any type no case names, fall out of the switch to the closing
    // true; only a User person costs a rights read.
    switch (personType(person.Type)) {
        case PersonType::Private:
            return {viewer.is(person.User), {}};
        case PersonType::User: {
            // The short name is trimmed on the right before the lookup. A failed read gives false
            // and passes its error on, so the caller can tell a refusal from a read that failed.
            const Found found = lookup.mayView(trimRight(person.ShortName), viewer.user);
            return {found.found && found.error.ok(), found.error};
        }
        case PersonType::Limited:
        case PersonType::Open:
            break;
    }
    return {true, {}};
}

Verdict reportShowsProject(const Viewer& viewer, const Project& project, RightsLookup& lookup) {
    switch (projectType(project.Type)) {
        case ProjectType::Private:
            return {viewer.is(project.User), {}};
        case ProjectType::Limited: {
            // Limited projects are matched by project number, not by name.
            const Found found = lookup.limitedProjectUser(project.ProjNumber, viewer.user);
            return {found.found && found.error.ok(), found.error};
        }
        case ProjectType::Open:
            break;
    }
    return {true, {}};
}

Verdict addressBookPrints(const Viewer& viewer, const Person& person, RightsLookup& lookup) {
    // Because View All is checked before the type, it prints every person without reading any
    // rows. Unlike the History rule, a User person prints here with no check.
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
