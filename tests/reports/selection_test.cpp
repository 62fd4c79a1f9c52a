// The Report Selection window's rules on its presenter: the options it opens with and leaves
// cleared, the list order each type starts with, the comments group under Summary Format, the
// confidential switch, and which report Print runs.
#include "reports/selection.h"

#include "reports/report_fixture.h"

namespace tp::reports::test {
namespace {

TEST_F(ReportTest, SelectionOpensWithListByOneAndPreviewAndClosesCleared) {
    options().GenComms = 1;
    options().EndDate = 99;
    SelectionPresenter p(session());
    ASSERT_TRUE(p.open());
    shell::ReportOptions expected;
    expected.ListBy = 1;
    expected.Preview = 1;
    EXPECT_EQ(options(), expected);
    EXPECT_EQ(p.type(), ReportType::AssignmentsDue);
    options().SummaryFormat = 1;
    p.close();
    EXPECT_EQ(options(), shell::ReportOptions{});
}

TEST_F(ReportTest, EachTypeStartsWithItsListOrder) {
    SelectionPresenter p(session());
    ASSERT_TRUE(p.open());
    const std::pair<ReportType, Byte> cases[] = {
        {ReportType::HistoryGeneral, 4},     {ReportType::CurrentReminders, 4},
        {ReportType::AssignmentsDue, 1},     {ReportType::HistoryPerson, 4},
        {ReportType::LookForwardGroup, 1},   {ReportType::HistoryGroup, 4},
        {ReportType::ProjectSingle, 1},      {ReportType::ProjectAll, 1},
        {ReportType::LookForwardGeneral, 1}, {ReportType::LookForwardPerson, 1},
    };
    for (const auto& [type, listBy] : cases) {
        p.choose(type);
        EXPECT_EQ(options().ListBy, listBy) << static_cast<int>(type);
        // The type's default order is always one it enables.
        if (p.layout().defaultListBy != 0)
            EXPECT_TRUE(p.layout().listBy[p.layout().defaultListBy - 1]);
    }
}

TEST_F(ReportTest, SummaryFormatHidesTheCommentsGroup) {
    SelectionPresenter p(session());
    ASSERT_TRUE(p.open());
    EXPECT_TRUE(p.includeShown());
    options().SummaryFormat = 1;
    EXPECT_FALSE(p.includeShown());
    p.choose(ReportType::LookForwardGeneral);  // no summary: comments always shown
    EXPECT_TRUE(p.includeShown());
    p.choose(ReportType::CurrentReminders);
    EXPECT_FALSE(p.includeShown());
}

TEST_F(ReportTest, ConfidentialCommentsFollowTheSystemSwitchAtOpening) {
    auto& prefs = session().buffers.of<SystemPref>();
    for (Byte on : {0, 1}) {
        ASSERT_FALSE(shell::readSettingsRecord(*station->store, prefs));
        prefs.record.Confidential = on;
        ASSERT_FALSE(station->store->put(prefs.record, prefs.stamp));
        SelectionPresenter p(session());
        ASSERT_TRUE(p.open());
        EXPECT_EQ(p.confidentialEnabled(), on == 1);
    }
}

TEST_F(ReportTest, PrintRunsTheChosenReportWhereItExists) {
    SelectionPresenter p(session());
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.report(), ReportKind::AssignmentsDueFull);
    options().SummaryFormat = 1;
    EXPECT_EQ(p.report(), ReportKind::AssignmentsDueSummary);
    p.choose(ReportType::CurrentReminders);
    EXPECT_EQ(p.report(), ReportKind::CurrentReminders);
    for (int t = 0; t < kReportTypes; ++t) {
        const auto type = static_cast<ReportType>(t);
        p.choose(type);
        EXPECT_EQ(p.report().has_value(), SelectionPresenter::available(type)) << t;
    }
}

}  // namespace
}  // namespace tp::reports::test
