// Migration 5: the access paths the Look Forward views added (a user's open assignments in the
// person-then-due-date order) on files whose tables were made before them. Creating a path that
// exists is skipped, so this is migration 3's routine run again over the paths declared now.
#include "store/migrations/migrations.h"

namespace tp::store::migrations {

void addViewPaths(Context& c) {
    createAccessPaths(c);
}

}  // namespace tp::store::migrations
