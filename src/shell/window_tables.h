// The tables a window works with: opened through the open routine when the window opens (which
// repairs or creates them, or ends the program) and released when the window goes, so each table
// stays open exactly as long as some window of this station uses it.
#pragma once

#include <initializer_list>
#include <vector>

#include "store/open_routine.h"
#include "store/store.h"

namespace tp::shell {

class WindowTables {
  public:
    WindowTables(store::Store& store, store::OpenRoutine& opener)
        : store_(store), opener_(opener) {}
    ~WindowTables();
    WindowTables(const WindowTables&) = delete;
    WindowTables& operator=(const WindowTables&) = delete;

    // Opens the tables shared; false when one could not be opened: the program has then been ended.
    bool open(std::initializer_list<store::TableId> tables);

  private:
    store::Store& store_;
    store::OpenRoutine& opener_;
    std::vector<store::TableId> opened_;
};

}  // namespace tp::shell
