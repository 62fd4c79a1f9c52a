// Runs the dialogue of opening a table: the consent to rebuild keys, and the warning and halt of a
// table that cannot be had.
#include "shell/open_routine.h"

#include "shell/file_damage.h"

namespace tp::shell {

OpenRoutine::OpenRoutine(store::Store& store, StandardWarnings& warnings, Prompter& prompter,
                         const Translator& translator)
    : store_(store), opener_(store), warnings_(warnings), prompter_(prompter), tr_(translator) {}

bool OpenRoutine::open(store::TableId table, store::ShareMode mode) {
    store::OpenAttempt attempt = opener_.open(table, mode);
    if (attempt.status == store::OpenStatus::KeysNeedRebuild) {
        if (warnings_.show(attempt.warning) != kYes) return false;  // No ends the program
        attempt = opener_.rebuildKeys(table, mode);
    }
    if (attempt.status == store::OpenStatus::Opened) return true;
    warnings_.show(attempt.warning);
    if (store::meansDamage(attempt.warning.error)) tellDamage(table, attempt.warning.error);
    if (!attempt.haltText.empty()) prompter_.endProgram(tr_.translate(attempt.haltText));
    return false;
}

void OpenRoutine::tellDamage(store::TableId table, const store::Error& error) {
    const bool users = store::tableDef(table).file == store::FileId::Users;
    prompter_.show(
        damageBox(users ? store_.usersFile() : store_.dataFile(), error.describe(), tr_));
}

}  // namespace tp::shell
