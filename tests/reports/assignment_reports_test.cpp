// The reports on assignments and reminders run to pages on a small fixture: titles with their
// corrected spelling, captions, the order of every ListBy, the record checks (secondary and the
// reports' own visibility rule) as tables of cases, comments under their options, page footers,
// a report with nothing to print and a cancelled run.
#include <algorithm>

#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

// Every assignment of the fixture, so order() can also catch Future task and Closed task, which
// must never print; the expected lists hold only the names found, in the order the text shows
// them.
const std::vector<std::string> kDueNames = {"Write report", "Call client", "Plan budget",
                                            "Admin task",   "Future task", "Closed task"};

class AssignmentsDueTest : public ReportTest {
  protected:
    // Write report and Call client cross between ANNE and BOB as person and assigner, Plan budget
    // is CAROL's from BOB, and Admin task is DAVE's from ADMIN, so each user sees a different
    // subset without View All. Future task falls after today and Closed task has a CloseDate,
    // which keeps both out of every run.
    AssignmentsDueTest() {
        Assignment write = assignment("Write report", "ANNE", "BOB", kToday - 2, 2);
        write.GeneralMemo = "General note of write";
        write.ConfMemo = "Secret of write";
        write.AssignMemo = "Assignee note of write";
        add(write);
        Assignment call = assignment("Call client", "BOB", "ANNE", kToday, 1);
        // Call client is the only secondary assignment, so Secondary alone decides whether it
        // prints.
        call.Secondary = 1;
        call.ConfMemo = "Secret of call";
        add(call);
        add(assignment("Plan budget", "CAROL", "BOB", kToday - 1, 3));
        add(assignment("Admin task", "DAVE", "ADMIN", kToday - 1, 4));
        add(assignment("Future task", "ANNE", "BOB", kToday + 5));
        Assignment closed = assignment("Closed task", "ANNE", "BOB", kToday - 3);
        closed.CloseDate = kToday - 1;
        add(closed);
        // The third field ties Alpha and Beta to assignment 1 and Gamma to assignment 2, the
        // numbers Write report and Call client get as the first two added, which is what the
        // Projects lines of the full block expect.
        put(ProjAssgn{"Alpha", 1, 1, "BOB"});
        put(ProjAssgn{"Beta", 2, 1, "BOB"});
        put(ProjAssgn{"Gamma", 3, 2, "ANNE"});
        // Secondary on by default lets Call client print in every test that doesn't clear it.
        options().Secondary = 1;
        options().SummaryFormat = 1;
    }
};

TEST_F(AssignmentsDueTest, SummaryShowsTitleCaptionsAndOneLinePerAssignment) {
    setViewAll(1);
    options().ListBy = 1;
    const std::string t = text(ReportKind::AssignmentsDueSummary);
    // Running the report sets EndDate to today by itself; nothing in this test set it.
    EXPECT_EQ(options().EndDate, kToday);
    EXPECT_EQ(linesWith(t, "Due Now").at(0), "Assignments Due Now or Earlier 2026-03-10");
    EXPECT_EQ(linesWith(t, "Summary Format").at(0), "Include Secondary Summary Format");
    EXPECT_EQ(linesWith(t, "Due Date").at(0), "Assignment Priority Person Due Date");
    EXPECT_EQ(linesWith(t, "Write report").at(0), "Write report 2 ANNE 2026-03-08");
    EXPECT_EQ(linesWith(t, "Printed On").at(0), "Printed On 2026-03-10 Page: 1 of 1");
    // Boxes: Include Secondary and Summary Format are both crossed.
    EXPECT_EQ(tickedBoxes(), 2);
}

// Each ListBy must give the same order in summary and full form. ListBy 1 sorts by due date, then
// priority: Write report is due two days back, Plan budget and Admin task share yesterday and go
// by priority 3 before 4, and Call client, due today, comes last.
TEST_F(AssignmentsDueTest, EveryListByOrdersAsItsKey) {
    setViewAll(1);
    struct Case {
        Byte listBy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, {"Write report", "Plan budget", "Admin task", "Call client"}},  // due date, priority
        {2, {"Call client", "Write report", "Plan budget", "Admin task"}},  // priority
        {3, {"Write report", "Call client", "Plan budget", "Admin task"}},  // person
        {6, {"Admin task", "Call client", "Plan budget", "Write report"}},  // name
    };
    for (const Case& c : cases) {
        options().ListBy = c.listBy;
        EXPECT_EQ(order(text(ReportKind::AssignmentsDueSummary), kDueNames), c.expected)
            << "ListBy " << int(c.listBy);
        EXPECT_EQ(order(text(ReportKind::AssignmentsDueFull), kDueNames), c.expected)
            << "full, ListBy " << int(c.listBy);
    }
}

