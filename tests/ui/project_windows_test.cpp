// The project windows through the desktop program's own window table on the offscreen platform:
// the project form's Add Existing opens Look Forward (General) in select mode with its options,
// whose choice is added to the project's list; the form's Users button opens Users for Limited
// Project, whose Insert takes users from the multiple selection and whose Delete removes one.
// Modal windows are driven from inside the event loop they run.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "app/ui/desktop_windows.h"
#include "projects/ui/project_dialogs.h"
#include "shell/startup.h"
#include "shell/ui/main_frame.h"
#include "support/store_fixture.h"
#include "ui_fixture.h"

namespace tp::app::ui {
namespace {

using shell::RequestedAction;
using test::onNextModal;

class ProjectWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.session->GlobalUser = std::string(shell::kFirstUserName);
        ui.session->GlobalUserAccess = 2;
        tp::test::openTables(*ui.store, {store::TableId::Project, store::TableId::ProjAssgn,
                                         store::TableId::ProjUser, store::TableId::Assignment,
                                         store::TableId::Reminder});
        Project p{"Budget", 1, std::string(shell::kFirstUserName), "Limited", ""};
        const store::Error added = ui.store->add(p);
        ASSERT_TRUE(added.ok()) << added.describe();
        for (Long n : {1, 2}) {
            Assignment a;
            a.AssignNumber = n;
            a.Name = n == 1 ? "Call the bank" : "Write the report";
            a.Person = std::string(shell::kFirstUserName);
            a.UserName = a.Person;
            a.Priority = 3;
            a.DueDate = test::fixedToday() + 10 * n;  // not due now
            a.AssignedDate = test::fixedToday();
            a.RepeatType = "No Repeats";
            ASSERT_TRUE(ui.store->add(a).ok());
        }
    }

    // The project form on project 1, shown and active.
    std::unique_ptr<projects::ui::ProjectFormDialog> openForm() {
        auto& b = ui.session->buffers.of<Project>();
        b.clear();
        b.record.ProjNumber = 1;
        EXPECT_TRUE(ui.store->get("AUTONUMBER_KEY", b.record, &b.stamp, true).ok());
        auto form = std::make_unique<projects::ui::ProjectFormDialog>(
            *ui.session, shell::WindowRequest{RequestedAction::Change, b.stamp.pos},
            projects::ProjectFormServices{desktop.windows(), ruleTexts, {}});
        EXPECT_TRUE(form->start());
        EXPECT_TRUE(test::showActive(*form));
        return form;
    }

    int listed(const projects::ui::ProjectFormDialog& form) {
        return form.list()->model()->rowCount();
    }

    test::UiSession ui;
    shell::ui::MainFrame frame{ui.translator};
    assign::RuleTexts ruleTexts;
    DesktopWindows desktop{*ui.session, frame, assign::RuleTexts{}};
};

TEST_F(ProjectWindowsTest, AddExistingChoosesInLookForwardWithItsOptions) {
    auto form = openForm();
    ASSERT_EQ(listed(*form), 0);
    bool checked = false;
    onNextModal([&checked](QDialog& lookForward) {
        // The option row of Look Forward (General) is there, with no person entry.
        EXPECT_NE(lookForward.findChild<QCheckBox*>(QStringLiteral("secondary")), nullptr);
        EXPECT_NE(lookForward.findChild<QCheckBox*>(QStringLiteral("dueNow")), nullptr);
        auto* end = lookForward.findChild<QLineEdit*>(QStringLiteral("endDate"));
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(lookForward.findChild<QLineEdit*>(QStringLiteral("selector")), nullptr);
        auto* table = lookForward.findChild<QTableView*>(QStringLiteral("list"));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->rowCount(), 2);
        // An end date before the second assignment's due date leaves the first one only.
        end->setFocus();
        QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(end, QStringLiteral("2024-03-30"));
        QTest::keyClick(end, Qt::Key_Tab);  // the entry takes the date as it loses the focus
        EXPECT_EQ(table->model()->rowCount(), 1);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);  // Select is the default button
        checked = true;
    });
    form->findChild<QPushButton*>(QStringLiteral("addExisting"))->click();
    EXPECT_TRUE(checked);
    ASSERT_EQ(listed(*form), 1);
    EXPECT_EQ(form->presenter().rows().front().assignment.AssignNumber, 1);
    EXPECT_EQ(form->presenter().project().Name, "Budget");

    // Cancelled: nothing is added.
    onNextModal([](QDialog& lookForward) { lookForward.reject(); });
    form->findChild<QPushButton*>(QStringLiteral("addExisting"))->click();
    EXPECT_EQ(listed(*form), 1);
    form->reject();
}

TEST_F(ProjectWindowsTest, UsersOpensUsersForLimitedProject) {
    ProjUser listed{"Budget", 1, "bob"};
    ASSERT_TRUE(ui.store->add(listed).ok());
    auto form = openForm();
    auto* users = form->findChild<QPushButton*>(QStringLiteral("users"));
    ASSERT_TRUE(users->isEnabled());  // a Limited project, named, and a System Administrator
    bool checked = false;
    onNextModal([&checked](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Users for Limited Project"));
        auto* subject = dialog.findChild<QLineEdit*>(QStringLiteral("subject"));
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->text(), QStringLiteral("Budget"));
        EXPECT_TRUE(subject->isReadOnly());
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("users"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("bob"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Budget"));
        dialog.findChild<QPushButton*>(QStringLiteral("delete"))->click();
        EXPECT_EQ(list->topLevelItemCount(), 0);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        checked = true;
    });
    users->click();
    EXPECT_TRUE(checked);
    std::int64_t rows = -1;
    ASSERT_TRUE(ui.store->count(store::TableId::ProjUser, rows).ok());
    EXPECT_EQ(rows, 0);
    form->reject();
}

TEST_F(ProjectWindowsTest, ProjectsForAssignmentShowsTheAssignmentAndItsProjects) {
    ProjAssgn link{"Budget", 1, 2, std::string(shell::kFirstUserName)};
    ASSERT_TRUE(ui.store->add(link).ok());
    auto& a = ui.session->buffers.of<Assignment>();
    a.record.AssignNumber = 2;
    ASSERT_TRUE(ui.store->get("NUMBER_KEY", a.record, &a.stamp).ok());
    bool checked = false;
    onNextModal([&checked](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Projects for Assignment"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("assignmentName"));
        auto* person = dialog.findChild<QLineEdit*>(QStringLiteral("person"));
        ASSERT_TRUE(name && person);
        EXPECT_EQ(name->text(), QStringLiteral("Write the report"));
        EXPECT_EQ(person->text(), QString::fromLatin1(shell::kFirstUserName.data()));
        EXPECT_TRUE(name->isReadOnly());
        auto* table = dialog.findChild<QTableView*>(QStringLiteral("list"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("Budget"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        checked = true;
    });
    desktop.windows().run(shell::WindowId::AssignmentProjectList, *ui.session,
                          {RequestedAction::Change});
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tp::app::ui
