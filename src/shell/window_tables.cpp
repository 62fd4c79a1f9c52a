// Releases in reverse order of opening; a table that failed to open is not counted as opened.
#include "shell/window_tables.h"

namespace tp::shell {

WindowTables::~WindowTables() {
    release();
}

void WindowTables::release() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
        store_.close(*it);
    opened_.clear();
}

bool WindowTables::open(std::span<const store::TableId> tables) {
    for (store::TableId table : tables) {
        if (!opener_.open(table, store::ShareMode::Shared)) return false;
        opened_.push_back(table);
    }
    return true;
}

}  // namespace tp::shell
