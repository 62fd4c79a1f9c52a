// The Report Selection window's rules on its presenter: the options it opens with and leaves
// cleared, the list order each type starts with, the comments group under Summary Format, the
// confidential switch, which report Print runs, the selectors and "Cal" through the choosing
// windows, and what Print asks for before it runs a report.
#include "reports/selection.h"

#include "reports/report_fixture.h"
#include "store/casefold.h"

namespace tp::reports::test {
namespace {

// Opening keeps only ListBy 1 and Preview 1 of the options, so GenComms and EndDate set beforehand
// are gone. The first type is AssignmentsDue. Closing then clears every option, including one
// changed while the window was open.
TEST_F(ReportTest, SelectionOpensWithListByOneAndPreviewAndClosesCleared) {
    options().GenComms = 1;
    options().EndDate = 99;
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    shell::ReportOptions expected;
    expected.ListBy = 1;
    expected.Preview = 1;
    EXPECT_EQ(options(), expected);
    EXPECT_EQ(p.type(), ReportType::AssignmentsDue);
    // SummaryFormat is set after opening to show that close clears changes made during the
    // window's life, not only those from before it.
    options().SummaryFormat = 1;
    p.close();
    EXPECT_EQ(options(), shell::ReportOptions{});
}

// ListBy follows the chosen type: 4 for the two history orders and current reminders, 1 for the
// rest. Choosing a type also resets ListBy when another type was chosen before it.
TEST_F(ReportTest, EachTypeStartsWithItsListOrder) {
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    const std::pair<ReportType, Byte> cases[] = {
        {ReportType::HistoryGeneral, 4},     {ReportType::CurrentReminders, 4},
        {ReportType::AssignmentsDue, 1},     {ReportType::HistoryPerson, 4},
        {ReportType::LookForwardGroup, 1},   {ReportType::HistoryGroup, 4},
        {ReportType::ProjectSingle, 1},      {ReportType::ProjectAll, 1},
        {ReportType::LookForwardGeneral, 1}, {ReportType::LookForwardPerson, 1},
    };
    // One presenter is used for every case, so each choice starts from the previous type's order,
    // not from a fresh opening.
    for (const auto& [type, listBy] : cases) {
        p.choose(type);
        // The type is streamed as an int so that a failure names the case.
        EXPECT_EQ(options().ListBy, listBy) << static_cast<int>(type);
        // The type's default order is always one it enables.
        if (p.layout().defaultListBy != 0)
            EXPECT_TRUE(p.layout().listBy[p.layout().defaultListBy - 1]);
    }
}

// includeShown reads SummaryFormat as it stands: setting the option directly, with no presenter
// call, hides the comments group.
TEST_F(ReportTest, SummaryFormatHidesTheCommentsGroup) {
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    EXPECT_TRUE(p.includeShown());
    options().SummaryFormat = 1;
    EXPECT_FALSE(p.includeShown());
    p.choose(ReportType::LookForwardGeneral);  // no summary: comments always shown
    EXPECT_TRUE(p.includeShown());
    // CurrentReminders follows the summary switch, unlike LookForwardGeneral, so with
    // SummaryFormat still 1 the group is hidden again.
    p.choose(ReportType::CurrentReminders);
    EXPECT_FALSE(p.includeShown());
}

// The system switch is written to the store before each presenter is built, and
// confidentialEnabled reflects the value stored at opening.
TEST_F(ReportTest, ConfidentialCommentsFollowTheSystemSwitchAtOpening) {
    auto& prefs = session().buffers.of<SystemPref>();
    for (Byte on : {0, 1}) {
        // The record and its stamp are read fresh so that the put below carries the current stamp.
        // Both calls give a false value on success, as the asserts require.
        ASSERT_FALSE(shell::readSettingsRecord(*station->store, prefs));
        prefs.record.Confidential = on;
        ASSERT_FALSE(station->store->put(prefs.record, prefs.stamp));
        // A new presenter is built on each pass because the switch is read when the window opens.
        SelectionPresenter p(session(), windows);
        ASSERT_TRUE(p.open());
        EXPECT_EQ(p.confidentialEnabled(), on == 1);
    }
}

// Only AssignmentsDue and ProjectSingle have separate full and summary reports. Every other type
// runs the same report whatever SummaryFormat holds.
TEST_F(ReportTest, PrintRunsTheReportOfTheChosenTypeAndFormat) {
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    struct Case {
        ReportType type;
        ReportKind full, summary;
    };
    const Case cases[] = {
        {ReportType::AssignmentsDue, ReportKind::AssignmentsDueFull,
         ReportKind::AssignmentsDueSummary},
        {ReportType::CurrentReminders, ReportKind::CurrentReminders, ReportKind::CurrentReminders},
        {ReportType::LookForwardGeneral, ReportKind::LookForwardGeneral,
         ReportKind::LookForwardGeneral},
        {ReportType::LookForwardPerson, ReportKind::LookForwardPerson,
         ReportKind::LookForwardPerson},
        {ReportType::LookForwardGroup, ReportKind::LookForwardGroup, ReportKind::LookForwardGroup},
        {ReportType::HistoryGeneral, ReportKind::HistoryGeneral, ReportKind::HistoryGeneral},
        {ReportType::HistoryPerson, ReportKind::HistoryPerson, ReportKind::HistoryPerson},
        {ReportType::HistoryGroup, ReportKind::HistoryGroup, ReportKind::HistoryGroup},
        {ReportType::ProjectSingle, ReportKind::ProjectFull, ReportKind::ProjectSummary},
        {ReportType::ProjectAll, ReportKind::ProjectAll, ReportKind::ProjectAll},
    };
    // report() is asked again after each change of SummaryFormat without choosing the type again,
    // so it reads the format at the time of the call.
    for (const Case& c : cases) {
        p.choose(c.type);
        options().SummaryFormat = 0;
        EXPECT_EQ(p.report(), c.full) << static_cast<int>(c.type);
        options().SummaryFormat = 1;
        EXPECT_EQ(p.report(), c.summary) << static_cast<int>(c.type);
    }
}

// The choosing windows a selection opens, registered as scripted windows: each leaves its record
// in the buffer the real one leaves it in, and counts its runs.
class SelectionChoosersTest : public ReportTest {
  protected:
    // The store holds one record for each selector: CAROL numbered 103, group Helpers numbered 7,
    // and projects Alpha (11, Open) and Hers (12, Private). Each scripted list window completes
    // with one of those records.
    SelectionChoosersTest() {
        put(person("CAROL", "Carter", "Carol", "Open", "BOB", 103));
        put(GroupList{"Helpers", 7, "ANNE"});
        put(Project{"Alpha", 11, "BOB", "Open", {}});
        put(Project{"Hers", 12, "BOB", "Private", {}});
        windows.set(shell::WindowId::PeopleViewable, [this](shell::Session& s, const auto&) {
            ++opened;
            // The person left in the buffer has blank names. A case that opens this window is
            // judged only by the key CAROL.
            s.buffers.of<Person>().record = person("CAROL", "", "", "Open", "BOB", 103);
            return shell::WindowResult::Completed;
        });
        windows.set(shell::WindowId::GroupLists, [this](shell::Session& s, const auto&) {
            ++opened;
            s.buffers.of<GroupList>().record = GroupList{"Helpers", 7, "ANNE"};
            return shell::WindowResult::Completed;
        });
        windows.set(shell::WindowId::ProjectList, [this](shell::Session& s, const auto&) {
            ++opened;
            s.buffers.of<Project>().record = Project{"Alpha", 11, "BOB", "Open", {}};
            return shell::WindowResult::Completed;
        });
        // The Calendar window does not count in `opened`. It only leaves kToday + 7 as the chosen
        // date for the Cal buttons to take.
        windows.set(shell::WindowId::Calendar, [](shell::Session& s, const auto&) {
            s.reportOptions.CalendarDate = kToday + 7;
            return shell::WindowResult::Completed;
        });
    }
    // The list windows' runs, reset at the start of each case.
    int opened = 0;
};

// A typed name that is found is taken without opening a window. A name that is not found, or any
// call with `always` set, runs the list window, and the record it leaves is what the selector
// shows.
TEST_F(SelectionChoosersTest, TypedNamesAreLookedUpAndTheListOpensOtherwise) {
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    struct Case {
        int selector;  // 0 person, 1 group, 2 project
        const char* typed;
        bool always;
        int opened;  // the choosing window's runs
        const char* shown;
    };
    // "helpers" and "alpha" are found despite their case. The blank name and the "Alpha" case with
    // `always` set still open the list once.
    const Case cases[] = {
        {0, "CAROL", false, 0, "CAROL"},
        {0, "NOBODY", false, 1, "CAROL"},
        {0, "", true, 1, "CAROL"},
        {1, "helpers", false, 0, "Helpers"},
        {1, "Other", false, 1, "Helpers"},
        {2, "alpha", false, 0, "Alpha"},
        // Another user's Private project is not found by its name.
        {2, "Hers", false, 1, "Alpha"},
        {2, "Alpha", true, 1, "Alpha"},
    };
    // The same presenter is used throughout, so each case overwrites the previous choice for its
    // selector.
    for (const Case& c : cases) {
        opened = 0;
        const bool taken = c.selector == 0   ? p.choosePerson(c.typed, c.always)
                           : c.selector == 1 ? p.chooseGroup(c.typed, c.always)
                                             : p.chooseProject(c.typed, c.always);
        // Every case is expected to be taken, since the scripted windows always complete.
        EXPECT_TRUE(taken) << c.typed;
        EXPECT_EQ(opened, c.opened) << c.typed;
        const std::string& shown = c.selector == 0   ? p.person()
                                   : c.selector == 1 ? p.group()
                                                     : p.project();
        // Both sides go through foldCase, so the check does not depend on the letter case of the
        // name shown.
        EXPECT_EQ(store::foldCase(shown), store::foldCase(c.shown)) << c.typed;
    }
}

TEST_F(SelectionChoosersTest, CalSetsTheDatesAndPrintAsksForWhatIsMissing) {
    SelectionPresenter p(session(), windows);
    ASSERT_TRUE(p.open());
    p.choose(ReportType::HistoryPerson);
    // lookUpStart runs the scripted Calendar window and copies its date into StartDate, so
    // StartDate becomes kToday + 7.
    ASSERT_TRUE(p.lookUpStart());
    EXPECT_EQ(options().StartDate, kToday + 7);
    // Neither the person nor the end date is set yet. The person's message comes first, so the
    // selector is checked before the end date.
    EXPECT_EQ(p.prepare(), std::nullopt);  // no person yet
    ASSERT_EQ(station->prompter.shown.size(), 1u);
    EXPECT_EQ(station->prompter.shown[0].text, "Please choose the person to report on.");
    ASSERT_TRUE(p.choosePerson("CAROL", false));
    EXPECT_EQ(p.prepare(), std::nullopt);  // no end date yet
    EXPECT_EQ(station->prompter.shown.back().text, "Please enter the end date.");
    // The end date also comes through the scripted Calendar window.
    ASSERT_TRUE(p.lookUpEnd());
    EXPECT_EQ(p.prepare(), ReportKind::HistoryPerson);
    // On success prepare leaves the chosen person's record in the Person buffer, here number 103.
    EXPECT_EQ(session().buffers.of<Person>().record.PersonNumber, 103);

    // The end date is already set, so for these types only the missing selector is reported.
    const std::pair<ReportType, const char*> missing[] = {
        {ReportType::LookForwardGroup, "Please choose the group list to report on."},
        {ReportType::ProjectSingle, "Please choose the project to report on."},
    };
    for (const auto& [type, text] : missing) {
        p.choose(type);
        EXPECT_EQ(p.prepare(), std::nullopt);
        EXPECT_EQ(station->prompter.shown.back().text, text);
    }
    // The group is chosen before its type, which shows that choose keeps a selection made earlier.
    ASSERT_TRUE(p.chooseGroup("Helpers", false));
    p.choose(ReportType::LookForwardGroup);
    EXPECT_EQ(p.prepare(), ReportKind::LookForwardGroup);
    EXPECT_EQ(session().buffers.of<GroupList>().record.GroupNumber, 7);
    ASSERT_TRUE(p.chooseProject("Alpha", false));
    p.choose(ReportType::ProjectSingle);
    // SummaryFormat is still 0 here, so ProjectSingle runs the full project report.
    EXPECT_EQ(p.prepare(), ReportKind::ProjectFull);
    EXPECT_EQ(session().buffers.of<Project>().record.ProjNumber, 11);
    // Types without a selector or end date run as they are.
    p.choose(ReportType::ProjectAll);
    // The message count before prepare shows that a type needing nothing adds no message.
    const std::size_t messages = station->prompter.shown.size();
    EXPECT_EQ(p.prepare(), ReportKind::ProjectAll);
    EXPECT_EQ(station->prompter.shown.size(), messages);
}

}  // namespace
}  // namespace tp::reports::test
