// The presenter every list window is made of: a page model over the window's table, the window's
// columns and buttons, the record buffer the list shares with its form, and the rules of list
// windows — select mode, buttons that need a record, opening the form on the highlighted record
// with change watching and carrying out the navigation the form hands back, refreshing afterwards,
// and reporting read problems as standard warnings. A view only declares its tabs, columns,
// filters, record check and extra buttons in a ListConfig; it writes no list logic of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "views/page_model.h"

namespace tp::views {

enum class ColumnFormat {
    Text,       // the text as stored
    Integer,    // a whole number
    ShortDate,  // a day number in the locale's short date format; blank for 0
};

// The index (TableDef::fields) of a field of record type T's table, for the columns, locators and
// record checks of a list configuration: fieldOf<Person>("ShortName").
template <class T>
int fieldOf(std::string_view name) {
    return store::tableDef(store::RecordTable<T>::id).findField(name);
}

// One column of the list.
struct ListColumn {
    std::string heading;  // English heading
    int field = -1;       // field index (TableDef::fields) shown, or -1 when `value` computes it
    std::function<store::Value(const store::StoredRow&)> value;  // a computed column
    ColumnFormat format = ColumnFormat::Text;
    int width = 40;         // dialog units
    bool resizable = true;  // the user may drag its edge
    int joined = -1;        // instead of a field: the index of a value the list's join looked up
    // Lines shown under the first one in the same cell, each with its own heading, content and
    // format (their width and resizable are not used). A list with them has rows of that many
    // lines.
    std::vector<ListColumn> below{};

