// Blank collapsing and line splitting for display; stored values are never changed here.
#include "shell/screen_text.h"

namespace tp::shell {

std::string screenLine(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        // Blanks only mark a pending separator, set only after text, so leading and trailing runs
        // emit nothing.
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string screenLines(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        // CR LF splits into a line and an empty one, which is skipped, so all three endings give
        // one line.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string line = screenLine(text.substr(0, end));
        if (!line.empty()) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace tp::shell
