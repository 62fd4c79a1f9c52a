// The main frame: the program's one top-level window, with the menu bar, the toolbar, a status line
// naming the logged-in user and the MDI area in which list windows run beside each other. The frame
// holds no rule: every item is an action named by its English text (frame_items.h), disabled until
// a window connects a handler to it by that name, so items whose window does not exist yet stay
// visible and disabled. Administrator items stay disabled unless setAdministrator(true). A second
// toolbar navigates the current list window: its buttons follow that window's answers.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/session.h"
#include "store/translator.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;

namespace tp::shell::ui {

// The buttons of the navigation toolbar, left to right.
enum class NavigationButton {
    LastPage,
    FirstPage,
    NextPage,
    PriorPage,
    NextRecord,
    PriorRecord,
    Insert,
    Change,
    Delete,
    Help,
};
inline constexpr std::size_t kNavigationButtons = 10;

// A child window the navigation toolbar works on while it is the current child of the MDI area
// (the list windows). The frame asks it which buttons are enabled and hands it the clicks; it calls
// MainFrame::updateNavigation() when its answers change.
class NavigationTarget {
  public:
    virtual ~NavigationTarget() = default;
    virtual bool navigationEnabled(NavigationButton button) const = 0;
    virtual void navigate(NavigationButton button) = 0;
};

class MainFrame final : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the frame and translates it. Exit, Print Setup and About TASKPILOT are connected here:
    // they need no presenter.
    explicit MainFrame(const Translator& translator, QWidget* parent = nullptr);
    ~MainFrame() override;

    // Sets every text again from the translator (after the language was chosen again) and gives
    // the items of each menu their keyboard mnemonics.
    void retranslate();

    // The action of a menu item, bar command, toolbar-only button or (sub)menu, by its English
    // text; null for an unknown name.
    QAction* action(std::string_view name) const;
    // Runs `handler` when the item is chosen and enables it (an administrator item only while the
    // frame is in administrator mode). False for an unknown name or a menu.
    bool connectAction(std::string_view name, std::function<void()> handler);
    // Enables or disables the administrator items (System Preferences, the Users submenu, Export to
    // dBase, Export to CSV and both batch deletions).
    void setAdministrator(bool administrator);
    bool administrator() const { return administrator_; }

    // Shows the logged-in user's name in the status line.
    void showUser(std::string_view userName);
    QString shownUser() const;
    // Shows the "due now" notice in the status line (empty: none), kept up to date while other
    // stations work.
    void showDueNotice(std::string_view text);
    QString shownDueNotice() const;

    QMdiArea* mdiArea() const { return mdi_; }
    // Shows a list window as a child window of the MDI area; the area owns it from then on.
    QMdiSubWindow* addChildWindow(QWidget* window);

    // The button of the navigation toolbar (also named by its tip).
    QAction* navigationAction(NavigationButton button) const;
    // Enables the navigation toolbar's buttons as the current child window answers, all disabled
    // when that window is no NavigationTarget (or there is none).
    void updateNavigation();
    // The printer chosen in Print Setup, for every later printout.
    QPrinter& printer() { return *printer_; }

    // Runs once when the frame closes, before it is gone (backup check, placement save).
    void setClosingHandler(std::function<void()> handler) { closing_ = std::move(handler); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Item {
        QAction* action = nullptr;
        std::string_view english;
        std::string_view tip;          // toolbar tip; empty when the item has no button
        QWidget* container = nullptr;  // the menu or menu bar whose mnemonics it shares
        bool admin = false;
        bool menu = false;
        std::function<void()> handler;
    };

    void build();
    void buildNavigation();
    NavigationTarget* navigationTarget() const;
    Item& addItem(QAction* action, std::string_view english, QWidget* container, bool admin,
                  bool menu);
    void updateEnabled(Item& item);
    void printSetup();
    void about();

    const Translator& translator_;
    std::map<std::string, Item, std::less<>> items_;
    QMdiArea* mdi_ = nullptr;
    std::array<QAction*, kNavigationButtons> navigation_{};
    QLabel* user_ = nullptr;
    QLabel* due_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool administrator_ = false;
    std::function<void()> closing_;
};

// After a successful log-in: shows the session's user and enables the administrator items when
// that user is a System Administrator.
void showLoggedIn(MainFrame& frame, const Session& session);

}  // namespace tp::shell::ui
