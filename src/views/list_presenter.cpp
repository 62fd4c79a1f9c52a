// The rules shared by every list window. Refills run through the page model under a busy signal,
// and every refill is followed by one report step: refused filters become "View Open Error", a
// failed read becomes "Record Retrieval Error" and closes the window, and a list left empty clears
// the record buffer. A form is always run on a record re-read by position with change watching, so
// its write fails instead of overwriting another station's newer version.
#include "views/list_presenter.h"

#include <utility>

#include "views/change_follow.h"

namespace tp::views {

namespace {

using shell::Navigation;
using shell::RequestedAction;
using shell::WindowResult;

// translated-texts begin
constexpr const char* kSelect = "Select";
// The default label of changeAction, used whenever the view passes no label of its own.
constexpr const char* kChangeView = "Change/View";
constexpr const char* kInsert = "Insert";
constexpr const char* kClose = "Close";
constexpr const char* kHelp = "Help";
// translated-texts end

}  // namespace

// Sources are tried in a fixed order: a computed `value` wins, then a joined index, then the
// field. A joined index the join did not fill (joined 2 with two looked-up values) gives empty
// text, or 0 for Integer and ShortDate columns, and a ShortDate 0 shows blank.
store::Value ListColumn::valueOf(store::TableId table, const store::StoredRow& row,
                                 const std::vector<store::Value>& joinedValues) const {
    if (value) return value(row);
    if (joined >= 0) {
        if (joined < static_cast<int>(joinedValues.size()))
            return joinedValues[static_cast<std::size_t>(joined)];
        return format == ColumnFormat::Text ? store::Value(std::string())
                                            : store::Value(std::int64_t{0});
    }
    const store::TableDef& def = store::tableDef(table);
    // A field of -1 (neither `value` nor `joined` set) or past the table's field list yields empty
    // text instead of reading outside the row.
    if (field < 0 || field >= static_cast<int>(def.fields.size())) return std::string();
    // The row is addressed by the field's slot, not by its index in TableDef::fields, so the two
    // orders may differ.
    return row.row
        .values[static_cast<std::size_t>(def.fields[static_cast<std::size_t>(field)].slot)];
}

// Needs a record and sits in the popup; enabledFor further limits it to select mode.
ListAction selectAction(std::string tip) {
    return {.kind = ActionKind::Select,
            .label = kSelect,
            .tip = std::move(tip),
            .needsRecord = true,
            .inPopup = true};
}

// Needing a record and changing records, it is off for an empty list and in select mode; an empty
// `label` falls back to "Change/View".
ListAction changeAction(std::string tip, std::string label) {
    return {.kind = ActionKind::Change,
            .label = label.empty() ? std::string(kChangeView) : std::move(label),
            .tip = std::move(tip),
            .needsRecord = true,
            .changesRecords = true,
            .inPopup = true};
}

// Needs no record, since the form gets a cleared buffer, but changes records, so select mode
// disables it.
ListAction insertAction(std::string tip) {
    return {.kind = ActionKind::Insert,
            .label = kInsert,
            .tip = std::move(tip),
            .changesRecords = true,
            .inPopup = true};
}

// Close and Help set none of the gates, so enabledFor always enables them; neither is in the
// popup.
ListAction closeAction() {
    return {.kind = ActionKind::Close, .label = kClose};
}

ListAction helpAction() {
    return {.kind = ActionKind::Help, .label = kHelp};
}

// popupOnly forces inPopup, so such an item still appears in popupItems while actionState hides
// its button.
ListAction customAction(std::string label, std::string tip, std::function<void(ListPresenter&)> run,
                        CustomOptions options) {
    return {.kind = ActionKind::Custom,
            .label = std::move(label),
            .tip = std::move(tip),
            .needsRecord = options.needsRecord,
            .changesRecords = options.changesRecords,
            .inPopup = options.inPopup || options.popupOnly,
            .popupOnly = options.popupOnly,
            .run = std::move(run),
            .opens = options.opens};
}

// InsertRecord and None map to no movement. navigationEnabled treats that as disabled for None,
// and FormRecords::move turns it into Top.
std::optional<Movement> movementOf(Navigation navigation) {
    switch (navigation) {
        case Navigation::NextRecord:
            return Movement::RowDown;
        case Navigation::PriorRecord:
            return Movement::RowUp;
        case Navigation::NextPage:
            return Movement::PageDown;
        case Navigation::PriorPage:
            return Movement::PageUp;
        case Navigation::FirstPage:
            return Movement::Top;
        case Navigation::LastPage:
            return Movement::Bottom;
        case Navigation::InsertRecord:
        case Navigation::None:
            break;
    }
    return std::nullopt;
}

// Tells the window that a refill runs (busy cursor), once however deeply refills nest.
class ListPresenter::Busy {
  public:
    // Only the outermost guard signals: two nested refills give one busy(true) and one
    // busy(false).
    explicit Busy(ListPresenter& p) : p_(p) {
        if (p_.busyDepth_++ == 0 && p_.events_.busy) p_.events_.busy(true);
    }
    ~Busy() {
        if (--p_.busyDepth_ == 0 && p_.events_.busy) p_.events_.busy(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    ListPresenter& p_;
};

// Marks one of the list's own calls (a form, an action with its messages) while it runs: the
// list does not follow other stations under it.
class ListPresenter::Call {
  public:
    // Counts rather than flags: trigger and openForm each hold a Call, so the count reaches 2 and
    // following resumes only once both end.
    explicit Call(ListPresenter& p) : p_(p) { ++p_.calls_; }
    ~Call() { --p_.calls_; }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

  private:
    ListPresenter& p_;
};

// The Busy scope closes before report(), so the busy cursor is gone before any warning appears.
// The result is report's: false when a failed read is closing the window.
template <class F>
bool ListPresenter::refill(F&& fill) {
    {
        Busy busy(*this);
        fill();
    }
    return report();
}

// model_ is built from config_.definition after config_ was moved in; this works because config_
// is declared before model_. The changed callback reads events_ when it fires, so setEvents may
// come later.
ListPresenter::ListPresenter(shell::Session& session, shell::Windows& windows, ListConfig config,
                             const shell::WindowRequest& request)
    : session_(session),
      windows_(windows),
      config_(std::move(config)),
      model_(session.store, config_.definition, session.filterBindings()),
      selectMode_(request.action == RequestedAction::Select),
      tables_(session.store, session.opener) {
    model_.setOnChanged([this] {
        if (events_.changed) events_.changed();
    });
}

// The list's own table comes first, then the lookup tables. A failing `opening` ends the joint
// read and releases the tables before returning, so no lock or table is left held.
bool ListPresenter::open() {
    std::vector<store::TableId> tables{config_.definition.table};
    tables.insert(tables.end(), config_.lookupTables.begin(), config_.lookupTables.end());
    if (!tables_.open(tables)) return false;
    // What the opening reads (settings, the user's options) and the first page are read together:
    // the files' read locks are taken once for all of them, and they end before any message.
    store::ReadingTogether together(session_.store);
    if (config_.opening && !config_.opening(*this)) {
        together.end();
        tables_.release();
        return false;
    }
    // Whether the page follows other stations is fixed from the settings on each open, after
    // `opening` has run.
    model_.setFollowing(followsOtherStations(session_.settings));
    // `together` ends inside the fill, so the read locks are dropped before report() can show a
    // message.
    refill([&] {
        beforeReopen();
        model_.open();
        together.end();
    });
    opened_ = true;
    return true;
}

// closing_ makes close run once, even when report() calls it again during a refill. `closing` runs
// before the tables are released so options can still be written.
void ListPresenter::close() {
    if (closing_) return;
    closing_ = true;
    if (config_.closing) config_.closing(*this);
    tables_.release();
    if (events_.closeRequested) events_.closeRequested();
}

// Only GlobalUser, GlobalUserAccess and today are refreshed from the session, and a name missing
// there keeps its old binding. `reopening` runs afterwards, so it can override them.
void ListPresenter::beforeReopen() {
    const store::FilterBindings fresh = session_.filterBindings();
    for (const char* name : {"GlobalUser", "GlobalUserAccess"})
        if (const store::Value* v = fresh.find(name)) model_.bindings().set(name, *v);
    model_.bindings().today = fresh.today;
    if (config_.reopening) config_.reopening(*this);
}

// Every refused filter is warned about, but only the first failed read, since `ok` blocks the
// rest. The close comes after all warnings, and `changed` fires even when the window is closing.
bool ListPresenter::report() {
    bool ok = true;
    for (const FillProblem& p : model_.takeProblems()) {
        if (p.kind == FillProblem::FilterRefused) {
            session_.warnings.show(store::warnings::kViewOpenError, p.error);
        } else if (p.kind == FillProblem::ReadFailed && ok) {
            session_.warnings.show(store::warnings::kRecordRetrievalError, p.error,
                                   store::tableDef(config_.definition.table).label);
            ok = false;
        }
    }
    if (model_.empty() && config_.record.clear) config_.record.clear(session_);
    if (!ok) close();
    if (events_.changed) events_.changed();
    return ok;
}

void ListPresenter::move(Movement m) {
    refill([&] { model_.move(m); });
}

void ListPresenter::selectOrder(int index) {
    refill([&] {
        beforeReopen();
        model_.selectOrder(index);
    });
}

void ListPresenter::refresh() {
    selectOrder(model_.order());
}

// The flag makes the next change-watch tick skip following while the user types a locator.
void ListPresenter::typeCharacter(char32_t c) {
    typedSinceTick_ = true;
    refill([&] { model_.typeCharacter(c); });
}

// `changed` accumulates in followPending_, so a commit seen while a call runs or the user types is
// kept. typedSinceTick_ is reset on every tick, so typing delays following by one tick only.
// Example: a tick with changed=true during typing returns false; the next tick without typing
// refills and returns true.
bool ListPresenter::followTick(bool changed) {
    followPending_ = followPending_ || changed;
    const bool typing = std::exchange(typedSinceTick_, false);
    if (!followPending_ || typing || !opened_ || closing_ || calls_ > 0) return false;
    followPending_ = false;
    refill([this] { model_.followChanges(); });
    return true;
}

void ListPresenter::dropThumb(int position) {
    refill([&] { model_.dropThumb(position); });
}

// Moves the highlight only: no refill, no report.
void ListPresenter::setHighlight(int row) {
    model_.setHighlight(row);
}

void ListPresenter::resize(int rows) {
    refill([&] { model_.resize(rows); });
}

// Sequence: open then activate gives false (first activation). Losing focus while the form opens
// (duringCall) and coming back gives false and clears the flag. Losing it normally and returning
// gives true.
bool ListPresenter::activationChanged(bool active, bool duringCall) {
    if (active == active_) return false;
    active_ = active;
    if (!active) {
        lostDuringCall_ = duringCall;
        return false;
    }
    if (!seenActive_ || lostDuringCall_) {
        seenActive_ = true;
        lostDuringCall_ = false;
        return false;
    }
    return opened_ && !closing_;
}

// InsertRecord depends only on canInsert, even before the list opened; movements need opened_.
bool ListPresenter::navigationEnabled(Navigation navigation) const {
    if (navigation == Navigation::InsertRecord) return canInsert();
    return opened_ && movementOf(navigation).has_value();
}

// Insert still passes through triggerKind, which checks enabledFor itself.
void ListPresenter::navigate(Navigation navigation) {
    if (navigation == Navigation::InsertRecord)
        triggerKind(ActionKind::Insert);
    else if (const std::optional<Movement> m = movementOf(navigation))
        move(*m);
}

bool ListPresenter::formAvailable() const {
    return config_.form && windows_.available(*config_.form);
}

// The generic gates (record, select mode, registered report) come first, then the kind: Select
// only in select mode, Change and Insert only with a registered form, and every other kind true.
bool ListPresenter::enabledFor(const ListAction& action) const {
    if (action.needsRecord && model_.empty()) return false;
    if (action.changesRecords && selectMode_) return false;
    if (action.opens && !windows_.available(*action.opens)) return false;
    switch (action.kind) {
        case ActionKind::Select:
            return selectMode_;
        case ActionKind::Change:
        case ActionKind::Insert:
            return formAvailable();
        default:
            return true;
    }
}

// at() throws for an index outside the actions. isDefault marks each Select action in select mode,
// otherwise each Change action.
ActionState ListPresenter::actionState(int index) const {
    const ListAction& action = config_.actions.at(static_cast<std::size_t>(index));
    ActionState state;
    state.enabled = enabledFor(action);
    if (action.kind == ActionKind::Select) state.visible = selectMode_;
    if (action.popupOnly) state.visible = false;
    state.isDefault = action.kind == (selectMode_ ? ActionKind::Select : ActionKind::Change);
    return state;
}

// Items keep the order of the actions, and disabled ones are included. Select items appear only in
// select mode.
std::vector<int> ListPresenter::popupItems() const {
    std::vector<int> items;
    for (std::size_t i = 0; i < config_.actions.size(); ++i) {
        const ListAction& a = config_.actions[i];
        if (a.inPopup && (a.kind != ActionKind::Select || selectMode_))
            items.push_back(static_cast<int>(i));
    }
    return items;
}

// The Call spans the whole action, including any messages it shows, so following waits until it
// returns.
void ListPresenter::trigger(int index) {
    const ListAction& action = config_.actions.at(static_cast<std::size_t>(index));
    if (!enabledFor(action)) return;
    const Call call(*this);
    switch (action.kind) {
        case ActionKind::Select:
            select();
            break;
        case ActionKind::Change:
            openForm(RequestedAction::Change);
            break;
        case ActionKind::Insert:
            openForm(RequestedAction::Insert);
            break;
        case ActionKind::Custom:
            if (action.run) action.run(*this);
            break;
        case ActionKind::Close:
            close();
            break;
        case ActionKind::Help:
            if (events_.helpRequested) events_.helpRequested();
            break;
    }
}

// A disabled action of the kind is skipped in favour of a later enabled one.
bool ListPresenter::triggerKind(ActionKind kind) {
    for (std::size_t i = 0; i < config_.actions.size(); ++i) {
        if (config_.actions[i].kind != kind || !enabledFor(config_.actions[i])) continue;
        trigger(static_cast<int>(i));
        return true;
    }
    return false;
}

// `activated` bypasses trigger, so it needs its own Call to hold off following.
void ListPresenter::activate() {
    if (config_.activated) {
        const Call call(*this);
        config_.activated(*this);
        return;
    }
    triggerKind(selectMode_ ? ActionKind::Select : ActionKind::Change);
}

bool ListPresenter::canInsert() const {
    for (const ListAction& a : config_.actions)
        if (a.kind == ActionKind::Insert && enabledFor(a)) return true;
    return false;
}

bool ListPresenter::canChange() const {
    for (const ListAction& a : config_.actions)
        if (a.kind == ActionKind::Change && enabledFor(a)) return true;
    return false;
}

// The buffer is loaded only on success. On kNoRecord the page is re-read first, and the error is
// still returned so the caller stops.
store::Error ListPresenter::loadCurrent() {
    store::StoredRow r;
    const store::Error e = model_.reloadCurrent(r);
    if (e.code == store::kNoRecord) refresh();
    if (e) return e;
    config_.record.load(session_, r);
    return e;
}

// Only Completed carries a record: the saved buffer's position, with no navigation.
shell::WindowOutcome ListPresenter::outcome() const {
    if (result_ != WindowResult::Completed) return result_;
    return {result_, Navigation::None, config_.record.saved(session_).stamp.pos};
}

// A failed reload leaves the window open with the result unchanged.
void ListPresenter::select() {
    if (loadCurrent()) return;
    result_ = WindowResult::Completed;
    close();
}

void ListPresenter::complete() {
    result_ = WindowResult::Completed;
    close();
}

void ListPresenter::afterAction() {
    refill([this] { model_.afterAction(); });
}

void ListPresenter::locate(const store::Row& keyValues, store::Position saved) {
    refill([&] { model_.locate(keyValues, saved); });
}

// The list's side of running its form: the highlighted record re-read with watch (and, for a form
// on another record, that one too), a cleared buffer for Insert; movements as the list's own.
class ListPresenter::FormRecords final : public shell::ListedRecords {
  public:
    explicit FormRecords(ListPresenter& list) : l_(list) {}

    // Insert only clears the buffer. Change reloads the highlighted record, lets loadForForm load
    // another record, then hands the form the buffer's stamp position.
    bool ready(shell::WindowRequest& request) override {
        if (request.action == RequestedAction::Insert) {
            l_.config_.record.clear(l_.session_);
            return true;
        }
        if (l_.loadCurrent()) return false;
        if (l_.config_.loadForForm && !l_.config_.loadForForm(l_)) return false;
        request.record = l_.config_.record.saved(l_.session_).stamp.pos;
        return true;
    }

    // An unmapped navigation becomes Top. False when the read failed (the window is closing) or
    // the page is empty, which ends the form's navigation.
    bool move(Navigation navigation) override {
        const Movement m = movementOf(navigation).value_or(Movement::Top);
        return l_.refill([&] { l_.model_.move(m); }) && !l_.model_.empty();
    }

  private:
    ListPresenter& l_;
};

// No form means Cancelled without running anything. A stopped run, or a list closed while the form
// ran, skips the refresh.
WindowResult ListPresenter::openForm(RequestedAction action) {
    if (!config_.form) return WindowResult::Cancelled;
    const Call call(*this);
    FormRecords records(*this);
    const shell::ListedRun run =
        shell::runFromList(windows_, session_, *config_.form, action, records);
    if (run.stopped || closing_) return run.outcome.result;
    // The saved row reaches afterForm only when the form completed; the outcome's record position
    // is passed in every case.
    refill([&] {
        std::optional<store::Row> record;
        if (run.outcome.completed()) record = config_.record.saved(session_).row;
        model_.afterForm(run.outcome.completed(), record, run.outcome.record);
    });
    return run.outcome.result;
}

}  // namespace tp::views
