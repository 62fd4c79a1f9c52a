// The password window as a person uses it: both entries typed and Enter. Matching entries change
// the password (the user then logs in with it); differing ones keep the window open with the focus
// back on the first entry.
#include <QApplication>
#include <QLineEdit>

#include "shell/startup.h"
#include "shell/ui/change_password_dialog.h"
#include "store/crypto.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

class ChangePasswordTest : public ::testing::Test {
  protected:
    void SetUp() override { ui.session->GlobalUser = std::string(kFirstUserName); }

    // Types both entries into the window and presses Enter.
    void typeBoth(const QString& first, const QString& second) {
        ASSERT_TRUE(test::showActive(dialog));
        ASSERT_EQ(QApplication::focusWidget(), dialog.firstEdit());
        test::typeText(first);
        test::pressKey(Qt::Key_Tab);
        test::typeText(second);
        test::pressKey(Qt::Key_Return);
    }

    std::string storedHash() {
        User user;
        user.UserName = std::string(kFirstUserName);
        EXPECT_TRUE(ui.store->get("USERNAME_KEY", user).ok());
        return user.Password;
    }

    test::UiSession ui;
    ChangePasswordDialog dialog{*ui.session};
};

TEST_F(ChangePasswordTest, MatchingEntriesChangeThePassword) {
    ui.prompter.answers = {kOk};
    typeBoth("newpass1", "newpass1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(store::verifyPassword(storedHash(), "newpass1"));
}

TEST_F(ChangePasswordTest, DifferentEntriesKeepTheWindowOnTheFirstEntry) {
    typeBoth("newpass1", "newpass2");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.firstEdit());
    EXPECT_TRUE(store::verifyPassword(storedHash(), std::string(kFirstUserPassword)));
}

TEST_F(ChangePasswordTest, EntriesAreHiddenAndTenCharactersLong) {
    for (const QLineEdit* entry : {dialog.firstEdit(), dialog.secondEdit()}) {
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        EXPECT_EQ(entry->maxLength(), 10);
        EXPECT_FALSE(entry->toolTip().isEmpty());
    }
}

}  // namespace
}  // namespace tp::shell::ui
