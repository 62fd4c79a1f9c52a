// The list window bound to its presenter on the offscreen platform: the list keys, the locator,
// double-click, the popup menu, the scroll bar, resizing, help, the frame's navigation toolbar
// working on the current list, a form's navigation buttons, and select mode in a modal dialog.
// The person form is a scripted runner that records what it was asked to do.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "shell/ui/frame_items.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/main_frame.h"
#include "shell/windows.h"
#include "support/form_outcome.h"
#include "ui_fixture.h"
#include "views/list_presenter.h"
#include "views/ui/form_navigation.h"
#include "views/ui/list_window.h"
#include "views/ui/page_table_model.h"

namespace tp::views::ui {
namespace {

using shell::Navigation;
using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using shell::ui::NavigationButton;
using store::TableId;

// Sixty people is more than one page holds at the default eight rows, so paging, the last page and
// the scroll bar all have somewhere to go.
constexpr int kPeople = 60;

// The letter and the first digit both come from i / 10, so names sort in index order and index i
// is also the position in By Short Name; for example, 17 gives "B17" and 59 gives "F59".
std::string shortName(int i) {
    return std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i / 10) +
           std::to_string(i % 10);
}

// Runs the event loop until every call posted so far for "as soon as the loop runs" (a window's
// zero-time timers included) has been made: a barrier behind what an activation queued.
bool deliverPosted() {
    // qWaitFor turns the loop until the zero-time call has run, and returns false if that does not
    // happen within its default timeout.
    bool delivered = false;
    QTimer::singleShot(0, qApp, [&delivered] { delivered = true; });
    return QTest::qWaitFor([&delivered] { return delivered; });
}

// Gives the index of the named field in the People table definition, which the orders and columns
// below refer to.
int field(const char* name) {
    return store::tableDef(TableId::People).findField(name);
}

class ListWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // PEOPLE is emptied first so that the list holds exactly the kPeople rows added below, at
        // known positions.
        ASSERT_TRUE(ui.store->execRaw("DELETE FROM \"PEOPLE\"").ok());
        ASSERT_TRUE(ui.store->begin({TableId::People}).ok());
        for (int i = 0; i < kPeople; ++i) {
            Person p;
            p.ShortName = shortName(i);
            p.PersonNumber = i + 1;
            // Each date is one day after the one before, starting at 1 January 2024, so row 2
            // shows 3 January.
            p.Date = dayNumber(2024, 1, 1) + i;
            ASSERT_TRUE(ui.store->add(p).ok());
        }
        ASSERT_TRUE(ui.store->commit().ok());
        // The person form opens nothing. It records the requested action and the short name held
        // in the session's Person buffer at the moment of the call, then reports Cancelled.
        windows.set(WindowId::PersonForm,
                    [this](shell::Session& s, const shell::WindowRequest& request) {
                        forms.emplace_back(request.action, s.buffers.of<Person>().record.ShortName);
                        return WindowResult::Cancelled;
                    });
    }

    // The filter goes only into the first order, and the two orders give the window its two tabs.
    // The tests below use button(i) in this action order: 0 Select, 1 Insert, 2 Change/View, 3
    // Close, 4 Help. The Date column carries the false flag, and that is the section the header
    // check expects to be fixed-width.
    ListConfig config(std::string filter = {}) {
        ListConfig c;
        c.title = "Browse People";
        c.helpKey = "~Browse_People_Window";
        c.definition.table = TableId::People;
        c.definition.orders = {
            {"By Short Name", "SHORT_KEY", std::move(filter), field("ShortName"), false, {}},
            {"By Last Name", "LASTNAME_KEY", {}, field("LastName"), false, {}}};
        c.columns = {{"Short Name", field("ShortName"), {}, ColumnFormat::Text, 65, true},
                     {"Person Number", field("PersonNumber"), {}, ColumnFormat::Integer, 52, true},
                     {"Date", field("Date"), {}, ColumnFormat::ShortDate, 50, false}};
        c.actions = {selectAction(), insertAction(), changeAction(), closeAction(), helpAction()};
        c.record = bindRecord<Person>();
        c.form = WindowId::PersonForm;
        return c;
    }

    // A list window of its own, shown and active, `rows` rows high.
    ListWindow& show(ListConfig c, int rows = 8) {
        // Each call replaces the earlier window. The presenter shares the session and the
        // fixture's window table, so any form opened from the list goes through the recorder set
        // in SetUp.
        window = std::make_unique<ListWindow>(
            std::make_unique<ListPresenter>(*ui.session, windows, std::move(c)));
        EXPECT_TRUE(window->open());
        EXPECT_TRUE(test::showActive(*window));
        setRows(rows);
        // Focus goes to the table so that press() and the list keys reach it.
        window->table()->setFocus();
        return *window;
    }

    // Resizes the window so that its table shows `rows` whole rows.
    void setRows(int rows) {
        QTableView* table = window->table();
        // extra is everything in the window that is not the table's viewport. Adding half a row
        // shows the requested number of whole rows but not one more; with 30-pixel rows and 8
        // rows, for instance, the viewport gets 255 pixels.
        const int rowHeight = table->verticalHeader()->defaultSectionSize();
        const int extra = window->height() - table->viewport()->height();
        window->resize(window->width(), extra + rows * rowHeight + rowHeight / 2);
        // Turning the loop lets the resize reach the presenter before the caller reads the page
        // size.
        QCoreApplication::processEvents();
    }

    const PageModel& page() { return window->presenter().model(); }
    std::string highlighted() {
        // current() is null when nothing is highlighted, as on an empty page, and the name is then
        // empty.
        const store::StoredRow* r = page().current();
        return r ? store::fromRow<Person>(r->row).ShortName : std::string();
    }
    std::string firstShown() { return store::fromRow<Person>(page().rows().front().row).ShortName; }
    QString cell(int row, int column) {
        return window->pageModel()->index(row, column).data().toString();
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window->table(), static_cast<Qt::Key>(key), mods);
    }

    test::UiSession ui;
    shell::WindowTable windows;
    // Holds every form request in call order, as the action paired with the short name in the
    // Person buffer.
    std::vector<std::pair<RequestedAction, std::string>> forms;
    std::unique_ptr<ListWindow> window;
};

