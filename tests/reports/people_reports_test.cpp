// Person Information and the two address books run to pages: their captions, the comments under
// their options, the address book's rule for Private and Limited people as a table of cases, and
// the two orders.
#include <algorithm>

#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

// The report prints only the person whose number is in the session's Person buffer, 104, so Olga
// never shows. Each field follows its caption, and the CR LF in the mailing address puts
// Springfield on a line of its own. Each comment and its caption print once exactly when their
// option is on.
TEST_F(ReportTest, PersonInformationPrintsTheFormsPersonWithTheCommentsAsked) {
    Person p = person("JDOE", "Doe", "John", "Open", "ANNE", 104);
    p.PositionHeld = "Buyer";
    p.Organization = "Acme";
    p.PhoneNumber = "555 1234";
    p.FaxNumber = "555 9999";
    p.Email = "jdoe@example.org";
    p.MailAddress = "1 Main Street\r\nSpringfield";
    p.Comments = "Likes tea";
    p.ConfComments = "Owes money";
    put(p);
    put(person("OTHER", "Other", "Olga", "Open", "ANNE", 105));
    session().buffers.of<Person>().record.PersonNumber = 104;
    struct Case {
        Byte gen, conf;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        options().GenComms = c.gen;
        options().ConfComms = c.conf;
        const std::string t = text(ReportKind::PersonInformation);
        EXPECT_EQ(linesWith(t, "Information").at(0), "Person Information");
        EXPECT_EQ(linesWith(t, "Short Name").at(0), "Short Name JDOE");
        EXPECT_EQ(linesWith(t, "Last Name").at(0), "Last Name Doe");
        EXPECT_EQ(linesWith(t, "First Name").at(0), "First Name John");
        EXPECT_EQ(linesWith(t, "Position:").at(0), "Position: Buyer");
        EXPECT_EQ(linesWith(t, "Organization:").at(0), "Organization: Acme");
        EXPECT_EQ(linesWith(t, "Phone Number:").at(0), "Phone Number: 555 1234");
        EXPECT_EQ(linesWith(t, "Fax").at(0), "Fax 555 9999");
        EXPECT_EQ(linesWith(t, "E-mail Address").at(0), "E-mail Address jdoe@example.org");
        EXPECT_EQ(linesWith(t, "Mailing Address").at(0), "Mailing Address 1 Main Street");
        EXPECT_EQ(linesWith(t, "Springfield").size(), 1u);
        EXPECT_TRUE(linesWith(t, "Olga").empty());
        EXPECT_EQ(linesWith(t, "Likes tea").size(), c.gen);
        EXPECT_EQ(linesWith(t, "General Comments:").size(), c.gen);
        EXPECT_EQ(linesWith(t, "Owes money").size(), c.conf);
        EXPECT_EQ(linesWith(t, "Confidential Comments").size(), c.conf);
    }
}

// The fixture's six people; the address book also prints other people, and the test keeps only
// these names.
const std::vector<std::string> kAdded = {"ZOE", "ANNE", "MINE", "HIS", "SHARED", "CLOSED"};

// ZOE is Open and ANNE a User; MINE and HIS are Private, one for each owner; SHARED and CLOSED are
// Limited, both owned by BOB, and only SHARED is linked to ANNE in PeoUser.
class AddressBookTest : public ReportTest {
  protected:
    AddressBookTest() {
        put(person("ZOE", "Adams", "Zoe", "Open", "BOB", 101));
        put(person("ANNE", "Young", "Anne", "User", "ANNE", 102));
        put(person("MINE", "Miller", "Max", "Private", "ANNE", 103));
        put(person("HIS", "Hill", "Hal", "Private", "BOB", 104));
        put(person("SHARED", "Shaw", "Sam", "Limited", "BOB", 105));
        put(person("CLOSED", "Cole", "Cid", "Limited", "BOB", 106));
        put(PeoUser{105, "ANNE"});
    }
};

// The rows show Private people printing only for their owner and Limited ones only for users
// linked in PeoUser. BOB owns SHARED and CLOSED yet sees neither, ANNE sees SHARED through her
// link, and no one without View All sees CLOSED.
TEST_F(AddressBookTest, PrivateAndLimitedPeoplePrintOnlyForTheirUsers) {
    struct Case {
        const char* user;
        Byte access;
        Byte viewAll;
        std::vector<std::string> expected;  // short names, in short-name order
    };
    const Case cases[] = {
        {"ANNE", 0, 0, {"ANNE", "MINE", "SHARED", "ZOE"}},
        {"BOB", 0, 0, {"ANNE", "HIS", "ZOE"}},
        // Being a System Administrator widens nothing; View All shows everyone.
        {"ADMIN", 2, 0, {"ANNE", "ZOE"}},
        {"ADMIN", 2, 1, {"ANNE", "CLOSED", "HIS", "MINE", "SHARED", "ZOE"}},
    };
    for (const Case& c : cases) {
        login(c.user, c.access);
        setViewAll(c.viewAll);
        const std::string t = text(ReportKind::AddressBookByShortName);
        std::vector<std::string> printed;
        // The people of a new installation aside.
        for (const std::string& line : linesWith(t, "Short name ")) {
            // "Short name " is 11 characters, so the short name starts at index 11 and runs to the
            // next space.
            std::string name = line.substr(11, line.find(' ', 11) - 11);
            if (std::count(kAdded.begin(), kAdded.end(), name)) printed.push_back(name);
        }
        EXPECT_EQ(printed, c.expected) << c.user;
    }
}

TEST_F(AddressBookTest, ByLastNameLeavesOutTheShortName) {
    setViewAll(1);
    // With View All on, all six fixture people print, sorted by last name from Adams to Young.
    const std::string t = text(ReportKind::AddressBookByLastName);
    EXPECT_EQ(linesWith(t, "Address Book").at(0), "TASKPILOT Address Book");
    EXPECT_TRUE(linesWith(t, "Short name").empty());
    std::vector<std::string> printed;
    for (const std::string& line : linesWith(t, "Last Name "))
        if (line.find("First Name ") != std::string::npos) printed.push_back(line);
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed.front(), "Last Name Adams First Name Zoe");
    EXPECT_EQ(printed.back(), "Last Name Young First Name Anne");
    // Each caption must appear at least once for each fixture person.
    for (const char* caption : {"Position:", "Organization:", "Phone", "Fax", "E-mail", "Address"})
        EXPECT_EQ(linesWith(t, caption).size() >= 6u, true) << caption;
}

}  // namespace
}  // namespace tp::reports::test
