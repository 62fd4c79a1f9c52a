// The session is built the way the program builds it at start; only the owner key derivation is
// the cheap one of the store tests, and the clock is fixed.
#include "ui_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "shell/startup.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "store/crypto.h"
#include "support/store_fixture.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::test {

Long fixedToday() {
    return dayNumber(2024, 3, 15);
}

// The initializers run in declaration order: home comes before settings, which loads from home's
// path; the clock stands at 10 hours into the fixed day.
UiSession::UiSession(std::string_view locale)
    : settings(shell::Settings::load(home.path())),
      translator(kResources / "translations", locale),
      clock(LocalMoment{fixedToday(), 10 * kHundredthsPerHour}) {
    const shell::LanguageChoice choice = shell::chooseLanguage(translator, settings.language());
    EXPECT_EQ(choice.error, shell::kTranslatorOk) << choice.errorText;
    // The warnings use the prompter and the translator, both already built as members declared
    // earlier.
    warnings = std::make_unique<shell::StandardWarnings>(prompter, translator);
    // The data folder must exist before the store connects to it.
    std::filesystem::create_directories(settings.dataFolder());
    store::Error error;
    store = store::Store::connect(testOptions(settings.dataFolder()), error);
    EXPECT_TRUE(store) << error.describe();
    opener = std::make_unique<shell::OpenRoutine>(*store, *warnings, prompter, translator);
    session = std::make_unique<shell::Session>(
        shell::SessionServices{*store, translator, prompter, *warnings, *opener, settings, clock},
        home.path());
    session->languageFile = choice.languageFile;
    // Runs the program's own start-up steps; neither may end the start-up, and no message may be
    // shown during them.
    shell::Startup startup(*session);
    EXPECT_FALSE(startup.openTables().ended);
    EXPECT_FALSE(startup.prepareUsers().ended);
    EXPECT_TRUE(prompter.shown.empty());
}

void UiSession::addUser(std::string_view name, std::string_view password, Byte accessLevel) {
    User user;
    user.UserName = std::string(name);
    // Only the hash of the password is stored, and this is what log-in checks against.
    user.Password = store::hashPassword(password);
    user.AccessLevel = accessLevel;
    const store::Error error = store->add(user);
    EXPECT_TRUE(error.ok()) << error.describe();
}

::testing::AssertionResult showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // QWindow::isActive() is already true for a dialog while its parent still has the focus, so
    // wait for the application's own idea of the active window.
    if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == window.window(); }))
        return ::testing::AssertionFailure() << "window did not become active";
    return ::testing::AssertionSuccess();
}

void typeText(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void pressKey(int key) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
}

namespace {
// 500 tries of 10 ms each give a new modal window about five seconds to appear.
constexpr int kAttempts = 500;  // of 10 ms each, for a modal window to open
}  // namespace

void onNextModal(std::function<void(QDialog&)> steps) {
    // The modal window already open when the steps are registered is remembered, so it is not
    // taken for the next one.
    QWidget* below = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, below, tries, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window counts as opened only when it is a new modal widget and also the active window,
        // so typed keys reach it.
        const bool open = modal && modal != below && QApplication::activeWindow() == modal;
        // Returns and polls again until the window opens or the 500th try, which falls through to
        // report the failure.
        if (!open && ++*tries < kAttempts) return;
        timer->stop();
        // deleteLater, because the timer is deleted while its own timeout slot is still running.
        timer->deleteLater();
        // The QPointer turns null if the steps delete the dialog, which the wait below allows for.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        if (!open || !dialog) {
            ADD_FAILURE() << "no modal dialog opened";
            return;
        }
        steps(*dialog);
        // A list window closes from the event loop, just after its last action.
        if (!QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 2000)) {
            ADD_FAILURE() << dialog->windowTitle().toStdString() << " was left open";
            // Rejecting ends the dialog's exec, so the test goes on instead of hanging.
            dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

void logIn(shell::ui::MainFrame& frame, shell::Session& session, const QString& name,
           const QString& password) {
    ASSERT_TRUE(showActive(frame));
    shell::ui::LoginDialog login(session, &frame);
    ASSERT_TRUE(showActive(login));
    typeText(name);
    pressKey(Qt::Key_Tab);
    typeText(password);
    pressKey(Qt::Key_Return);
    // Return in the password field must have accepted the log-in window.
    ASSERT_EQ(login.result(), QDialog::Accepted);
    shell::ui::showLoggedIn(frame, session);
    ASSERT_TRUE(showActive(frame));
}

void logInFirstUser(shell::ui::MainFrame& frame, shell::Session& session) {
    logIn(frame, session, QString::fromLatin1(shell::kFirstUserName.data()),
          QString::fromLatin1(shell::kFirstUserPassword.data()));
}

views::ui::ListWindow* activeList(shell::ui::MainFrame& frame) {
    QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
    // When no subwindow is active, the first in the list is used; value(0) gives null for an empty
    // list.
    if (!sub) sub = frame.mdiArea()->subWindowList().value(0);
    return sub ? qobject_cast<views::ui::ListWindow*>(sub->widget()) : nullptr;
}

std::vector<std::string> columnOf(const views::ui::ListWindow& list, int column) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.pageModel()->rowCount(); ++row)
        rows.push_back(list.pageModel()->index(row, column).data().toString().toStdString());
    return rows;
}

}  // namespace tp::test
