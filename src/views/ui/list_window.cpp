// The list window's widgets and their binding. The page size is the number of whole rows the
// table's viewport holds, measured again whenever the viewport is resized. Whether the window is
// active follows one rule for both ways of running: an MDI child is active while the frame is
// active and it is the area's active child; a dialog while it is active. The presenter decides
// whether a new activation refreshes the list.
#include "views/ui/list_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"
#include "views/ui/form_navigation.h"
#include "views/ui/page_table_model.h"

namespace tp::views::ui {

namespace {

using shell::Navigation;
using shell::ui::NavigationButton;
using shell::ui::toQString;

// Used as the page size when the table is not yet visible at open, and by sizeHint to size a new
// window to this many rows, so the first measurement after showing usually matches.
constexpr int kFirstPageRows = 15;  // rows of a new window before it is measured

// The frame's toolbar buttons that move in the list or insert, as navigations.
constexpr std::pair<NavigationButton, Navigation> kToolbarNavigations[] = {
    {NavigationButton::LastPage, Navigation::LastPage},
    {NavigationButton::FirstPage, Navigation::FirstPage},
    {NavigationButton::NextPage, Navigation::NextPage},
    {NavigationButton::PriorPage, Navigation::PriorPage},
    {NavigationButton::NextRecord, Navigation::NextRecord},
    {NavigationButton::PriorRecord, Navigation::PriorRecord},
    {NavigationButton::Insert, Navigation::InsertRecord},
};

// Only the movement and Insert buttons map to a navigation; Change, Delete, Help and any other
// button give nullopt and are handled on their own by navigationEnabled and navigate.
std::optional<Navigation> navigationOf(NavigationButton button) {
    for (const auto& [b, navigation] : kToolbarNavigations)
        if (b == button) return navigation;
    return std::nullopt;
}

}  // namespace

// The widgets are built before the events are installed, so a sync from the presenter always finds
// them. The close event is deferred by a zero timer so the presenter finishes the call that asked
// for it before the window goes away.
ListWindow::ListWindow(std::unique_ptr<ListPresenter> presenter, QWidget* parent)
    : QWidget(parent), presenter_(std::move(presenter)) {
    build();
    presenter_->setEvents({
        [this] { sync(); },
        [this] { QTimer::singleShot(0, this, [this] { closeWindow(); }); },
        [this] { showHelp(); },
        shell::ui::showBusy,
    });
}

// The presenter is destroyed with the members after this body; clearing its events first keeps it
// from calling back into a widget that is being torn down.
ListWindow::~ListWindow() {
    presenter_->setEvents({});
}

void ListWindow::build() {
    const ListConfig& config = presenter_->config();
    const Translator& tr = presenter_->session().translator;
    setObjectName(toQString(config.title));
    setWindowTitle(toQString(tr.translate(config.title)));
    shell::ui::setHelpKey(*this, config.helpKey);

    // Top to bottom: options, sort tabs, the table with its thumb, buttons; only the list row has
    // stretch, so extra height goes to the table.
    auto* layout = new QVBoxLayout(this);
    options_ = new QVBoxLayout;
    layout->addLayout(options_);
    layout->addWidget(buildTabs());
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(0);
    listRow->addWidget(buildTable());
    listRow->addWidget(buildThumb());
    layout->addLayout(listRow, 1);
    layout->addLayout(buildButtons());
    // Focus given to the window lands on the table, whose event filter handles the list's keys.
    setFocusProxy(table_);
}

QTabBar* ListWindow::buildTabs() {
    const ListConfig& config = presenter_->config();
    const Translator& tr = presenter_->session().translator;
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("sortTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    for (const SortOrder& order : config.definition.orders) {
        const int index = tabs_->addTab(toQString(tr.translate(order.tab)));
        if (!order.tip.empty()) tabs_->setTabToolTip(index, toQString(tr.translate(order.tip)));
    }
    // One or no sort order leaves nothing to choose, so the tabs are hidden.
    tabs_->setVisible(config.definition.orders.size() > 1);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // addTab during build emits currentChanged before the list is open, and opened_ ignores
        // that; the comparison skips a change the model already has.
        if (opened_ && index != presenter_->model().order())
            call([&] { presenter_->selectOrder(index); });
    });
    return tabs_;
}

