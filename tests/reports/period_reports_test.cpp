// The Look Forward and History reports run to pages on one small fixture: titles, the person's
// or group's line, captions, the History dates of the full block, the orders by ListBy, and the
// record checks S, D, R, RP, RV, P and G as tables of cases (StartDate 0 included).
#include <algorithm>

#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

// Every fixture assignment, for printedNames and order to look for.
const std::vector<std::string> kNames = {"Soon",   "Overdue", "Later", "Side",
                                         "Hidden", "Done",    "Weekly"};

class PeriodReportTest : public ReportTest {
  protected:
    // Offsets from today set up each case. Overdue is already due, Done closed yesterday, Later is
    // due in 20 days, and Weekly repeats and was assigned 100 days back. Hidden belongs to BOB's
    // Private person, and Side, owned by ANNE, is the only secondary one. Both group lists are
    // named Helpers, so only the number picks ANNE's list 7 (CAROL, PRIV) over BOB's list 8
    // (DAVE).
    PeriodReportTest() {
        put(person("ANNE", "", "", "User", "ANNE", 101));
        put(person("BOB", "", "", "User", "BOB", 102));
        put(person("CAROL", "", "", "Open", "BOB", 103));
        put(person("PRIV", "", "", "Private", "BOB", 104));
        put(person("DAVE", "", "", "User", "DAVE", 105));
        // name, person, number, owner, due, assigned, closed, priority
        add(make("Soon", "ANNE", 101, "BOB", 3, -10, 0, 3));
        add(make("Overdue", "ANNE", 101, "BOB", -2, -30, 0, 2));
        add(make("Later", "CAROL", 103, "BOB", 20, -5, 0, 1));
        Assignment side = make("Side", "CAROL", 103, "ANNE", 4, -1, 0, 5);
        side.Secondary = 1;
        add(side);
        add(make("Hidden", "PRIV", 104, "BOB", 5, -3, 0, 4));
        add(make("Done", "CAROL", 103, "BOB", 1, -15, -1, 6));
        Assignment weekly = make("Weekly", "DAVE", 105, "BOB", 2, -100, 0, 7);
        weekly.RepeatType = "Weekly";
        add(weekly);
        put(GroupList{"Helpers", 7, "ANNE"});
        put(GroupPeople{"Helpers", 7, "CAROL", 103});
        put(GroupPeople{"Helpers", 7, "PRIV", 104});
        // Another user's group list of the same name.
        put(GroupList{"Helpers", 8, "BOB"});
        put(GroupPeople{"Helpers", 8, "DAVE", 105});
        options().Secondary = 1;
        options().IncludeDueNow = 1;
    }

    Assignment make(const char* name, const char* who, Long number, const char* owner, Long due,
                    Long assigned, Long closed, Byte priority) {
        Assignment a = assignment(name, who, owner, kToday + due, priority);
        a.PersonNumber = number;
        a.AssignedDate = kToday + assigned;
        // A closed offset of 0 means open, so this helper cannot make an assignment closed today.
        a.CloseDate = closed == 0 ? 0 : kToday + closed;
        return a;
    }
    // Sets the short name and lets the store fill the rest of the buffer the report reads through
    // SHORT_KEY; the expectation holds get() to false for every name used.
    void choosePerson(const char* shortName) {
        Person& p = session().buffers.of<Person>().record;
        p.ShortName = shortName;
        EXPECT_FALSE(station->store->get("SHORT_KEY", p));
    }
    // Only the number differs between the two Helpers lists, so it alone picks list 7 or 8.
    void chooseGroup(Long number) {
        session().buffers.of<GroupList>().record = GroupList{"Helpers", number, "ANNE"};
    }
    // The names the report prints, sorted; empty when it had nothing to print.
    std::vector<std::string> printed(ReportKind kind) { return printedNames(kind, kNames); }
};

using Names = std::vector<std::string>;

TEST_F(PeriodReportTest, LookForwardTitlesCaptionsAndBlock) {
    setViewAll(1);
    options().EndDate = kToday + 10;
    options().IncludeDueNow = 0;
    std::string t = text(ReportKind::LookForwardGeneral);
    EXPECT_EQ(linesWith(t, "Look Forward").at(0), "General Look Forward To  2026-03-20");
    EXPECT_EQ(linesWith(t, "Includes").at(0), "Includes secondary Includes due now Full Format");
    EXPECT_EQ(linesWith(t, "Soon").at(0), "Assignment Soon Priority: 3");
    EXPECT_EQ(linesWith(t, "Date Assigned 2026-02-28").at(0),
              "Date Assigned 2026-02-28 Assigned by BOB");
    EXPECT_EQ(linesWith(t, "Printed On").at(0), "Printed On 2026-03-10 Page: 1 of 1");
    choosePerson("CAROL");
    t = text(ReportKind::LookForwardPerson);
    EXPECT_EQ(linesWith(t, "Look Forward").at(0), "Look Forward To  2026-03-20");
    // Index 1 because "Forward" in the title also contains "For".
    EXPECT_EQ(linesWith(t, "For").at(1), "For CAROL");
    chooseGroup(7);
    t = text(ReportKind::LookForwardGroup);
    EXPECT_EQ(linesWith(t, "For").at(1), "For Helpers");
}

