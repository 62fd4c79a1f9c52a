// The tables a window works with: opened through the open routine when the window opens (which
// repairs or creates them, or ends the program) and released when the window goes, so each table
// stays open exactly as long as some window of this station uses it.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "shell/open_routine.h"
#include "store/store.h"

namespace tp::shell {

class WindowTables {
  public:
    WindowTables(store::Store& store, shell::OpenRoutine& opener)
        : store_(store), opener_(opener) {}
    ~WindowTables();
    WindowTables(const WindowTables&) = delete;
    WindowTables& operator=(const WindowTables&) = delete;

    // Opens the tables shared; false when one could not be opened: the program has then been ended
    // (the tables opened before it stay counted until release()).
    bool open(std::span<const store::TableId> tables);
    bool open(std::initializer_list<store::TableId> tables) {
        return open(std::span<const store::TableId>(tables.begin(), tables.size()));
    }
    // Releases every table opened so far, last opened first (the destructor does the same).
    void release();

  private:
    store::Store& store_;
    shell::OpenRoutine& opener_;
    std::vector<store::TableId> opened_;
};

}  // namespace tp::shell
