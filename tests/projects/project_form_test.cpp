// Projects: who sees which project in Browse Projects (R7), what the project form lets each user
// change (R8), the list of a project's assignments (joined on the project number, so another
// owner's project of the same name never shows its assignments), its check boxes, the Remove and
// Change/View rights, Add Existing of an assignment already in the project, and the Projects tab's
// add and delete of a link.
#include <gtest/gtest.h>

#include "people/limited_users.h"
#include "projects/project_form.h"
#include "projects/project_list.h"
#include "projects/project_windows.h"
#include "shell/startup.h"
#include "support/station_harness.h"

namespace tp::projects {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowOutcome;
using shell::WindowResult;
using store::TableId;

// Fixture for the project tests: each test gets a new station in its own temporary folder, with
// the project, link, assignment, reminder and preference tables open and "ann" logged in at level
// 0.
class Projects : public ::testing::Test {
  protected:
    // The order matters: the station is built from the folder, startup opens its tables, the extra
    // tables are opened, and only then can records be added for the logged-in user.
    void SetUp() override {
        station = std::make_unique<shell::test::Station>(folder.path());
        // The startup must not report that the program ended, or no store would be ready for the
        // records below.
        ASSERT_FALSE(shell::Startup(station->session).openTables().ended);
        for (TableId t : {TableId::Project, TableId::ProjAssgn, TableId::ProjUser,
                          TableId::Assignment, TableId::Reminder, TableId::UserPref})
            ASSERT_TRUE(station->opener.open(t));
        logIn("ann", 0);
        // The check-box test later reads this record back by USERNAME_KEY to see the saved
        // choices, so it must exist before any form closes.
        UserPref prefs;  // every user has his preferences record
        prefs.UserName = "ann";
        ASSERT_TRUE(store().add(prefs).ok());
    }

    shell::Session& session() { return station->session; }
    store::Store& store() { return *station->store; }
    const std::vector<MessageBox>& shown() { return station->prompter.shown; }
    // Only the session's two globals change; no person or user record is looked up, so names such
    // as "root" or "dora" need no rows of their own.
    void logIn(const char* user, Byte level) {
        session().GlobalUser = user;
        session().GlobalUserAccess = level;
    }

    // The fields are name, number, owner and type, with the fifth left empty; EXPECT rather than
    // ASSERT lets a test go on after a failed add.
    Project addProject(Long number, const char* name, const char* owner, const char* type) {
        Project p{name, number, owner, type, ""};
        EXPECT_TRUE(store().add(p).ok());
        return p;
    }
    // The defaults make an open, primary assignment without a due date; a nonzero close date marks
    // it concluded, as the check-box test uses.
    void addAssignment(Long number, const char* person, const char* owner, Long closed = 0,
                       Byte secondary = 0, Long due = 0) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = "task " + std::to_string(number);
        a.Person = person;
        a.UserName = owner;
        a.CloseDate = closed;
        a.Secondary = secondary;
        a.DueDate = due;
        EXPECT_TRUE(store().add(a).ok());
    }
    // A link carries the project's name and number, the assignment number and the user who added
    // it; the Remove cases depend on that user.
    void addLink(Long project, const char* name, Long assignment, const char* by) {
        ProjAssgn link{name, project, assignment, by};
        EXPECT_TRUE(store().add(link).ok());
    }
    // The project name is left empty; the users listed here are what Browse Projects reads for a
    // Limited project.
    void addProjectUser(Long project, const char* user) {
        ProjUser row{"", project, user};
        EXPECT_TRUE(store().add(row).ok());
    }
    // The project read watched into the PROJECT buffer, as the list hands it to the form.
    std::unique_ptr<ProjectFormPresenter> openChange(Long number) {
        // The buffer is cleared first so no field of an earlier project is kept; the form is
        // opened on the stamp's position, so the read must succeed before it.
        auto& b = session().buffers.of<Project>();
        b.clear();
        b.record.ProjNumber = number;
        EXPECT_TRUE(store().get("AUTONUMBER_KEY", b.record, &b.stamp, true).ok());
        auto f = std::make_unique<ProjectFormPresenter>(
            session(), shell::WindowRequest{RequestedAction::Change, b.stamp.pos},
            ProjectFormServices{windows, ruleTexts, {}});
        EXPECT_TRUE(f->open());
        return f;
    }
    // Assignment numbers in the order the form lists them, so tests can check both choice and
    // sort.
    static std::vector<Long> listed(const ProjectFormPresenter& f) {
        std::vector<Long> numbers;
        for (const ProjectAssignmentRow& row : f.rows())
            numbers.push_back(row.assignment.AssignNumber);
        return numbers;
    }
    // Counts every link in the table, of any project.
    std::int64_t links() {
        std::int64_t n = 0;
        EXPECT_TRUE(store().count(TableId::ProjAssgn, n).ok());
        return n;
    }