// The page comes from the default eight-row window. Cell (2,1) is "3" because person numbers start
// at 1, and a zero date formats as an empty string.
TEST_F(ListWindowTest, ShowsThePageWithFormattedColumns) {
    show(config());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Browse People"));
    EXPECT_EQ(shell::ui::helpKeyOf(window->table()), "~Browse_People_Window");
    EXPECT_EQ(page().pageSize(), 8);
    EXPECT_EQ(window->pageModel()->rowCount(), 8);
    EXPECT_EQ(cell(2, 0), QStringLiteral("A02"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("3"));
    EXPECT_EQ(cell(2, 2), QLocale().toString(QDate(2024, 1, 3), QLocale::ShortFormat));
    EXPECT_EQ(PageTableModel::format(ColumnFormat::ShortDate, std::int64_t{0}), QString());
    EXPECT_EQ(window->pageModel()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Person Number"));
    EXPECT_EQ(window->table()->horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(window->tabBar()->count(), 2);
    EXPECT_TRUE(window->scrollBar()->isVisible());
    EXPECT_EQ(window->table()->currentIndex().row(), 0);
}

// Through PageDown the highlight keeps its place on the page, second row A01 to A09. Up on the top
// row scrolls by one, and PageUp from A07 stops at the start. Ctrl+End shows the last eight, F52
// to F59. D jumps to D30, and a second D moves the highlight to D31 without moving the page. The
// last check ties the view's row to the 1-based highlight.
TEST_F(ListWindowTest, ListKeysMoveThroughThePages) {
    show(config());
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        std::string first;
        std::string highlighted;
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, "A00", "A01"},
        {Qt::Key_PageDown, Qt::NoModifier, "A08", "A09"},
        {Qt::Key_Up, Qt::NoModifier, "A08", "A08"},
        {Qt::Key_Up, Qt::NoModifier, "A07", "A07"},
        {Qt::Key_PageUp, Qt::NoModifier, "A00", "A00"},
        {Qt::Key_End, Qt::ControlModifier, shortName(kPeople - 8), shortName(kPeople - 1)},
        {Qt::Key_Home, Qt::ControlModifier, "A00", "A00"},
        {Qt::Key_D, Qt::NoModifier, "D30", "D30"},  // the locator
        {Qt::Key_D, Qt::NoModifier, "D30", "D31"},
    };
    for (const Step& s : steps) {
        press(s.key, s.mods);
        EXPECT_EQ(firstShown(), s.first) << QKeySequence(s.key | s.mods).toString().toStdString();
        EXPECT_EQ(highlighted(), s.highlighted);
        EXPECT_EQ(window->table()->currentIndex().row(), page().highlight() - 1);
    }
}

// Return and Ctrl+Return both open Change/View on A01, and Insert opens an Insert with an empty
// short name in the buffer. The click on row 3 and its double-click give a single Change on A03,
// so the click alone opens nothing.
TEST_F(ListWindowTest, KeysAndDoubleClickOpenTheForm) {
    show(config());
    press(Qt::Key_Down);
    press(Qt::Key_Return);  // the default button: Change/View
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_Insert);
    QTableView* table = window->table();
    const QRect row3 = table->visualRect(window->pageModel()->index(3, 0));
    // A double-click is the second press of two: the first one picks the row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row3.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row3.center());
    using Run = std::pair<RequestedAction, std::string>;
    EXPECT_EQ(forms, (std::vector<Run>{{RequestedAction::Change, "A01"},
                                       {RequestedAction::Change, "A01"},
                                       {RequestedAction::Insert, ""},
                                       {RequestedAction::Change, "A03"}}));
    EXPECT_TRUE(window->button(2)->isDefault());
}

