// The frame's menus and toolbar are built from two tables in the order they appear. Mnemonics are
// chosen from the translated texts (the first letter or digit not yet taken in the same menu), so
// that every language gets working Alt keys without marks in the translation files.
#include "shell/ui/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <iterator>
#include <vector>

#include "shell/help.h"
#include "shell/ui/about_dialog.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"
#include "users/access.h"

namespace tp::shell::ui {

namespace {

using namespace frame;

// How build() reads each row: Menu starts a new top-level menu and makes it current, SubMenu opens
// a menu inside that top menu, EndSubMenu returns to the top menu, and BarCommand puts a plain
// action straight on the menu bar. Submenus nest one level only, because EndSubMenu always goes
// back to the top menu.
enum class Kind { Menu, SubMenu, EndSubMenu, Item, Separator, BarCommand };
constexpr bool kAdmin = true;

// One row of the menu table. The text is the English name: it keys items_, becomes the object name
// and is what retranslate() translates. Separator and EndSubMenu rows carry no text.
struct MenuEntry {
    Kind kind;
    std::string_view text = {};
    bool admin = false;
    int shortcut = 0;  // a QKeyCombination::toCombined() value; 0 for none
};

// Turns a key combination into an int so that it can sit in a constexpr table; build() turns it
// back with QKeySequence(int).
constexpr int key(QKeyCombination combination) {
    return combination.toCombined();
}

// Rows go into the latest Menu until the next Menu, so order decides placement, and it also
// decides mnemonics, since retranslate() hands letters to earlier items first. The first row must
// be a Menu, because build() starts with no current menu. The admin flag on the Users SubMenu
// disables the submenu's own action, while its two items carry no flag of their own.
constexpr MenuEntry kMenus[] = {
    {Kind::Menu, kFileMenu},
    {Kind::Item, kSystemPreferences, kAdmin},
    {Kind::SubMenu, kUsersMenu, kAdmin},
    {Kind::Item, kAddEditUsers},
    {Kind::Item, kUserGroups},
    {Kind::EndSubMenu},
    {Kind::Item, kUserPreferences},
    {Kind::Item, kChangePassword},
    {Kind::Item, kPrintSetup},
    {Kind::Item, kExportToDBase, kAdmin},
    {Kind::Item, kExportToCsv, kAdmin},
    {Kind::Item, kExportToCalendar},
    {Kind::Item, kCheckDataFiles, kAdmin},
    {Kind::Item, kOwnerPassword, kAdmin},
    {Kind::Separator},
    {Kind::Item, kExit, false, key(Qt::CTRL | Qt::Key_Q)},
    {Kind::Menu, kAssignmentsMenu},
    {Kind::Item, kAssignmentsDueNow, false, key(Qt::CTRL | Qt::Key_D)},
    {Kind::Item, kCurrentReminders, false, key(Qt::CTRL | Qt::Key_R)},
    {Kind::Item, kUnseenAssignments, false, key(Qt::CTRL | Qt::Key_U)},
    {Kind::Separator},
    {Kind::Item, kAddAssignmentPerson, false, key(Qt::CTRL | Qt::Key_N)},
    {Kind::Item, kAddAssignmentGroup, false, key(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
    {Kind::Separator},
    {Kind::Item, kDeleteAnAssignment},
    {Kind::Item, kDeleteByDate, kAdmin},
    {Kind::Item, kDeleteByPerson, kAdmin},
    {Kind::Menu, kPeopleMenu},
    {Kind::Item, kAddPerson, false, key(Qt::CTRL | Qt::Key_P)},
    {Kind::Item, kBrowsePeople, false, key(Qt::CTRL | Qt::Key_B)},
    {Kind::Item, kAnniversaryDates},
    {Kind::Separator},
    {Kind::Item, kGroupLists},
    {Kind::Separator},
    {Kind::SubMenu, kAddressBookMenu},
    {Kind::Item, kByShortName},
    {Kind::Item, kByLastName},
    {Kind::EndSubMenu},
    {Kind::Menu, kLookForwardMenu},
    {Kind::Item, kLookForwardGeneral},
    {Kind::Item, kLookForwardPerson},
    {Kind::Item, kLookForwardGroup},
    {Kind::Menu, kHistoryMenu},
    {Kind::Item, kHistoryGeneral},
    {Kind::Item, kHistoryPerson},
    {Kind::Item, kHistoryGroup},
    {Kind::BarCommand, kProjects},
    {Kind::BarCommand, kReports},
    {Kind::Menu, kHelpMenu},
    {Kind::Item, kHelpContents},
    {Kind::Item, kHelpSearch},
    {Kind::Item, kHowToUseHelp},
    {Kind::Separator},
    {Kind::Item, kAbout},
};

// A toolbar button either shares the action of the named menu item (one enabled state, handler and
// shortcut for both) or, with an empty item, gets its own action keyed by its tip text.
struct ToolEntry {
    IconId icon;
    std::string_view tip;
    std::string_view item;  // the menu item the button acts as; empty: an action of its own
};

// Each non-empty item must name a row of kMenus: build() looks it up with items_.at, which throws
// for an unknown name.
constexpr ToolEntry kTools[] = {
    {IconId::AddAssignment, kTipAddAssignment, kAddAssignmentPerson},
    {IconId::DueNow, kTipDueNow, kAssignmentsDueNow},
    {IconId::Reminders, kTipReminders, kCurrentReminders},
    {IconId::AddPerson, kTipAddPerson, kAddPerson},
    {IconId::BrowsePeople, kTipBrowsePeople, kBrowsePeople},
    {IconId::LookForwardGeneral, kTipLookForwardGeneral, kLookForwardGeneral},
    {IconId::LookForwardPerson, kTipLookForwardPerson, {}},
    {IconId::HistoryGeneral, kTipHistoryGeneral, kHistoryGeneral},
    {IconId::HistoryPerson, kTipHistoryPerson, {}},
};

struct NavigationEntry {
    NavigationButton button;
    IconId icon;
    std::string_view tip;
};

// Toolbar order follows this table, while navigation_ is indexed by the button's enum value, so a
// slot is filled only for a button that appears here.
constexpr NavigationEntry kNavigation[] = {
    {NavigationButton::LastPage, IconId::LastPage, kTipLastPage},
    {NavigationButton::FirstPage, IconId::FirstPage, kTipFirstPage},
    {NavigationButton::NextPage, IconId::NextPage, kTipNextPage},
    {NavigationButton::PriorPage, IconId::PriorPage, kTipPriorPage},
    {NavigationButton::NextRecord, IconId::NextRecord, kTipNextRecord},
    {NavigationButton::PriorRecord, IconId::PriorRecord, kTipPriorRecord},
    {NavigationButton::Insert, IconId::InsertRecord, kTipInsertRecord},
    {NavigationButton::Change, IconId::ChangeRecord, kTipChangeRecord},
    {NavigationButton::Delete, IconId::DeleteRecord, kTipDeleteRecord},
    {NavigationButton::Help, IconId::Help, kTipHelp},
};
// This checks the count only: each button must still appear exactly once for every slot of
// navigation_ to be filled.
static_assert(std::size(kNavigation) == kNavigationButtons);

// The text with its "&" doubled and a mnemonic mark before the first letter or digit whose key is
// not in `taken`; that key is then taken. Without a free key the text gets no mark.
QString withMnemonic(const QString& text, QSet<QChar>& taken) {
    QString out;
    bool marked = false;
    for (const QChar c : text) {
        // Keys are compared in lower case, so "F" and "f" are one key. Example: "File" with
        // nothing taken gives "&File" and takes f; "Find" next in the same menu then gives
        // "F&ind".
        if (!marked && c.isLetterOrNumber() && !taken.contains(c.toLower())) {
            taken.insert(c.toLower());
            out += QLatin1Char('&');
            marked = true;
        }
        // A literal ampersand is doubled so that it shows instead of marking a key: "Q&A" with
        // nothing taken becomes "&Q&&A".
        out += c == QLatin1Char('&') ? QStringLiteral("&&") : QString(c);
    }
    return out;
}

}  // namespace

// The order matters: the items must exist before connectAction can find Exit, Print Setup and
// About. retranslate() comes last because every action is created with an empty text and gets its
// words only there.
MainFrame::MainFrame(const Translator& translator, QWidget* parent)
    : QMainWindow(parent), translator_(translator), printer_(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("MainFrame"));
    setHelpKey(*this, kMainFrameHelpKey);
    setWindowIcon(icon(IconId::Logo));
    // With the toolbars fixed and their toggle actions hidden, the frame offers no right-click
    // menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    user_ = new QLabel(this);
    user_->setObjectName(QStringLiteral("userName"));
    // The user's name is a permanent widget at the right of the status line, which temporary
    // status messages do not cover; the due notice is an ordinary widget.
    statusBar()->addPermanentWidget(user_);
    due_ = new QLabel(this);
    due_->setObjectName(QStringLiteral("dueNotice"));
    statusBar()->addWidget(due_);
    build();
    buildNavigation();
    // The signal also comes with no window when the last child closes, and then every navigation
    // button is disabled.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { updateNavigation(); });
    connectAction(kExit, [this] { close(); });
    connectAction(kPrintSetup, [this] { printSetup(); });
    connectAction(kAbout, [this] { about(); });
    retranslate();
    resize(960, 660);
}

MainFrame::~MainFrame() = default;

// The entry is found or made by its English text. std::map nodes never move, so the reference
// returned here, and the one the triggered lambda keeps, stay valid while items are added. Menus
// get no triggered handler; updateEnabled() leaves an item with no handler disabled until
// connectAction.
MainFrame::Item& MainFrame::addItem(QAction* action, std::string_view english, QWidget* container,
                                    bool admin, bool menu) {
    action->setObjectName(toQString(english));
    Item& item = items_[std::string(english)];
    item.action = action;
    item.english = english;
    item.container = container;
    item.admin = admin;
    item.menu = menu;
    if (!menu) {
        // The handler is read at click time, so a handler set later by connectAction takes effect
        // without a new connection.
        connect(action, &QAction::triggered, this, [&item] {
            if (item.handler) item.handler();
        });
    }
    updateEnabled(item);
    return item;
}

void MainFrame::build() {
    QMenuBar* bar = menuBar();
    QMenu* top = nullptr;
    QMenu* current = nullptr;
    for (const MenuEntry& entry : kMenus) {
        switch (entry.kind) {
            case Kind::Menu:
                top = current = bar->addMenu(QString());
                current->setObjectName(toQString(entry.text));
                addItem(current->menuAction(), entry.text, bar, entry.admin, true);
                break;
            case Kind::SubMenu:
                // A submenu always hangs from the top menu, so a SubMenu row never nests inside
                // another submenu.
                current = top->addMenu(QString());
                current->setObjectName(toQString(entry.text));
                addItem(current->menuAction(), entry.text, top, entry.admin, true);
                break;
            case Kind::EndSubMenu:
                current = top;
                break;
            case Kind::Separator:
                current->addSeparator();
                break;
            case Kind::Item: {
                QAction* action = current->addAction(QString());
                if (entry.shortcut) action->setShortcut(QKeySequence(entry.shortcut));
                addItem(action, entry.text, current, entry.admin, false);
                break;
            }
            case Kind::BarCommand:
                // Bar commands share the bar as their container, so their mnemonics are chosen
                // together with the titles of the top-level menus.
                addItem(bar->addAction(QString()), entry.text, bar, entry.admin, false);
                break;
        }
    }

    QToolBar* tools = addToolBar(QString());
    tools->setObjectName(QStringLiteral("toolbar"));
    tools->setIconSize(QSize(24, 24));
    tools->setMovable(false);
    // Hiding the toggle action keeps the user from hiding the toolbar.
    tools->toggleViewAction()->setVisible(false);
    for (const ToolEntry& entry : kTools) {
        QAction* action = nullptr;
        if (entry.item.empty()) {
            action = new QAction(this);
            // Using the tip as the English name makes english equal tip, which is how
            // retranslate() recognises a toolbar-only action and leaves its text without a
            // mnemonic.
            addItem(action, entry.tip, tools, false, false).tip = entry.tip;
        } else {
            // The shared menu action gets the tip and the icon, so the button and the menu item
            // show one enabled state and run one handler.
            Item& shared = items_.at(std::string(entry.item));
            shared.tip = entry.tip;
            action = shared.action;
        }
        action->setIcon(icon(entry.icon));
        tools->addAction(action);
    }
}

void MainFrame::buildNavigation() {
    QToolBar* tools = addToolBar(QString());
    tools->setObjectName(QStringLiteral("navigationBar"));
    tools->setIconSize(QSize(24, 24));
    tools->setMovable(false);
    tools->toggleViewAction()->setVisible(false);
    for (const NavigationEntry& entry : kNavigation) {
        // Navigation actions are not in items_: connectAction cannot reach them, and only
        // updateNavigation() enables them.
        QAction* action = tools->addAction(icon(entry.icon), QString());
        action->setObjectName(toQString(entry.tip));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, button = entry.button] {
            if (NavigationTarget* target = navigationTarget()) target->navigate(button);
        });
        navigation_[static_cast<std::size_t>(entry.button)] = action;
    }
}

