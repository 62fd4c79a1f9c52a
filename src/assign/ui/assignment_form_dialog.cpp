// Widgets are only ever filled from the presenter: load() puts the record into the entries (after
// opening and after any action that may have replaced the record), refresh() applies the
// presenter's enabled, hidden and red states. Typing goes to the presenter as it happens, with
// signals blocked while the window fills itself, so loading never counts as an edit.
#include "assign/ui/assignment_form_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_file_chooser.h"
#include "shell/ui/qt_text.h"
#include "views/ui/form_navigation.h"

namespace tp::assign::ui {

using shell::WindowResult;
using shell::ui::formButton;
using shell::ui::longDateText;
using shell::ui::shortDateText;
using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// The buddy lets the label's mnemonic move the focus to its entry; display labels pass no buddy.
QLabel* prompt(const std::string& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(toQString(text), parent);
    label->setBuddy(buddy);
    return label;
}

// Plain text format keeps record text that looks like markup from being rendered as rich text.
QLabel* display(const std::string& tip, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(toQString(tip));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A flat list: no root decoration, equal row heights, and columns sized to their contents.
QTreeWidget* list(std::initializer_list<std::string> columns, const char* name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const std::string& c : columns)
        headers << toQString(c);
    tree->setHeaderLabels(headers);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

// The text of a memo entry follows the record only when it differs, so the cursor of the
// entry being typed in stays where it is.
void showText(QPlainTextEdit* edit, const QString& text) {
    // Comparing first means an unchanged memo is not reset, so neither the cursor moves nor
    // textChanged fires.
    if (edit->toPlainText() != text) edit->setPlainText(text);
}

void showText(QPlainTextEdit* edit, const std::string& text) {
    showText(edit, toQString(text));
}

// Same rule for line edits: setText moves the cursor to the end, so an unchanged entry is not
// touched.
void showText(QLineEdit* edit, const std::string& text) {
    const QString value = toQString(text);
    if (edit->text() != value) edit->setText(value);
}

}  // namespace

// The presenter is built in the member list before the body runs, so its texts can be used for
// every widget; the record itself is shown only by start().
AssignmentFormDialog::AssignmentFormDialog(shell::Session& session,
                                           const shell::WindowRequest& request,
                                           FormServices services, QWidget* parent)
    : QDialog(parent), session_(session), presenter_(session, request, std::move(services)) {
    const FormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "AssignmentFormDialog", AssignmentForm::kHelpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // The memo editors are whole tab pages, so they exist before the tabs are added.
    generalMemo_ = memo(t.generalMemoTip, tabs_);
    generalMemo_->setObjectName(QStringLiteral("generalMemo"));
    log_ = memo(t.logTip, tabs_);
    log_->setObjectName(QStringLiteral("log"));
    log_->setReadOnly(true);
    assignMemo_ = memo(t.assignMemoTip, tabs_);
    assignMemo_->setObjectName(QStringLiteral("assignMemo"));
    confMemo_ = memo(t.confMemoTip, tabs_);
    confMemo_->setObjectName(QStringLiteral("confMemo"));

    // The order of addTab sets the tab indexes, and the tab constants used for tips, visibility
    // and colour below must match it.
    tabs_->addTab(buildGeneral(), toQString(t.generalTab));
    tabs_->addTab(generalMemo_, toQString(t.commentsTab));
    tabs_->addTab(log_, toQString(t.logTab));
    tabs_->addTab(buildProjects(), toQString(t.projectsTab));
    tabs_->addTab(buildReminders(), toQString(t.remindersTab));
    tabs_->addTab(assignMemo_, toQString(t.assigneeTab));
    tabs_->addTab(confMemo_, toQString(t.confidentialTab));
    tabs_->setTabToolTip(CommentsTab, toQString(t.commentsTabTip));
    tabs_->setTabToolTip(LogTab, toQString(t.logTabTip));
    tabs_->setTabToolTip(ProjectsTab, toQString(t.projectsTabTip));
    tabs_->setTabToolTip(RemindersTab, toQString(t.remindersTabTip));
    tabs_->setTabToolTip(AssigneeTab, toQString(t.assigneeTabTip));
    tabs_->setTabToolTip(ConfidentialTab, toQString(t.confidentialTabTip));
    layout->addWidget(tabs_);
    // Each navigation step leaves through leave(n), so moving to another record first goes through
    // the presenter's OK.
    auto* navigation = new views::ui::FormNavigation(*this, request, session.translator,
                                                     [this](shell::Navigation n) { leave(n); });
    layout->addWidget(navigation->toolBar());
    buildButtons(layout);
    connectEdits();

    // The Tab key runs through the General page's entries and then the buttons in this order.
    shell::ui::setTabChain({name_, person_, choosePerson_, assigneeConclude_, priority_, secondary_,
                            due_, calendar_, repeating_, ok_, cancel_, help_, duplicate_, print_,
                            textFile_, conclude_});
}

QPlainTextEdit* AssignmentFormDialog::memo(const std::string& tip, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setToolTip(toQString(tip));
    // Tab moves to the next widget rather than typing a tab character, so the memos do not trap
    // the keyboard.
    edit->setTabChangesFocus(true);
    return edit;
}

QWidget* AssignmentFormDialog::buildGeneral() {
    const FormTexts& t = presenter_.texts();
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);

    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("name"));
    // The entry lengths come from the form's constants, so typing can never exceed what the record
    // holds.
    name_->setMaxLength(AssignmentForm::kNameChars);
    name_->setToolTip(toQString(t.nameTip));
    grid->addWidget(fieldLabel(FormField::Name, t.nameLabel, name_, page), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);

    person_ = new QLineEdit(page);
    person_->setObjectName(QStringLiteral("person"));
    person_->setMaxLength(AssignmentForm::kPersonChars);
    // Read-only: the person changes only through the person list, which the event filter installed
    // here opens when the field is reached.
    person_->setReadOnly(true);
    person_->setToolTip(toQString(t.personTip));
    person_->installEventFilter(this);
    choosePerson_ = new QToolButton(page);
    choosePerson_->setObjectName(QStringLiteral("choosePerson"));
    choosePerson_->setText(toQString(t.choosePerson));
    choosePerson_->setFocusPolicy(Qt::StrongFocus);
    assigneeConclude_ = new QCheckBox(toQString(t.assigneeConclude), page);
    assigneeConclude_->setObjectName(QStringLiteral("assigneeConclude"));
    grid->addWidget(fieldLabel(FormField::Person, t.personLabel, person_, page), 1, 0);
    grid->addWidget(person_, 1, 1);
    grid->addWidget(choosePerson_, 1, 2);
    grid->addWidget(assigneeConclude_, 1, 3);

    priority_ = new QSpinBox(page);
    priority_->setObjectName(QStringLiteral("priority"));
    // Priority runs from 0 to kLowestPriority; acceptPriority still checks the value when editing
    // finishes.
    priority_->setRange(0, AssignmentForm::kLowestPriority);
    priority_->setSingleStep(1);
    priority_->setToolTip(toQString(t.priorityTip));
    secondary_ = new QCheckBox(toQString(t.secondary), page);
    secondary_->setObjectName(QStringLiteral("secondary"));
    secondary_->setToolTip(toQString(t.secondaryTip));
    grid->addWidget(fieldLabel(FormField::Priority, t.priorityLabel, priority_, page), 2, 0);
    grid->addWidget(priority_, 2, 1, Qt::AlignLeft);
    grid->addWidget(secondary_, 2, 3);

    due_ = new QLineEdit(page);
    due_->setObjectName(QStringLiteral("due"));
    due_->setToolTip(toQString(t.dueTip));
    calendar_ = formButton(t.calendar, t.calendarTip, "calendar", page);
    grid->addWidget(fieldLabel(FormField::DueDate, t.dueLabel, due_, page), 3, 0);
    grid->addWidget(due_, 3, 1);
    grid->addWidget(calendar_, 3, 2);

    repeating_ = formButton(t.repeating, t.repeatingTip, "repeating", page);
    repeat_ = display(t.repeatTip, "repeatDescription", page);
    grid->addWidget(repeating_, 4, 1, Qt::AlignLeft);
    grid->addWidget(repeat_, 4, 2, 1, 2);

    assigned_ = display(t.assignedTip, "assigned", page);
    // These date labels are kept as members so refresh() can hide each one together with its
    // value.
    assignedLabel_ = prompt(t.assignedLabel, nullptr, page);
    concluded_ = display(t.concludedTip, "concluded", page);
    concludedLabel_ = prompt(t.concludedLabel, nullptr, page);
    previousDue_ = display(t.previousDueTip, "previousDue", page);
    previousDueLabel_ = prompt(t.previousDueLabel, nullptr, page);
    owner_ = display(t.ownerTip, "owner", page);
    grid->addWidget(assignedLabel_, 5, 0);
    grid->addWidget(assigned_, 5, 1, 1, 3);
    grid->addWidget(concludedLabel_, 6, 0);
    grid->addWidget(concluded_, 6, 1, 1, 3);
    grid->addWidget(previousDueLabel_, 7, 0);
    grid->addWidget(previousDue_, 7, 1, 1, 3);
    grid->addWidget(prompt(t.ownerLabel, nullptr, page), 8, 0);
    grid->addWidget(owner_, 8, 1, 1, 3);
    // The empty stretching row keeps the fields packed at the top when the window grows.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// The label is stored by field so showMissing can mark the one the presenter reports missing.