// No row passes this filter, as the first check confirms. Change is off, the scroll bar is hidden
// and Select, not asked for, is not shown. The popup holds only Insert and Change/View, and Insert
// still opens the form.
TEST_F(ListWindowTest, PopupOffersTheRecordActionsAndDisablesThemWhenEmpty) {
    show(config("PEO:Date >= 1000000"));
    EXPECT_TRUE(page().empty());
    EXPECT_FALSE(window->scrollBar()->isVisible());
    EXPECT_FALSE(window->button(2)->isEnabled());
    EXPECT_TRUE(window->button(1)->isEnabled());
    EXPECT_FALSE(window->button(0)->isVisible());
    std::unique_ptr<QMenu> menu = window->popupMenu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Insert"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Change/View"));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    items[0]->trigger();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].first, RequestedAction::Insert);
}

// Resizing keeps the top record: at 12 rows the page still starts at A08. At 4 rows, PageDown
// moves four on, from index 8 to 12, which is B12.
TEST_F(ListWindowTest, ResizingChangesThePageSize) {
    show(config());
    press(Qt::Key_PageDown);
    ASSERT_EQ(firstShown(), "A08");
    setRows(12);
    EXPECT_EQ(page().pageSize(), 12);
    EXPECT_EQ(window->pageModel()->rowCount(), 12);
    EXPECT_EQ(firstShown(), "A08");
    setRows(4);
    EXPECT_EQ(page().pageSize(), 4);
    press(Qt::Key_PageDown);
    EXPECT_EQ(firstShown(), "B12");
}

// The thumb reads 0 at the top, 50 one page down and 100 at the end. After that, a single step up
// highlights F58.
TEST_F(ListWindowTest, ScrollBarActionsMoveAndTheThumbFollows) {
    show(config());
    QScrollBar* bar = window->scrollBar();
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(firstShown(), "A08");
    EXPECT_EQ(bar->value(), 50);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(firstShown(), shortName(kPeople - 8));
    EXPECT_EQ(bar->value(), 100);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(highlighted(), shortName(kPeople - 2));
    // Dragged and dropped: in between nothing happens in an order without steps; at 0 the top.
    const auto drop = [bar](int position) {
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
    };
    // Dropping at 30 leaves the page at the end, and the bar is set back to the model's thumb
    // value.
    drop(30);
    EXPECT_EQ(firstShown(), shortName(kPeople - 8));
    EXPECT_EQ(bar->value(), page().thumb());
    drop(0);
    EXPECT_EQ(firstShown(), "A00");
    EXPECT_EQ(bar->value(), 0);
}

// Switching to By Last Name keeps A01 highlighted rather than jumping to the top.
TEST_F(ListWindowTest, TabsSwitchTheOrderAtTheHighlightedRecord) {
    show(config());
    press(Qt::Key_Down);
    window->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(page().order(), 1);
    EXPECT_EQ(highlighted(), "A01");
}

TEST_F(ListWindowTest, HelpButtonAsksForTheWindowsTopic) {
    std::vector<std::string> keys;
    // While installed, the filter collects every help key asked for anywhere in the application.
    // It is removed before keys and the filter go out of scope.
    shell::ui::HelpKeyFilter filter([&keys](const std::string& key) { keys.push_back(key); });
    qApp->installEventFilter(&filter);
    show(config());
    window->button(4)->click();
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(keys, std::vector<std::string>{"~Browse_People_Window"});
}