QTableView* ListWindow::buildTable() {
    const ListConfig& config = presenter_->config();
    const Translator& tr = presenter_->session().translator;
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("list"));
    model_ = new PageTableModel(presenter_->model(), config.columns, tr, this);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table only ever holds one page, so its own scroll bar is off; the separate thumb stands
    // for the position in the whole list.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setAutoScroll(false);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    if (!config.tip.empty()) table_->setToolTip(toQString(tr.translate(config.tip)));
    // The table is filtered for keys, its viewport for resizes and wheel turns.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    connect(table_, &QTableView::pressed, this, [this](const QModelIndex& index) {
        // Table rows count from 0 while the highlight counts from 1, with 0 meaning none: pressing
        // row 2 sets highlight 3. Pressing the row already highlighted does nothing.
        if (index.isValid() && index.row() + 1 != presenter_->model().highlight())
            call([&] { presenter_->setHighlight(index.row() + 1); });
    });
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // Highlight and activation run in one call, so the window syncs once, after both.
        call([&] {
            presenter_->setHighlight(index.row() + 1);
            presenter_->activate();
        });
    });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = table_->indexAt(at);
        // The row under the pointer is highlighted before the menu is built, so the items' enabled
        // states are those of that row; a click on empty space keeps the current highlight.
        if (index.isValid() && index.row() + 1 != presenter_->model().highlight())
            call([&] { presenter_->setHighlight(index.row() + 1); });
        std::unique_ptr<QMenu> menu = popupMenu();
        menu->exec(table_->viewport()->mapToGlobal(at));
    });
    // Must follow setModel, since the column widths are measured from the model's translated
    // headings.
    sizeRowsAndColumns();
    return table_;
}

// Rows tall enough for the lines of the highest column; columns as configured, never narrower
// than their translated headings, so no heading is cut off.
void ListWindow::sizeRowsAndColumns() {
    const ListConfig& config = presenter_->config();
    QHeaderView* rows = table_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    std::size_t lines = 1;
    for (const ListColumn& c : config.columns)
        lines = std::max(lines, 1 + c.below.size());
    rows->setDefaultSectionSize(static_cast<int>(lines) * table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    for (std::size_t i = 0; i < config.columns.size(); ++i) {
        const int section = static_cast<int>(i);
        int heading = 0;
        const QString text = model_->headerData(section, Qt::Horizontal).toString();
        for (const QString& line : text.split(QLatin1Char('\n')))
            heading = std::max(heading, header->fontMetrics().horizontalAdvance(line) + 16);
        header->resizeSection(
            section,
            std::max(heading, dialogUnitsToPixels(config.columns[i].width, table_->fontMetrics())));
        if (!config.columns[i].resizable) header->setSectionResizeMode(section, QHeaderView::Fixed);
    }
}

// Arrow and track clicks on the thumb become row and page movements in scrollAction; a drag is
// only acted on when the slider is released.
QScrollBar* ListWindow::buildThumb() {
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("thumb"));
    scroll_->setRange(0, 100);
    scroll_->setPageStep(10);
    scroll_->setFocusPolicy(Qt::NoFocus);
    connect(scroll_, &QScrollBar::actionTriggered, this,
            [this](int action) { scrollAction(action); });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
        const int position = scroll_->sliderPosition();
        call([&] { presenter_->dropThumb(position); });
    });
    return scroll_;
}