// Without View All a user gets the assignments where he is the person or the assigner: BOB gets
// Write report and Plan budget, which he gave, and Call client, which is his, while ADMIN gets
// only Admin task, which he gave to DAVE. View All lifts that rule, and Secondary 0 drops Call
// client in every row.
TEST_F(AssignmentsDueTest, SecondaryAndRightsDecideWhatPrints) {
    struct Case {
        const char* user;
        Byte access;
        Byte viewAll;
        Byte secondary;
        std::vector<std::string> expected;  // by name
    };
    const Case cases[] = {
        {"ANNE", 0, 0, 1, {"Call client", "Write report"}},
        {"ANNE", 0, 0, 0, {"Write report"}},
        {"ANNE", 0, 1, 1, {"Admin task", "Call client", "Plan budget", "Write report"}},
        {"ANNE", 0, 1, 0, {"Admin task", "Plan budget", "Write report"}},
        {"BOB", 1, 0, 1, {"Call client", "Plan budget", "Write report"}},
        {"BOB", 1, 0, 0, {"Plan budget", "Write report"}},
        // A System Administrator without View All gets only his own assignments.
        {"ADMIN", 2, 0, 1, {"Admin task"}},
        {"CAROL", 0, 0, 1, {"Plan budget"}},
    };
    for (const Case& c : cases) {
        login(c.user, c.access);
        setViewAll(c.viewAll);
        options().Secondary = c.secondary;
        for (Byte listBy : {1, 2, 3, 6}) {
            options().ListBy = listBy;
            std::vector<std::string> got =
                order(text(ReportKind::AssignmentsDueSummary), kDueNames);
            // Sorting turns the check into which assignments print, which must be the same under
            // every ListBy, since the expected lists are alphabetical.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, c.expected) << c.user << " ListBy " << int(listBy);
        }
    }
}

// No login or View All here, so the blocks are those of the fixture's own user; with ListBy 1,
// Write report's block comes first, which is why its projects make the first Projects line.
TEST_F(AssignmentsDueTest, FullBlockPrintsFieldsProjectsAndTheCommentsAskedFor) {
    options().SummaryFormat = 0;
    options().ListBy = 1;
    options().GenComms = 1;
    options().AssigneeComms = 1;
    options().ConfComms = 1;
    const std::string t = text(ReportKind::AssignmentsDueFull);
    EXPECT_EQ(linesWith(t, "Due Now").at(0), "Assignments Due Now or Earlier 2026-03-10");
    EXPECT_EQ(linesWith(t, "Write report").at(0), "Assignment Write report Priority: 2");
    EXPECT_EQ(linesWith(t, "Due Date:").at(0), "Person ANNE Due Date: 2026-03-08");
    EXPECT_EQ(linesWith(t, "Assigned by").at(0), "Date Assigned 2026-02-18 Assigned by BOB");
    EXPECT_EQ(linesWith(t, "Projects:").at(0), "Projects: Alpha, Beta");
    EXPECT_EQ(linesWith(t, "Projects:").at(1), "Projects: Gamma");
    // Two General Comments captions against a single general memo show that the caption prints
    // even in a block whose memo is empty.
    EXPECT_EQ(linesWith(t, "General Comments:").size(), 2u);
    EXPECT_EQ(linesWith(t, "General note of write").size(), 1u);
    EXPECT_EQ(linesWith(t, "Assignee note of write").size(), 1u);
    // Confidential comments print only for the assignment ANNE gave.
    EXPECT_TRUE(linesWith(t, "Secret of write").empty());
    EXPECT_EQ(linesWith(t, "Secret of call").size(), 1u);
    // Only one block prints the confidential caption, although ConfComms is on and both shown
    // assignments have a confidential memo.
    EXPECT_EQ(linesWith(t, "Confidential Comments").size(), 1u);
}

