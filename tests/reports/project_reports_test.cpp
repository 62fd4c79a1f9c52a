// The project reports and People in Group List run to pages: titles and captions, the sort of a
// project's assignments by ListBy, the checks S, O, R and V as tables of cases (V widened neither
// by View All nor by the access level), the project's notes in the full report, and group
// members read by group number.
#include <algorithm>

#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

const std::vector<std::string> kNames = {"Soon",   "Overdue", "Later", "Side",
                                         "Hidden", "Done",    "Extra"};

class ProjectReportTest : public ReportTest {
  protected:
    ProjectReportTest() {
        add(make("Soon", "ANNE", "BOB", 3, 0, 3));
        add(make("Overdue", "ANNE", "BOB", -2, 0, 2));
        add(make("Later", "CAROL", "BOB", 20, 0, 1));
        Assignment side = make("Side", "CAROL", "ANNE", 4, 0, 5);
        side.Secondary = 1;
        add(side);
        add(make("Hidden", "PRIV", "BOB", 5, 0, 4));
        add(make("Done", "CAROL", "BOB", 1, -1, 6));
        add(make("Extra", "DAVE", "BOB", 7, 0, 2));
        project("Alpha", 11, "Open", "BOB", "Alpha notes\r\nsecond line");
        project("Secret", 12, "Private", "BOB", "");
        project("Team", 13, "Limited", "BOB", "");
        project("Closed", 14, "Limited", "BOB", "");
        project("Mine", 15, "Private", "ANNE", "");
        put(ProjUser{"Team", 13, "ANNE"});
        link("Alpha", 11, {1, 3, 4, 6});
        link("Secret", 12, {5});
        link("Team", 13, {2});
        link("Closed", 14, {7});
        link("Mine", 15, {7});
        options().Secondary = 1;
    }

    Assignment make(const char* name, const char* who, const char* owner, Long due, Long closed,
                    Byte priority) {
        Assignment a = assignment(name, who, owner, kToday + due, priority);
        a.CloseDate = closed == 0 ? 0 : kToday + closed;
        return a;
    }
    void project(const char* name, Long number, const char* type, const char* owner,
                 const char* note) {
        put(Project{name, number, owner, type, note});
    }
    void link(const char* name, Long number, std::initializer_list<Long> assignments) {
        for (Long a : assignments)
            put(ProjAssgn{name, number, a, "BOB"});
    }
    void chooseProject(const char* name, Long number) {
        session().buffers.of<Project>().record = Project{name, number, "BOB", "Open", {}};
        EXPECT_FALSE(station->store->get("AUTONUMBER_KEY", session().buffers.of<Project>().record));
    }
    std::vector<std::string> printed(ReportKind kind) { return printedNames(kind, kNames); }
};

using Names = std::vector<std::string>;

TEST_F(ProjectReportTest, SingleProjectSummaryTitleCaptionsAndLines) {
    chooseProject("Alpha", 11);
    options().SummaryFormat = 1;
    options().OpenOnly = 1;
    const std::string t = text(ReportKind::ProjectSummary);
    EXPECT_EQ(linesWith(t, "For").at(0), "Assignments For Alpha");
    EXPECT_EQ(linesWith(t, "Includes").at(0),
              "Includes secondary Open assignments only Summary Format");
    EXPECT_EQ(linesWith(t, "Due Date").at(0),
              "Assignment Priority Person Due Date Concluded Assigned by");
    EXPECT_EQ(linesWith(t, "Later").at(0), "Later 1 CAROL 2026-03-30 BOB");
    EXPECT_EQ(tickedBoxes(), 3);
}

TEST_F(ProjectReportTest, SingleProjectOrdersItsAssignmentsByListBy) {
    chooseProject("Alpha", 11);
    struct Case {
        Byte listBy;
        Names expected;
    };
    const Case cases[] = {
        {1, {"Done", "Soon", "Side", "Later"}},  // due date, priority, person
        {2, {"Later", "Soon", "Side", "Done"}},  // priority, due date, person
        {3, {"Soon", "Done", "Side", "Later"}},  // person, due date, priority
        {6, {"Done", "Later", "Side", "Soon"}},  // name, due date, priority
    };
    for (const Case& c : cases) {
        options().ListBy = c.listBy;
        EXPECT_EQ(order(text(ReportKind::ProjectSummary), kNames), c.expected)
            << "ListBy " << int(c.listBy);
    }
}

TEST_F(ProjectReportTest, SingleProjectChecks) {
    struct Case {
        ReportKind kind;
        const char* user;
        Byte viewAll, secondary, openOnly;
        Names expected;
    };
    const Case cases[] = {
        // S and O; the summary has no rights check.
        {ReportKind::ProjectSummary, "ANNE", 0, 1, 0, {"Done", "Later", "Side", "Soon"}},
        {ReportKind::ProjectSummary, "ANNE", 0, 0, 0, {"Done", "Later", "Soon"}},
        {ReportKind::ProjectSummary, "ANNE", 0, 1, 1, {"Later", "Side", "Soon"}},
        // The full report adds R.
        {ReportKind::ProjectFull, "ANNE", 0, 1, 0, {"Side", "Soon"}},
        {ReportKind::ProjectFull, "ANNE", 0, 0, 0, {"Soon"}},
        {ReportKind::ProjectFull, "ANNE", 1, 1, 1, {"Later", "Side", "Soon"}},
        {ReportKind::ProjectFull, "CAROL", 0, 1, 1, {"Later", "Side"}},
    };
    chooseProject("Alpha", 11);
    for (const Case& c : cases) {
        login(c.user, 0);
        setViewAll(c.viewAll);
        options().Secondary = c.secondary;
        options().OpenOnly = c.openOnly;
        EXPECT_EQ(printed(c.kind), c.expected) << static_cast<int>(c.kind) << " " << c.user;
    }
}