QHBoxLayout* ListWindow::buildButtons() {
    const ListConfig& config = presenter_->config();
    const Translator& tr = presenter_->session().translator;
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (std::size_t i = 0; i < config.actions.size(); ++i) {
        const ListAction& action = config.actions[i];
        auto* button = new QPushButton(toQString(tr.translate(action.label)), this);
        button->setObjectName(toQString(action.label));
        // Off so Enter is never taken by a focused button; Return and Enter reach the presenter
        // through handleKey, and the default button follows the presenter's action state in sync.
        button->setAutoDefault(false);
        if (!action.tip.empty()) button->setToolTip(toQString(tr.translate(action.tip)));
        connect(button, &QPushButton::clicked, this,
                [this, index = static_cast<int>(i)] { call([&] { presenter_->trigger(index); }); });
        buttonRow->addWidget(button);
        // buttons_ stays parallel to config.actions, so sync can look up each button's state by
        // the same index.
        buttons_.push_back(button);
    }
    return buttonRow;
}

template <class F>
void ListWindow::call(F&& f) {
    // calls_ counts presenter calls in progress, so activationChanged can tell a deactivation
    // caused by the presenter's own work, such as a form it opens, from one made by the user.
    // Every call ends with a sync.
    ++calls_;
    f();
    --calls_;
    sync();
}

bool ListWindow::open() {
    // A window not yet shown uses 15 rows; one already visible uses the rows it can really hold.
    presenter_->model().setPageSize(table_->isVisible() ? pageRows() : kFirstPageRows);
    ++calls_;
    // A window that began closing while the presenter opened counts as not opened.
    const bool ok = presenter_->open() && !closing_;
    --calls_;
    // opened_ gates the tab, resize, wheel and default toolbar handling; it stays false after a
    // failed open.
    opened_ = ok;
    if (ok) sync();
    return ok;
}

void ListWindow::sync() {
    const PageModel& page = presenter_->model();
    model_->reload();
    if (page.highlight() > 0) {
        table_->selectionModel()->setCurrentIndex(
            model_->index(page.highlight() - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        table_->clearSelection();
    }
    {
        // The blocker stops setting the tab from the model from coming back as a user's choice of
        // sort order.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(page.order());
    }
    scroll_->setVisible(page.scrollBarVisible());
    // While the user drags the thumb it is left under the pointer; its position is applied when it
    // is dropped.
    if (!scroll_->isSliderDown()) scroll_->setValue(page.thumb());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ActionState state = presenter_->actionState(static_cast<int>(i));
        buttons_[i]->setVisible(state.visible);
        buttons_[i]->setEnabled(state.enabled);
        buttons_[i]->setDefault(state.isDefault);
    }
    // Only a window inside the main frame updates the frame's navigation toolbar; in a dialog the
    // cast gives null and this is skipped.
    if (auto* frame = qobject_cast<shell::ui::MainFrame*>(window())) frame->updateNavigation();
}

std::unique_ptr<QMenu> ListWindow::popupMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const Translator& tr = presenter_->session().translator;
    // The presenter names the actions to list by index into config.actions; disabled ones are
    // shown greyed rather than left out.
    for (const int index : presenter_->popupItems()) {
        const ListAction& action = presenter_->config().actions[static_cast<std::size_t>(index)];
        QAction* item = menu->addAction(toQString(tr.translate(action.label)));
        item->setObjectName(toQString(action.label));
        item->setEnabled(presenter_->actionState(index).enabled);
        connect(item, &QAction::triggered, this,
                [this, index] { call([&] { presenter_->trigger(index); }); });
    }
    return menu;
}

void ListWindow::showHelp() {
    table_->setFocus();
    // A synthetic F1 goes through the table's event filter, which passes it on since F1 is no
    // navigation key and has no printable text, so help is found as for a real key press.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(table_, &f1);
}

bool ListWindow::navigationEnabled(NavigationButton button) const {
    if (const std::optional<Navigation> navigation = navigationOf(button))
        return presenter_->navigationEnabled(*navigation);
    switch (button) {
        case NavigationButton::Change:
            return presenter_->canChange();
        case NavigationButton::Delete:
            return presenter_->deletesFromToolbar();
        default:
            // Any other button, such as Help, is enabled once the list has opened.
            return opened_;
    }
}

