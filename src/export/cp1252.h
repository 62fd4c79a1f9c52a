// Text in Windows code page 1252, the single-byte code page the dBase files are written in. Every
// character becomes exactly one byte, so a text keeps its width in characters; a character the
// code page cannot hold (and any byte that is not valid UTF-8) becomes "?", and the caller is told
// so that the loss is counted and reported, never silent.
#pragma once

#include <string>
#include <string_view>

namespace tp::exporting {

// The language driver byte of a dBase header that names code page 1252 (Windows ANSI).
inline constexpr unsigned char kCp1252LanguageDriver = 0x03;

// Appends the UTF-8 text to `out` in code page 1252, at most `maxChars` bytes. Returns true when a
// character written had to be replaced by "?".
bool appendCp1252(std::string_view utf8, std::string& out, std::size_t maxChars);

}  // namespace tp::exporting
