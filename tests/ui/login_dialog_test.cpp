// The log-in window as a person uses it: user name, Tab, password, Enter. A good log-in shows the
// user in the frame and enables the administrator items only for a System Administrator; a wrong
// password keeps the window open with the password selected for typing again.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "shell/startup.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

using test::pressKey;
using test::typeText;

// The frame's administrator-only items; the level test expects each of them disabled before log-in
// and, after it, enabled exactly when the level is an administrator's.
constexpr std::string_view kAdminItems[] = {frame::kSystemPreferences, frame::kUsersMenu,
                                            frame::kExportToDBase,     frame::kExportToCsv,
                                            frame::kCheckDataFiles,    frame::kOwnerPassword,
                                            frame::kDeleteByDate,      frame::kDeleteByPerson};

// Logs in through the keyboard; the dialog's result (Accepted when the log-in succeeded).
int logInByKeyboard(Session& session, MainFrame& frame, const QString& user,
                    const QString& password) {
    // The frame is the dialog's parent; focus is checked before each typing step, so a change in
    // the dialog's tab order fails here rather than typing into the wrong entry.
    LoginDialog dialog(session, &frame);
    EXPECT_TRUE(test::showActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.userNameEdit());
    typeText(user);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.passwordEdit());
    typeText(password);
    pressKey(Qt::Key_Return);
    // Read once Return has been handled; a refused log-in leaves the window open and the result
    // not Accepted.
    return dialog.result();
}

// One row of the level test: the user's access level and whether that level must enable the
// administrator items.
struct AccessCase {
    Byte level;
    bool administrator;
};

class LoginAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(LoginAccess, KeyboardLogInShowsTheUserAndSetsTheAdministratorItems) {
    test::UiSession ui;
    ui.addUser("CLERK", "secret7", GetParam().level);
    MainFrame frame(ui.translator);
    for (std::string_view item : kAdminItems)
        frame.connectAction(item, [] {});  // as their windows will
    ASSERT_TRUE(test::showActive(frame));
    for (std::string_view item : kAdminItems)
        EXPECT_FALSE(frame.action(item)->isEnabled()) << item << " before log-in";

    // The user was added as CLERK but is typed as clerk; the log-in must still be accepted, and
    // the frame then shows the stored upper-case name.
    ASSERT_EQ(logInByKeyboard(*ui.session, frame, "clerk", "secret7"), QDialog::Accepted);
    showLoggedIn(frame, *ui.session);

    EXPECT_EQ(frame.shownUser(), "CLERK");
    for (std::string_view item : kAdminItems)
        EXPECT_EQ(frame.action(item)->isEnabled(), GetParam().administrator) << item;
    EXPECT_TRUE(ui.prompter.shown.empty());
}

// Levels 0 and 1 must leave the administrator items disabled and level 2 must enable them; the
// name function turns a case into a test name such as Level2.
INSTANTIATE_TEST_SUITE_P(Levels, LoginAccess,
                         ::testing::Values(AccessCase{0, false}, AccessCase{1, false},
                                           AccessCase{2, true}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// With no user added, the first user and password from startup must log in and put the frame in
// administrator mode.
TEST(LoginDialog, FirstUserOfANewInstallationLogsIn) {
    test::UiSession ui;
    MainFrame frame(ui.translator);
    ASSERT_TRUE(test::showActive(frame));
    ASSERT_EQ(logInByKeyboard(*ui.session, frame, QString::fromUtf8(kFirstUserName),
                              QString::fromUtf8(kFirstUserPassword)),
              QDialog::Accepted);
    showLoggedIn(frame, *ui.session);
    EXPECT_EQ(frame.shownUser(), QString::fromUtf8(kFirstUserName));
    EXPECT_TRUE(frame.administrator());
}

// Return with a wrong password must not close the dialog: one message is shown, focus goes back to
// the password and its whole text is selected, so typing again replaces it.
TEST(LoginDialog, WrongPasswordKeepsTheWindowWithThePasswordSelected) {
    test::UiSession ui;
    MainFrame frame(ui.translator);
    LoginDialog dialog(*ui.session, &frame);
    ASSERT_TRUE(test::showActive(dialog));
    typeText(QString::fromUtf8(kFirstUserName));
    pressKey(Qt::Key_Tab);
    typeText("wrong");
    pressKey(Qt::Key_Return);

    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text, "Incorrect password. Try again");
    EXPECT_EQ(QApplication::focusWidget(), dialog.passwordEdit());
    EXPECT_EQ(dialog.passwordEdit()->selectedText(), "wrong");
}

TEST(LoginDialog, EntriesHideThePasswordAndKeepTheirWidths) {
    test::UiSession ui;
    LoginDialog dialog(*ui.session);
    // QLineEdit drops characters past maxLength, so a user name over 15 or a password over 10
    // characters cannot be typed.
    EXPECT_EQ(dialog.userNameEdit()->maxLength(), 15);
    EXPECT_EQ(dialog.passwordEdit()->maxLength(), 10);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
}

// Escape closes the dialog as rejected and the presenter as cancelled; the typed name must not
// become the session's user.
TEST(LoginDialog, EscapeCancels) {
    test::UiSession ui;
    LoginDialog dialog(*ui.session);
    ASSERT_TRUE(test::showActive(dialog));
    typeText("CLERK");
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.presenter().result(), WindowResult::Cancelled);
    EXPECT_TRUE(ui.session->GlobalUser.empty());
}

}  // namespace
}  // namespace tp::shell::ui
