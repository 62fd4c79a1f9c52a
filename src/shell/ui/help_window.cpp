// A help window opened from a modal window is made a child of that window, so that it is not
// blocked by it; otherwise the frame owns it. One help window is open at a time.
#include "shell/ui/help_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/beside.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

namespace {
// Item data role under which each topic row keeps its topic key beside the title it shows, so rows
// are matched and opened by key.
constexpr int kKeyRole = Qt::UserRole;
}

HelpWindow::HelpWindow(const HelpBook& book, const Translator& translator, QWidget* parent)
    : QWidget(parent, Qt::Window), book_(book) {
    setObjectName(QStringLiteral("HelpWindow"));
    // The window deletes itself when closed; HelpDesk holds it through a QPointer, which then
    // turns null, so the next request builds a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    // F1 inside the help window itself opens the page on using help.
    setHelpKey(*this, kHowToUseHelpKey);
    setWindowTitle(toQString(translator.translate("Help")));
    // A plain QWidget, unlike a QDialog, does nothing on Escape, so a shortcut closes it, which
    // also destroys it through WA_DeleteOnClose.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("back"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setShortcut(QKeySequence::Back);
    // Back and forward move one step through history_; step() ignores moves past either end, and
    // display() disables the button at that end.
    connect(back_, &QToolButton::clicked, this, [this] { step(-1); });
    forward_ = new QToolButton(this);
    forward_->setObjectName(QStringLiteral("forward"));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setShortcut(QKeySequence::Forward);
    connect(forward_, &QToolButton::clicked, this, [this] { step(1); });
    auto* contents = new QToolButton(this);
    contents->setObjectName(QStringLiteral("contents"));
    contents->setText(toQString(translator.translate(frame::kHelpContents)));
    connect(contents, &QToolButton::clicked, this, [this] { showTopic(kHelpContentsKey); });
    auto* howTo = new QToolButton(this);
    howTo->setObjectName(QStringLiteral("howToUseHelp"));
    howTo->setText(toQString(translator.translate(frame::kHowToUseHelp)));
    connect(howTo, &QToolButton::clicked, this, [this] { showTopic(kHowToUseHelpKey); });
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents);
    bar->addWidget(howTo);
    bar->addStretch();
    layout->addLayout(bar);

    auto* split = new QSplitter(this);
    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(side);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(toQString(translator.translate(frame::kHelpSearch)));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this] { listTopics(); });
    // Return opens the first row of the list: the first search result, or the first of all topics
    // when the field is empty. With an empty list nothing happens.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (topics_->count() > 0)
            showTopic(toStdString(topics_->item(0)->data(kKeyRole).toString()));
    });
    topics_ = new QListWidget(side);
    topics_->setObjectName(QStringLiteral("topics"));
    // Activation (Enter or double-click) and a single click both open the topic; when both fire
    // for one double-click, the second finds the topic already shown and showTopic ignores it.
    connect(topics_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        showTopic(toStdString(item->data(kKeyRole).toString()));
    });
    connect(topics_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        showTopic(toStdString(item->data(kKeyRole).toString()));
    });
    sideLayout->addWidget(search_);
    sideLayout->addWidget(topics_);
    browser_ = new QTextBrowser(split);
    browser_->setObjectName(QStringLiteral("text"));
    // The browser follows no links itself; anchorClicked passes the decoded link text to
    // showTopic, so links in a topic's HTML name topic keys.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        showTopic(toStdString(link.toString(QUrl::FullyDecoded)));
    });
    split->addWidget(side);
    split->addWidget(browser_);
    // The text pane takes three times the side pane's share of any extra width; 240 and 520 are
    // only the starting widths.
    split->setStretchFactor(1, 3);
    split->setSizes({240, 520});
    layout->addWidget(split);

    setTabOrder(search_, topics_);
    setTabOrder(topics_, browser_);
    // The list is filled before display() so it can select the current row. The contents page is
    // put at index 0 because currentKey() reads history_ with at().
    listTopics();
    history_.emplace_back(kHelpContentsKey);
    display();
    // Narrow enough to stand beside a form on a small screen.
    resize(520, 480);
    browser_->setFocus();  // the focus the window gets when it becomes active
}

void HelpWindow::showTopic(std::string_view key) {
    // The key stored is the key of the topic find returns, not the key asked for. Asking for the
    // topic already shown adds no entry.
    const std::string shown = book_.find(key)->key;
    if (shown == currentKey()) return;
    // Opening a topic after going back drops the forward entries: with [contents, A, B] and
    // current_ 1, showing C gives [contents, A, C] and current_ 2.
    history_.resize(current_ + 1);
    history_.push_back(shown);
    current_ = history_.size() - 1;
    display();
}

void HelpWindow::startSearch() {
    search_->setFocus();
    search_->selectAll();
}

void HelpWindow::step(int by) {
    // Signed arithmetic, so that current_ 0 with by -1 gives -1 and is rejected rather than
    // wrapping the unsigned index.
    const auto target = static_cast<std::ptrdiff_t>(current_) + by;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(history_.size())) return;
    current_ = static_cast<std::size_t>(target);
    display();
}

