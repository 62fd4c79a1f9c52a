// The option widgets are built onto a ListWindow once it is filled, like Due Now's check box. The
// selector entry asks for a choice as the window opens, when it gets the focus by the keyboard or
// a click (not when the focus comes back after a window it opened closes), and when a typed name
// is accepted; it then shows what was chosen. A date that is not a date beeps and the entry shows
// the date the view holds again.
#include "views/ui/assignment_view_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "views/history.h"
#include "views/look_forward.h"

namespace tp::views::ui {

namespace {

using shell::ui::longDateText;
using shell::ui::toQString;
using shell::ui::toStdString;

// translated-texts begin
constexpr const char* kPersonLabel = "Person:";
// Every one of these texts goes through the session's translator when its widget is built. None is
// shown as it stands.
constexpr const char* kGroupLabel = "Group:";
constexpr const char* kLookUp = "...";
constexpr const char* kLookUpPersonTip = "Look up person";
constexpr const char* kLookUpGroupTip = "Look up group";
constexpr const char* kLookUpPeopleTip = "Look up people";
constexpr const char* kLookUpGroupsTip = "Look up groups";
constexpr const char* kInclude = "Include";
constexpr const char* kSecondary = "secondary";
constexpr const char* kSecondaryTip = "Include secondary assignments";
constexpr const char* kDueNow = "due now";
constexpr const char* kDueNowTip = "Include assignments due now";
constexpr const char* kEndDate = "End Date:";
constexpr const char* kCal = "Cal";
constexpr const char* kIncludeSecondary = "Include secondary";
constexpr const char* kPeriodStart = "Period Start:";
constexpr const char* kPeriodEnd = "Period End:";
// translated-texts end

using Choose = std::function<bool(std::string_view typed, bool always)>;

// Sends the scrolling keys typed in an option entry to the list, and asks for a choice when the
// selector entry gets the focus.
class OptionKeys final : public QObject {
  public:
    // The filter is parented to the given object, which is the window in both builders, so Qt
    // deletes it with the window. `window_` is only used to reach the list's table.
    OptionKeys(ListWindow* window, QObject* parent) : QObject(parent), window_(window) {}
    // Set by addSelector. While it is empty, focus events pass through without asking for a
    // choice.
    std::function<void()> onFocus;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keypad arrows carry KeypadModifier, so it is masked off. A scrolling key with Shift,
            // Ctrl or Alt falls through to the entry instead.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                    if (!plain) break;
                    // The same event goes to the list's table. Returning true keeps the entry from
                    // also handling it, so the arrows move the highlighted row rather than the
                    // text cursor.
                    QCoreApplication::sendEvent(window_->table(), event);
                    return true;
                default:
                    break;
            }
        } else if (event->type() == QEvent::FocusIn && onFocus) {
            // Only tabbing and clicks ask for a choice. Focus that comes back when another window
            // closes, or that code sets (as focusSelector does), does not, so closing the chooser
            // does not reopen it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason)
                QMetaObject::invokeMethod(
                    this, [this] { onFocus(); }, Qt::QueuedConnection);
        }
        // Focus-ins and all other events still reach the entry; only the forwarded scrolling keys
        // are stopped above.
        return QObject::eventFilter(watched, event);
    }

  private:
    ListWindow* window_;
};

// Appends a new horizontal row to the window's options layout, which takes ownership of it.
QHBoxLayout* optionRow(ListWindow* window) {
    auto* row = new QHBoxLayout;
    window->optionsLayout()->addLayout(row);
    return row;
}

// The label is parented to the given widget, which is always the window here.
QLabel* label(const shell::Session& s, const char* text, QWidget* parent) {
    return new QLabel(toQString(s.translator.translate(text)), parent);
}

