// The list presenter on a started station: the form loop with the navigation a form hands back,
// change watching on the record handed to the form, refreshing after forms, select mode, the
// buttons' states, an empty list, custom actions, and the standard warnings for refused filters
// and failed reads. Forms are scripted runners in a WindowTable.
#include <gtest/gtest.h>

#include <deque>

#include "people_rows.h"
#include "shell/windows.h"
#include "support/form_outcome.h"
#include "support/station_harness.h"
#include "views/list_presenter.h"

namespace tp::views::test {
namespace {

using shell::Navigation;
using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;

// Number of people the fixture adds, so the last person is kPeople - 1 and the last page holds the
// last kPeople - kPage people.
constexpr int kPeople = 50;
// Page size set on the model before each open; placeAt(20, row) therefore shows people 20 to 24,
// and a page move shifts the highlighted person by 5.
constexpr int kPage = 5;

// What a form saw when it ran.
struct FormRun {
    RequestedAction action;
    std::string person;  // short name in the PEOPLE buffer; empty when cleared
    // Whether the PEOPLE buffer's stamp was watched while the form ran: a Change run sees a
    // watched record, an Insert run an unwatched, cleared one.
    bool watched;
    // Defaulted equality lets whole vectors of runs be compared with EXPECT_EQ.
    bool operator==(const FormRun&) const = default;
};

// Failure output for a run: the action as its number, the short name, and "(w)" when the record
// was watched.
std::ostream& operator<<(std::ostream& os, const FormRun& r) {
    return os << static_cast<int>(r.action) << ":" << r.person << (r.watched ? "(w)" : "");
}

// Expected run of a Change form on person i, which always sees that record watched.
FormRun change(int i) {
    return {RequestedAction::Change, shortName(i), true};
}
// Expected run of an Insert form: empty short name and no watch.
FormRun insert() {
    return {RequestedAction::Insert, "", false};
}

class ListPresenterTest : public shell::test::StartedStationTest {
  protected:
    // Runs after the station has started; each test then begins with exactly kPeople people and a
    // scripted PersonForm.
    void prepare() override {
        // Only the test's people: the first start made a person for the first user.
        ASSERT_TRUE(station->store->execRaw("DELETE FROM \"PEOPLE\"").ok());
        addPeople(*station->store, kPeople);
        // Every form run is recorded before the script is consulted, so runs also lists the run
        // that ends the loop. An empty script cancels with no navigation, which is what stops the
        // presenter from opening the form again.
        windows.set(WindowId::PersonForm, [this](shell::Session& s,
                                                 const shell::WindowRequest& request) {
            const auto& buffer = s.buffers.of<Person>();
            runs.push_back({request.action, buffer.record.ShortName, buffer.stamp.watched});
            if (script.empty()) return shell::WindowOutcome(WindowResult::Cancelled);
            auto step = std::move(script.front());
            script.pop_front();
            // The step's work runs before the outcome is built, so the outcome carries the stamp
            // position the work left in the buffer.
            if (step.work) step.work(s);
            // The scripted result and navigation are handed back in the outcome for this request.
            return tp::test::formOutcome(request, step.result, buffer.stamp.pos, step.navigation);
        });
    }

    // One order on SHORT_KEY with the given filter and one text column; the five standard actions
    // come first, so custom actions pushed later follow them in this order.
    ListConfig config(std::string filter = {}) {
        ListConfig c;
        c.title = "Browse People";
        c.helpKey = "~Browse_People_Window";
        c.definition = {
            TableId::People,
            {{"By Short Name", "SHORT_KEY", std::move(filter), field("ShortName"), false, {}}},
            {}};
        c.columns = {{"Short Name", field("ShortName"), {}, ColumnFormat::Text, 65, true}};
        c.actions = {selectAction(), insertAction(), changeAction(), closeAction(), helpAction()};
        c.record = bindRecord<Person>();
        c.form = WindowId::PersonForm;
        return c;
    }

