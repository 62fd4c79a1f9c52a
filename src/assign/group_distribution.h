// Giving one assignment to every member of a group list: the record added when the group form
// opened (N0) goes to the first member who may receive it, and every further such member gets a
// copy with its reminders and project links, all in one transaction, so other stations see every
// new assignment or none. Each new number is the highest + 1 read inside the transaction, which
// holds the write lock: no other station can take it meanwhile, so the distribution never fails
// over a number.
#pragma once

#include <string>
#include <vector>

#include "shell/session.h"
#include "users/access.h"

namespace tp::assign {

struct Distribution {
    enum class Outcome {
        Given,      // committed: `numbers` holds N0 and the new assignments, in member order
        NoMembers,  // the group list has no member who may receive it: nothing changed
        Failed,     // a table operation failed (`error` on `table`): everything rolled back
    };
    Outcome outcome = Outcome::Failed;
    std::vector<Long> numbers;
    store::Error error;
    std::string table;  // the label of the table the failure concerned
};

// Distributes the assignment in the session's ASSIGNMENT buffer (N0 as edited, read with change
// watching) to the members of group list `groupNumber`. On Given the buffer holds N0 as written.
// Members of type User receive it only as users::receivesGroupAssignment allows; the others are
// skipped without a message.
Distribution distributeToGroup(shell::Session& session, Long groupNumber,
                               users::RightsLookup& lookup);

}  // namespace tp::assign