// The Person or Group entry with its "..." button.
QLineEdit* addSelector(ListWindow* window, OptionKeys* keys, const shell::Session& s,
                       ViewScope scope, bool history, const Choose& choose,
                       const std::function<std::string()> shown) {
    const bool group = scope == ViewScope::Group;
    QHBoxLayout* row = optionRow(window);
    QLabel* prompt = label(s, group ? kGroupLabel : kPersonLabel, window);
    auto* entry = new QLineEdit(window);
    entry->setObjectName(QStringLiteral("selector"));
    // Group names take up to 20 characters, person names 15.
    entry->setMaxLength(group ? 20 : 15);
    // The label's mnemonic moves the focus to the entry.
    prompt->setBuddy(entry);
    auto* button = new QPushButton(toQString(s.translator.translate(kLookUp)), window);
    button->setObjectName(QStringLiteral("lookUp"));
    // Keeps the button from becoming a dialog's default when focused, so Return in the entry
    // reaches returnPressed instead of clicking the button.
    button->setAutoDefault(false);
    // History windows choose several people or groups, so their tips are plural.
    const char* tip = group ? (history ? kLookUpGroupsTip : kLookUpGroupTip)
                            : (history ? kLookUpPeopleTip : kLookUpPersonTip);
    button->setToolTip(toQString(s.translator.translate(tip)));
    row->addWidget(prompt);
    row->addWidget(entry);
    row->addWidget(button);
    row->addStretch();
    entry->installEventFilter(keys);
    // Shared by every copy of `run`. It stops a nested choice while one is running, for example a
    // focus-in or click delivered while the chooser is open.
    auto busy = std::make_shared<bool>(false);
    const auto run = [entry, choose, shown, busy](bool always) {
        if (*busy) return;
        *busy = true;
        // The result of `choose` is not used. The entry is always rewritten from `shown()`, so a
        // typed name that was not taken is replaced by the view's current choice.
        choose(toStdString(entry->text()), always);
        entry->setText(toQString(shown()));
        *busy = false;
    };
    keys->onFocus = [run] { run(false); };
    // Return in an entry holding only spaces asks for nothing. Otherwise the typed text is offered
    // as it stands.
    QObject::connect(entry, &QLineEdit::returnPressed, window, [run, entry] {
        if (!entry->text().trimmed().isEmpty()) run(false);
    });
    // The button passes `always`, so the chooser is asked for even when the typed text would do.
    QObject::connect(button, &QPushButton::clicked, window, [run] { run(true); });
    return entry;
}

// The selector of a Person or Group window over its view's chooser; none in a General window.
template <class View>
QLineEdit* addViewSelector(ListWindow* window, OptionKeys* keys, const shell::Session& s,
                           const std::shared_ptr<View>& view, shell::Windows& windows,
                           bool history) {
    // General windows have no selector. focusSelector then does nothing with the null it gets.
    if (view->state->scope == ViewScope::General) return nullptr;
    return addSelector(
        window, keys, s, view->state->scope, history,
        [view, &windows](std::string_view typed, bool always) {
            // `windows` is captured by reference, so it must outlive the window's widgets.
            return view->choose(windows, typed, always);
        },
        [view] {
            const ViewSelector& sel = view->state->selector;
            return view->state->scope == ViewScope::Group ? sel.groupName : sel.person;
        });
}

// The selector comes first in the tab order and has the focus as the window opens, so the choice
// is asked for at once.
void focusSelector(QLineEdit* selector, QWidget* next, OptionKeys* keys) {
    if (!selector) return;
    // The selector is placed just before `next`, so Tab leads from the choice to the first option.
    QWidget::setTabOrder(selector, next);
    // OtherFocusReason is not one the filter reacts to, so the choice is queued explicitly below
    // exactly once.
    selector->setFocus(Qt::OtherFocusReason);
    // Queued, so it runs only once the event loop takes over, after the window has been shown.
    QMetaObject::invokeMethod(keys, keys->onFocus, Qt::QueuedConnection);
}

QCheckBox* addCheck(ListWindow* window, QHBoxLayout* row, const shell::Session& s, const char* text,
                    const char* tip, const char* name, bool checked,
                    const std::function<void(bool)>& toggled) {
    auto* box = new QCheckBox(toQString(s.translator.translate(text)), window);
    box->setObjectName(QString::fromLatin1(name));
    if (tip) box->setToolTip(toQString(s.translator.translate(tip)));
    // Set before the connection below, so the initial state does not call `toggled`.
    box->setChecked(checked);
    row->addWidget(box);
    QObject::connect(box, &QCheckBox::toggled, window, toggled);
    return box;
}

// A date entry with its "Cal" button: typed dates are taken when accepted, "Cal" takes the
// calendar's date; the entry always shows the date the view holds afterwards.
QLineEdit* addDate(ListWindow* window, OptionKeys* keys, QHBoxLayout* row, const shell::Session& s,
                   const char* text, const char* name, const std::function<Long()>& current,
                   const std::function<void(Long)>& set, const std::function<void()>& lookUp) {
    // The entry starts empty and is filled with the view's date below. The button text is the
    // translated "Cal".
    const shell::ui::DateEntry d = shell::ui::dateEntry({}, s.translator.translate(kCal), window);
    d.entry->setObjectName(QString::fromLatin1(name));
    QLabel* prompt = label(s, text, window);
    prompt->setBuddy(d.entry);
    row->addWidget(prompt);
    row->addWidget(d.row);
    d.entry->installEventFilter(keys);
    d.entry->setText(longDateText(current()));
    QLineEdit* entry = d.entry;
    // The session is captured by reference and must outlive the window.
    QObject::connect(entry, &QLineEdit::editingFinished, window, [entry, &s, current, set] {
        const std::optional<Long> day = shell::ui::readDate(*entry, s);
        // When no day is read, the view's date is left unchanged.
        if (!day) return;
        // editingFinished also fires when the focus leaves, so the view is only told when the day
        // actually differs.
        if (*day != current()) set(*day);
        // The typed form is replaced by the long date text of what the view holds after setting.
        entry->setText(longDateText(current()));
    });
    QObject::connect(d.calendar, &QPushButton::clicked, window, [entry, current, lookUp] {
        // Whatever the look-up did, including nothing, the entry then shows the view's date.
        lookUp();
        entry->setText(longDateText(current()));
    });
    return entry;
}

