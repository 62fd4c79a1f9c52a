// The window of every list: the view's options, the sort tabs, the page of records, a scroll bar
// that shows and takes the thumb position (the table never scrolls itself: the page model pages),
// and the buttons. It binds widgets to a ListPresenter and holds no rule: keys, clicks, the popup
// menu, the frame's navigation toolbar and the window becoming active again all turn into
// presenter calls, and every change the presenter reports is shown again. It runs as a child window
// of the main frame (showListWindow) or as a modal dialog for select mode (runListDialog).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "shell/ui/main_frame.h"
#include "views/list_presenter.h"

class QHBoxLayout;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTableView;
class QVBoxLayout;

namespace tp::views::ui {

class PageTableModel;

class ListWindow final : public QWidget, public shell::ui::NavigationTarget {
    Q_OBJECT

  public:
    // Builds the window over the presenter (which it keeps) and translates its texts.
    explicit ListWindow(std::unique_ptr<ListPresenter> presenter, QWidget* parent = nullptr);
    ~ListWindow() override;

    // Opens the presenter's tables and fills the list. False when it could not open (the window
    // should then be deleted unshown).
    bool open();

    ListPresenter& presenter() { return *presenter_; }
    // Room above the tabs for the view's own options (check boxes, dates).
    QVBoxLayout* optionsLayout() const { return options_; }
    QTabBar* tabBar() const { return tabs_; }
    QTableView* table() const { return table_; }
    QScrollBar* scrollBar() const { return scroll_; }
    PageTableModel* pageModel() const { return model_; }
    // The button of the action with that index in the configuration.
    QPushButton* button(int action) const { return buttons_.at(static_cast<std::size_t>(action)); }
    // The list's popup menu as it stands (items enabled as their buttons); the caller shows it.
    std::unique_ptr<QMenu> popupMenu();
    // Shows the help topic of the window (as F1 does).
    void showHelp();

    bool navigationEnabled(shell::ui::NavigationButton button) const override;
    void navigate(shell::ui::NavigationButton button) override;

    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    // The parts of the window, each with its widgets connected to the presenter.
    QTabBar* buildTabs();
    QTableView* buildTable();
    void sizeRowsAndColumns();
    QScrollBar* buildThumb();
    QHBoxLayout* buildButtons();
    // Runs a presenter call from a user event; activations meanwhile come from its own windows.
    template <class F>
    void call(F&& f);
    void sync();
    bool handleKey(const QKeyEvent& key);
    void measurePage();
    int pageRows() const;
    void scrollAction(int action);
    void activationChanged();
    bool activeList() const;
    void closeWindow();

    std::unique_ptr<ListPresenter> presenter_;
    QVBoxLayout* options_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTableView* table_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    PageTableModel* model_ = nullptr;
    std::vector<QPushButton*> buttons_;
    bool opened_ = false;
    bool closing_ = false;
    int calls_ = 0;  // presenter calls under way (a form may be open inside one)
    bool refreshPending_ = false;
    bool subWindowConnected_ = false;
};

// Shows the list as a child window of the frame's MDI area, filled; null when it could not open.
ListWindow* showListWindow(shell::ui::MainFrame& frame, std::unique_ptr<ListPresenter> presenter);
// Runs the list as a modal dialog over `parent` (for select mode) and returns how it ended:
// Completed after Select, Cancelled otherwise. `addOptions` builds the view's own options onto the
// filled window before it is shown, as a view does for its child window.
shell::WindowOutcome runListDialog(std::unique_ptr<ListPresenter> presenter, QWidget* parent,
                                   const std::function<void(ListWindow*)>& addOptions = {});

}  // namespace tp::views::ui
