// The group assignment: consecutive numbers with the reminders and project links copied to every
// member, users given it only with a rights row (or when it is the user himself), an empty group
// leaving nothing, a failed add rolling everything back while the form keeps what was typed, and
// two stations giving group and single assignments at the same time without a failure or a
// duplicate number; a project chosen on the group form holds every member's copy.
#include "assign/group_assignment_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "assignment_form_fixture.h"
#include "projects/project_form.h"
#include "projects/project_windows.h"
#include "shell/numbering.h"

namespace tp::assign {
namespace {

using shell::WindowId;
using shell::WindowResult;
using store::TableId;
using test::kPersonAnn;
using test::kPersonBob;

class GroupAssignmentTest : public test::AssignmentFormTest {
  protected:
    void prepare() override {
        AssignmentFormTest::prepare();
        tp::test::openTables(store(), {TableId::GroupName, TableId::GroupPeople, TableId::UserAssgn,
                                       TableId::Reminder});
        for (auto [name, number, type] :
             {std::tuple{"cora", 21, "Open"}, std::tuple{"dave", 22, "Private"},
              std::tuple{"eve", 23, "Limited"}}) {
            Person p;
            p.ShortName = name;
            p.PersonNumber = number;
            p.Type = type;
            p.User = "ann";
            ASSERT_TRUE(store().add(p).ok());
        }
        windows.set(WindowId::GroupLists, [this](shell::Session& s, const shell::WindowRequest&) {
            GroupList g{"", group, ""};
            EXPECT_FALSE(s.store.get("AUTONUMBER_KEY", g));
            s.buffers.of<GroupList>().record = g;
            return WindowResult::Completed;
        });
    }
    Long makeGroup(const std::vector<std::pair<std::string, Long>>& members) {
        const Long number = ++groups;
        GroupList g{"G" + std::to_string(number), number, "ann"};
        EXPECT_FALSE(store().add(g));
        for (const auto& [name, person] : members) {
            GroupPeople row{g.GroupName, number, name, person};
            EXPECT_FALSE(store().add(row));
        }
        return number;
    }
    std::unique_ptr<GroupAssignmentForm> openGroupForm(Long chosen) {
        group = chosen;
        auto f = std::make_unique<GroupAssignmentForm>(
            session(), FormServices{windows, files, test::isoDate, std::nullopt, std::nullopt},
            test::isoDate);
        EXPECT_TRUE(f->open());
        f->assignment().setName("Inventory");
        EXPECT_TRUE(f->chooseGroup());
        return f;
    }
    void addRight(const char* userName, const char* user2) {
        UserAssgn row{userName, user2};
        ASSERT_FALSE(store().add(row));
    }