// Builds the options of a Look Forward window onto the filled window.
void buildLookForward(ListWindow* window, std::shared_ptr<LookForwardView> view,
                      shell::Windows& windows) {
    // The filter is parented to the window, and the window owns the options it is given below.
    const shell::Session& s = window->presenter().session();
    auto* keys = new OptionKeys(window, window);
    LookForwardState& st = *view->state;
    // History is false, so the look-up tip is singular.
    QLineEdit* selector = addViewSelector(window, keys, s, view, windows, false);
    QHBoxLayout* row = optionRow(window);
    row->addWidget(label(s, kInclude, window));
    // The view keeps the options as numbers, and only 1 counts as checked.
    QCheckBox* secondary = addCheck(window, row, s, kSecondary, kSecondaryTip, "secondary",
                                    st.secondary == 1, [view](bool on) { view->setSecondary(on); });
    addCheck(window, row, s, kDueNow, kDueNowTip, "dueNow", st.currentDue == 1,
             [view](bool on) { view->setCurrentDue(on); });
    QLineEdit* end = addDate(
        window, keys, row, s, kEndDate, "endDate", [view] { return view->state->endDate; },
        [view](Long day) { view->setEndDate(day); },
        [view, &windows] { view->lookUpEndDate(windows); });
    row->addStretch();
    // Tab from the last option goes on to the sort tabs.
    QWidget::setTabOrder(end, window->tabBar());
    // With a selector, the order runs selector, secondary, the other options, the end date, then
    // the tabs.
    focusSelector(selector, secondary, keys);
}

void buildHistory(ListWindow* window, std::shared_ptr<HistoryView> view, shell::Windows& windows) {
    const shell::Session& s = window->presenter().session();
    auto* keys = new OptionKeys(window, window);
    HistoryState& st = *view->state;
    // History windows use the plural look-up tips.
    QLineEdit* selector = addViewSelector(window, keys, s, view, windows, true);
    QHBoxLayout* row = optionRow(window);
    QCheckBox* secondary =
        addCheck(window, row, s, kIncludeSecondary, kSecondaryTip, "includeSecondary",
                 st.secondary == 1, [view](bool on) { view->setSecondary(on); });
    // The start entry is not kept, since only the last entry is needed for the tab order.
    addDate(
        window, keys, row, s, kPeriodStart, "periodStart", [view] { return view->state->start; },
        [view](Long day) { view->setStart(day); },
        [view, &windows] { view->lookUpStart(windows); });
    QLineEdit* end = addDate(
        window, keys, row, s, kPeriodEnd, "periodEnd", [view] { return view->state->end; },
        [view](Long day) { view->setEnd(day); }, [view, &windows] { view->lookUpEnd(windows); });
    row->addStretch();
    QWidget::setTabOrder(end, window->tabBar());
    focusSelector(selector, secondary, keys);
}

}  // namespace

ListWindow* showLookForwardWindow(shell::ui::MainFrame& frame, shell::Session& session,
                                  shell::Windows& windows, const assign::RuleTexts& texts,
                                  assign::LongDateFormat longDate, ViewScope scope) {
    // The view is shared because the option widgets' lambdas keep it alive as long as the window.
    auto view = std::make_shared<LookForwardView>(
        makeLookForward(scope, session, windows, texts, std::move(longDate)));
    // The list definition moves to the window; the view keeps its state for the options.
    ListWindow* window = showListWindow(frame, std::move(view->list));
    // With no window, no options are built and the view is released when this returns.
    if (window) buildLookForward(window, view, windows);
    return window;
}

ListWindow* showHistoryWindow(shell::ui::MainFrame& frame, shell::Session& session,
                              shell::Windows& windows, const assign::RuleTexts& texts,
                              assign::LongDateFormat longDate, ViewScope scope) {
    auto view = std::make_shared<HistoryView>(
        makeHistory(scope, session, windows, texts, std::move(longDate)));
    // As for Look Forward: the list goes to the window, and the options built on it keep the view.
    ListWindow* window = showListWindow(frame, std::move(view->list));
    if (window) buildHistory(window, view, windows);
    return window;
}

// A General view opened to select, so no selector is built.
shell::WindowOutcome runLookForwardSelect(shell::Session& session, shell::Windows& windows,
                                          const assign::RuleTexts& texts,
                                          assign::LongDateFormat longDate, QWidget* parent) {
    auto view = std::make_shared<LookForwardView>(
        makeLookForward(ViewScope::General, session, windows, texts, std::move(longDate),
                        {shell::RequestedAction::Select}));
    // The dialog runs this callback with its window to build the options; the lambda keeps the
    // view alive.
    return runListDialog(std::move(view->list), parent, [view, &windows](ListWindow* window) {
        buildLookForward(window, view, windows);
    });
}

}  // namespace tp::views::ui
