// Who sees what in printed reports. The reports have visibility rules of their own, narrower than
// the lists': an assignment prints for its assignee and its giver, or for everyone when View All
// is set, and being a System Administrator widens nothing; confidential comments print only for
// the user who gave the assignment.
#pragma once

#include "users/access.h"

namespace tp::users {

// The reports' rule for an assignment: View All is set, or the user is its person or its giver.
bool reportShowsAssignment(const Viewer& viewer, const Assignment& assignment);
// The confidential comments of the assignment print: asked for, and the user gave it.
bool reportPrintsConfidential(const Viewer& viewer, const Assignment& assignment, bool asked);
// The History (Person) rule for an assignment the user does not see by reportShowsAssignment:
// it prints unless its person is another user's Private person, or a User whose assignments
// the user may not view (USERVIEW).
Verdict reportShowsPersonsAssignments(const Viewer& viewer, const Person& person,
                                      RightsLookup& lookup);
// The project reports' rule: a Private project prints for its owner only, a Limited one for the
// users PROJUSER names; neither View All nor the access level widens it.
Verdict reportShowsProject(const Viewer& viewer, const Project& project, RightsLookup& lookup);
// The printed address book's rule: unless View All is set, a Private person prints only for its
// owner and a Limited one only for the users its PEOUSER rows name.
Verdict addressBookPrints(const Viewer& viewer, const Person& person, RightsLookup& lookup);

}  // namespace tp::users
