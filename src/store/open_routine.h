// The routine every window opens its tables through: it opens a table and, when that fails, repairs
// what it can — waits for a locked table, upgrades an outdated structure, creates a missing table,
// rebuilds damaged keys after asking — and ends the program with the standard warnings when a table
// cannot be had. Nothing is ever overwritten to get a table open: a file that is not a data file of
// this program is reported, not replaced.
#pragma once

#include <string>
#include <vector>

#include "store/store.h"
#include "store/warnings.h"

namespace tp::store {

class OpenRoutine {
  public:
    OpenRoutine(Store& store, StandardWarnings& warnings, Prompter& prompter,
                const Translator& translator);

    // The tables known to the structure upgrade, in alphabetical order of label.
    static const std::vector<const TableDef*>& registeredTables() { return allTables(); }

    // Opens the table (creating it when missing). False when it could not be opened; the program
    // has then been ended through the prompter (warnings 1-5, or warning 30 and "Disk Error").
    bool open(TableId table, ShareMode mode = ShareMode::Shared);
    // Sent to every table after each successful open ("/TCF=" and the conversion file's path).
    void setConversionFile(std::string command) { conversionCommand_ = std::move(command); }
    // How long a locked table is waited for before the second try ("Recover=N").
    void setRecoverSeconds(int seconds) { recoverSeconds_ = seconds; }

  private:
    bool halt(TableId table, const Error& error);
    bool done(TableId table);

    Store& store_;
    StandardWarnings& warnings_;
    Prompter& prompter_;
    const Translator& tr_;
    std::string conversionCommand_;
    int recoverSeconds_ = 10;
};

}  // namespace tp::store