QLabel* AssignmentFormDialog::fieldLabel(FormField field, const std::string& text, QWidget* buddy,
                                         QWidget* parent) {
    QLabel* label = prompt(text, buddy, parent);
    // The FormField value is used as the index into fieldLabels_.
    fieldLabels_[static_cast<std::size_t>(field)] = label;
    return label;
}

QWidget* AssignmentFormDialog::buildProjects() {
    const FormTexts& t = presenter_.texts();
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    projects_ = list({t.projectNameColumn, t.assignNumberColumn}, "projects", page);
    projects_->setToolTip(toQString(t.projectsTabTip));
    layout->addWidget(projects_);
    auto* row = new QHBoxLayout;
    addProject_ = formButton(t.addToProject, {}, "addToProject", page);
    deleteProject_ = formButton(t.deleteFromProject, {}, "deleteFromProject", page);
    row->addWidget(addProject_);
    row->addWidget(deleteProject_);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

QWidget* AssignmentFormDialog::buildReminders() {
    const FormTexts& t = presenter_.texts();
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    reminders_ = list({t.dateColumn, t.noteColumn, t.assignNumberColumn}, "reminders", page);
    layout->addWidget(reminders_);
    auto* row = new QHBoxLayout;
    insertReminder_ = formButton(t.insertReminder, {}, "insertReminder", page);
    changeReminder_ = formButton(t.changeReminder, {}, "changeReminder", page);
    deleteReminder_ = formButton(t.deleteReminder, {}, "deleteReminder", page);
    row->addWidget(insertReminder_);
    row->addWidget(changeReminder_);
    row->addWidget(deleteReminder_);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

void AssignmentFormDialog::buildButtons(QBoxLayout* layout) {
    const FormTexts& t = presenter_.texts();
    auto* row = new QHBoxLayout;
    ok_ = formButton(t.ok, {}, "ok", this);
    // As the default button, OK is clicked by Enter in a line edit.
    ok_->setDefault(true);
    cancel_ = formButton(t.cancel, {}, "cancel", this);
    help_ = shell::ui::helpButton(t.help, this);
    duplicate_ = formButton(t.duplicate, t.duplicateTip, "duplicate", this);
    print_ = formButton(t.print, t.printTip, "print", this);
    textFile_ = formButton(t.textFile, t.textFileTip, "textFile", this);
    conclude_ = formButton(t.conclude, t.concludeTip, "conclude", this);
    // OK and Cancel run through the accept and reject overrides, as Escape and closing the window
    // do, so every way out reaches the presenter.
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // The first callback recalls only the field whose entry holds the focus and does nothing when
    // the focus is elsewhere; the second recalls every field.
    ditto_ = shell::ui::recallKeys(
        *this, session_,
        [this](QWidget* focused) {
            if (const std::optional<EntryField> field = entryOf(focused))
                act([this, field] { presenter_.recall(*field); });
        },
        [this] { act([this] { presenter_.recallAll(); }); });
    for (QPushButton* b : {ok_, cancel_, help_, ditto_})
        row->addWidget(b);
    missingHint_ = new QLabel(this);
    missingHint_->setObjectName(QStringLiteral("missingHint"));
    missingHint_->setTextFormat(Qt::PlainText);
    // The missing-field hint takes stretch 1 and fills the space between the two groups of
    // buttons.
    row->addWidget(missingHint_, 1);
    for (QPushButton* b : {duplicate_, print_, textFile_, conclude_})
        row->addWidget(b);
    layout->addLayout(row);
}

void AssignmentFormDialog::connectEdits() {
    AssignmentForm& p = presenter_;
    // Wraps a presenter setter: signals arriving while load() fills the widgets are dropped, and
    // after each real edit refresh() updates the enabled and red states at once.
    const auto edited = [this](auto apply) {
        return [this, apply](auto&&... value) {
            if (loading_) return;
            apply(value...);
            refresh();
        };
    };
    connect(name_, &QLineEdit::textEdited, this,
            edited([&p](const QString& text) { p.setName(toStdString(text)); }));
    connect(assigneeConclude_, &QCheckBox::toggled, this,
            edited([&p](bool on) { p.setAssigneeConclude(on); }));
    connect(secondary_, &QCheckBox::toggled, this, edited([&p](bool on) { p.setSecondary(on); }));
    connect(priority_, &QSpinBox::valueChanged, this,
            edited([&p](int value) { p.setPriority(value); }));
    // The warning box takes the focus from the spin box, which would accept it again.
    connect(priority_, &QSpinBox::editingFinished, this, [this] {
        // validatingPriority_ stops the second editingFinished, raised when the warning box takes
        // the focus, from checking the value again.
        if (loading_ || validatingPriority_) return;
        validatingPriority_ = true;
        const bool accepted = presenter_.acceptPriority(priority_->value());
        validatingPriority_ = false;
        refresh();
        // When the value was refused, the focus goes where the presenter asks.
        if (!accepted) applyFocus();
    });
    // The due date is taken when editing finishes, not at each keystroke, since partial text is no
    // date.
    connect(due_, &QLineEdit::editingFinished, this, [this] { acceptDueText(); });
    // textChanged also fires when the text is set in code; the loading_ guard and showText's
    // comparison keep load() from reaching the presenter.
    connect(generalMemo_, &QPlainTextEdit::textChanged, this,
            edited([this, &p] { p.setGeneralMemo(toStdString(generalMemo_->toPlainText())); }));
    connect(assignMemo_, &QPlainTextEdit::textChanged, this,
            edited([this, &p] { p.setAssignMemo(toStdString(assignMemo_->toPlainText())); }));
    connect(confMemo_, &QPlainTextEdit::textChanged, this,
            edited([this, &p] { p.setConfMemo(toStdString(confMemo_->toPlainText())); }));
    // Clearing and refilling the lists in loadLists changes the current item; loading_ keeps that
    // from changing the presenter's selection.
    connect(projects_, &QTreeWidget::currentItemChanged, this, [this] {
        if (loading_) return;
        presenter_.selectProject(currentRow(projects_));
        refresh();
    });
    connect(reminders_, &QTreeWidget::currentItemChanged, this, [this] {
        if (loading_) return;
        presenter_.selectReminder(currentRow(reminders_));
        refresh();
    });

    // Every button goes through act(), so after the action the window either closes or reloads the
    // record and moves the focus.
    const auto on = [this](QAbstractButton* b, std::function<void()> action) {
        connect(b, &QAbstractButton::clicked, this, [this, action] { act(action); });
    };
    on(choosePerson_, [&p] { p.choosePerson(); });
    on(calendar_, [&p] { p.pickDueDate(); });
    on(repeating_, [&p] { p.editRepeat(); });
    on(addProject_, [&p] { p.addToProject(); });
    on(deleteProject_, [&p] { p.deleteFromProject(); });
    on(insertReminder_, [&p] { p.insertReminder(); });
    on(changeReminder_, [&p] { p.changeReminder(); });
    on(deleteReminder_, [&p] { p.deleteReminder(); });
    on(duplicate_, [&p] { p.duplicate(); });
    on(print_, [&p] { p.print(); });
    on(textFile_, [&p] { p.writeTextFile(); });
    on(conclude_, [&p] {
        // The busy cursor lasts only while conclude() runs.
        const shell::ui::BusyCursor busy;
        p.conclude();
    });
    // Activating a reminder row does what Change does, and only when Change is enabled.
    connect(reminders_, &QTreeWidget::itemActivated, this, [this] {
        if (changeReminder_->isEnabled()) changeReminder_->click();
    });
}

// False when the presenter does not open the record; the caller then skips exec() and the window
// is never shown.
bool AssignmentFormDialog::start() {
    bool shown = false;
    {
        const shell::ui::BusyCursor busy;
        shown = presenter_.open();
    }
    if (!shown) return false;
    load();
    name_->setFocus();
    return true;
}

// An action may end the form or replace the record, so when finish() does not close the window
// everything is reloaded and the presenter's focus request applied.
void AssignmentFormDialog::act(const std::function<void()>& action) {
    action();
    if (shell::ui::finish(this, presenter_.result())) return;
    load();
    applyFocus();
}

void AssignmentFormDialog::accept() {
    leave(shell::Navigation::None);
}

// Both OK and navigation pass through here; the presenter's ok() saves and is told which move
// follows.
void AssignmentFormDialog::leave(shell::Navigation then) {
    act([this, then] {
        const shell::ui::BusyCursor busy;
        presenter_.ok(then);
    });
}

void AssignmentFormDialog::reject() {
    act([this] { presenter_.cancel(); });
}

// Reaching the Person field by keyboard or mouse opens the person list, once the focus has
// settled; the focus coming back when a window closes does not.
bool AssignmentFormDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == person_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The list opens only when the presenter enables choosing a person, so a form that may not
        // be changed does not open it.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) &&
            presenter_.controls().choosePerson)
            QTimer::singleShot(0, this, [this] { act([this] { presenter_.choosePerson(); }); });
    }
    return QDialog::eventFilter(watched, event);
}

