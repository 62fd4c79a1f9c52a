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
// The printed address book's rule: unless View All is set, a Private person prints only for its
// owner and a Limited one only for the users its PEOUSER rows name.
Verdict addressBookPrints(const Viewer& viewer, const Person& person, RightsLookup& lookup);

}  // namespace tp::users