    Long group = 0;
    Long groups = 0;
};

TEST_F(GroupAssignmentTest, ThreeMembersGetConsecutiveNumbersWithTheRemindersAndLinks) {
    addAssignment(sample());  // number 1 exists already
    const Long g = makeGroup({{"cora", 21}, {"dave", 22}, {"eve", 23}});
    auto f = openGroupForm(g);
    const Long n0 = buffer().record.AssignNumber;
    EXPECT_EQ(n0, 2);
    EXPECT_EQ(buffer().record.Priority, AssignmentForm::kLowestPriority);  // no preferences
    EXPECT_EQ(buffer().record.AssigneeConclude, 0);
    addReminder(n0, 7, "first");
    addReminder(n0, 8, "second");
    addLink(n0, 4, "Audit");
    ASSERT_TRUE(f->okEnabled());
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(f->distribution().numbers, (std::vector<Long>{n0, n0 + 1, n0 + 2}));
    const char* people[] = {"cora", "dave", "eve"};
    std::set<Long> reminderNumbers;
    for (Long i = 0; i < 3; ++i) {
        const auto a = stored(n0 + i);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Person, people[i]);
        EXPECT_EQ(a->Name, "Inventory");
        EXPECT_EQ(a->UserName, "ann");
        EXPECT_EQ(a->Log, "Created " + test::isoDate(test::kToday) + "\r");
        const auto reminders = remindersOf(n0 + i);
        ASSERT_EQ(reminders.size(), 2u);
        for (const auto& r : reminders)
            reminderNumbers.insert(r.RemindNumber);
        ASSERT_EQ(linksOf(n0 + i).size(), 1u);
        EXPECT_EQ(linksOf(n0 + i)[0].Name, "Audit");
    }
    EXPECT_EQ(reminderNumbers.size(), 6u);  // every copy numbered anew
}

// Projects and group assignment together: a project chosen on the group form's Projects tab (the
// real "Add to a Project") is linked to every member's copy, so the project form lists them all.
TEST_F(GroupAssignmentTest, AProjectChosenOnTheGroupFormListsEveryMembersCopy) {
    tp::test::openTables(store(), {TableId::ProjUser});
    Project audit{"Audit", 4, "ann", "Open", ""};
    ASSERT_FALSE(store().add(audit));
    windows.set(WindowId::AssignmentProjects,
                [this](shell::Session& s, const shell::WindowRequest& r) {
                    return projects::runAssignmentProjects(s, windows, r);
                });
    windows.set(WindowId::ProjectList, [audit](shell::Session& s, const shell::WindowRequest&) {
        s.buffers.of<Project>().record = audit;
        return WindowResult::Completed;
    });
    const Long g = makeGroup({{"cora", 21}, {"dave", 22}, {"eve", 23}});
    auto f = openGroupForm(g);
    const Long n0 = buffer().record.AssignNumber;
    f->assignment().addToProject();
    ASSERT_EQ(f->assignment().projects().size(), 1u);
    ASSERT_EQ(f->ok(), WindowResult::Completed);

    auto& project = session().buffers.of<Project>();
    project.clear();
    project.record.ProjNumber = 4;
    ASSERT_FALSE(store().get("AUTONUMBER_KEY", project.record, &project.stamp, true));
    const RuleTexts ruleTexts;
    projects::ProjectFormPresenter form(
        session(), shell::WindowRequest{shell::RequestedAction::Change, project.stamp.pos},
        projects::ProjectFormServices{windows, ruleTexts, {}});
    ASSERT_TRUE(form.open());
    std::vector<Long> listed;
    for (const projects::ProjectAssignmentRow& row : form.rows())
        listed.push_back(row.assignment.AssignNumber);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<Long>{n0, n0 + 1, n0 + 2}));
    for (const projects::ProjectAssignmentRow& row : form.rows())
        EXPECT_EQ(row.link.User, "ann");
}

TEST_F(GroupAssignmentTest, UsersReceiveItOnlyWithARightsRowOrWhenItIsTheUserHimself) {
    // ann and bob are users: bob only with USERASSGN (bob, ann); ann always.
    const Long g = makeGroup({{"bob", kPersonBob}, {"ann", kPersonAnn}, {"cora", 21}});
    auto f = openGroupForm(g);
    ASSERT_EQ(f->ok(), WindowResult::Completed);
    ASSERT_EQ(f->distribution().numbers.size(), 2u);
    EXPECT_EQ(stored(f->distribution().numbers[0])->Person, "ann");  // N0 goes to the first given
    EXPECT_EQ(stored(f->distribution().numbers[1])->Person, "cora");

    addRight("bob", "ann");
    auto again = openGroupForm(g);
    ASSERT_EQ(again->ok(), WindowResult::Completed);
    EXPECT_EQ(again->distribution().numbers.size(), 3u);
    EXPECT_EQ(stored(again->distribution().numbers[0])->Person, "bob");
}

TEST_F(GroupAssignmentTest, AnEmptyGroupLeavesNothingBehind) {
    const Long g = makeGroup({});
    auto f = openGroupForm(g);
    addReminder(buffer().record.AssignNumber, 3, "note");
    EXPECT_EQ(f->ok(), WindowResult::Cancelled);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back().text, "No People in that Group");
    EXPECT_EQ(assignmentCount(), 0);
    EXPECT_TRUE(remindersOf(1).empty());
}

TEST_F(GroupAssignmentTest, AFailedAddRollsEverythingBackAndTheFormKeepsWhatWasTyped) {
    const Long g = makeGroup({{"cora", 21}, {"dave", 22}, {"eve", 23}});
    auto f = openGroupForm(g);
    f->assignment().setGeneralMemo("bring the lists");
    refuse("INSERT");
    answers() = {kNo};  // the stop: go on
    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back().caption, "Stop");
    EXPECT_NE(shown().back().text.find("Transaction error - Assignment for Group"),
              std::string::npos);
    EXPECT_EQ(assignmentCount(), 1);  // only the reserved record, as it was
    EXPECT_TRUE(stored(buffer().record.AssignNumber)->Person.empty());
    EXPECT_EQ(buffer().record.Name, "Inventory");
    EXPECT_EQ(buffer().record.GeneralMemo, "bring the lists");
    allow("INSERT");
    ASSERT_EQ(f->ok(), WindowResult::Completed);  // tried again, it goes through
    EXPECT_EQ(assignmentCount(), 3);
}