void AssignmentFormDialog::acceptDueText() {
    if (loading_) return;
    // When takeDate reports false nothing is reloaded; on success load() rewrites the entry as the
    // accepted date in long form.
    if (!shell::ui::takeDate(
            *due_, session_,
            [this](Long day) {
                presenter_.acceptDueDate(day);
                return true;
            },
            [this] { return presenter_.record().DueDate; }))
        return;
    load();
}

void AssignmentFormDialog::load() {
    // Set before any widget changes and cleared before refresh(), so none of the signals raised
    // here count as edits.
    loading_ = true;
    const Assignment& a = presenter_.record();
    showText(name_, a.Name);
    showText(person_, a.Person);
    assigneeConclude_->setChecked(a.AssigneeConclude == 1);
    priority_->setValue(a.Priority);
    secondary_->setChecked(a.Secondary == 1);
    // Compared first so an entry already showing the date keeps its cursor.
    if (due_->text() != longDateText(a.DueDate)) due_->setText(longDateText(a.DueDate));
    repeat_->setText(toQString(presenter_.repeatDescription()));
    assigned_->setText(longDateText(a.AssignedDate));
    concluded_->setText(longDateText(a.CloseDate));
    previousDue_->setText(longDateText(a.PrevDue));
    owner_->setText(toQString(a.UserName));
    showText(generalMemo_, a.GeneralMemo);
    showText(log_, presenter_.logShown());
    showText(assignMemo_, a.AssignMemo);
    showText(confMemo_, a.ConfMemo);
    // The lists are rebuilt on every load and the selection is restored from the presenter's
    // index, -1 meaning none.
    loadLists();
    loading_ = false;
    refresh();
}