    // The folder is declared before the station, so the station is destroyed first, while its
    // files still exist.
    tp::test::TempFolder folder;
    std::unique_ptr<shell::test::Station> station;
    // The windows a presenter opens, set per WindowId by each test; a test that sets none leaves
    // that window unset.
    shell::WindowTable windows;
    assign::RuleTexts ruleTexts;
};

// ann sees the Open project, her own Private one and the Limited one listing her, but not her own
// Limited project that lists nobody; only level 2 sees all five.
TEST_F(Projects, BrowseProjectsListsWhatEachUserMaySee) {
    addProject(1, "Alpha", "ann", "Open");
    addProject(2, "Bravo", "ann", "Private");
    addProject(3, "Charlie", "bob", "Private");
    addProject(4, "Delta", "ann", "Limited");  // its owner is not listed in PROJUSER
    addProject(5, "Echo", "bob", "Limited");
    addProjectUser(5, "ann");
    struct Case {
        const char* user;
        Byte level;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ann", 0, {"Alpha", "Bravo", "Echo"}},
        {"bob", 0, {"Alpha", "Charlie"}},
        {"bob", 1, {"Alpha", "Charlie"}},  // a People Administrator sees no more
        {"root", 2, {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}},
    };
    for (const Case& c : cases) {
        logIn(c.user, c.level);
        auto list = makeProjectList(session(), windows, {});
        // The page size is set before open so all five projects fit one page and the list shows
        // every visible row.
        list->model().setPageSize(10);
        ASSERT_TRUE(list->open());
        std::vector<std::string> names;
        for (const store::StoredRow& row : list->model().rows())
            names.push_back(store::fromRow<Project>(row.row).Name);
        EXPECT_EQ(names, c.expected) << c.user << " " << int{c.level};
        // Each list is closed before the next case logs in another user.
        list->close();
    }
}

TEST_F(Projects, TypeAndNameFollowTheUsersRights) {
    addProject(1, "Mine", "ann", "Open");
    addProject(2, "Theirs", "bob", "Limited");
    struct Case {
        const char* user;
        Byte level;
        Long project;
        bool name, type, users;
    };
    // Registered so that the form can run the users window when it offers it.
    windows.set(WindowId::ProjectUsers, [](shell::Session&, const shell::WindowRequest&) {
        return WindowOutcome(WindowResult::Completed);
    });
    const Case cases[] = {
        {"ann", 0, 1, true, false, false},   // the owner renames; nobody changes a type
        {"ann", 0, 2, false, false, false},  // a General User renames only his own
        {"ann", 1, 2, true, false, false},   // an administrator renames any
        {"bob", 0, 2, true, false, true},    // Users: the owner of a Limited project
        {"root", 2, 2, true, false, true},   // or a System Administrator
    };
    for (const Case& c : cases) {
        logIn(c.user, c.level);
        // The presenter lives only to the end of this statement; its controls are copied out
        // first.
        const ProjectFormControls k = openChange(c.project)->controls();
        EXPECT_EQ(k.name, c.name) << c.user << c.project;
        EXPECT_EQ(k.type, c.type) << c.user << c.project;
        EXPECT_EQ(k.users, c.users) << c.user << c.project;
    }
    // A new project is Private; only administrators choose its type.
    for (Byte level : {Byte{0}, Byte{1}}) {
        logIn("ann", level);
        session().buffers.of<Project>().clear();
        ProjectFormPresenter f(session(), {RequestedAction::Insert},
                               ProjectFormServices{windows, ruleTexts, {}});
        ASSERT_TRUE(f.open());
        EXPECT_EQ(f.typeCode(), 3);
        EXPECT_EQ(f.project().User, "ann");
        EXPECT_EQ(f.controls().type, level == 1);
        f.setTypeCode(1);
        EXPECT_EQ(f.typeCode(), level == 1 ? 1 : 3);
        f.setName(level == 1 ? "New open" : "New private");
        EXPECT_EQ(f.ok(), WindowResult::Completed);
    }
    // Read back by name and owner: the record saved at level 0 with code 3 holds the type
    // "Private".
    Project stored;
    stored.Name = "New private";
    stored.User = "ann";
    ASSERT_TRUE(store().get("NAMEUSER_KEY", stored).ok());
    EXPECT_EQ(stored.Type, "Private");
}

