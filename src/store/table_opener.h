// The failure ladder of opening a table, as values: it opens a table and, when that fails, repairs
// what it can — waits for a locked table, upgrades an outdated structure, creates a missing table —
// and reports what is left: keys that need the user's consent to be rebuilt, or the standard
// warning (and the halt text) that ends the program. It asks and shows nothing; the shell's
// OpenRoutine runs the dialogue. Nothing is ever overwritten to get a table open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "store/warnings.h"

namespace tp::store {

// The halt that follows a data file that cannot be opened at all.
inline constexpr std::string_view kDiskError = "Disk Error";

enum class OpenStatus {
    Opened,           // the table is open (a further use of an open table counts too)
    KeysNeedRebuild,  // the key file is invalid: `warning` asks whether to rebuild (Yes/No)
    Failed,           // `warning` is to be shown, then the program ends
};

// The file behind the error is damaged or is not a data file at all (SQLite's CORRUPT or NOTADB,
// or kInvalidFile), as opposed to being locked, missing or refused.
bool meansDamage(const Error& error);

struct OpenAttempt {
    OpenStatus status = OpenStatus::Opened;
    WarningRequest warning;
    // English text the program ends with after the warning when the warning itself does not end
    // it (warning 30 is followed by "Disk Error"); empty otherwise.
    std::string_view haltText;
};

class TableOpener {
  public:
    explicit TableOpener(Store& store) : store_(store) {}

    // The tables known to the structure upgrade, in alphabetical order of label.
    static const std::vector<const TableDef*>& registeredTables() { return allTables(); }

    // Opens the table (creating it when missing).
    OpenAttempt open(TableId table, ShareMode mode = ShareMode::Shared);
    // After the user agreed to KeysNeedRebuild: rebuilds the keys and opens the table.
    OpenAttempt rebuildKeys(TableId table, ShareMode mode = ShareMode::Shared);

    // Sent to every table after each successful open ("/TCF=" and the conversion file's path).
    void setConversionFile(std::string command) { conversionCommand_ = std::move(command); }
    // How long a locked table is waited for before the second try ("Recover=N").
    void setRecoverSeconds(int seconds) { recoverSeconds_ = seconds; }

  private:
    OpenAttempt opened(TableId table);
    static OpenAttempt failed(TableId table, int warning, const Error& error,
                              std::string_view halt = {});

    Store& store_;
    std::string conversionCommand_;
    int recoverSeconds_ = 10;
};

}  // namespace tp::store