void ListWindow::navigate(NavigationButton button) {
    if (!navigationEnabled(button)) return;
    if (const std::optional<Navigation> navigation = navigationOf(button))
        return call([&] { presenter_->navigate(*navigation); });
    if (button == NavigationButton::Change)
        call([this] { presenter_->triggerKind(ActionKind::Change); });
    else if (button == NavigationButton::Help)
        showHelp();
}

bool ListWindow::handleKey(const QKeyEvent& key) {
    // The keypad modifier is dropped so keypad arrows and Enter count as plain keys.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    // The list moves with the keys of the forms' navigation buttons, without Alt; to its ends only
    // with Ctrl, since plain Home and End belong to the table.
    if (const std::optional<Navigation> navigation = navigationOfKey(key.key())) {
        const bool toEnd =
            *navigation == Navigation::FirstPage || *navigation == Navigation::LastPage;
        // Ctrl+Home gives First Page and plain Down gives Next Record; plain Home, Shift+Down and
        // the like return false and are left to the table.
        if (toEnd ? !ctrl : !plain) return false;
        call([&] { presenter_->navigate(*navigation); });
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (ctrl)
                call([this] { presenter_->triggerKind(ActionKind::Change); });
            else if (plain)
                call([this] { presenter_->activate(); });
            // Enter with any other modifier, such as Shift, is not taken.
            return plain || ctrl;
        default:
            break;
    }
    // Shift is allowed so capitals can be typed; Ctrl, Alt and Meta combinations are left to
    // shortcuts.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // The text is read as code points so a character outside the basic plane arrives whole; spaces
    // and non-printing keys go to the table.
    const QList<uint> characters = key.text().toUcs4();
    if (characters.isEmpty() || !QChar::isPrint(characters.front()) ||
        QChar::isSpace(characters.front()))
        return false;
    // All characters of one key event go through one call, and so one sync.
    call([&] {
        for (const uint c : characters)
            presenter_->typeCharacter(static_cast<char32_t>(c));
    });
    return true;
}

int ListWindow::pageRows() const {
    const int rowHeight = std::max(table_->verticalHeader()->defaultSectionSize(), 1);
    // Only whole rows count: a 300-pixel viewport with 22-pixel rows gives 13. At least 1 is
    // returned even for a collapsed viewport.
    return std::max(1, table_->viewport()->height() / rowHeight);
}

void ListWindow::measurePage() {
    const int rows = pageRows();
    // An unchanged size does nothing, so repeated resizes of the same height never reread the
    // list.
    if (rows == presenter_->model().pageSize()) return;
    // An open list is resized by the presenter; before open the size is only stored, for open to
    // use.
    if (opened_)
        call([&] { presenter_->resize(rows); });
    else
        presenter_->model().setPageSize(rows);
}

void ListWindow::scrollAction(int action) {
    Movement m;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            m = Movement::RowDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            m = Movement::RowUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m = Movement::PageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            m = Movement::PageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            m = Movement::Top;
            break;
        case QAbstractSlider::SliderToMaximum:
            m = Movement::Bottom;
            break;
        default:
            return;  // a drag: acted on when the thumb is dropped
    }
    call([&] { presenter_->move(m); });
    // Qt applies the action to the slider after this signal; setting the position here replaces
    // that step with the thumb the presenter computed.
    scroll_->setSliderPosition(presenter_->model().thumb());
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress)
        return handleKey(*static_cast<QKeyEvent*>(event));
    if (watched == table_->viewport()) {
        // A resize is measured and then passed on to the viewport.
        if (event->type() == QEvent::Resize) {
            measurePage();
        } else if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0 && opened_) {
                // One notch is 120 units; smaller deltas from fine-grained wheels still move one
                // row, and -240 moves two rows down.
                const int notches = std::max(1, std::abs(delta) / 120);
                call([&] {
                    for (int i = 0; i < notches; ++i)
                        presenter_->move(delta > 0 ? Movement::RowUp : Movement::RowDown);
                });
            }
            // Every wheel event is consumed, even before open, so the table never scrolls on its
            // own.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ListWindow::activeList() const {
    if (!isActiveWindow()) return false;
    // The child's own state: the area names its new active child only after the old one is told.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->windowState().testFlag(Qt::WindowActive);
    return true;
}

