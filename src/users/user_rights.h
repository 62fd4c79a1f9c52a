// The rows behind a user's four rights lists and the users of a group: read from USERASSGN,
// USERVIEW and USGRPUSERS, and turned back into the rows the lists stand for. Names compare
// without regard to letter case, as the user-name keys do. Reads return errors; nothing is shown.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace tp::users {

// The four rights lists of one user, in the order of the user form: the names the user may give
// assignments to (USERASSGN, user as USA:UserName2), whose assignments he may view (USERVIEW,
// user as USV:UserName2), who may give him assignments (USERASSGN, user as USA:UserName) and who
// may view his assignments (USERVIEW, user as USV:UserName). Each list is sorted by name.
inline constexpr int kRightsListCount = 4;
using RightsLists = std::array<std::vector<std::string>, kRightsListCount>;

// Reads the four lists of `user` as stored.
store::Error readRightsLists(store::Store& store, std::string_view user, RightsLists& lists);

// The rows the lists stand for with `user` on his side, each row once.
std::vector<UserAssgn> assignRows(std::string_view user, const RightsLists& lists);
std::vector<UserView> viewRows(std::string_view user, const RightsLists& lists);

// Deletes every USERASSGN and USERVIEW row that names `user` on either side.
store::Error deleteRightsRows(store::Store& store, std::string_view user);

// The members of a user group (USGRPUSERS in UGU:GROUP_KEY order).
store::Error readGroupMembers(store::Store& store, std::string_view group,
                              std::vector<std::string>& members);

// Sorts names by their folded text and drops repeats.
void sortNames(std::vector<std::string>& names);
// Whether the list holds the name, letter case aside.
bool holdsName(const std::vector<std::string>& names, std::string_view name);

}  // namespace tp::users