void HelpWindow::display() {
    // Called after every change of current_: it renders the shown topic, then updates the buttons
    // and the list selection.
    browser_->setHtml(toQString(book_.html(*book_.find(currentKey()))));
    back_->setEnabled(current_ > 0);
    forward_->setEnabled(current_ + 1 < history_.size());
    // Selects the row of the shown topic. When the search hides that topic, the selection is
    // cleared, so no other row looks current.
    for (int row = 0; row < topics_->count(); ++row) {
        if (topics_->item(row)->data(kKeyRole).toString() == toQString(currentKey())) {
            topics_->setCurrentRow(row);
            return;
        }
    }
    topics_->clearSelection();
}

void HelpWindow::listTopics() {
    const std::string words = toStdString(search_->text());
    // Rebuilt on every change of the field: all topics for empty text, the book's results
    // otherwise. clear() deletes the old items.
    const auto found = words.empty() ? book_.topics() : book_.search(words);
    topics_->clear();
    for (const HelpTopic* topic : found) {
        auto* item = new QListWidgetItem(toQString(topic->title), topics_);
        item->setData(kKeyRole, toQString(topic->key));
    }
}

HelpDesk::HelpDesk(HelpBook book, const Translator& translator, QWidget* frame)
    : QObject(frame), book_(std::move(book)), translator_(translator), frame_(frame) {
    // The filter is a child of the desk and dies with it; its callback treats an empty key as the
    // contents.
    filter_ = new HelpKeyFilter([this](const std::string& key) { showTopic(key); }, this);
    qApp->installEventFilter(filter_);
}

HelpDesk::~HelpDesk() {
    // The window's parent is the frame or a modal window, not the desk, so the desk deletes it
    // itself. The QPointer is null once the window has closed and deleted itself, and deleting
    // null does nothing.
    delete window_.data();
}

// A window shown while a modal window is open must belong to it to take input; when that window
// closes, the help goes to the window below it (the next modal one, or the frame) and stays open.
HelpWindow* HelpDesk::windowForUse() {
    // Read before show() and activateWindow() change the active window.
    QWidget* caller = QApplication::activeWindow();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = frame_;
    // Taken before adopt(), because setParent() hides the window. A window that was already
    // showing keeps its place; only a newly shown one goes beside the caller.
    const bool placed = window_ && window_->isVisible();
    if (window_ && window_->parentWidget() != owner) adopt(owner);
    if (!window_) {
        window_ = new HelpWindow(book_, translator_, owner);
        // An owner other than the frame is watched for Hide, so the help can move off it when it
        // closes.
        if (owner != frame_) owner->installEventFilter(this);
    }
    // No move when the request comes from the help window itself, as when F1 is pressed in it.
    if (!placed && caller && caller != window_) placeBeside(*caller);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

HelpWindow* HelpDesk::showTopic(std::string_view key) {
    HelpWindow* window = windowForUse();
    window->showTopic(key.empty() ? kHelpContentsKey : key);
    return window;
}

HelpWindow* HelpDesk::startSearch() {
    HelpWindow* window = windowForUse();
    window->startSearch();
    return window;
}

void HelpDesk::adopt(QWidget* owner) {
    // setParent() hides the window and can lose its position, so geometry and visibility are saved
    // first and restored after.
    const QRect geometry = window_->geometry();
    const bool visible = window_->isVisible();
    // The frame is never watched, so only another owner has a filter to remove.
    if (QWidget* before = window_->parentWidget(); before && before != frame_)
        before->removeEventFilter(this);
    window_->setParent(owner, Qt::Window);
    window_->setGeometry(geometry);
    if (owner != frame_) owner->installEventFilter(this);
    if (visible) window_->show();
}

void HelpDesk::placeBeside(const QWidget& caller) {
    const QRect c = caller.frameGeometry();
    const QScreen* screen = caller.screen();
    const QRect area = screen ? screen->availableGeometry() : c;
    const QSize size = window_->isVisible() || window_->testAttribute(Qt::WA_Resized)
                           ? window_->size()
                           : window_->sizeHint();
    // besideOf returns a rect of this size next to the caller's frame within the screen's usable
    // area. Without a screen, the caller's own rect serves as that area.
    const FrameRect r = besideOf({c.x(), c.y(), c.width(), c.height()}, size.width(), size.height(),
                                 {area.x(), area.y(), area.width(), area.height()});
    window_->setGeometry(r.x, r.y, r.width, r.height);
}

// The owner that closes hands the help to the modal window it was opened over, or the frame.
bool HelpDesk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && window_ && watched == window_->parentWidget() &&
        watched != frame_) {
        QWidget* next = static_cast<QWidget*>(watched)->parentWidget();
        // Walks up from the closing owner to the nearest parent whose window is modal and visible.
        // Help over a dialog opened from another modal dialog moves to that dialog; with none
        // found it goes to the frame.
        while (next && !(next->window()->isModal() && next->window()->isVisible()))
            next = next->parentWidget();
        adopt(next ? next->window() : frame_);
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

void HelpDesk::connectTo(MainFrame& frame) {
    frame.connectAction(frame::kHelpContents, [this] { showTopic(kHelpContentsKey); });
    frame.connectAction(frame::kHelpSearch, [this] { startSearch(); });
    frame.connectAction(frame::kHowToUseHelp, [this] { showTopic(kHowToUseHelpKey); });
}

}  // namespace tp::shell::ui