TEST_F(ListWindowTest, SelectModeDialogHandsBackTheChosenRecord) {
    const shell::WindowRequest select{RequestedAction::Select};
    // The call runs once runListDialog's modal loop is turning. Two Downs from A00 reach A02, and
    // Return takes the default button.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("list"));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);  // the default button: Select
    });
    const shell::WindowOutcome chosen = runListDialog(
        std::make_unique<ListPresenter>(*ui.session, windows, config(), select), nullptr);
    // The choice lands in the session's Person buffer, and the outcome's record is that buffer's
    // stamp position. Select mode opens no form.
    EXPECT_EQ(chosen.result, WindowResult::Completed);
    EXPECT_EQ(ui.session->buffers.of<Person>().record.ShortName, "A02");
    EXPECT_EQ(chosen.record, ui.session->buffers.of<Person>().stamp.pos);
    EXPECT_TRUE(forms.empty());

    // Escape in the same kind of dialog gives Cancelled.
    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(runListDialog(std::make_unique<ListPresenter>(*ui.session, windows, config(), select),
                            nullptr)
                  .result,
              WindowResult::Cancelled);
}

// Adds a main frame so its navigation toolbar actions can be driven against list windows shown
// inside it.
class NavigationToolbarTest : public ListWindowTest {
  protected:
    QAction* tool(NavigationButton b) { return frame.navigationAction(b); }
    shell::ui::MainFrame frame{ui.translator};
};

TEST_F(NavigationToolbarTest, WorksOnTheCurrentListWindowOnly) {
    ASSERT_TRUE(test::showActive(frame));
    // With no list window, every navigation tool is disabled.
    for (std::size_t b = 0; b < shell::ui::kNavigationButtons; ++b)
        EXPECT_FALSE(tool(static_cast<NavigationButton>(b))->isEnabled());
    EXPECT_EQ(tool(NavigationButton::NextPage)->toolTip(), QStringLiteral("Go to the Next Page"));

    ListWindow* list =
        showListWindow(frame, std::make_unique<ListPresenter>(*ui.session, windows, config()));
    ASSERT_NE(list, nullptr);
    // Activating the sub-window and turning the loop lets the frame update its tools for the
    // current list. Delete stays disabled because config() offers no delete action.
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().front());
    QCoreApplication::processEvents();
    for (const NavigationButton b :
         {NavigationButton::LastPage, NavigationButton::NextRecord, NavigationButton::Insert,
          NavigationButton::Change, NavigationButton::Help})
        EXPECT_TRUE(tool(b)->isEnabled()) << static_cast<int>(b);
    EXPECT_FALSE(tool(NavigationButton::Delete)->isEnabled());

    const PageModel& model = list->presenter().model();
    tool(NavigationButton::NextRecord)->trigger();
    // The highlight is 1-based, so NextRecord from the first row gives 2. LastPage ends on the
    // last record.
    EXPECT_EQ(model.highlight(), 2);
    tool(NavigationButton::LastPage)->trigger();
    EXPECT_EQ(store::fromRow<Person>(model.current()->row).ShortName, shortName(kPeople - 1));
    tool(NavigationButton::FirstPage)->trigger();
    EXPECT_EQ(model.highlight(), 1);
    tool(NavigationButton::Change)->trigger();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0], std::make_pair(RequestedAction::Change, std::string("A00")));

    // The list mirrors its own Insert and Change/View: an empty list leaves Change disabled.
    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tool(NavigationButton::NextPage)->isEnabled());
    ASSERT_NE(showListWindow(frame, std::make_unique<ListPresenter>(*ui.session, windows,
                                                                    config("PEO:Date >= 1000000"))),
              nullptr);
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().front());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tool(NavigationButton::Insert)->isEnabled());
    EXPECT_FALSE(tool(NavigationButton::Change)->isEnabled());
}