    // What the column's first line shows for a record (the field's first element, the joined
    // value, or the computed value), given what the join looked up for it.
    store::Value valueOf(store::TableId table, const store::StoredRow& row,
                         const std::vector<store::Value>& joinedValues = {}) const;
};

class ListPresenter;

// The movement a navigation stands for; none for InsertRecord and None.
std::optional<Movement> movementOf(shell::Navigation navigation);

enum class ActionKind {
    Select,  // only in select mode: hands the highlighted record back to the caller
    Change,  // opens the form on the highlighted record (request Change)
    Insert,  // opens the form on a cleared record (request Insert)
    Custom,  // the view's own action (Conclude, Delete, Dial, Print, ...)
    Close,
    Help,
};

// A button of the list window; actions marked inPopup are also the items of the list's popup menu,
// in the same order.
struct ListAction {
    ActionKind kind = ActionKind::Custom;
    std::string label;            // English button text
    std::string tip;              // English tip; empty for none
    bool needsRecord = false;     // disabled while the list is empty
    bool changesRecords = false;  // disabled in select mode
    bool inPopup = false;
    bool popupOnly = false;                   // an item of the popup menu without a button
    std::function<void(ListPresenter&)> run;  // Custom only
    // The window the action runs (a report); the action is disabled while none is registered.
    std::optional<shell::WindowId> opens{};
};

// The standard buttons, with their usual texts.
ListAction selectAction(std::string tip = {});
// `label` replaces "Change/View" (the viewable people list says "View").
ListAction changeAction(std::string tip = {}, std::string label = {});
ListAction insertAction(std::string tip = {});
ListAction closeAction();
ListAction helpAction();
// How a custom action behaves; the defaults suit an action on the highlighted record.
struct CustomOptions {
    bool needsRecord = true;
    bool changesRecords = true;
    bool inPopup = false;
    bool popupOnly = false;  // implies inPopup
    std::optional<shell::WindowId> opens{};
};
ListAction customAction(std::string label, std::string tip, std::function<void(ListPresenter&)> run,
                        CustomOptions options = {});

struct ActionState {
    bool visible = true;
    bool enabled = true;
    bool isDefault = false;  // the action of Enter on the list
};

// How the list's records meet the session's record buffer of its table.
struct RecordBinding {
    // Puts a record read from the store (with its stamp) into the buffer.
    std::function<void(shell::Session&, const store::StoredRow&)> load;
    // Clears the buffer and its memos (before an Insert, and when the list is empty).
    std::function<void(shell::Session&)> clear;
    // The buffer's record and stamp as a form left them (the record just saved).
    std::function<store::StoredRow(const shell::Session&)> saved;
};

// The binding of the buffer of record type T (Person, Assignment, ...).
template <class T>
RecordBinding bindRecord() {
    return {
        [](shell::Session& s, const store::StoredRow& r) {
            auto& buffer = s.buffers.of<T>();
            buffer.record = store::fromRow<T>(r.row);
            buffer.stamp = r.stamp;
        },
        [](shell::Session& s) { s.buffers.of<T>().clear(); },
        [](const shell::Session& s) {
            const auto& buffer = s.buffers.of<T>();
            return store::StoredRow{store::toRow(buffer.record), buffer.stamp};
        },
    };
}

struct ListConfig {
    std::string title;    // English window title
    std::string helpKey;  // "~Browse_People_Window"
    std::string tip;      // English tip of the list; may be empty
    ListDefinition definition;
    std::vector<ListColumn> columns;
    std::vector<ListAction> actions;  // the buttons, left to right
    RecordBinding record;
    std::optional<shell::WindowId> form;       // what Insert and Change open
    std::vector<store::TableId> lookupTables;  // opened and released with the window
    // For a form that works on another record than the list's own (the assignment of a
    // reminder): runs once the highlighted record is reloaded into its buffer, before each Change
    // form opens, and loads that other record with change watching. False keeps the form closed.
    std::function<bool(ListPresenter&)> loadForForm;
    // Runs once the tables are open, before the list is first filled: reads what the filters and
    // the record check need (SYSTEMPREF, remembered options) and binds names. False stops the
    // window (the tables are released again).
    std::function<bool(ListPresenter&)> opening;
    // Runs before every reopen of the view (the first fill, tab changes, refreshes): a view whose
    // filters depend on settings chooses them again here (model().setFilter, model().bindings()).
    std::function<void(ListPresenter&)> reopening;
    // Runs when the window closes, before the tables are released (options written back).
    std::function<void(ListPresenter&)> closing;
    // Enter or a double-click on the list, when it does something else than Select or Change
    // (marking the highlighted record in a list that chooses several).
    std::function<void(ListPresenter&)> activated;
};

// What the window is told by the presenter.
struct ListEvents {
    std::function<void()> changed;         // rows, highlight, thumb or button states changed
    std::function<void()> closeRequested;  // the window should close; result() says how
    std::function<void()> helpRequested;   // the window's help topic should be shown
    std::function<void(bool)> busy;        // a refill starts (true) or ends (false)
};

class ListPresenter {
  public:
    // The request Select runs the list in select mode: it hands the chosen record back.
    ListPresenter(shell::Session& session, shell::Windows& windows, ListConfig config,
                  const shell::WindowRequest& request = {});
    ListPresenter(const ListPresenter&) = delete;
    ListPresenter& operator=(const ListPresenter&) = delete;

    const ListConfig& config() const { return config_; }
    PageModel& model() { return model_; }
    const PageModel& model() const { return model_; }
    shell::Session& session() { return session_; }
    bool selectMode() const { return selectMode_; }
    void setEvents(ListEvents events) { events_ = std::move(events); }

    // Opens the tables through the open routine and fills the list from the beginning of the
    // default order. False when a table could not be opened (the program has been ended).
    bool open();
    // Ends the window: releases the tables and asks the window to close. The result stays
    // Cancelled unless Select completed.
    void close();
    shell::WindowResult result() const { return result_; }
    // The result, with the record chosen when Select completed.
    shell::WindowOutcome outcome() const;

    // ---- List events ----
    void move(Movement m);
    void selectOrder(int index);
    // The window became active again (or an option changed): the list is read again at the
    // highlighted record.
    void refresh();
    void typeCharacter(char32_t c);
    void dropThumb(int position);
    void setHighlight(int row);
    void resize(int rows);

