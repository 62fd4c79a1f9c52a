// How stored texts are shown on screen: fixed-width fields keep their blank padding in the store
// (and in the text file and reports that lay them out in columns), but a window shows each line
// with its runs of blanks made one and without blanks at either end, and a log as one entry per
// line, whatever mix of carriage returns and line feeds ended its entries.
#pragma once

#include <string>
#include <string_view>

namespace tp::shell {

// One line: runs of blanks and tabs become one blank, none at either end.
std::string screenLine(std::string_view text);
// The non-empty lines of a text split at CR, LF or CR LF, each as screenLine shows it, joined by
// one LF.
std::string screenLines(std::string_view text);

}  // namespace tp::shell
