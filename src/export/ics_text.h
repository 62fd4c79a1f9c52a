// The text layer of an iCalendar file (RFC 5545): values escaped, content lines folded at 75 octets
// without cutting a UTF-8 character, every line ended by CR LF. The calendar writer builds its
// components through IcsLines only, so no line of the file can escape these rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace tp::exporting {

// A TEXT value: backslash, semicolon and comma escaped, every line break (CR LF, CR or LF) written
// as "\n", other control characters dropped, invalid UTF-8 replaced by U+FFFD.
std::string icsEscape(std::string_view text);

// A day number as an iCalendar DATE ("20260310"); empty for 0 (no date).
std::string icsDate(Long day);

// The lines of an iCalendar file in the making.
class IcsLines {
  public:
    // Adds "NAME:value" (the value as given: escape TEXT values first), folded.
    void add(std::string_view name, std::string_view value);
    // Adds "NAME:value" with the text value escaped.
    void addText(std::string_view name, std::string_view text);
    // The whole file: each content line folded into physical lines of at most 75 octets, the
    // continuation lines starting with one blank, every line ending in CR LF.
    std::string text() const;

  private:
    std::string out_;
};

// One content line folded as above (with its CR LF ends).
std::string icsFold(std::string_view line);

}  // namespace tp::exporting