    // The first event is a no-op; the others count close and help requests, and busy goes up on
    // each busy-on and down on each busy-off, so a balanced loop leaves it at 0. The page size
    // must be set before open so the first fill already uses kPage rows.
    ListPresenter& make(ListConfig c) {
        presenter =
            std::make_unique<ListPresenter>(station->session, windows, std::move(c), request);
        presenter->setEvents({[] {}, [this] { ++closeRequests; }, [this] { ++helpRequests; },
                              [this](bool on) { busy += on ? 1 : -1; }});
        presenter->model().setPageSize(kPage);
        EXPECT_TRUE(presenter->open());
        return *presenter;
    }

    // Puts person first at the top of the page and highlights the row-th row, counted from 1:
    // placeAt(20, 3) highlights person 22.
    void placeAt(int first, int row) {
        presenter->model().locate(store::toRow(person(first)));
        presenter->setHighlight(row);
    }

    // Index of the first configured action of this kind, or -1 when there is none; actionState and
    // trigger take this index.
    int indexOf(ActionKind kind) const {
        const auto& actions = presenter->config().actions;
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].kind == kind) return static_cast<int>(i);
        return -1;
    }
    ActionState state(ActionKind kind) const { return presenter->actionState(indexOf(kind)); }

    // Captions of every message box the prompter has shown, in order.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& box : station->prompter.shown)
            out.push_back(box.caption);
        return out;
    }

    // One scripted form run; by default the form cancels and asks for no navigation.
    struct Step {
        Navigation navigation = Navigation::None;
        WindowResult result = WindowResult::Cancelled;
        std::function<void(shell::Session&)> work;  // what the form does before it closes
    };

    shell::WindowTable windows;
    // Default-constructed unless a test sets its action, such as Select for select mode, before
    // make.
    shell::WindowRequest request;  // what the list is opened with
    // Steps are consumed from the front, one per form run.
    std::deque<Step> script;
    std::vector<FormRun> runs;
    std::unique_ptr<ListPresenter> presenter;
    int closeRequests = 0;
    int helpRequests = 0;
    // Net count of busy events; non-zero after a loop means busy was switched on without being
    // switched off.
    int busy = 0;
};

// ---- The form loop ----

struct LoopCase {
    const char* name;
    // Counted from 1, so row 3 is person 22 and row 5 is person 24, the last on the page.
    int row;  // highlighted row on the page of people 20..24
    RequestedAction action;
    std::vector<Navigation> navigation;  // handed back by the form, one per run but the last
    // All runs in order, including the final one that finds the script empty and cancels; this is
    // one more than the navigation list.
    std::vector<FormRun> runs;
    int highlightedAfter;  // person highlighted once the form closed without navigation
};

// Lets a failing parameter print as its case name instead of raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class FormLoopTest : public ListPresenterTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(FormLoopTest, CarriesOutTheNavigationAndOpensTheFormAgain) {
    const LoopCase& c = GetParam();
    make(config());
    placeAt(20, c.row);
    for (Navigation n : c.navigation)
        script.push_back({n, WindowResult::Cancelled, {}});
    // The loop ends with the run that cancels, so openForm returns Cancelled however many
    // navigations came before.
    EXPECT_EQ(presenter->openForm(c.action), WindowResult::Cancelled);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(highlighted(presenter->model()), shortName(c.highlightedAfter));
    // Each busy-on during the loop must be matched by a busy-off.
    EXPECT_EQ(busy, 0);
}