// Without View All, the general report prints the user's own assignments as person or owner. The
// person report prints all of an Open person's assignments, but a Private person's only for its
// owner. The group report keeps rule R, so ANNE without View All gets only Side from list 7. Done,
// being closed, never prints, and Overdue needs IncludeDueNow.
TEST_F(PeriodReportTest, LookForwardChecks) {
    struct Case {
        ReportKind kind;
        const char* user;
        Byte viewAll, secondary, dueNow;
        const char* chosen;  // the person, or nothing for General and Group
        Names expected;
    };
    const auto General = ReportKind::LookForwardGeneral;
    const auto OfPerson = ReportKind::LookForwardPerson;
    const auto OfGroup = ReportKind::LookForwardGroup;
    const Case cases[] = {
        // R: his own only without View All; S: secondary; D: already due.
        {General, "ANNE", 0, 1, 0, "", {"Side", "Soon"}},
        {General, "ANNE", 0, 1, 1, "", {"Overdue", "Side", "Soon"}},
        {General, "ANNE", 0, 0, 1, "", {"Overdue", "Soon"}},
        {General, "ANNE", 1, 1, 0, "", {"Hidden", "Later", "Side", "Soon", "Weekly"}},
        {General, "BOB", 0, 1, 0, "", {"Hidden", "Later", "Soon", "Weekly"}},
        // RP: another's Open person prints, another user's Private person does not.
        {OfPerson, "ANNE", 0, 1, 1, "CAROL", {"Later", "Side"}},
        {OfPerson, "ANNE", 0, 0, 1, "CAROL", {"Later"}},
        {OfPerson, "ANNE", 0, 1, 1, "PRIV", {}},
        {OfPerson, "BOB", 0, 1, 1, "PRIV", {"Hidden"}},
        {OfPerson, "ANNE", 1, 1, 0, "ANNE", {"Soon"}},
        // G after R: the members of group list 7 only.
        {OfGroup, "ANNE", 1, 1, 1, "", {"Hidden", "Later", "Side"}},
        {OfGroup, "ANNE", 0, 1, 1, "", {"Side"}},
    };
    chooseGroup(7);
    for (const Case& c : cases) {
        login(c.user, 0);
        setViewAll(c.viewAll);
        options().Secondary = c.secondary;
        options().IncludeDueNow = c.dueNow;
        options().EndDate = kToday + 30;
        // An empty chosen leaves the Person buffer as an earlier case set it.
        if (*c.chosen) choosePerson(c.chosen);
        // printed() sorts, so all four orders must select the same names.
        for (Byte listBy : {1, 2, 3, 6}) {
            options().ListBy = listBy;
            EXPECT_EQ(printed(c.kind), c.expected)
                << static_cast<int>(c.kind) << " " << c.user << " ListBy " << int(listBy);
        }
    }
}

// EndDate is inclusive: Soon, due in exactly 3 days, prints while Side, due in 4, does not, and
// Overdue prints through the fixture's IncludeDueNow.
TEST_F(PeriodReportTest, LookForwardEndsAtTheEndDate) {
    setViewAll(1);
    options().EndDate = kToday + 3;
    EXPECT_EQ(printed(ReportKind::LookForwardGeneral), (Names{"Overdue", "Soon", "Weekly"}));
}

// For CAROL, LookForwardPerson puts Side (due +4) before Later (+20) by due date, and Later
// (priority 1) before Side (5) by priority. In HistoryGeneral, ListBy 4 sorts by date assigned,
// from Weekly at -100 to Side at -1. Overdue, assigned 30 days back, falls before StartDate in
// every row.
TEST_F(PeriodReportTest, OrdersByListBy) {
    setViewAll(1);
    options().EndDate = kToday + 30;
    options().StartDate = kToday - 20;
    struct Case {
        ReportKind kind;
        Byte listBy;
        Names expected;
    };
    const Case cases[] = {
        {ReportKind::LookForwardPerson, 1, {"Side", "Later"}},  // person, due date
        {ReportKind::LookForwardPerson, 2, {"Later", "Side"}},  // person, priority
        {ReportKind::LookForwardPerson, 6, {"Later", "Side"}},
        {ReportKind::HistoryGeneral, 2, {"Later", "Soon", "Hidden", "Side", "Done", "Weekly"}},
        {ReportKind::HistoryGeneral, 3, {"Soon", "Done", "Later", "Side", "Weekly", "Hidden"}},
        {ReportKind::HistoryGeneral, 4, {"Weekly", "Done", "Soon", "Later", "Hidden", "Side"}},
        {ReportKind::HistoryGeneral, 6, {"Done", "Hidden", "Later", "Side", "Soon", "Weekly"}},
        {ReportKind::HistoryPerson, 4, {"Done", "Later", "Side"}},
        {ReportKind::HistoryPerson, 2, {"Later", "Side", "Done"}},
    };
    choosePerson("CAROL");
    for (const Case& c : cases) {
        options().ListBy = c.listBy;
        EXPECT_EQ(order(text(c.kind), kNames), c.expected)
            << static_cast<int>(c.kind) << " ListBy " << int(c.listBy);
    }
}