// Two owners' projects share a name: each lists its own assignments only, the other's private
// project's included in none of them.
TEST_F(Projects, TheListJoinsOnTheProjectNumberNotTheName) {
    // Both projects are named Budget; logged in at level 2 the user sees both, so only the join on
    // the number keeps each list to its own link.
    addProject(1, "Budget", "ann", "Open");
    addProject(2, "Budget", "bob", "Private");
    addAssignment(10, "ann", "ann");
    addAssignment(20, "bob", "bob");
    addLink(1, "Budget", 10, "ann");
    addLink(2, "Budget", 20, "bob");
    logIn("root", 2);
    EXPECT_EQ(listed(*openChange(1)), (std::vector<Long>{10}));
    EXPECT_EQ(listed(*openChange(2)), (std::vector<Long>{20}));
}

// Due dates 300, 100 and 200 give the order 2, 3, 1; by person it is bob, carl, dora, that is 2,
// 1, 3; open only drops 2, then primary only drops 3.
TEST_F(Projects, TheCheckBoxesAndTabsChooseAndOrderTheAssignments) {
    addProject(1, "Budget", "ann", "Open");
    addAssignment(1, "carl", "ann", 0, 0, 300);
    addAssignment(2, "bob", "ann", 200, 0, 100);  // concluded
    addAssignment(3, "dora", "ann", 0, 1, 200);   // secondary
    for (Long n : {1, 2, 3})
        addLink(1, "Budget", n, "ann");
    auto f = openChange(1);
    f->setOpenOnly(false);
    f->setIncludeSecondary(true);
    EXPECT_EQ(listed(*f), (std::vector<Long>{2, 3, 1}));  // by due date
    f->setSort(ProjectSort::Person);
    EXPECT_EQ(listed(*f), (std::vector<Long>{2, 1, 3}));
    f->setOpenOnly(true);
    EXPECT_EQ(listed(*f), (std::vector<Long>{1, 3}));
    f->setIncludeSecondary(false);
    EXPECT_EQ(listed(*f), (std::vector<Long>{1}));
    // The choices are the user's preferences, kept when the form closes.
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    UserPref prefs;
    prefs.UserName = "ann";
    ASSERT_TRUE(store().get("USERNAME_KEY", prefs).ok());
    EXPECT_EQ(prefs.ProjOpen, 1);
    EXPECT_EQ(prefs.ProjSecondary, 0);
}

TEST_F(Projects, RemoveAndChangeViewFollowTheirRights) {
    addProject(1, "Budget", "ann", "Open");
    // Assignment 1 is bob's, owned by carl and linked by carl; assignment 2 is ann's, owned by
    // carl and linked by ann.
    addAssignment(1, "bob", "carl");
    addAssignment(2, "ann", "carl");
    addLink(1, "Budget", 1, "carl");
    addLink(1, "Budget", 2, "ann");
    int formRuns = 0;
    // Counts each time the assignment form is run and checks it is asked for a Change; returning
    // Cancelled leaves the record as it was.
    windows.set(WindowId::AssignmentForm, [&](shell::Session&, const shell::WindowRequest& r) {
        EXPECT_EQ(r.action, RequestedAction::Change);
        ++formRuns;
        return WindowOutcome(WindowResult::Cancelled);
    });
    struct Case {
        const char* user;
        Byte level;
        Long assignment;
        bool opens, removes;
    };
    const Case cases[] = {
        {"ann", 0, 1, false, false},  // neither assignee nor owner; the link is carl's
        {"ann", 0, 2, true, true},    // her own assignment, a link she added
        {"bob", 0, 1, true, false},   // the assignee opens it
        {"dora", 1, 1, false, true},  // a People Administrator removes any link
        {"root", 2, 1, true, true},
    };
    for (const Case& c : cases) {
        logIn(c.user, c.level);
        auto f = openChange(1);
        const std::vector<Long> rows = listed(*f);
        // The row index is found by number, since the visible rows and their order follow the
        // user.
        f->highlight(
            static_cast<int>(std::find(rows.begin(), rows.end(), c.assignment) - rows.begin()));
        const int before = formRuns;
        const std::size_t messages = shown().size();
        f->changeView();
        EXPECT_EQ(formRuns - before, c.opens ? 1 : 0) << c.user << c.assignment;
        if (!c.opens)
            EXPECT_EQ(shown().back().text,
                      "You are not authorized to view the details of this assignment from a "
                      "Project list");
        // A refused Change/View shows exactly one message; an allowed one shows none.
        EXPECT_EQ(shown().size(), messages + (c.opens ? 0 : 1));
        const std::int64_t linksBefore = links();
        f->remove();
        EXPECT_EQ(links(), linksBefore - (c.removes ? 1 : 0)) << c.user << c.assignment;
        if (!c.removes)
            EXPECT_EQ(shown().back().text, "You do not have authority to remove this assignment");
        // A removed link is added again with its first adder, so every case starts from the same
        // two links.
        if (c.removes) addLink(1, "Budget", c.assignment, c.assignment == 1 ? "carl" : "ann");
    }
}

