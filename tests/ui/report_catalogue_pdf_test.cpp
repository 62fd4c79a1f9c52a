// Every report of the Look Forward, History and project families and People in Group List, run
// on a small data set and written to PDF: pdftotext must read back the words of each page's items
// (title, captions, fields), so what the reports lay out is what a reader of the file gets.
#include <QString>

#include "pdf_text.h"
#include "reports/report_fixture.h"
#include "reports/ui/page_painter.h"

namespace tp::reports::test {
namespace {

// The constructor builds the shared data: person CAROL (number 103) and two assignments. One is
// still open, and the other was concluded yesterday. Project Office links both, and group Team
// holds CAROL. It then fills the person, group and project buffers that the per-person, per-group
// and project reports read.
class CataloguePdfTest : public ReportTest {
  protected:
    CataloguePdfTest() {
        setViewAll(1);
        put(person("CAROL", "Carter", "Carol", "Open", "BOB", 103));
        Assignment a = assignment("Quarterly review", "CAROL", "ANNE", kToday + 4, 2);
        a.PersonNumber = 103;
        a.AssignedDate = kToday - 3;
        a.GeneralMemo = "Bring the figures élan";
        add(a);
        Assignment b = assignment("Order paper", "CAROL", "ANNE", kToday + 9, 1);
        b.PersonNumber = 103;
        b.AssignedDate = kToday - 2;
        // Closing this one yesterday makes it the concluded assignment the History reports list,
        // as "Order paper" and "Concluded".
        b.CloseDate = kToday - 1;
        add(b);
        put(Project{"Office", 11, "ANNE", "Open", "Move to the new floor"});
        put(ProjAssgn{"Office", 11, 1, "ANNE"});
        put(ProjAssgn{"Office", 11, 2, "ANNE"});
        put(GroupList{"Team", 7, "ANNE"});
        put(GroupPeople{"Team", 7, "CAROL", 103});
        Person& chosen = session().buffers.of<Person>().record;
        chosen.ShortName = "CAROL";
        // Reads CAROL from the store by short name into the person buffer.
        EXPECT_FALSE(station->store->get("SHORT_KEY", chosen));
        session().buffers.of<GroupList>().record = GroupList{"Team", 7, "ANNE"};
        session().buffers.of<Project>().record = Project{"Office", 11, "ANNE", "Open", {}};
        EXPECT_FALSE(station->store->get("AUTONUMBER_KEY", session().buffers.of<Project>().record));
        options().Secondary = 1;
        options().IncludeDueNow = 1;
        options().GenComms = 1;
        // The window from thirty days back to thirty days ahead covers both due dates (+4, +9) and
        // both assigned dates (-3, -2).
        options().StartDate = kToday - 30;
        options().EndDate = kToday + 30;
        options().ListBy = 1;
    }
};

TEST_F(CataloguePdfTest, PdftotextReadsEachReportsWords) {
    struct Case {
        ReportKind kind;
        const char* title;  // words the first page must hold
        const char* field;
    };
    // Each case pairs the title words with one field's words that the first page must show.
    const Case cases[] = {
        {ReportKind::LookForwardGeneral, "General Look Forward To", "Quarterly review"},
        {ReportKind::LookForwardPerson, "Look Forward To", "For CAROL"},
        {ReportKind::LookForwardGroup, "Look Forward To", "For Team"},
        {ReportKind::HistoryGeneral, "General History From", "Concluded"},
        {ReportKind::HistoryPerson, "History From", "Order paper"},
        {ReportKind::HistoryGroup, "History From", "For Team"},
        {ReportKind::ProjectSummary, "Assignments For Office", "Order paper"},
        {ReportKind::ProjectFull, "Assignments For Office", "Move to the new floor"},
        {ReportKind::ProjectAll, "Assignments of All Accessible Projects", "Project Office"},
        {ReportKind::PeopleInGroupList, "People in Group List: Team", "Carter Carol"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.kind), RunStatus::Finished) << c.title;
        // Each report is written to its own file named by its kind number, so one run never
        // overwrites another's output.
        const QString path = QString::fromStdString(
            (folder.path() / ("report" + std::to_string(static_cast<int>(c.kind)) + ".pdf"))
                .string());
        QString error;
        ASSERT_TRUE(ui::writePdf(pages, PageSize::a4(), path, &error)) << error.toStdString();
        // expectSameText compares every page. The loop below then checks the first page for the
        // case's own words.
        ui::expectSameText(pages, path);
        const std::string first = ui::pdfPages(path).at(0);
        // Each word is searched for on its own, so the check does not depend on the order or
        // spacing in which pdftotext returns them.
        for (const char* part : {c.title, c.field})
            for (const std::string& word : ui::words(part))
                EXPECT_NE(first.find(word), std::string::npos) << c.title << ": " << word;
    }
}

}  // namespace
}  // namespace tp::reports::test
