// The dialling request (the number's first 19 characters, trailing blanks removed, never cutting
// a UTF-8 character) and the "tel:" URI handed to the desktop.
#include "people/dialler.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tp::people {

void PrintTo(const DialRequest& r, std::ostream* out) {
    *out << '"' << r.destination << "\" to \"" << r.calledParty << '"';
}

namespace {

TEST(DialRequest, TakesTheFirstNineteenCharactersAsTyped) {
    struct Case {
        const char* phone;
        const char* shortName;
        DialRequest expected;
    };
    const Case cases[] = {
        {"0123456789012345678901234", "dora", {"0123456789012345678", "dora"}},
        {"555-0100   ", "carl  ", {"555-0100", "carl"}},
        {"  555 0100 / 555 0101", "erik", {"  555 0100 / 555 01", "erik"}},
        {"ééééééééééééééééééééé", "zoë", {"ééééééééééééééééééé", "zoë"}},
        {"", "", {"", ""}},
        {"                    ", "bob", {"", "bob"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeDialRequest(c.phone, c.shortName), c.expected) << c.phone;
}

TEST(DialRequest, TheUriKeepsDigitsAndSeparatorsAndEncodesTheRest) {
    EXPECT_EQ(telUri("+1 (555) 010-9999"), "tel:+1%20(555)%20010-9999");
    EXPECT_EQ(telUri("555.0100 ext#12"), "tel:555.0100%20ext%2312");
    EXPECT_EQ(telUri("é/1"), "tel:%C3%A9%2F1");
    EXPECT_EQ(telUri(""), "tel:");
}

}  // namespace
}  // namespace tp::people