TEST_F(Projects, AddExistingRefusesAnAssignmentAlreadyInTheProject) {
    addProject(1, "Budget", "ann", "Open");
    addAssignment(1, "ann", "ann");
    addAssignment(2, "ann", "ann");
    addLink(1, "Budget", 1, "ann");
    Long chosen = 1;
    // The selection window hands back the number in `chosen`; the first call picks assignment 1,
    // already linked.
    windows.set(WindowId::LookForwardSelect, [&](shell::Session& s, const shell::WindowRequest& r) {
        EXPECT_EQ(r.action, RequestedAction::Select);
        s.buffers.of<Assignment>().record.AssignNumber = chosen;
        // Clearing the project buffer here checks that the form puts its project back after the
        // nested window.
        s.buffers.of<Project>().clear();  // a nested window may leave other records around
        return WindowOutcome(WindowResult::Completed);
    });
    auto f = openChange(1);
    f->addExisting();
    EXPECT_EQ(shown().back().text, "Assignment already part of project");
    EXPECT_EQ(links(), 1);
    chosen = 2;
    f->addExisting();
    EXPECT_EQ(links(), 2);
    EXPECT_EQ(listed(*f), (std::vector<Long>{1, 2}));
    EXPECT_EQ(f->project().Name, "Budget");  // the project is back in its buffer
    // The new link records the logged-in user as the one who added it.
    EXPECT_EQ(f->rows()[1].link.User, "ann");
}

TEST_F(Projects, TheProjectsTabAddsALinkOnceAndDeletesAfterYes) {
    addProject(7, "Budget", "bob", "Open");
    addAssignment(1, "ann", "ann");
    // The assignment in the buffer is the one the Projects tab links or unlinks.
    session().buffers.of<Assignment>().record.AssignNumber = 1;
    windows.set(WindowId::ProjectList, [&](shell::Session& s, const shell::WindowRequest& r) {
        EXPECT_EQ(r.action, RequestedAction::Select);
        s.buffers.of<Project>().record = Project{"Budget", 7, "bob", "Open", ""};
        return WindowOutcome(WindowResult::Completed);
    });
    // Running Insert twice with the same selected project still leaves one link.
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_TRUE(
            runAssignmentProjects(session(), windows, {RequestedAction::Insert}).completed());
    EXPECT_EQ(links(), 1);
    auto& link = session().buffers.of<ProjAssgn>();
    link.record.ProjNumber = 7;
    link.record.AssignNumber = 1;
    // The link is read into its buffer with its stamp, as the Delete request expects to find it.
    ASSERT_TRUE(store().get("PRIMARY_KEY", link.record, &link.stamp, true).ok());
    EXPECT_EQ(link.record.User, "ann");
    // With No, the prompt, whose default button is No, leaves the link; with Yes the link is
    // deleted.
    station->prompter.answers = {kNo};
    EXPECT_FALSE(runAssignmentProjects(session(), windows, {RequestedAction::Delete}).completed());
    EXPECT_EQ(shown().back().text, "Delete Assignment From Budget?");
    EXPECT_EQ(shown().back().defaultButton, kNo);
    EXPECT_EQ(links(), 1);
    station->prompter.answers = {kYes};
    EXPECT_TRUE(runAssignmentProjects(session(), windows, {RequestedAction::Delete}).completed());
    EXPECT_EQ(links(), 0);
}