void AssignmentFormDialog::loadLists() {
    projects_->clear();
    for (const ProjAssgn& link : presenter_.projects())
        new QTreeWidgetItem(projects_, {toQString(link.Name), QString::number(link.AssignNumber)});
    if (presenter_.selectedProject() >= 0)
        projects_->setCurrentItem(projects_->topLevelItem(presenter_.selectedProject()));
    reminders_->clear();
    for (const Reminder& r : presenter_.reminders())
        new QTreeWidgetItem(reminders_, {shortDateText(r.Date), toQString(r.Note),
                                         QString::number(r.AssignNumber)});
    if (presenter_.selectedReminder() >= 0)
        reminders_->setCurrentItem(reminders_->topLevelItem(presenter_.selectedReminder()));
}

// All enabled, visible and red states come from one FormControls snapshot, so widgets never mix
// two presenter states.
void AssignmentFormDialog::refresh() {
    const FormControls c = presenter_.controls();
    for (QWidget* w : std::initializer_list<QWidget*>{name_, person_, assigneeConclude_, priority_,
                                                      secondary_, due_})
        w->setEnabled(c.generalEditable);
    choosePerson_->setEnabled(c.choosePerson);
    calendar_->setEnabled(c.calendar);
    repeating_->setEnabled(c.repeating);
    repeat_->setVisible(c.repeatVisible);
    assignedLabel_->setVisible(c.assignedVisible);
    assigned_->setVisible(c.assignedVisible);
    concludedLabel_->setVisible(c.concludedVisible);
    concluded_->setVisible(c.concludedVisible);
    previousDueLabel_->setVisible(c.previousDueVisible);
    previousDue_->setVisible(c.previousDueVisible);

    generalMemo_->setReadOnly(c.generalMemoReadOnly);
    assignMemo_->setReadOnly(c.assignMemoReadOnly);
    addProject_->setEnabled(c.addToProject);
    deleteProject_->setEnabled(c.deleteFromProject);
    tabs_->setTabVisible(RemindersTab, c.remindersVisible);
    tabs_->setTabEnabled(RemindersTab, c.remindersEnabled);
    insertReminder_->setEnabled(c.insertReminder);
    changeReminder_->setEnabled(c.changeReminder);
    deleteReminder_->setEnabled(c.deleteReminder);
    tabs_->setTabVisible(ConfidentialTab, c.confidentialVisible);

    ok_->setEnabled(c.ok);
    ditto_->setEnabled(presenter_.recallAvailable());
    // The missing field, if any, is turned into an index into fieldLabels_; showMissing marks that
    // label and shows the text in the hint.
    shell::ui::showMissing(
        fieldLabels_,
        c.missing ? std::optional(static_cast<std::size_t>(*c.missing)) : std::nullopt,
        toQString(c.missingText), *missingHint_, *ok_);
    print_->setEnabled(c.print);
    textFile_->setEnabled(c.textFile);
    duplicate_->setEnabled(c.duplicate);
    conclude_->setEnabled(c.conclude);

    // The palette's window text colour is used as black, so a tab that stops being red returns to
    // the normal colour.
    const QColor black = palette().color(QPalette::WindowText);
    const auto colour = [&](int tab, bool red) {
        tabs_->tabBar()->setTabTextColor(tab, red ? QColor(Qt::red) : black);
    };
    colour(CommentsTab, c.commentsRed);
    colour(ProjectsTab, c.projectsRed);
    colour(RemindersTab, c.remindersRed);
    colour(AssigneeTab, c.assigneeRed);
    colour(ConfidentialTab, c.confidentialRed);
}

