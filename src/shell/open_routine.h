// The routine every window opens its tables through: the store's TableOpener repairs what it can
// and reports the rest as a value; this routine asks the user whether damaged keys may be rebuilt
// and shows the standard warning that ends the program when a table cannot be had.
#pragma once

#include "shell/warnings.h"
#include "store/table_opener.h"

namespace tp::shell {

class OpenRoutine {
  public:
    OpenRoutine(store::Store& store, StandardWarnings& warnings, Prompter& prompter,
                const Translator& translator);

    // The tables known to the structure upgrade, in alphabetical order of label.
    static const std::vector<const store::TableDef*>& registeredTables() {
        return store::TableOpener::registeredTables();
    }

    // Opens the table (creating it when missing). False when it could not be opened; the program
    // has then been ended through the prompter (warnings 1-5, or warning 30 and "Disk Error").
    // A table whose file is damaged is followed by the damage message naming the file and its
    // backups before the program ends.
    bool open(store::TableId table, store::ShareMode mode = store::ShareMode::Shared);
    void setConversionFile(std::string command) { opener_.setConversionFile(std::move(command)); }
    void setRecoverSeconds(int seconds) { opener_.setRecoverSeconds(seconds); }

  private:
    void tellDamage(store::TableId table, const store::Error& error);

    store::Store& store_;
    store::TableOpener opener_;
    StandardWarnings& warnings_;
    Prompter& prompter_;
    const Translator& tr_;
};

}  // namespace tp::shell