void ListWindow::activationChanged() {
    // The presenter decides from the new state, and from whether a call of ours is running,
    // whether this activation should refresh.
    if (!presenter_->activationChanged(activeList(), calls_ > 0)) return;
    if (!opened_ || closing_ || refreshPending_) return;
    refreshPending_ = true;
    // The refresh is deferred and coalesced: a burst of activation changes leaves one pending
    // refresh, dropped if a call is running or the window is closing when it comes due.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        if (calls_ == 0 && !closing_) call([this] { presenter_->refresh(); });
    });
}

bool ListWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A top-level window passes its activation on to every child widget.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        activationChanged();
    return handled;
}

// Activation changes among MDI children show up as sub-window state changes, so the window follows
// them once it has a sub-window; the flag keeps a second show from connecting twice.
void ListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && !subWindowConnected_) {
        subWindowConnected_ = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { activationChanged(); });
    }
    table_->setFocus();
    activationChanged();
}

// The guard makes repeated close requests harmless. The container is closed according to how the
// window runs: an MDI sub-window, a dialog, or the widget itself.
void ListWindow::closeWindow() {
    if (closing_) return;
    closing_ = true;
    presenter_->close();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) {
        // The dialog is accepted only when the presenter completed.
        dialog->done(presenter_->result() == shell::WindowResult::Completed ? QDialog::Accepted
                                                                            : QDialog::Rejected);
    } else {
        close();
    }
}

// A close from outside, such as the sub-window's close button, tells the presenter and is always
// accepted.
void ListWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    presenter_->close();
    event->accept();
}

QSize ListWindow::sizeHint() const {
    // Width is the columns plus the thumb, the table frame and a 24-pixel margin, but no less than
    // the button row.
    int width = scroll_->sizeHint().width() + 2 * table_->frameWidth() + 24;
    const QHeaderView* header = table_->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        width += header->sectionSize(i);
    int buttons = 0;
    for (const QPushButton* b : buttons_)
        buttons += b->sizeHint().width() + 6;
    // Height is 15 rows plus options, heading, tabs, one button row and 48 pixels of spacing.
    const int rows = kFirstPageRows * table_->verticalHeader()->defaultSectionSize();
    const int height = rows + options_->sizeHint().height() + header->sizeHint().height() +
                       tabs_->sizeHint().height() +
                       (buttons_.empty() ? 0 : buttons_.front()->sizeHint().height()) + 48;
    return {std::max(width, buttons + 24), height};
}

ListWindow* showListWindow(shell::ui::MainFrame& frame, std::unique_ptr<ListPresenter> presenter) {
    // The window stays owned here until it has opened, so a failed open deletes it and returns
    // null.
    auto window = std::make_unique<ListWindow>(std::move(presenter));
    if (!window->open()) return nullptr;
    ListWindow* shown = window.release();
    frame.addChildWindow(shown);
    shown->setFocus();
    return shown;
}

shell::WindowOutcome runListDialog(std::unique_ptr<ListPresenter> presenter, QWidget* parent,
                                   const std::function<void(ListWindow*)>& addOptions) {
    // The dialog and its child window live on the stack and are destroyed on return, whether or
    // not open succeeded.
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new ListWindow(std::move(presenter), &dialog);
    layout->addWidget(window);
    dialog.setWindowTitle(window->windowTitle());
    if (!window->open()) return shell::WindowResult::Cancelled;
    // Options are added after open so they show what the presenter read when opening.
    if (addOptions) addOptions(window);
    dialog.resize(window->sizeHint());
    dialog.exec();
    // The presenter is closed once the dialog ends, however it ended, before its outcome is read.
    window->presenter().close();
    return window->presenter().outcome();
}

}  // namespace tp::views::ui