NavigationTarget* MainFrame::navigationTarget() const {
    // The current child stays current while a modal window or another program has the focus.
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    // The list window itself must derive from NavigationTarget; any other widget, or no current
    // child, gives null.
    return sub ? dynamic_cast<NavigationTarget*>(sub->widget()) : nullptr;
}

void MainFrame::updateNavigation() {
    const NavigationTarget* target = navigationTarget();
    for (const NavigationEntry& entry : kNavigation)
        navigationAction(entry.button)
            ->setEnabled(target && target->navigationEnabled(entry.button));
}

QAction* MainFrame::navigationAction(NavigationButton button) const {
    return navigation_[static_cast<std::size_t>(button)];
}

void MainFrame::retranslate() {
    setWindowTitle(toQString(translator_.translate(kTitle)));
    for (const NavigationEntry& entry : kNavigation) {
        const QString tip = toQString(translator_.translate(entry.tip));
        navigationAction(entry.button)->setText(tip);
        navigationAction(entry.button)->setToolTip(tip);
    }
    // There is one set of taken keys per container, so mnemonics are unique within each menu or
    // bar but may repeat across them.
    std::map<QWidget*, QSet<QChar>> taken;
    // Items in the order they were built, so that mnemonics go to the first items of each menu.
    std::vector<Item*> ordered;
    for (auto& [name, item] : items_)
        ordered.push_back(&item);
    const auto position = [](const Item* item) {
        const QList<QAction*> actions = item->container->actions();
        return actions.indexOf(item->action);
    };
    // Items are grouped by container pointer, then sorted by their place in that container. The
    // order between containers does not matter, since each has its own taken set. Example: if one
    // menu holds "Print" and then "Preferences", Print gets P and Preferences gets r.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Item* a, const Item* b) {
        return a->container == b->container ? position(a) < position(b)
                                            : a->container < b->container;
    });
    for (Item* item : ordered) {
        const QString text = toQString(translator_.translate(item->english));
        // The two names are equal only for toolbar-only actions, so those get plain text.
        const bool toolbarOnly = item->english == item->tip;
        item->action->setText(toolbarOnly ? text : withMnemonic(text, taken[item->container]));
        if (!item->tip.empty())
            item->action->setToolTip(toQString(translator_.translate(item->tip)));
    }
}