TEST_F(ProjectReportTest, FullReportPrintsTheProjectsNotes) {
    chooseProject("Alpha", 11);
    login("DAVE", 0);  // sees none of Alpha's assignments: the notes print alone
    std::string t = text(ReportKind::ProjectFull);
    EXPECT_EQ(linesWith(t, "Notes").at(0), "Project Notes For Alpha");
    EXPECT_EQ(linesWith(t, "notes").at(0), "Alpha notes");
    EXPECT_EQ(linesWith(t, "second line").size(), 1u);
    EXPECT_TRUE(order(t, kNames).empty());
    login("ANNE", 0);
    t = text(ReportKind::ProjectFull);
    EXPECT_EQ(linesWith(t, "Soon").at(0), "Assignment Soon Priority: 3");
    EXPECT_EQ(linesWith(t, "Concluded").size(), 2u);  // one per block (Soon, Side)
    // A project without notes and without an assignment to print prints nothing.
    chooseProject("Secret", 12);
    EXPECT_EQ(run(ReportKind::ProjectFull), RunStatus::NothingToPrint);
}

TEST_F(ProjectReportTest, AllProjectsPrintsTheProjectsTheUserMaySee) {
    struct Case {
        const char* user;
        Byte access, viewAll, openOnly;
        Names projects;
        Names expected;
    };
    const Case cases[] = {
        // Open, his own Private and the Limited one PROJUSER names him for.
        {"ANNE",
         0,
         0,
         0,
         {"Alpha", "Mine", "Team"},
         {"Done", "Extra", "Later", "Overdue", "Side", "Soon"}},
        {"ANNE", 0, 0, 1, {"Alpha", "Mine", "Team"}, {"Extra", "Later", "Overdue", "Side", "Soon"}},
        // Neither View All nor the System Administrator level widens the rule.
        {"ANNE", 0, 1, 1, {"Alpha", "Mine", "Team"}, {"Extra", "Later", "Overdue", "Side", "Soon"}},
        {"ADMIN", 2, 1, 1, {"Alpha"}, {"Later", "Side", "Soon"}},
        {"BOB", 0, 0, 1, {"Alpha", "Secret"}, {"Hidden", "Later", "Side", "Soon"}},
    };
    const Names allProjects = {"Alpha", "Secret", "Team", "Closed", "Mine"};
    for (const Case& c : cases) {
        login(c.user, c.access);
        setViewAll(c.viewAll);
        options().OpenOnly = c.openOnly;
        options().ListBy = 1;
        EXPECT_EQ(printed(ReportKind::ProjectAll), c.expected) << c.user;
        EXPECT_EQ(order(pagesText(pages), allProjects), c.projects) << c.user;
    }
}

TEST_F(ProjectReportTest, AllProjectsTitleColumnsAndGroups) {
    options().ListBy = 1;
    const std::string t = text(ReportKind::ProjectAll);
    EXPECT_EQ(linesWith(t, "Accessible").at(0), "Assignments of All Accessible Projects");
    EXPECT_EQ(linesWith(t, "Includes").at(0), "Includes secondary Open assignments only");
    EXPECT_EQ(linesWith(t, "Date Assigned").at(0),
              "Assignment Priority Person Date Assigned Due Date Assigned by");
    // The project's name and type head its group; its assignments follow by due date.
    EXPECT_EQ(linesWith(t, "Project Type").at(0), "Project Alpha Project Type Open");
    EXPECT_EQ(linesWith(t, "Done").at(0), "Done 6 CAROL 2026-02-18 2026-03-11 BOB");
    EXPECT_EQ(linesWith(t, "Soon").at(0), "Soon 3 ANNE 2026-02-18 2026-03-13 BOB");
}

TEST_F(ReportTest, PeopleInGroupListPrintsTheMembersOfThatGroupList) {
    const auto member = [](const char* shortName, const char* last, const char* first,
                           const char* org, Long number) {
        Person p = person(shortName, last, first, "Open", "ANNE", number);
        p.Organization = org;
        return p;
    };
    put(member("CAROL", "Carter", "Carol", "Acme", 3));
    put(member("PRIV", "Price", "Pia", "Globex", 4));
    put(member("DAVE", "Dunn", "Dave", "Initech", 5));
    put(GroupList{"Helpers", 7, "ANNE"});
    put(GroupPeople{"Helpers", 7, "PRIV", 4});
    put(GroupPeople{"Helpers", 7, "CAROL", 3});
    put(GroupPeople{"Helpers", 7, "GONE", 9});  // a member whose person was deleted
    // Another user's group list of the same name.
    put(GroupList{"Helpers", 8, "BOB"});
    put(GroupPeople{"Helpers", 8, "DAVE", 5});
    session().buffers.of<GroupList>().record = GroupList{"Helpers", 7, "ANNE"};
    const std::string t = text(ReportKind::PeopleInGroupList);
    EXPECT_EQ(linesWith(t, "Group List").at(0), "People in Group List: Helpers");
    EXPECT_EQ(linesWith(t, "Organization").at(0), "Last Name First Name Organization");
    EXPECT_EQ(order(t, {"Carter", "Price", "Dunn"}), (Names{"Carter", "Price"}));
    EXPECT_EQ(linesWith(t, "Carter").at(0), "Carter Carol Acme");
}

}  // namespace
}  // namespace tp::reports::test