// ListBy 4 puts Done first; its block shows the due, assigned and concluded dates under History's
// own captions, Due and Assigned:, rather than Look Forward's.
TEST_F(PeriodReportTest, HistoryTitleAndDatesOfTheBlock) {
    setViewAll(1);
    options().StartDate = kToday - 20;
    options().EndDate = kToday;
    options().ListBy = 4;
    const std::string t = text(ReportKind::HistoryGeneral);
    EXPECT_EQ(linesWith(t, "History").at(0), "General History From 2026-02-18 To 2026-03-10");
    EXPECT_EQ(linesWith(t, "Done").at(0), "Assignment Done Priority: 6");
    EXPECT_EQ(linesWith(t, "Due 2026-03-11").at(0), "Person CAROL Due 2026-03-11");
    EXPECT_EQ(linesWith(t, "Assigned: 2026-02-23").at(0), "Assigned: 2026-02-23 Assigned by BOB");
    EXPECT_EQ(linesWith(t, "Concluded 2026-03-09").size(), 1u);
    choosePerson("CAROL");
    const std::string p = text(ReportKind::HistoryPerson);
    EXPECT_EQ(linesWith(p, "History").at(0), "History From 2026-02-18 To 2026-03-10");
    // The History title holds no "For", so here the person's line is the first match.
    EXPECT_EQ(linesWith(p, "For").at(0), "For CAROL");
}

TEST_F(PeriodReportTest, HistoryChecks) {
    // Lets CAROL view DAVE, a User person, in the person report.
    put(UserView{"DAVE", "CAROL"});
    struct Case {
        ReportKind kind;
        const char* user;
        Byte viewAll, secondary, listBy;
        Long start, end;  // from today
        const char* chosen;
        Names expected;
    };
    const auto General = ReportKind::HistoryGeneral;
    const auto OfPerson = ReportKind::HistoryPerson;
    const auto OfGroup = ReportKind::HistoryGroup;
    // kToday + kZero is 0, the StartDate that means from the beginning.
    const Long kZero = -kToday;  // StartDate 0
    // Weekly was assigned 100 days back but, being repeating and open, prints in every range. With
    // StartDate 0 and EndDate 12 days back, only assignments assigned by then print: Overdue at
    // -30, Done at -15 and Weekly, but not Soon at -10. ADMIN is neither person nor owner of any
    // assignment here, so without View All he gets none.
    const Case cases[] = {
        // P by date assigned; a repeating assignment runs while open.
        {General,
         "ANNE",
         1,
         1,
         4,
         -20,
         0,
         "",
         {"Done", "Hidden", "Later", "Side", "Soon", "Weekly"}},
        {General, "ANNE", 1, 0, 4, -20, 0, "", {"Done", "Hidden", "Later", "Soon", "Weekly"}},
        // P by date concluded (ListBy 5).
        {General, "ANNE", 1, 1, 5, -20, 0, "", {"Done", "Weekly"}},
        // StartDate 0: from the beginning up to EndDate.
        {General, "ANNE", 1, 1, 4, kZero, -12, "", {"Done", "Overdue", "Weekly"}},
        // R.
        {General, "ANNE", 0, 1, 4, -40, 0, "", {"Overdue", "Side", "Soon"}},
        {General, "ADMIN", 0, 1, 4, -40, 0, "", {}},
        // RV: an Open person prints, a Private one only for its owner, a User only with USERVIEW.
        {OfPerson, "ANNE", 0, 1, 4, -40, 0, "CAROL", {"Done", "Later", "Side"}},
        {OfPerson, "ANNE", 0, 1, 4, -40, 0, "PRIV", {}},
        {OfPerson, "BOB", 0, 1, 4, -40, 0, "PRIV", {"Hidden"}},
        {OfPerson, "ANNE", 0, 1, 4, -200, 0, "DAVE", {}},
        {OfPerson, "CAROL", 0, 1, 4, -200, 0, "DAVE", {"Weekly"}},
        // G.
        {OfGroup, "ANNE", 1, 1, 4, -20, 0, "", {"Done", "Hidden", "Later", "Side"}},
        {OfGroup, "ANNE", 0, 1, 4, -20, 0, "", {"Side"}},
    };
    chooseGroup(7);
    for (const Case& c : cases) {
        // Only ADMIN logs in with access 2; every other user logs in with 0.
        login(c.user, c.user == std::string("ADMIN") ? 2 : 0);
        setViewAll(c.viewAll);
        options().Secondary = c.secondary;
        options().ListBy = c.listBy;
        options().StartDate = kToday + c.start;
        options().EndDate = kToday + c.end;
        // As in the Look Forward checks, an empty chosen keeps the previous case's person.
        if (*c.chosen) choosePerson(c.chosen);
        EXPECT_EQ(printed(c.kind), c.expected)
            << static_cast<int>(c.kind) << " " << c.user << " ListBy " << int(c.listBy)
            << " chosen " << c.chosen;
    }
}

}  // namespace
}  // namespace tp::reports::test
