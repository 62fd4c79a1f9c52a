// Reading the settings record for a list, ending the program when it cannot be read.
#include "views/list_settings.h"

#include "shell/startup.h"

namespace tp::views {

bool readListSettings(shell::Session& session) {
    const store::Error e =
        shell::readSettingsRecord(session.store, session.buffers.of<SystemPref>());
    if (!e) return true;
    session.prompter.endProgram(e.describe() + " SYSTEMPREF");
    return false;
}

}  // namespace tp::views