// Projects for Assignment lists the projects of the assignment in the buffer, and nothing for an
// assignment in no project.
TEST_F(Projects, ProjectsForAssignmentListsTheAssignmentsProjects) {
    addAssignment(1, "ann", "ann");
    addAssignment(2, "ann", "ann");
    addAssignment(3, "ann", "ann");
    // Projects 7 and 8 have no PROJECT rows; the names come from the link rows alone.
    addLink(7, "Budget", 1, "ann");
    addLink(8, "Audit", 1, "bob");
    addLink(7, "Budget", 2, "ann");
    const std::pair<Long, std::vector<std::string>> cases[] = {
        {1, {"Budget", "Audit"}}, {2, {"Budget"}}, {3, {}}};
    for (const auto& [assignment, expected] : cases) {
        session().buffers.of<Assignment>().record.AssignNumber = assignment;
        auto list = makeAssignmentProjectList(session(), windows);
        list->model().setPageSize(10);
        ASSERT_TRUE(list->open());
        std::vector<std::string> names;
        for (const store::StoredRow& row : list->model().rows())
            names.push_back(store::fromRow<ProjAssgn>(row.row).Name);
        EXPECT_EQ(names, expected) << assignment;
        EXPECT_EQ(list->config().title, "Projects for Assignment");
        list->close();
    }
}

// Users for Limited Project: the project's own PROJUSER rows (not another project's), Insert adds
// the users missing with the project's number and name, a failed look-up is a stop naming PROJUSER,
// Delete removes the highlighted row.
TEST_F(Projects, UsersForLimitedProjectListsAddsAndDeletesTheProjectsUsers) {
    addProject(5, "Budget", "ann", "Limited");
    // carl's row belongs to project 6 and must not appear for project 5.
    for (ProjUser row : {ProjUser{"Budget", 5, "bob"}, ProjUser{"Audit", 6, "carl"}})
        ASSERT_TRUE(store().add(row).ok());  // carl sees another project
    auto& b = session().buffers.of<Project>();
    // The project is put in the buffer directly, without a store read, and limitedSubject takes
    // its name and number from there.
    b.record = Project{"Budget", 5, "ann", "Limited", ""};
    // bob is already a user of the project, so the insert adds only dora.
    std::vector<std::string> chosen{"dora", "bob"};
    windows.set(WindowId::UserSelection, [&](shell::Session& s, const shell::WindowRequest& r) {
        EXPECT_EQ(r.action, RequestedAction::Select);
        s.selectedUsers = chosen;
        return WindowOutcome(WindowResult::Completed);
    });
    const auto users = [](const people::LimitedUsersPresenter& p) {
        std::vector<std::string> names;
        for (const people::LimitedUserRow& row : p.rows())
            names.push_back(row.user + "/" + row.detail);
        return names;
    };
    people::LimitedUsersPresenter p(
        session(), windows, people::limitedSubject(session(), people::LimitedKind::Project));
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.subject().name, "Budget");
    EXPECT_EQ(p.texts().title, "Users for Limited Project");
    EXPECT_EQ(users(p), std::vector<std::string>{"bob/Budget"});
    p.insert();
    EXPECT_EQ(users(p), (std::vector<std::string>{"bob/Budget", "dora/Budget"}));
    // The highlight moves to the row just added, at index 1.
    EXPECT_EQ(p.current(), 1);
    ProjUser added{"", 5, "dora"};
    // The added row is found by project number and user; its name is filled from the project.
    ASSERT_TRUE(store().get("NUMBERUSER_KEY", added).ok());
    EXPECT_EQ(added.Name, "Budget");

    // Row 0 is bob's, the one removed.
    p.select(0);
    p.remove();
    EXPECT_EQ(users(p), std::vector<std::string>{"dora/Budget"});
    std::int64_t rows = 0;
    ASSERT_TRUE(store().count(TableId::ProjUser, rows).ok());
    // Two rows remain: dora's for project 5 and carl's for project 6.
    EXPECT_EQ(rows, 2);  // dora's and the other project's

    // Dropping the table makes the look-up for the next insert fail.
    ASSERT_TRUE(store().execRaw("DROP TABLE PROJUSER").ok());
    chosen = {"emil"};
    // With the stop answered No, the program is not ended, and the message names the table it
    // failed to read.
    station->prompter.answers = {kNo};
    p.insert();
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front().caption, "Stop");
    EXPECT_NE(shown().front().text.find(" Getting PROJUSER"), std::string::npos);
    EXPECT_FALSE(p.programEnded());
}

}  // namespace
}  // namespace tp::projects
