// Code page 1252 conversion: every character one byte, the 0x80-0x9F characters by table, the
// rest of Latin-1 as is, anything else "?" and reported, the width a limit in characters.
#include <gtest/gtest.h>

#include "export/cp1252.h"

namespace tp::exporting {
namespace {

struct Case {
    const char* utf8;
    std::size_t maxChars;
    std::string bytes;
    bool replaced;
};

TEST(Cp1252, ConvertsCountsAndCuts) {
    const Case cases[] = {
        {"plain text", 50, "plain text", false},
        {"Café Noël", 50, "Caf\xE9 No\xEBl", false},
        {"€ “quoted” – Œuvre ™", 50, "\x80 \x93quoted\x94 \x96 \x8Cuvre \x99", false},
        {"Ÿ š ž", 50, "\x9F \x9A \x9E", false},
        {"中文", 50, "??", true},
        {"a\xC3(b", 50, "a?(b", true},          // a lead byte without its continuation
        {"\xF0\x9F\x98\x80!", 50, "?!", true},  // outside the Basic Multilingual Plane
        {"\xC0\xAF", 50, "?", true},            // an overlong form is no character
        {"Zoë Dupré", 3, "Zo\xEB", false},
        {"中abc", 1, "?", true},
        {"abc中", 3, "abc", false},  // what does not fit is not reported as replaced
    };
    for (const Case& c : cases) {
        std::string out = "<";
        EXPECT_EQ(appendCp1252(c.utf8, out, c.maxChars), c.replaced) << c.utf8;
        EXPECT_EQ(out, "<" + c.bytes) << c.utf8;
    }
}

}  // namespace
}  // namespace tp::exporting
