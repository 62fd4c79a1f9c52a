// Unicode-aware letter case handling for keys and filters: case-insensitive keys compare folded
// text (é/É fold together, ß folds to "ss"), UPPER() in filters gives capitals. Uses the C
// library's Unicode tables through a private C.UTF-8 locale object; no global locale is changed.
#pragma once

#include <string>
#include <string_view>

namespace tp::store {

std::string foldCase(std::string_view utf8);
std::string upperCase(std::string_view utf8);
// The text without trailing blanks, cut to at most `chars` characters (whole UTF-8 characters).
std::string fitText(std::string_view utf8, int chars);
// At most `bytes` bytes, never splitting a UTF-8 character.
std::string cutBytes(std::string_view utf8, int bytes);
std::string trimRight(std::string_view s);
// Appends the UTF-8 bytes of one code point.
void appendUtf8(char32_t c, std::string& out);
// Without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view s);
// Names of the program's own (fields, keys, sections): equal when only ASCII letter case differs.
bool sameName(std::string_view a, std::string_view b);

}  // namespace tp::store
