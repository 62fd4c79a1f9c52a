// The settings record a list reads when it opens: the system-wide switches its filter or record
// check depends on. Without it the rules cannot be applied, so the program ends with the store's
// error text followed by " SYSTEMPREF".
#pragma once

#include "shell/session.h"

namespace tp::views {

// Reads SYSTEMPREF into the session's buffer; false when the program has been ended.
bool readListSettings(shell::Session& session);

}  // namespace tp::views