// NextRecord from row 5 (person 24) must read past the page to 25. NextPage from 22 lands on 27
// and PriorPage on 17. LastPage then FirstPage reach 49 and 0. NextRecord during an Insert opens
// another Insert and leaves 22 highlighted, while PriorRecord opens the record before the
// highlighted 22, that is 21.
INSTANTIATE_TEST_SUITE_P(
    Navigation, FormLoopTest,
    ::testing::Values(LoopCase{"NoNavigation", 3, RequestedAction::Change, {}, {change(22)}, 22},
                      LoopCase{"NextRecordTwice",
                               3,
                               RequestedAction::Change,
                               {Navigation::NextRecord, Navigation::NextRecord},
                               {change(22), change(23), change(24)},
                               24},
                      LoopCase{"NextRecordAtThePageEndReadsOneMore",
                               5,
                               RequestedAction::Change,
                               {Navigation::NextRecord},
                               {change(24), change(25)},
                               25},
                      LoopCase{"PriorRecord",
                               1,
                               RequestedAction::Change,
                               {Navigation::PriorRecord},
                               {change(20), change(19)},
                               19},
                      LoopCase{"NextPage",
                               3,
                               RequestedAction::Change,
                               {Navigation::NextPage},
                               {change(22), change(27)},
                               27},
                      LoopCase{"PriorPage",
                               3,
                               RequestedAction::Change,
                               {Navigation::PriorPage},
                               {change(22), change(17)},
                               17},
                      LoopCase{"FirstAndLastPage",
                               3,
                               RequestedAction::Change,
                               {Navigation::LastPage, Navigation::FirstPage},
                               {change(22), change(kPeople - 1), change(0)},
                               0},
                      LoopCase{"InsertFromAChange",
                               3,
                               RequestedAction::Change,
                               {Navigation::InsertRecord},
                               {change(22), insert()},
                               22},
                      LoopCase{"NextRecordDuringAnInsertInsertsAgain",
                               3,
                               RequestedAction::Insert,
                               {Navigation::NextRecord},
                               {insert(), insert()},
                               22},
                      LoopCase{"PriorRecordDuringAnInsertOpensThatRecord",
                               3,
                               RequestedAction::Insert,
                               {Navigation::PriorRecord},
                               {insert(), change(21)},
                               21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPresenterTest, CompletedInsertIsHighlightedAfterTheForm) {
    make(config());
    placeAt(20, 1);
    // The form adds a new person with its own short name and number and stores the stamp in the
    // buffer, so the list can find and highlight that record once the form completes.
    script.push_back({Navigation::None, WindowResult::Completed, [](shell::Session& s) {
                          auto& buffer = s.buffers.of<Person>();
                          buffer.record = person(30);
                          buffer.record.ShortName = "B15a";
                          buffer.record.PersonNumber = 1000;
                          ASSERT_TRUE(s.store.add(buffer.record, &buffer.stamp).ok());
                      }});
    // triggerKind reports true when the action ran.
    EXPECT_EQ(presenter->triggerKind(ActionKind::Insert), true);
    EXPECT_EQ(highlighted(presenter->model()), "B15a");
}

TEST_F(ListPresenterTest, ChangedRecordOutsideTheFilterGivesWayToTheNextAfterTheForm) {
    // Only people with a Date of at least 1 pass, so setting Date to 0 in the form takes person 22
    // out of the list.
    make(config("PEO:Date >= 1"));
    placeAt(20, 3);
    script.push_back({Navigation::None, WindowResult::Completed, [](shell::Session& s) {
                          auto& buffer = s.buffers.of<Person>();
                          buffer.record.Date = 0;
                          ASSERT_TRUE(s.store.put(buffer.record, buffer.stamp).ok());
                      }});
    // Outside select mode activation opens Change, the default, on the highlighted person.
    presenter->activate();
    EXPECT_EQ(runs, std::vector<FormRun>{change(22)});
    // The changed record no longer passes the filter, so after the refresh the highlight falls to
    // the next person, 23.
    EXPECT_EQ(highlighted(presenter->model()), shortName(23));
}

TEST_F(ListPresenterTest, FormWriteFailsWhenAnotherStationChangedTheRecordMeanwhile) {
    make(config());
    placeAt(20, 2);
    // A second connection to the same folder acts as another station.
    auto other = tp::test::connectStation(folder->path());
    tp::test::openTables(*other, {TableId::People});
    store::Error written;
    // Inside the form the other station reads and changes person 21 first. The form's put then
    // uses the stamp it got before that change.
    script.push_back({Navigation::None, WindowResult::Completed, [&](shell::Session& s) {
                          Person theirs = person(21);
                          store::Stamp stamp;
                          ASSERT_TRUE(other->get("SHORT_KEY", theirs, &stamp).ok());
                          theirs.FirstName = "Theirs";
                          ASSERT_TRUE(other->put(theirs, stamp).ok());
                          auto& buffer = s.buffers.of<Person>();
                          buffer.record.FirstName = "Mine";
                          written = s.store.put(buffer.record, buffer.stamp);
                      }});
    presenter->triggerKind(ActionKind::Change);
    // The stale stamp makes the write fail with the changed-elsewhere code.
    EXPECT_EQ(written.code, store::kChangedElsewhere);
    // After the form the list shows the other station's stored value, not the buffer's failed
    // edit.
    EXPECT_EQ(store::fromRow<Person>(presenter->model().current()->row).FirstName, "Theirs");
}

TEST_F(ListPresenterTest, RecordRemovedElsewhereIsNotOpenedAndTheListMovesOn) {
    make(config());
    placeAt(20, 2);
    auto other = tp::test::connectStation(folder->path());
    tp::test::openTables(*other, {TableId::People});
    Person gone = person(21);
    store::Stamp stamp;
    ASSERT_TRUE(other->get("SHORT_KEY", gone, &stamp).ok());
    // Person 21 is removed before the form is asked for, so the presenter's reload of the
    // highlighted record finds nothing.
    ASSERT_TRUE(other->remove(TableId::People, stamp).ok());
    EXPECT_EQ(presenter->openForm(RequestedAction::Change), WindowResult::Cancelled);
    EXPECT_TRUE(runs.empty());
    // No form ran, and the list moved on to the next person, 22.
    EXPECT_EQ(highlighted(presenter->model()), shortName(22));
}

// ---- Buttons and select mode ----

TEST_F(ListPresenterTest, OutsideSelectModeSelectIsHiddenAndChangeIsTheDefault) {
    make(config());
    EXPECT_FALSE(presenter->selectMode());
    EXPECT_FALSE(state(ActionKind::Select).visible);
    EXPECT_FALSE(state(ActionKind::Select).enabled);
    EXPECT_TRUE(state(ActionKind::Change).enabled);
    EXPECT_TRUE(state(ActionKind::Change).isDefault);
    EXPECT_TRUE(state(ActionKind::Insert).enabled);
    EXPECT_TRUE(presenter->canInsert());
    EXPECT_TRUE(presenter->canChange());
    // Outside select mode the popup offers Insert then Change, and no Select.
    EXPECT_EQ(presenter->popupItems(),
              (std::vector<int>{indexOf(ActionKind::Insert), indexOf(ActionKind::Change)}));
    // Triggering the hidden Select action must not close the window.
    presenter->trigger(indexOf(ActionKind::Select));
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(ListPresenterTest, SelectModeHandsTheHighlightedRecordBack) {
    request.action = RequestedAction::Select;
    // Use count before the list opens; the list adds one while open and must give it back on
    // select.
    const int uses = station->store->useCount(TableId::People);
    make(config());
    EXPECT_TRUE(presenter->selectMode());
    const ActionState select = state(ActionKind::Select);
    EXPECT_TRUE(select.visible && select.enabled && select.isDefault);
    EXPECT_FALSE(state(ActionKind::Change).enabled);
    EXPECT_FALSE(state(ActionKind::Insert).enabled);
    EXPECT_FALSE(presenter->canInsert());
    EXPECT_EQ(presenter->popupItems().front(), indexOf(ActionKind::Select));
    presenter->triggerKind(ActionKind::Insert);  // disabled: nothing opens
    EXPECT_TRUE(runs.empty());
    placeAt(20, 4);
    // Row 4 of the page from 20 is person 23, which is handed back in the session's buffer.
    presenter->activate();  // Enter or a double-click
    EXPECT_EQ(presenter->result(), WindowResult::Completed);
    // The outcome carries the buffer stamp's position, so the caller can find the selected record.
    EXPECT_EQ(presenter->outcome(),
              shell::WindowOutcome(WindowResult::Completed, Navigation::None,
                                   station->session.buffers.of<Person>().stamp.pos));
    EXPECT_EQ(station->session.buffers.of<Person>().record.ShortName, shortName(23));
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(station->store->useCount(TableId::People), uses);
}

TEST_F(ListPresenterTest, ClosingHandsBackCancelledAndReleasesTheTable) {
    request.action = RequestedAction::Select;
    const int uses = station->store->useCount(TableId::People);
    make(config());
    // Opening takes one use of the table.
    EXPECT_EQ(station->store->useCount(TableId::People), uses + 1);
    presenter->triggerKind(ActionKind::Close);
    EXPECT_EQ(presenter->result(), WindowResult::Cancelled);
    EXPECT_EQ(presenter->outcome(), shell::WindowOutcome(WindowResult::Cancelled));
    EXPECT_EQ(station->store->useCount(TableId::People), uses);
    EXPECT_EQ(closeRequests, 1);
    // Closing a second time must not release the table again.
    presenter->close();  // once only
    EXPECT_EQ(station->store->useCount(TableId::People), uses);
}

TEST_F(ListPresenterTest, HelpAsksTheWindowForItsTopic) {
    make(config());
    presenter->triggerKind(ActionKind::Help);
    EXPECT_EQ(helpRequests, 1);
}

TEST_F(ListPresenterTest, WithoutARegisteredFormInsertAndChangeAreDisabled) {
    ListConfig c = config();
    // Only PersonForm is registered in the window table, so pointing the list at another form
    // leaves nothing to run for Insert or Change.
    c.form = WindowId::AnniversaryForm;
    make(std::move(c));
    EXPECT_FALSE(state(ActionKind::Insert).enabled);
    EXPECT_FALSE(state(ActionKind::Change).enabled);
}

TEST_F(ListPresenterTest, EmptyListClearsTheBufferAndStillInserts) {
    station->session.buffers.of<Person>().record = person(3);
    // No person passes this filter, so the first fill is empty.
    make(config("PEO:Date >= 100000"));
    EXPECT_TRUE(presenter->model().empty());
    // An empty list clears the buffer rather than leaving the earlier person in it.
    EXPECT_EQ(station->session.buffers.of<Person>().record, Person{});
    EXPECT_FALSE(state(ActionKind::Change).enabled);
    EXPECT_FALSE(presenter->canChange());
    EXPECT_TRUE(state(ActionKind::Insert).enabled);
    // With no record and Change disabled, activation opens nothing.
    presenter->activate();
    EXPECT_TRUE(runs.empty());
    presenter->triggerKind(ActionKind::Insert);
    EXPECT_EQ(runs, std::vector<FormRun>{insert()});
}

TEST_F(ListPresenterTest, CustomActionReloadsTheRecordAndRefillsAfterChangingIt) {
    ListConfig c = config("PEO:Date >= 1");
    store::Error loaded;
    // The action loads the highlighted person, which also sets the watch, then moves the person
    // out of the filter and asks the presenter to refill.
    c.actions.push_back(customAction("Retire", "Retire the person", [&](ListPresenter& p) {
        loaded = p.loadCurrent();
        auto& buffer = p.session().buffers.of<Person>();
        buffer.record.Date = 0;
        ASSERT_TRUE(p.session().store.put(buffer.record, buffer.stamp).ok());
        p.afterAction();
    }));
    make(std::move(c));
    placeAt(20, 2);
    presenter->trigger(indexOf(ActionKind::Custom));
    EXPECT_TRUE(loaded.ok());
    EXPECT_TRUE(station->session.buffers.of<Person>().stamp.watched);
    // Person 21 leaves the list, so the highlight moves to 22 and the page closes up to show 20
    // and 22 to 25.
    EXPECT_EQ(highlighted(presenter->model()), shortName(22));
    EXPECT_EQ(shown(presenter->model()),
              (std::vector<std::string>{"C20", "C22", "C23", "C24", "C25"}));
}

TEST_F(ListPresenterTest, CustomActionsFollowTheRecordAndSelectModeRules) {
    request.action = RequestedAction::Select;
    // Select mode over an empty list: actions that need a record or change records are disabled.
    ListConfig c = config("PEO:Date >= 100000");
    c.actions.push_back(customAction("Dial", "", {}, {.changesRecords = false}));
    c.actions.push_back(
        customAction("Print", "", {}, {.needsRecord = false, .changesRecords = false}));
    c.actions.push_back(customAction("Delete", "", {}));
    make(std::move(c));
    const auto enabled = [&](int i) { return presenter->actionState(i).enabled; };
    // The three custom actions are pushed one after another, so Print and Delete are at dial + 1
    // and dial + 2.
    const int dial = indexOf(ActionKind::Custom);
    EXPECT_FALSE(enabled(dial));      // needs a record
    EXPECT_TRUE(enabled(dial + 1));   // needs none
    EXPECT_FALSE(enabled(dial + 2));  // changes records: not in select mode
}

// ---- The view's own steps ----

TEST_F(ListPresenterTest, ViewStepsRunAroundOpeningRefillsAndClosing) {
    std::vector<std::string> steps;
    int from = 1;
    ListConfig c = config();
    // Runs once when the list opens; returning false refuses the open.
    c.opening = [&](ListPresenter&) {
        steps.push_back("opening");
        return true;
    };
    // Runs on every fill, at open and at each refresh, so the filter it sets picks up the current
    // value of from.
    c.reopening = [&](ListPresenter& p) {
        steps.push_back("reopening");
        p.model().setFilter(0, "PEO:PersonNumber >= " + std::to_string(from));
    };
    c.closing = [&](ListPresenter&) { steps.push_back("closing"); };
    make(std::move(c));
    EXPECT_EQ(shown(presenter->model()), range(0, kPage));
    from = 41;  // a setting changed: the filter is chosen again at the next refresh
    presenter->refresh();
    // With PersonNumber of at least 41 the first page starts at person 40.
    EXPECT_EQ(shown(presenter->model()), range(40, kPage));
    presenter->close();
    // opening once, reopening for the open and for the refresh, closing once at close.
    EXPECT_EQ(steps, (std::vector<std::string>{"opening", "reopening", "reopening", "closing"}));
}

TEST_F(ListPresenterTest, RefusedOpeningReleasesTheTables) {
    const int people = station->store->useCount(TableId::People);
    const int limited = station->store->useCount(TableId::PeoUser);
    ListConfig c = config();
    // A lookup table is opened with the list's own table, before the opening step runs.
    c.lookupTables = {TableId::PeoUser};
    c.opening = [&](ListPresenter&) {
        // Inside the opening step the lookup table is already in use.
        EXPECT_EQ(station->store->useCount(TableId::PeoUser), limited + 1);
        return false;
    };
    // Built without a request, so the list opens in its default mode.
    presenter = std::make_unique<ListPresenter>(station->session, windows, std::move(c));
    EXPECT_FALSE(presenter->open());
    EXPECT_EQ(station->store->useCount(TableId::People), people);
    // A refused open gives back every table it took.
    EXPECT_EQ(station->store->useCount(TableId::PeoUser), limited);
}

// ---- Warnings ----

TEST_F(ListPresenterTest, RefusedFilterShowsViewOpenErrorAndTheListGoesOn) {
    // The store refuses this filter because of the unknown field.
    make(config("PEO:NoSuchField = 1"));
    EXPECT_EQ(captions(), std::vector<std::string>{"View Open Error"});
    // The list falls back to the unfiltered first page and stays open.
    EXPECT_EQ(shown(presenter->model()), range(0, kPage));
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(ListPresenterTest, FailedReadShowsRecordRetrievalErrorAndClosesTheWindow) {
    make(config());
    // Renaming the table makes the next page read fail; it is renamed back before the checks, so
    // only the failed read is tested.
    ASSERT_TRUE(station->store->execRaw("ALTER TABLE \"PEOPLE\" RENAME TO \"GONE\"").ok());
    presenter->move(Movement::PageDown);
    ASSERT_TRUE(station->store->execRaw("ALTER TABLE \"GONE\" RENAME TO \"PEOPLE\"").ok());
    EXPECT_EQ(captions(), std::vector<std::string>{"Record Retrieval Error"});
    // The warning's text names the table that could not be read.
    EXPECT_NE(station->prompter.shown.front().text.find("PEOPLE"), std::string::npos);
    // A failed read closes the window and hands back Cancelled.
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(presenter->result(), WindowResult::Cancelled);
}

TEST_F(ListPresenterTest, FilterNamesTheLoggedInUser) {
    Person mine = person(60);
    mine.ShortName = "Mine";
    mine.User = "ALICE";
    addPerson(*station->store, mine);
    // The session's user is set before the list opens, so the filter's GlobalUser is bound to that
    // name when the filter is parsed.
    station->session.GlobalUser = "ALICE";
    make(config("PEO:User = GlobalUser"));
    EXPECT_EQ(shown(presenter->model()), std::vector<std::string>{"Mine"});
}

// ---- The window around the list ----

struct Activation {
    bool active;
    // Set when the activation change comes while the list's own event, such as its form, is being
    // handled.
    bool duringCall;  // while one of the list's own events was handled
    bool refresh;
    const char* what;
};

TEST_F(ListPresenterTest, RefreshesWhenActiveAgainOnlyAfterTheUserWorkedElsewhere) {
    make(config());
    const Activation steps[] = {
        {true, false, false, "first activation after opening"},
        {true, false, false, "still active"},
        {false, true, false, "its own form takes the activation"},
        {true, false, false, "back from its own form, which refreshed already"},
        {false, false, false, "the user goes to another window"},
        {true, false, true, "and comes back"},
        {false, false, false, "away again"},
        {true, false, true, "back again"},
    };
    // A refresh is due only when the list becomes active again after the user left it for another
    // window; activation lost to its own form does not count, since that form already refreshed
    // the list.
    for (const Activation& a : steps)
        EXPECT_EQ(presenter->activationChanged(a.active, a.duringCall), a.refresh) << a.what;
    presenter->activationChanged(false, false);
    presenter->close();
    // A closed list no longer refreshes.
    EXPECT_FALSE(presenter->activationChanged(true, false)) << "closing";
}

TEST_F(ListPresenterTest, NoRefreshBeforeTheListIsOpen) {
    presenter = std::make_unique<ListPresenter>(station->session, windows, config(), request);
    // Before open there is no list to refresh, whatever the activation.
    EXPECT_FALSE(presenter->activationChanged(true, false));
    EXPECT_FALSE(presenter->activationChanged(false, false));
    EXPECT_FALSE(presenter->activationChanged(true, false));
    EXPECT_FALSE(presenter->navigationEnabled(Navigation::NextPage));
}

TEST_F(ListPresenterTest, ToolbarMovesAndInsertsButNeverDeletes) {
    ListConfig c = config();
    // A custom Delete action does not put delete on the toolbar.
    c.actions.push_back(customAction("Delete", "", [](ListPresenter&) {}));
    make(std::move(c));
    EXPECT_FALSE(presenter->deletesFromToolbar());
    // None is not a movement the toolbar can carry out.
    EXPECT_FALSE(presenter->navigationEnabled(Navigation::None));
    EXPECT_TRUE(presenter->navigationEnabled(Navigation::LastPage));
    presenter->navigate(Navigation::LastPage);
    EXPECT_EQ(shown(presenter->model()), range(kPeople - kPage, kPage));
    presenter->navigate(Navigation::FirstPage);
    EXPECT_EQ(shown(presenter->model()), range(0, kPage));
    EXPECT_TRUE(presenter->navigationEnabled(Navigation::InsertRecord));
    // The insert navigation runs the form once; the empty script cancels it.
    presenter->navigate(Navigation::InsertRecord);
    EXPECT_EQ(runs, std::vector<FormRun>{insert()});
}

TEST(ListMovements, EveryMovingNavigationHasItsMovement) {
    // Insert and None have no movement; each other navigation maps to one row, page or end
    // movement.
    const std::pair<Navigation, std::optional<Movement>> cases[] = {
        {Navigation::NextRecord, Movement::RowDown}, {Navigation::PriorRecord, Movement::RowUp},
        {Navigation::NextPage, Movement::PageDown},  {Navigation::PriorPage, Movement::PageUp},
        {Navigation::FirstPage, Movement::Top},      {Navigation::LastPage, Movement::Bottom},
        {Navigation::InsertRecord, std::nullopt},    {Navigation::None, std::nullopt},
    };
    for (const auto& [navigation, movement] : cases)
        EXPECT_EQ(movementOf(navigation), movement) << static_cast<int>(navigation);
}

}  // namespace
}  // namespace tp::views::test
