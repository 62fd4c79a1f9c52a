// The checks come before anything is written: the right to do it, an entry at all, no blanks at
// either end (a kept password is read without them), and two equal entries.
#include "users/owner_password_form.h"

#include "shell/owner_password.h"
#include "users/access.h"

namespace tp::users {

// The checks run in a fixed order and stop at the first that fails, so the user sees one reason at
// a time; every refusal returns changed false with a translated text.
OwnerPasswordOutcome setOwnerPassword(shell::Session& s, std::string_view first,
                                      std::string_view second) {
    const Translator& tr = s.translator;
    if (!administratorItemsEnabled(viewerOf(s)))
        return {false, tr.translate("Only a System Administrator may set the owner password.")};
    if (first.empty()) return {false, tr.translate("Type the new owner password.")};
    if (first.front() == ' ' || first.back() == ' ')
        return {false, tr.translate("The owner password cannot begin or end with a blank.")};
    if (first != second)
        return {false, tr.translate("The two entries differ. Type the new owner password twice.")};
    // The store is changed before this station keeps the password, so when the store refuses,
    // nothing is kept and the old password stays in force everywhere.
    if (const store::Error e = s.store.changeOwnerPassword(first))
        return {false, mergeString(tr.translate("The owner password could not be changed: %1. "
                                                "Nothing has been changed."),
                                   {e.describe()})};
    shell::OwnerPasswords kept(s.settings.configFolder());
    // A failure to keep the password still reports changed true: the store already holds the new
    // password, and only this station's kept copy is missing.
    if (const std::error_code e = kept.keep(s.store.options().folder, first))
        return {true, mergeString(tr.translate("The owner password is changed, but this station "
                                               "could not keep it in %1: %2. It asks for it at "
                                               "its next start."),
                                  {kept.file().string(), e.message()})};
    return {true, tr.translate("The owner password is changed. Every other station asks for it "
                               "once, at its next start: tell its users the new password.")};
}

}  // namespace tp::users