TEST_F(NavigationToolbarTest, ListIsReadAgainWhenItBecomesActiveButNotAfterItsOwnForm) {
    ASSERT_TRUE(test::showActive(frame));
    ListWindow* list =
        showListWindow(frame, std::make_unique<ListPresenter>(*ui.session, windows, config()));
    ASSERT_NE(list, nullptr);
    QMdiSubWindow* listSub = frame.mdiArea()->subWindowList().front();
    QMdiSubWindow* other = frame.addChildWindow(new QWidget);
    frame.mdiArea()->setActiveSubWindow(listSub);
    QCoreApplication::processEvents();
    const PageModel& model = list->presenter().model();
    // Two NextRecord moves highlight the third row, A02.
    list->navigate(NavigationButton::NextRecord);
    list->navigate(NavigationButton::NextRecord);
    ASSERT_EQ(model.highlight(), 3);

    // A form of its own comes and goes: the page stays as the presenter left it.
    windows.set(WindowId::PersonForm, [](shell::Session&, const shell::WindowRequest&) {
        // The form is a real modal dialog that rejects itself once active, so the nested exec()
        // loop ends and the list's own form has come and gone.
        QDialog form;
        QTimer::singleShot(0, &form, [&form] {
            EXPECT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
            form.reject();
        });
        form.exec();
        return WindowResult::Cancelled;
    });
    list->navigate(NavigationButton::Change);
    frame.activateWindow();  // what the window system does when the form is gone
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &frame; }));
    // The reread is queued behind activation, so this barrier must pass before the page is
    // checked.
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(store::fromRow<Person>(model.rows().front().row).ShortName, "A00");
    EXPECT_EQ(model.highlight(), 3);

    // Another window in between: coming back reads the list again at the highlighted record.
    Person changed;
    changed.ShortName = "A02";
    store::Stamp stamp;
    ASSERT_TRUE(ui.store->get("SHORT_KEY", changed, &stamp).ok());
    changed.FirstName = "Renamed";
    ASSERT_TRUE(ui.store->put(changed, stamp).ok());
    frame.mdiArea()->setActiveSubWindow(other);
    QCoreApplication::processEvents();
    // Back on the list, the reread places the highlighted A02 at the top of the page and shows its
    // new first name.
    frame.mdiArea()->setActiveSubWindow(listSub);
    ASSERT_TRUE(deliverPosted());
    ASSERT_NE(model.current(), nullptr);
    EXPECT_EQ(store::fromRow<Person>(model.current()->row).FirstName, "Renamed");
    EXPECT_EQ(store::fromRow<Person>(model.rows().front().row).ShortName, "A02");
}

// Each form call records its run, then either presses Alt+PageDown once active, which
// FormNavigation hands to the callback as NextPage with an accept, or rejects. The list reopens
// the form one page on each time: A00, then A08, then B16 at eight rows. The third form is
// rejected, hands back None and ends the chain.
TEST_F(ListWindowTest, FormNavigationHandsTheMovementBackAndClosesTheForm) {
    show(config());
    std::vector<Navigation> handedBack;
    windows.set(WindowId::PersonForm, [&](shell::Session& s, const shell::WindowRequest& request) {
        forms.emplace_back(request.action, s.buffers.of<Person>().record.ShortName);
        QDialog form;
        Navigation chosen = Navigation::None;
        FormNavigation navigation(form, request, s.translator, [&](Navigation n) {
            chosen = n;
            form.accept();
        });
        // forms already includes this call, so the first two calls navigate and the third rejects.
        if (forms.size() < 3) {
            QTimer::singleShot(0, &form, [&form] {
                EXPECT_TRUE(
                    QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
                QTest::keyClick(&form, Qt::Key_PageDown, Qt::AltModifier);
            });
        } else {
            QTimer::singleShot(0, &form, [&form] { form.reject(); });
        }
        const bool accepted = form.exec() == QDialog::Accepted;
        handedBack.push_back(chosen);
        // The outcome carries the chosen navigation, and that is how the movement reaches the
        // list.
        return tp::test::formOutcome(request,
                                     accepted ? WindowResult::Completed : WindowResult::Cancelled,
                                     request.record, chosen);
    });
    press(Qt::Key_Return);
    using Run = std::pair<RequestedAction, std::string>;
    EXPECT_EQ(forms, (std::vector<Run>{{RequestedAction::Change, "A00"},
                                       {RequestedAction::Change, "A08"},
                                       {RequestedAction::Change, "B16"}}));
    EXPECT_EQ(handedBack, (std::vector<Navigation>{Navigation::NextPage, Navigation::NextPage,
                                                   Navigation::None}));
}

}  // namespace
}  // namespace tp::views::ui
