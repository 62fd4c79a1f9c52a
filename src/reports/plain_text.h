// "Print to File": the pages as an ASCII text file, the way a text-only printer would print them.
// Each run of text goes to the column its position gives (ten characters to the inch), rules print
// as dashes and option boxes as "[X]" or "[ ]"; characters outside ASCII are transliterated
// (é as e, ß as ss, “ ” as "), and one that has no ASCII form prints as "?", never vanishes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/page.h"

namespace tp::reports {

// The text in ASCII: letters with accents without them, ligatures spelled out, typographic
// punctuation as its plain form, combining accents left off; anything else is "?". Control
// characters other than line breaks become blanks.
std::string toAscii(std::string_view utf8);

// The pages as lines of ASCII text ending in "\n", pages separated by a form feed.
std::string plainText(const std::vector<Page>& pages);

}  // namespace tp::reports
