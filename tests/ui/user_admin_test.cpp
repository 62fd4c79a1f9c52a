// User administration through the desktop program's own windows: the administrator opens Browse
// Users from the frame, inserts a user with a password and the right to give assignments to him,
// choosing that user in the multiple selection list; then logs out, the new user logs in, finds
// the administrators' items disabled and sees in the people he can assign to exactly whom the
// rules allow. Modal windows are driven from inside the event loop they run.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/ui/desktop_windows.h"
#include "shell/startup.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "store/crypto.h"
#include "ui_fixture.h"
#include "users/ui/user_dialogs.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::app::ui {
namespace {

using test::columnOf;
using test::onNextModal;
using test::pressKey;
using test::typeText;
namespace frame = shell::ui::frame;

// The button of the list's action with that English label.
QPushButton* actionButton(views::ui::ListWindow& list, std::string_view label) {
    const auto& actions = list.presenter().config().actions;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].label == label) return list.button(static_cast<int>(i));
    return nullptr;
}

class UserAdminTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A private person of the administrator's and a user nobody gave rights over.
        Person marta;
        marta.ShortName = "Marta";
        marta.PersonNumber = 2;
        marta.Type = "Private";
        marta.User = std::string(shell::kFirstUserName);
        ASSERT_TRUE(ui.store->add(marta).ok());
        ui.addUser("OSCAR", "oscar-pw", 0);
        Person oscar;
        oscar.ShortName = "OSCAR";
        oscar.PersonNumber = 3;
        oscar.Type = "User";
        oscar.User = "OSCAR";
        ASSERT_TRUE(ui.store->add(oscar).ok());
    }
    void TearDown() override { frame.mdiArea()->closeAllSubWindows(); }

    test::UiSession ui;
    shell::ui::MainFrame frame{ui.translator};
    DesktopWindows desktop{*ui.session, frame, assign::RuleTexts{}};
};

// The multiple selection list: the administrator's row tagged with a double-click, then OK.
void tagAdministrator(QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Browse Users - Multiple Select");
    auto* list = dialog.findChild<views::ui::ListWindow*>();
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> names = columnOf(*list, 1);
    const auto at = std::find(names.begin(), names.end(), std::string(shell::kFirstUserName));
    ASSERT_NE(at, names.end());
    const QModelIndex cell = list->pageModel()->index(static_cast<int>(at - names.begin()), 1);
    QWidget* viewport = list->table()->viewport();
    const QPoint point = list->table()->visualRect(cell).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    EXPECT_FALSE(list->pageModel()->index(cell.row(), 0).data().toString().isEmpty())
        << "the tag mark shows";
    QTest::mouseClick(actionButton(*list, "OK"), Qt::LeftButton);
}

// The user form: the General tab by keyboard, then the rights list by its button.
void fillUserForm(QDialog& dialog) {
    auto* form = qobject_cast<users::ui::UserDialog*>(&dialog);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form->userNameEntry());
    typeText("kim");
    pressKey(Qt::Key_Tab);
    typeText("Kowalski");
    pressKey(Qt::Key_Tab);
    typeText("Kim");
    pressKey(Qt::Key_Tab);
    typeText("Sales");
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->passwordEntry());
    typeText("kim-pass");
    pressKey(Qt::Key_Tab);
    typeText("kim-pass");
    form->tabs()->setCurrentIndex(1);
    onNextModal(tagAdministrator);
    QTest::mouseClick(form->listButton(users::RightsList::GivesTo, 0), Qt::LeftButton);
    ASSERT_EQ(form->listView(users::RightsList::GivesTo)->model()->rowCount(), 1);
    form->activateWindow();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
}

TEST_F(UserAdminTest, AnAdministratorAddsAUserWhoThenSeesOnlyWhatTheRulesAllow) {
    test::logInFirstUser(frame, *ui.session);
    ASSERT_FALSE(HasFatalFailure());
    desktop.connectFrame();
    ASSERT_TRUE(frame.action(frame::kAddEditUsers)->isEnabled());

    frame.action(frame::kAddEditUsers)->trigger();
    const QList<QMdiSubWindow*> children = frame.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    auto* users = qobject_cast<views::ui::ListWindow*>(children.front()->widget());
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(columnOf(*users),
              (std::vector<std::string>{std::string(shell::kFirstUserName), "OSCAR"}));
    onNextModal(fillUserForm);
    QTest::mouseClick(actionButton(*users, "Insert"), Qt::LeftButton);
    ASSERT_FALSE(HasFailure()) << (ui.prompter.shown.empty() ? "" : ui.prompter.shown.back().text);
    EXPECT_EQ(columnOf(*users),
              (std::vector<std::string>{std::string(shell::kFirstUserName), "KIM", "OSCAR"}));
    User kim;
    kim.UserName = "KIM";
    ASSERT_TRUE(ui.store->get("USERNAME_KEY", kim).ok());
    EXPECT_TRUE(store::verifyPassword(kim.Password, "kim-pass"));
    frame.mdiArea()->closeAllSubWindows();

    // Log out, and the new user logs in.
    test::logIn(frame, *ui.session, QStringLiteral("kim"), QStringLiteral("kim-pass"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ui.session->GlobalUser, "KIM");
    // The Users submenu holds Add/Edit Users and User Groups.
    for (std::string_view item : {frame::kSystemPreferences, frame::kUsersMenu})
        EXPECT_FALSE(frame.action(item)->isEnabled()) << item;
    EXPECT_TRUE(frame.action(frame::kUserPreferences)->isEnabled());

    std::vector<std::string> assignable;
    onNextModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<views::ui::ListWindow*>();
        ASSERT_NE(list, nullptr);
        assignable = columnOf(*list);
        dialog.reject();
    });
    desktop.windows().run(shell::WindowId::PeopleAssignable, *ui.session,
                          {shell::RequestedAction::Select});
    // His own entry and the administrator he was given; neither Oscar nor another's Private.
    EXPECT_EQ(assignable, (std::vector<std::string>{std::string(shell::kFirstUserName), "KIM"}));
}

}  // namespace
}  // namespace tp::app::ui
