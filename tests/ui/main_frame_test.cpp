// The main frame's menus and toolbar: every item in its menu with its translated text (French, so
// that an untranslated text shows), the toolbar's nine buttons with their tips and icons, which
// items work today, and mnemonics that do not clash within a menu.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>
#include <algorithm>

#include "shell/ui/frame_items.h"
#include "shell/ui/main_frame.h"
#include "ui_fixture.h"

namespace tp::shell::ui {
namespace {

// What the user sees of an action's text: without the mnemonic marks.
QString shownText(const QAction* action) {
    QString text = action->text();
    // A doubled ampersand is a literal one in Qt texts; it is parked in a placeholder character so
    // that removing the single marks leaves it. Example: "Save && &Quit" becomes "Save \x01
    // &Quit", then "Save \x01 Quit", then "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Expected texts come from the same translator the frame uses, so the tests check that the frame
// asks for a translation of each text, not the French words themselves.
QString translated(const Translator& translator, std::string_view english) {
    return QString::fromStdString(translator.translate(english));
}

// Where an item belongs; a menu is named by the item that opens it, so Users and Print Address
// Book appear both as items and as menus.
struct Placement {
    const char* menu;  // "" for a command on the menu bar itself
    const char* item;
};

// The frame's menus, written out here independently of the frame's own table.
const Placement kItems[] = {
    {"File", "System Preferences"},
    {"File", "Users"},
    {"Users", "Add/Edit  Users"},
    {"Users", "User Groups"},
    {"File", "User Preferences"},
    {"File", "Change Password"},
    {"File", "Print Setup"},
    {"File", "Export to dBase"},
    {"File", "Export to CSV"},
    {"File", "Check Data Files"},
    {"File", "Owner Password"},
    {"File", "Exit"},
    {"Assignments", "Assignments Due Now"},
    {"Assignments", "Current Reminders"},
    {"Assignments", "Unseen  Assignments"},
    {"Assignments", "Add Assignment (1 Person)"},
    {"Assignments", "Add Assignment (Group)"},
    {"Assignments", "Delete An Assignment"},
    {"Assignments", "Delete by Batch (Date)"},
    {"Assignments", "Delete by Batch (Person)"},
    {"People", "Add Person"},
    {"People", "Browse People"},
    {"People", "Anniversary Dates"},
    {"People", "Group Lists"},
    {"People", "Print Address Book"},
    {"Print Address Book", "By Short Name"},
    {"Print Address Book", "By Last Name"},
    {"Look Forward", "Look Forward General"},
    {"Look Forward", "Look Forward Person"},
    {"Look Forward", "Look Forward Group"},
    {"History", "History General"},
    {"History", "History Person"},
    {"History", "History Group"},
    {"", "Project"},
    {"", "Reports"},
    {"Help", "Contents"},
    {"Help", "Search for Help On..."},
    {"Help", "How to Use Help"},
    {"Help", "About TASKPILOT"},
};

// French is used so that an item the frame leaves untranslated differs from its translation; in
// English the two would be equal and the untranslated check could not fail.
class MainFrameFrench : public ::testing::Test {
  protected:
    test::UiSession ui{"fr_FR.UTF-8"};
    MainFrame frame{ui.translator};
};

TEST_F(MainFrameFrench, TitleAndEveryMenuItemShowTheirTranslation) {
    // The title is translated too, and the frame must carry an icon.
    EXPECT_EQ(frame.windowTitle(), "TASKPILOT Multi-utilisateur");
    EXPECT_FALSE(frame.windowIcon().isNull());
    QStringList bar;
    for (const QAction* action : frame.menuBar()->actions())
        bar << shownText(action);
    // The menu bar's order, with Projets and Rapports as commands on the bar itself rather than
    // menus.
    EXPECT_EQ(bar, QStringList({"Fichier", "Tâches", "Personnes", "Prévisions", "Historique",
                                "Projets", "Rapports", "Aide"}));
    for (const Placement& p : kItems) {
        SCOPED_TRACE(p.item);
        const QAction* item = frame.action(p.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(shownText(item), translated(ui.translator, p.item));
        EXPECT_NE(shownText(item), QString::fromUtf8(p.item)) << "shown untranslated";
        // An empty menu name means the item sits on the menu bar; otherwise the menu is reached
        // through the item that opens it, so a submenu's items are looked for in that submenu
        // only.
        const QWidget* container =
            *p.menu ? frame.action(p.menu)->menu() : static_cast<const QWidget*>(frame.menuBar());
        EXPECT_TRUE(container->actions().contains(item)) << "not in " << p.menu;
    }
}

TEST_F(MainFrameFrench, ToolbarHasNineButtonsWithTipsAndIcons) {
    const std::string_view tips[] = {"Add new assignment",     "View assignments due now",
                                     "View current reminders", "Add new person",
                                     "Browse people",          "Look Forward (General)",
                                     "Look Forward (Person)",  "History (General)",
                                     "History (Person)"};
    // The toolbar is found by its object name; the tips are listed in button order, and each must
    // be the translation of its English tip.
    const auto* toolbar = frame.findChild<QToolBar*>("toolbar");
    ASSERT_NE(toolbar, nullptr);
    const QList<QAction*> buttons = toolbar->actions();
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(std::size(tips)));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->toolTip(), translated(ui.translator, tips[i])) << tips[i];
        EXPECT_FALSE(buttons[i]->icon().isNull()) << tips[i];
    }
    // Buttons that act as a menu item are that item; the person views are actions of their own.
    EXPECT_EQ(buttons[0], frame.action(frame::kAddAssignmentPerson));
    EXPECT_EQ(buttons[4], frame.action(frame::kBrowsePeople));
    // Look Forward (Person) on the toolbar is a separate action from the menu's, so a handler
    // connected to the menu item does not reach that button.
    EXPECT_NE(buttons[6], frame.action(frame::kLookForwardPerson));
    EXPECT_EQ(buttons[6], frame.action(frame::kTipLookForwardPerson));
    EXPECT_EQ(buttons[8], frame.action(frame::kTipHistoryPerson));
}

// With no handler connected, only Exit, Print Setup and About are enabled; every other plain item
// stays disabled until something connects to it.
TEST_F(MainFrameFrench, OnlyConnectedItemsAreEnabled) {
    const std::string_view connected[] = {frame::kExit, frame::kPrintSetup, frame::kAbout};
    for (const Placement& p : kItems) {
        const QAction* item = frame.action(p.item);
        // Items that open a submenu are skipped; they take no handler.
        if (item->menu()) continue;
        const bool expected =
            std::find(std::begin(connected), std::end(connected), p.item) != std::end(connected);
        EXPECT_EQ(item->isEnabled(), expected) << p.item;
    }
    // connectAction returns true and enables an ordinary item; it returns false for a menu and for
    // a name the frame does not know.
    EXPECT_TRUE(frame.connectAction(frame::kAddPerson, [] {}));
    EXPECT_TRUE(frame.action(frame::kAddPerson)->isEnabled());
    EXPECT_FALSE(frame.connectAction(frame::kUsersMenu, [] {})) << "a menu takes no handler";
    EXPECT_FALSE(frame.connectAction("No such item", [] {}));
}

// Print Setup sets up page and printer; it is not the print dialog, which would offer to print.
TEST_F(MainFrameFrench, PrintSetupOpensThePageSetUp) {
    ASSERT_TRUE(test::showActive(frame));
    QString opened;
    // Runs on the next modal dialog: it records the dialog's Qt class name and rejects it, so the
    // modal loop ends and the trigger returns.
    test::onNextModal([&](QDialog& dialog) {
        opened = QString::fromLatin1(dialog.metaObject()->className());
        dialog.reject();
    });
    frame.action(frame::kPrintSetup)->trigger();
    EXPECT_EQ(opened, "QPageSetupDialog");
}

// Browse People on the toolbar is the menu's own action, so one connection serves both: two
// triggers, two runs.
TEST_F(MainFrameFrench, ConnectedHandlerRunsFromMenuAndToolbar) {
    int runs = 0;
    frame.connectAction(frame::kBrowsePeople, [&runs] { ++runs; });
    frame.action(frame::kBrowsePeople)->trigger();
    const auto* toolbar = frame.findChild<QToolBar*>("toolbar");
    toolbar->actions()[4]->trigger();
    EXPECT_EQ(runs, 2);
}

// Administrator items need both a handler and administrator mode. System Preferences is connected
// yet disabled until setAdministrator(true); the Users menu, which takes no handler, is enabled by
// the mode alone; Export to dBase, never connected, stays disabled.
TEST_F(MainFrameFrench, AdministratorItemsNeedAdministratorModeEvenWhenConnected) {
    frame.connectAction(frame::kSystemPreferences, [] {});
    EXPECT_FALSE(frame.action(frame::kSystemPreferences)->isEnabled());
    EXPECT_FALSE(frame.action(frame::kUsersMenu)->isEnabled());
    frame.setAdministrator(true);
    EXPECT_TRUE(frame.action(frame::kSystemPreferences)->isEnabled());
    EXPECT_TRUE(frame.action(frame::kUsersMenu)->isEnabled());
    EXPECT_FALSE(frame.action(frame::kExportToDBase)->isEnabled()) << "no window yet";
}

TEST_F(MainFrameFrench, MnemonicsDifferWithinEachMenu) {
    // Mnemonics are compared within each container: the menu bar, each top-level menu, and the two
    // submenus, which are not on the bar.
    QList<const QWidget*> containers = {frame.menuBar()};
    for (const QAction* action : frame.menuBar()->actions())
        if (action->menu()) containers << action->menu();
    containers << frame.action(frame::kUsersMenu)->menu()
               << frame.action(frame::kAddressBookMenu)->menu();
    for (const QWidget* container : containers) {
        QSet<QChar> keys;
        for (const QAction* action : container->actions()) {
            if (action->isSeparator()) continue;
            const QString text = action->text();
            // The first ampersand followed by anything but another ampersand marks the mnemonic;
            // every item other than a separator must have one.
            const qsizetype mark = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            ASSERT_GE(mark, 0) << text.toStdString();
            // Lower-cased, so &F and &f count as the same key.
            const QChar key = text[mark + 1].toLower();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString();
            keys.insert(key);
        }
    }
}

// In English the frame shows the source texts unchanged, so their double blanks must survive;
// kItems uses the same texts as translation keys.
TEST(MainFrame, EnglishTextsKeepTheirDoubleBlanks) {
    test::UiSession ui;
    MainFrame frame(ui.translator);
    EXPECT_EQ(frame.windowTitle(), "TASKPILOT Multi-User");
    EXPECT_EQ(shownText(frame.action(frame::kAddEditUsers)), "Add/Edit  Users");
    EXPECT_EQ(shownText(frame.action(frame::kUnseenAssignments)), "Unseen  Assignments");
}

}  // namespace
}  // namespace tp::shell::ui