    // ---- Following other stations ----
    // One tick of the station's change watch (about once a second while the program is idle);
    // `changed`: something was committed since the last tick. A change waits until the list can
    // take it: not while one of the list's own calls runs (a form or a message over it), not in
    // the tick after a locator key (the user is typing), not before the list opened or while it
    // closes. Then the page is read again in place (PageModel::followChanges), without moving the
    // focus. True when it was read again.
    bool followTick(bool changed);
    bool followPending() const { return followPending_; }

    // ---- The window around the list ----
    // The window became active (true) or stopped being so; `duringCall` while one of the list's
    // own events was handled, so that a window the list opened (its form) took the activation.
    // True when the list is to be read again now: on becoming active again after the user worked
    // elsewhere, but not on the first activation after opening, not on the return from a window
    // the list opened itself (it refreshed after that already), and not while it is not open.
    bool activationChanged(bool active, bool duringCall);
    // The frame's navigation toolbar on the list: the movements while the list is open, and
    // InsertRecord as the Insert button. navigate() runs one without asking whether it is enabled
    // (keys of the list's own run it as well).
    bool navigationEnabled(shell::Navigation navigation) const;
    void navigate(shell::Navigation navigation);
    // The toolbar's Delete button: never on a list, where deleting is the list's own button,
    // which asks first.
    bool deletesFromToolbar() const { return false; }

    // ---- Buttons ----
    ActionState actionState(int index) const;
    // Indexes of the popup menu's items.
    std::vector<int> popupItems() const;
    // Runs the action when it is enabled.
    void trigger(int index);
    // Runs the first enabled action of that kind (keys, double-click, toolbar); false when none.
    bool triggerKind(ActionKind kind);
    // Enter or a double-click on the list: the configuration's `activated` when it has one, else
    // Select in select mode, else Change.
    void activate();
    bool canInsert() const;
    bool canChange() const;

    // Opens the form with the request on the highlighted record (reloaded with change watching)
    // or, for Insert, on a cleared record; carries out the navigation the form hands back in its
    // outcome and opens the form again until it closes without one (shell::runFromList); then
    // refreshes at the record the form ended on.
    shell::WindowResult openForm(shell::RequestedAction action);
    // Reloads the highlighted record into the buffer and closes the window with Completed.
    void select();
    // Closes the window with Completed, whatever is highlighted (a choice kept elsewhere, such as
    // the tags of a multiple selection).
    void complete();

    // For custom actions: reloads the highlighted record with change watching into the buffer.
    // 35 when another station removed it (the list is then refreshed), 33 for an empty list.
    store::Error loadCurrent();
    // After a custom action changed the highlighted record in place: refills the page, so that a
    // record that no longer passes drops out and the next one is highlighted.
    void afterAction();
    // After a custom action that keeps the record listed: shows it again at its key values (see
    // PageModel::locate) and rebuilds the step table.
    void locate(const store::Row& keyValues, store::Position saved);

  private:
    class Busy;
    class Call;
    class FormRecords;
    // Runs `fill` on the model under the busy signal, then reports its problems (see report()).
    template <class F>
    bool refill(F&& fill);
    bool enabledFor(const ListAction& action) const;
    bool formAvailable() const;
    void beforeReopen();
    // Reports the model's problems; false when the window is closing because a read failed.
    bool report();

    shell::Session& session_;
    shell::Windows& windows_;
    ListConfig config_;
    PageModel model_;
    ListEvents events_;
    bool selectMode_ = false;
    bool opened_ = false;
    bool closing_ = false;
    bool active_ = false;          // the window is the one the user works in
    bool seenActive_ = false;      // the first activation after opening refreshes nothing
    bool lostDuringCall_ = false;  // lost to a window its own call opened: no refresh on return
    int busyDepth_ = 0;
    int calls_ = 0;                // the list's own calls running (a form open over the list)
    bool followPending_ = false;   // another station committed since the page was read
    bool typedSinceTick_ = false;  // a locator key since the last tick of the change watch
    shell::WindowResult result_ = shell::WindowResult::Cancelled;
    shell::WindowTables tables_;  // the window's tables, released when it closes
};

}  // namespace tp::views
