// The installation's owner password as a station keeps it. An installation that never changed it
// uses the program's default and keeps nothing; after a System Administrator set its own, each
// station asks for it once and keeps it in a file of its own user: in a folder of the
// configuration folder that only that user may enter, the file readable by that user alone, one
// entry per data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "store/store.h"

namespace tp::shell {

class OwnerPasswords {
  public:
    explicit OwnerPasswords(const std::filesystem::path& configFolder);
    // The password kept for `dataFolder`; nothing when none is kept or the file cannot be read.
    std::optional<std::string> find(const std::filesystem::path& dataFolder) const;
    // Keeps `password` for `dataFolder`, replacing the file through a rename.
    std::error_code keep(const std::filesystem::path& dataFolder, std::string_view password);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

// Makes the store use the owner password that opens its encrypted tables: the one kept for its
// data folder, else each one the user types when asked (`ask` gives nothing when the user gives
// up; `again` is true after a wrong one). A typed password found right is kept. False when the
// user gave up; true when the tables open, or when they fail for another reason than the
// password (that error is reported where the tables are opened).
bool unlockOwnerKey(store::Store& store, OwnerPasswords& kept,
                    const std::function<std::optional<std::string>(bool again)>& ask);

}  // namespace tp::shell
