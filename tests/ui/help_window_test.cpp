// F1 opens the help at the topic of the window that has the focus (the log-in window, the
// calendar, a child window inside the frame, the frame itself), the Help menu's items open the
// contents, the search and the page on using help, and the search field lists matching topics.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>

#include "shell/help.h"
#include "shell/ui/calendar_dialog.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/help_window.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "store/casefold.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

HelpBook englishBook() {
    std::string error;
    auto book = HelpBook::load(test::kResources / "help" / "en" / "TASKPILM.HLP", &error);
    if (!book) throw std::runtime_error("help file: " + error);
    return std::move(*book);
}

class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk = new HelpDesk(englishBook(), ui.translator, &frame);
        desk->connectTo(frame);
        ASSERT_TRUE(test::showActive(frame));
    }
    // The key of the topic shown, in small letters (keys match without regard to case).
    std::string shownKey() const {
        return desk->window() ? store::foldCase(desk->window()->currentKey()) : "(no window)";
    }

    test::UiSession ui;
    MainFrame frame{ui.translator};
    HelpDesk* desk = nullptr;  // owned by the frame
};

TEST_F(HelpTest, F1InTheLogInWindowOpensItsTopic) {
    LoginDialog login(*ui.session, &frame);
    login.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(test::showActive(login));
    test::pressKey(Qt::Key_F1);
    EXPECT_EQ(shownKey(), "~log_in");
    EXPECT_TRUE(desk->window()->isVisible());
    EXPECT_EQ(desk->window()->parentWidget(), &login) << "a modal window owns the help";
}

// Help asked from a dialog opens beside it rather than over it, Escape closes it, and it stays
// open (handed to the frame) when the dialog closes.
TEST_F(HelpTest, HelpOpensBesideTheDialogAndOutlivesIt) {
    auto login = std::make_unique<LoginDialog>(*ui.session, &frame);
    login->setWindowModality(Qt::ApplicationModal);
    login->move(40, 40);
    ASSERT_TRUE(test::showActive(*login));
    test::pressKey(Qt::Key_F1);
    ASSERT_TRUE(desk->window());
    const QRect caller = login->frameGeometry();
    const QRect help = desk->window()->geometry();
    EXPECT_FALSE(help.intersects(caller)) << "the help covers no part of the dialog";
    EXPECT_EQ(help.left(), caller.right() + 1);
    EXPECT_EQ(help.top(), caller.top());

    desk->window()->activateWindow();  // as a click on it would
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == desk->window(); }));
    test::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desk->window(); })) << "Escape closes the help";
    EXPECT_TRUE(login->isVisible()) << "and only the help";

    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    test::pressKey(Qt::Key_F1);
    ASSERT_TRUE(desk->window());
    login->reject();
    login.reset();
    ASSERT_TRUE(desk->window()) << "the help outlives the dialog";
    EXPECT_TRUE(desk->window()->isVisible());
    EXPECT_EQ(desk->window()->parentWidget(), &frame);
    EXPECT_EQ(shownKey(), "~log_in");
}

TEST_F(HelpTest, F1InTheCalendarOpensItsTopic) {
    CalendarDialog calendar(ui.translator, ui.prompter, ui.clock, &frame);
    ASSERT_TRUE(test::showActive(calendar));
    test::pressKey(Qt::Key_F1);
    EXPECT_EQ(shownKey(), "~popup");
}

TEST_F(HelpTest, F1InAChildWindowOpensTheChildsTopicNotTheFrames) {
    auto* child = new QLineEdit;
    setHelpKey(*child, "~Browse_People_Window");
    frame.addChildWindow(child);
    child->setFocus();
    test::pressKey(Qt::Key_F1);
    EXPECT_EQ(shownKey(), "~browse_people_window");
}

TEST_F(HelpTest, F1InTheFrameOpensTheMainWindowTopic) {
    frame.mdiArea()->setFocus();
    test::pressKey(Qt::Key_F1);
    EXPECT_EQ(shownKey(), store::foldCase(kMainFrameHelpKey));
}

TEST_F(HelpTest, HelpMenuItemsOpenContentsHowToAndSearch) {
    frame.action(frame::kHowToUseHelp)->trigger();
    EXPECT_EQ(shownKey(), store::foldCase(kHowToUseHelpKey));
    frame.action(frame::kHelpContents)->trigger();
    EXPECT_EQ(shownKey(), store::foldCase(kHelpContentsKey));
    frame.action(frame::kHelpSearch)->trigger();
    ASSERT_TRUE(test::showActive(*desk->window()));
    EXPECT_EQ(QApplication::focusWidget(), desk->window()->searchField());
}

TEST_F(HelpTest, SearchListsMatchingTopicsAndEnterOpensTheFirst) {
    HelpWindow* window = desk->startSearch();
    ASSERT_TRUE(test::showActive(*window));
    const int allTopics = window->topicList()->count();
    test::typeText("password");
    QListWidget* list = window->topicList();
    ASSERT_GT(list->count(), 0);
    EXPECT_LT(list->count(), allTopics);
    const QString first = list->item(0)->text();
    test::pressKey(Qt::Key_Return);
    EXPECT_TRUE(window->browser()->toPlainText().startsWith(first));
}

TEST_F(HelpTest, BackReturnsToTheTopicBefore) {
    HelpWindow* window = desk->showTopic("~POPUP");
    window->showTopic("~LOG_IN");
    QTest::mouseClick(window->findChild<QToolButton*>("back"), Qt::LeftButton);
    EXPECT_EQ(shownKey(), "~popup");
}

}  // namespace
}  // namespace tp::shell::ui