TEST_F(GroupAssignmentTest, CancelRemovesTheReservedRecordWithoutAQuestion) {
    const Long g = makeGroup({{"cora", 21}});
    auto f = openGroupForm(g);
    addReminder(buffer().record.AssignNumber, 3, "note");
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(assignmentCount(), 0);
    EXPECT_TRUE(remindersOf(1).empty());
}

TEST_F(GroupAssignmentTest, OkWaitsForNameGroupPriorityAndDueDate) {
    const Long g = makeGroup({{"cora", 21}});
    auto f = openGroupForm(g);
    using Field = GroupAssignmentForm::Field;
    EXPECT_TRUE(f->okEnabled());
    EXPECT_FALSE(f->missingField());
    EXPECT_EQ(f->missingText(), "");
    f->assignment().setName("");
    EXPECT_FALSE(f->okEnabled());
    EXPECT_EQ(f->missingField(), Field::Name);
    EXPECT_EQ(f->missingText(), "Type a name for the assignment.");
    f->assignment().setName("x");
    f->assignment().setPriority(0);
    EXPECT_FALSE(f->okEnabled());
    EXPECT_EQ(f->missingField(), Field::Priority);
    EXPECT_EQ(f->missingText(), "Choose a priority from 1 to 9.");
    f->assignment().setPriority(3);
    f->assignment().acceptDueDate(0);
    EXPECT_FALSE(f->okEnabled());
    EXPECT_EQ(f->missingField(), Field::DueDate);
    EXPECT_EQ(f->missingText(), "Type the date the assignment is due.");
}

// Two stations on one folder: one gives group assignments to three people, the other single
// ones through the usual numbering, at the same time. Every operation succeeds and no number is
// taken twice.
TEST_F(GroupAssignmentTest, TwoStationsGivingGroupAndSingleAssignmentsAtOnce) {
    const Long g = makeGroup({{"cora", 21}, {"dave", 22}, {"eve", 23}});
    // Every table the forms open exists before the race, as after a first start: creating one
    // takes the file's write lock, which the other station holds between its adds.
    for (TableId t : {TableId::People, TableId::Project, TableId::ProjAssgn, TableId::Reminder,
                      TableId::UserPref, TableId::UserAssgn, TableId::PeoUser})
        ASSERT_TRUE(store().create(t).ok()) << store::tableDef(t).label;
    shell::test::Station other(folder->path());
    other.start();
    other.session.GlobalUser = "bob";
    tp::test::openTables(*other.store, {TableId::Assignment});
    constexpr int kRounds = 15;
    // Losing the numbering race three times running asks whether to try again: yes, at both
    // stations, as often as the other one wins (a loaded machine can let it win many times).
    answers().assign(100 * kRounds, kRetry);
    other.prompter.answers.assign(100 * kRounds, kRetry);
    int singleFailures = 0;
    std::thread singles([&] {
        for (int i = 0; i < kRounds; ++i) {
            auto& b = other.session.buffers.of<Assignment>();
            b.clear();
            b.record.Name = "single";
            b.record.UserName = "bob";
            if (!shell::addNumbered(other.session, "NUMBER_KEY", &Assignment::AssignNumber, b))
                ++singleFailures;
        }
    });
    int groupFailures = 0;
    for (int i = 0; i < kRounds; ++i) {
        auto f = openGroupForm(g);
        if (f->ok() != WindowResult::Completed) ++groupFailures;
    }
    singles.join();
    EXPECT_EQ(groupFailures, 0);
    EXPECT_EQ(singleFailures, 0);
    EXPECT_EQ(assignmentCount(), kRounds * 3 + kRounds);
    std::set<Long> numbers;
    store::Cursor c(store::ReadOrder{TableId::Assignment, "NUMBER_KEY"});
    store().setToStart(c);
    store::StoredRow row;
    while (store().next(c, row).ok())
        numbers.insert(store::fromRow<Assignment>(row.row).AssignNumber);
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kRounds * 4));
}

}  // namespace
}  // namespace tp::assign