// Each row turns on one option, so each caption's count depends on its own option alone: general
// and assignee captions appear once per printed block, two here, and the confidential one appears
// once.
TEST_F(AssignmentsDueTest, CommentsFollowTheirOptions) {
    options().SummaryFormat = 0;
    struct Case {
        Byte gen, assignee, conf;
        std::size_t general, assigneeLines, confidential;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {1, 0, 0, 2, 0, 0},
        {0, 1, 0, 0, 2, 0},
        {0, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        options().GenComms = c.gen;
        options().AssigneeComms = c.assignee;
        options().ConfComms = c.conf;
        const std::string t = text(ReportKind::AssignmentsDueFull);
        EXPECT_EQ(linesWith(t, "General Comments:").size(), c.general);
        EXPECT_EQ(linesWith(t, "Assignee Comments").size(), c.assigneeLines);
        EXPECT_EQ(linesWith(t, "Confidential Comments").size(), c.confidential);
    }
}

// 150 extra rows, due yesterday for ZED, force several pages on both sizes. Each page must carry
// its own number out of the total, repeat the column headings and keep every item inside the right
// and bottom margins with half a point of slack. Together the pages must hold each Bulk row once,
// with none lost or doubled at a break.
TEST_F(AssignmentsDueTest, LongReportsNumberEveryPageOfAll) {
    setViewAll(1);
    for (int i = 0; i < 150; ++i)
        add(assignment("Bulk", "ZED", "BOB", kToday - 1, 9));
    for (const PageSize& size : {PageSize::a4(), PageSize::letter()}) {
        ASSERT_EQ(run(ReportKind::AssignmentsDueSummary, size), RunStatus::Finished);
        const int n = static_cast<int>(pages.size());
        ASSERT_GT(n, 1) << size.name;
        for (int p = 0; p < n; ++p) {
            const std::string t = pageText(pages[static_cast<std::size_t>(p)]);
            EXPECT_EQ(linesWith(t, "Page:").at(0),
                      "Printed On 2026-03-10 Page: " + std::to_string(p + 1) + " of " +
                          std::to_string(n));
            EXPECT_EQ(linesWith(t, "Due Date").size(), 1u) << "column headings on every page";
            for (const PageItem& item : pages[static_cast<std::size_t>(p)].items) {
                EXPECT_LE(item.x + item.w, size.width - kMargin + 0.5f);
                EXPECT_LE(item.y + item.h, size.height - kMargin + 0.5f);
            }
        }
        EXPECT_EQ(linesWith(pagesText(pages), "Bulk").size(), 150u);
    }
}

// NOBODY is neither person nor assigner of any assignment and has no View All, so the run ends as
// NothingToPrint with no pages.
TEST_F(AssignmentsDueTest, NothingDuePrintsNothing) {
    login("NOBODY", 2);
    EXPECT_EQ(run(ReportKind::AssignmentsDueSummary), RunStatus::NothingToPrint);
    EXPECT_TRUE(pages.empty());
}

// Drives a run by hand. begin() finds records and stays Running, and one small step leaves it
// under 100 percent. Once cancelled, it stays Cancelled through further advances and hands back no
// pages, so whatever was laid out before cancel is dropped.
TEST_F(AssignmentsDueTest, CancelEndsWithoutPages) {
    setViewAll(1);
    ReportContext context = reportContext(session(), isoDate);
    ReportRun r(*station->store, makeReport(ReportKind::AssignmentsDueFull, context),
                PageSize::a4());
    ASSERT_EQ(r.begin(), RunStatus::Running);
    EXPECT_EQ(r.advance(1), RunStatus::Running);
    EXPECT_LT(r.percent(), 100);
    r.cancel();
    EXPECT_EQ(r.status(), RunStatus::Cancelled);
    EXPECT_EQ(r.advance(10), RunStatus::Cancelled);
    EXPECT_TRUE(r.takePages().empty());
}

// Two assignments, one open and one closed, and six reminders of which four each fail one check: a
// day after today, a closed assignment, another user, and assignment 99, which does not exist.
// Only Yesterday note and Today note should print.
class CurrentRemindersTest : public ReportTest {
  protected:
    CurrentRemindersTest() {
        add(assignment("Open one", "ANNE", "BOB", kToday));
        Assignment closed = assignment("Closed one", "ANNE", "BOB", kToday);
        closed.CloseDate = kToday - 1;
        add(closed);
        reminder(kToday - 1, "Yesterday note", 1, "ANNE");
        reminder(kToday, "Today note", 1, "ANNE");
        reminder(kToday + 1, "Tomorrow note", 1, "ANNE");
        reminder(kToday - 5, "Closed note", 2, "ANNE");
        reminder(kToday - 2, "Bob note", 1, "BOB");
        reminder(kToday - 3, "Orphan note", 99, "ANNE");
    }
    // Numbers reminders 1, 2, 3 and on in order of creation from the counter below, so no two
    // share a RemindNumber.
    void reminder(Long date, const char* note, Long assignNumber, const char* user) {
        Reminder r;
        r.Date = date;
        r.Note = note;
        r.AssignNumber = assignNumber;
        r.User = user;
        r.RemindNumber = ++reminders;
        put(r);
    }
    int reminders = 0;
};

// The report overwrites StartDate with 0 and EndDate with today, so the StartDate set here has no
// effect on what prints.
TEST_F(CurrentRemindersTest, PrintsTheUsersRemindersUpToTodayOfOpenAssignments) {
    options().StartDate = kToday - 100;
    const std::string t = text(ReportKind::CurrentReminders);
    EXPECT_EQ(options().StartDate, 0);
    EXPECT_EQ(options().EndDate, kToday);
    EXPECT_EQ(linesWith(t, "Current").at(0), "Current Reminders For 2026-03-10");
    EXPECT_EQ(linesWith(t, "Reminder Note").at(0), "Reminder Date Reminder Note Assignment Person");
    EXPECT_EQ(order(t, {"Yesterday note", "Today note", "Tomorrow note", "Closed note", "Bob note",
                        "Orphan note"}),
              (std::vector<std::string>{"Yesterday note", "Today note"}));
    // Each line joins the reminder to its assignment's name and person.
    EXPECT_EQ(linesWith(t, "Yesterday").at(0), "2026-03-09 Yesterday note Open one ANNE");
}

// CAROL has no reminder at all; logging in with access 2 does not widen the report to other users'
// reminders.
TEST_F(CurrentRemindersTest, NoReminderOfTheUserPrintsNothing) {
    login("CAROL", 2);
    EXPECT_EQ(run(ReportKind::CurrentReminders), RunStatus::NothingToPrint);
}

// Details print only the assignment whose number sits in the session's Assignment buffer, so Other
// never shows. General and assignee comments print with no option set, while the confidential one
// needs ConfComms on and the user ANNE, who gave it; BOB, its person, never sees it.
TEST_F(ReportTest, AssignmentDetailsAlwaysPrintsGeneralAndAssigneeComments) {
    add(assignment("Other", "ANNE", "BOB", kToday));
    Assignment a = assignment("Detailed", "BOB", "ANNE", kToday + 3, 4);
    // The CR LF splits the general memo into two printed lines.
    a.GeneralMemo = "First line\r\nSecond line";
    a.AssignMemo = "Assignee words";
    a.ConfMemo = "Hidden words";
    const Long number = add(a).AssignNumber;
    put(ProjAssgn{"Launch", 7, number, "ANNE"});
    session().buffers.of<Assignment>().record.AssignNumber = number;
    struct Case {
        const char* user;
        Byte conf;
        bool confidentialPrinted;
    };
    for (const Case& c : {Case{"ANNE", 1, true}, Case{"ANNE", 0, false}, Case{"BOB", 1, false}}) {
        login(c.user, 0);
        options().ConfComms = c.conf;
        const std::string t = text(ReportKind::AssignmentDetails);
        EXPECT_EQ(linesWith(t, "Details").at(0), "Assignment Details");
        // Index 1 because the title line, Assignment Details, also contains "Assignment ".
        EXPECT_EQ(linesWith(t, "Assignment ").at(1), "Assignment Detailed Priority: 4");
        EXPECT_TRUE(linesWith(t, "Other").empty());
        EXPECT_EQ(linesWith(t, "Projects:").at(0), "Projects: Launch");
        EXPECT_EQ(linesWith(t, "First line").size(), 1u);
        EXPECT_EQ(linesWith(t, "Second line").size(), 1u);
        EXPECT_EQ(linesWith(t, "Assignee words").size(), 1u);
        EXPECT_EQ(linesWith(t, "Hidden words").size(), c.confidentialPrinted ? 1u : 0u) << c.user;
    }
}

}  // namespace
}  // namespace tp::reports::test
