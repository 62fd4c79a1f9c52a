// Migration 7: the access paths of the History orders (by date assigned and by date concluded,
// non-repeating and repeating assignments apart, for everyone, a person or a user) on files whose
// ASSIGNMENT table was made before them. Creating a path that exists is skipped, so this is
// migration 3's routine run again over the paths declared now.
#include "store/migrations/migrations.h"

namespace tp::store::migrations {

void addHistoryPaths(Context& c) {
    createAccessPaths(c);
}

}  // namespace tp::store::migrations
