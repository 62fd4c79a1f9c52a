// Setting the installation's own owner password, for System Administrators: the new password is
// typed twice; every sealed record of both files is then sealed again under it in one transaction
// and this station keeps it. Every other station asks for it once, at its next start.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"

namespace tp::users {

inline constexpr const char* kOwnerPasswordHelpKey = "~Owner_Password_Window";

struct OwnerPasswordOutcome {
    bool changed = false;
    std::string text;  // what to tell the user, translated
};

OwnerPasswordOutcome setOwnerPassword(shell::Session& session, std::string_view first,
                                      std::string_view second);

}  // namespace tp::users