// The ancestor test maps a widget inside an entry, such as a spin box's line edit, to that entry's
// field.
std::optional<EntryField> AssignmentFormDialog::entryOf(const QWidget* widget) const {
    const std::pair<const QWidget*, EntryField> entries[] = {
        {name_, EntryField::Name},
        {person_, EntryField::Person},
        {assigneeConclude_, EntryField::AssigneeConclude},
        {priority_, EntryField::Priority},
        {secondary_, EntryField::Secondary},
        {due_, EntryField::DueDate},
        {generalMemo_, EntryField::GeneralMemo},
        {assignMemo_, EntryField::AssignMemo},
        {confMemo_, EntryField::ConfMemo}};
    for (const auto& [entry, field] : entries)
        if (widget && (widget == entry || entry->isAncestorOf(widget))) return field;
    return std::nullopt;
}

// takeFocus hands over the request; with none, the focus stays where it is. Each field lives on
// the General tab, which is shown first.
void AssignmentFormDialog::applyFocus() {
    const std::optional<FormField> field = presenter_.takeFocus();
    if (!field) return;
    switch (*field) {
        case FormField::Name:
            tabs_->setCurrentIndex(GeneralTab);
            name_->setFocus();
            break;
        case FormField::Person:
            tabs_->setCurrentIndex(GeneralTab);
            person_->setFocus(Qt::TabFocusReason);  // as if reached: the person list opens
            break;
        case FormField::Priority:
            tabs_->setCurrentIndex(GeneralTab);
            priority_->setFocus();
            break;
        case FormField::DueDate:
            tabs_->setCurrentIndex(GeneralTab);
            due_->setFocus();
            break;
    }
}

// -1 when no row is current, the same value the presenter uses for no selection.
int AssignmentFormDialog::currentRow(QTreeWidget* list) const {
    QTreeWidgetItem* item = list->currentItem();
    return item ? list->indexOfTopLevelItem(item) : -1;
}

// The file chooser and date formatting live on this stack frame for the whole dialog; the outcome
// is read from the presenter even when the window never opened.
shell::WindowOutcome runAssignmentForm(shell::Session& session, const shell::WindowRequest& request,
                                       shell::Windows& windows, QWidget* parent,
                                       const AssignmentFormSetup& setup) {
    shell::ui::QtFileChooser files(parent);
    FormServices services{windows, files, [](Long day) { return toStdString(longDateText(day)); },
                          setup.report, setup.rules};
    AssignmentFormDialog dialog(session, request, std::move(services), parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::assign::ui