QAction* MainFrame::action(std::string_view name) const {
    // The std::less<> comparator lets a string_view be looked up without first building a
    // std::string.
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.action;
}

bool MainFrame::connectAction(std::string_view name, std::function<void()> handler) {
    const auto found = items_.find(name);
    // A menu's action opens its menu and has no triggered connection, so a handler for it would
    // never run.
    if (found == items_.end() || found->second.menu) return false;
    found->second.handler = std::move(handler);
    updateEnabled(found->second);
    return true;
}

// Every item is checked again, including those connected after the last change.
void MainFrame::setAdministrator(bool administrator) {
    administrator_ = administrator;
    for (auto& [name, item] : items_)
        updateEnabled(item);
}

void MainFrame::updateEnabled(Item& item) {
    // Enabled means allowed and either a menu or connected. Example: out of administrator mode,
    // the Users submenu stays disabled; Exit is enabled once its handler is set.
    const bool allowed = !item.admin || administrator_;
    item.action->setEnabled(allowed && (item.menu || item.handler));
}

void MainFrame::showUser(std::string_view userName) {
    user_->setText(toQString(userName));
}

QString MainFrame::shownUser() const {
    return user_->text();
}

void MainFrame::showDueNotice(std::string_view text) {
    due_->setText(toQString(text));
}

QString MainFrame::shownDueNotice() const {
    return due_->text();
}

QMdiSubWindow* MainFrame::addChildWindow(QWidget* window) {
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    // Closing the child window deletes it, together with the list window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

// The page and printer set-up, which prints nothing: Qt's print dialog would offer to print.
void MainFrame::printSetup() {
    // The dialog edits printer_ itself, so the chosen page and printer settings last for every
    // later printer() call.
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("printSetup"));
    dialog.exec();
}

void MainFrame::about() {
    AboutDialog dialog(translator_, this);
    dialog.exec();
}

void showLoggedIn(MainFrame& frame, const Session& session) {
    frame.showUser(session.GlobalUser);
    frame.setAdministrator(users::administratorItemsEnabled(users::viewerOf(session)));
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The handler is moved out and cleared before it runs, so a second close, even one raised from
    // inside the handler, finds nothing to run.
    if (closing_) {
        const auto handler = std::move(closing_);
        closing_ = nullptr;
        handler();
    }
    // The event is always accepted: nothing here can refuse the close.
    event->accept();
}

}  // namespace tp::shell::ui
