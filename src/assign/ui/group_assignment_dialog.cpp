// The group entry cannot be typed into: reaching it by the keyboard or a click opens the group
// lists window. Reminder and project dates are shown in the long date format. After a failed OK
// the window stays as it was, with everything typed.
#include "assign/ui/group_assignment_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_file_chooser.h"
#include "shell/ui/qt_text.h"

namespace tp::assign::ui {

using shell::ui::formButton;
using shell::ui::longDateText;
using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// A flat list with no root decoration, named so it can be found by object name.
QTreeWidget* list(const QStringList& headers, const char* name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setRootIsDecorated(false);
    tree->setHeaderLabels(headers);
    return tree;
}

// The memo is replaced only when its text differs. Each reload would otherwise reset the cursor,
// the selection and the undo history of a memo being edited.
void showText(QPlainTextEdit* edit, const std::string& text) {
    const QString value = toQString(text);
    if (edit->toPlainText() != value) edit->setPlainText(value);
}

}  // namespace

GroupAssignmentDialog::GroupAssignmentDialog(shell::Session& session, FormServices services,
                                             QWidget* parent)
    : QDialog(parent), session_(session), presenter_(session, std::move(services), [](Long day) {
          return toStdString(shell::ui::shortDateText(day));
      }) {
    shell::ui::nameWindow(*this, "GroupAssignmentDialog", GroupAssignmentForm::kHelpKey,
                          presenter_.texts().title);
    const FormTexts& t = presenter_.assignment().texts();
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // The memo editors are the Comments and Confidential pages themselves, so they are created
    // before any tab is added.
    generalMemo_ = new QPlainTextEdit(tabs_);
    generalMemo_->setObjectName(QStringLiteral("generalMemo"));
    generalMemo_->setToolTip(toQString(t.generalMemoTip));
    confMemo_ = new QPlainTextEdit(tabs_);
    confMemo_->setObjectName(QStringLiteral("confMemo"));
    confMemo_->setToolTip(toQString(t.confMemoTip));
    tabs_->addTab(buildGeneral(), toQString(t.generalTab));
    tabs_->addTab(generalMemo_, toQString(t.commentsTab));
    // buildLists adds Projects and Reminders itself. This gives the tab indexes 0 General, 1
    // Comments, 2 Projects, 3 Reminders, 4 Confidential, which refresh depends on.
    buildLists();
    tabs_->addTab(confMemo_, toQString(t.confidentialTab));
    layout->addWidget(tabs_);

    auto* buttons = new QHBoxLayout;
    missingHint_ = new QLabel(this);
    missingHint_->setObjectName(QStringLiteral("missingHint"));
    // A stretch factor of 1 pushes the buttons to the right, and plain text keeps the presenter's
    // hint from being read as markup.
    missingHint_->setTextFormat(Qt::PlainText);
    buttons->addWidget(missingHint_, 1);
    ok_ = formButton(t.ok, {}, "ok", this);
    ok_->setDefault(true);
    QPushButton* cancel = formButton(t.cancel, {}, "cancel", this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(shell::ui::helpButton(t.help, this));
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &GroupAssignmentDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &GroupAssignmentDialog::reject);

    // textEdited fires only for user edits, not for setText in load, so it needs no loading_
    // check.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& s) {
        act([&] { presenter_.assignment().setName(toStdString(s)); });
    });
    // toggled and valueChanged also fire when load sets the values, and the loading_ check keeps
    // those changes from being sent back to the presenter.
    connect(assigneesConclude_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) act([&] { presenter_.assignment().setAssigneeConclude(on); });
    });
    connect(secondary_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) act([&] { presenter_.assignment().setSecondary(on); });
    });
    connect(priority_, &QSpinBox::valueChanged, this, [this](int p) {
        if (!loading_) act([&] { presenter_.assignment().setPriority(p); });
    });
    // valueChanged reports each step, while editingFinished hands the final value to
    // acceptPriority.
    connect(priority_, &QSpinBox::editingFinished, this,
            [this] { act([&] { presenter_.assignment().acceptPriority(priority_->value()); }); });
    connect(due_, &QLineEdit::editingFinished, this, [this] { acceptDueText(); });
    connect(calendar_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().pickDueDate(); }); });
    connect(repeating_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().editRepeat(); }); });
    connect(chooseGroup_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.chooseGroup(); }); });
    // Memo edits go straight to the presenter without act, so a keystroke never triggers a full
    // reload.
    connect(generalMemo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            presenter_.assignment().setGeneralMemo(toStdString(generalMemo_->toPlainText()));
    });
    connect(confMemo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) presenter_.assignment().setConfMemo(toStdString(confMemo_->toPlainText()));
    });
    group_->installEventFilter(this);
}

QWidget* GroupAssignmentDialog::buildGeneral() {
    const FormTexts& t = presenter_.assignment().texts();
    const GroupFormTexts& g = presenter_.texts();
    auto* page = new QWidget(tabs_);
    auto* form = new QFormLayout(page);
    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(AssignmentForm::kNameChars);
    name_->setToolTip(toQString(t.nameTip));
    shell::ui::addLabelledRow(form, t.nameLabel, name_, page);

    auto* groupRow = new QWidget(page);
    auto* groupLayout = new QHBoxLayout(groupRow);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    group_ = new QLineEdit(groupRow);
    group_->setObjectName(QStringLiteral("group"));
    // Read-only, because the group is chosen only through the lists window that eventFilter and
    // the "..." button open.
    group_->setReadOnly(true);
    group_->setToolTip(toQString(g.groupTip));
    chooseGroup_ = formButton("...", g.lookUpTip, "chooseGroup", groupRow);
    groupLayout->addWidget(group_);
    groupLayout->addWidget(chooseGroup_);
    shell::ui::addLabelledRow(form, g.groupLabel, groupRow, page, group_);

    assigneesConclude_ = new QCheckBox(toQString(g.assigneesConclude), page);
    assigneesConclude_->setObjectName(QStringLiteral("assigneesConclude"));
    form->addRow(assigneesConclude_);
    secondary_ = new QCheckBox(toQString(t.secondary), page);
    secondary_->setObjectName(QStringLiteral("secondary"));
    secondary_->setToolTip(toQString(t.secondaryTip));
    form->addRow(secondary_);
    priority_ = new QSpinBox(page);
    priority_->setObjectName(QStringLiteral("priority"));
    priority_->setRange(0, AssignmentForm::kLowestPriority);
    priority_->setToolTip(toQString(t.priorityTip));
    shell::ui::addLabelledRow(form, t.priorityLabel, priority_, page);
    const shell::ui::DateEntry d = shell::ui::dateEntry(t.dueTip, t.calendar, page);
    due_ = d.entry;
    calendar_ = d.calendar;
    shell::ui::addLabelledRow(form, t.dueLabel, d.row, page, due_);
    repeating_ = formButton(t.repeating, t.repeatingTip, "repeating", page);
    repeat_ = new QLabel(page);
    repeat_->setObjectName(QStringLiteral("repeat"));
    form->addRow(repeating_, repeat_);
    // The order here must match GroupAssignmentForm::Field, because entry f of fieldLabels_ is the
    // label of fields[f]. For the group, the label belongs to the whole row, not to the entry.
    const QWidget* fields[] = {name_, groupRow, priority_, d.row};  // in Field order
    for (std::size_t f = 0; f < fieldLabels_.size(); ++f)
        fieldLabels_[f] =
            qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(fields[f])));
    return page;
}

QWidget* GroupAssignmentDialog::buildLists() {
    const FormTexts& t = presenter_.assignment().texts();
    const GroupFormTexts& g = presenter_.texts();
    auto* projectsPage = new QWidget(tabs_);
    auto* pl = new QVBoxLayout(projectsPage);
    projects_ =
        list({toQString(g.projectsColumn), toQString(g.numberColumn)}, "projects", projectsPage);
    pl->addWidget(projects_);
    auto* pb = new QHBoxLayout;
    addProject_ = formButton(t.addToProject, {}, "addProject", projectsPage);
    deleteProject_ = formButton(t.deleteFromProject, {}, "deleteProject", projectsPage);
    pb->addWidget(addProject_);
    pb->addWidget(deleteProject_);
    pb->addStretch();
    pl->addLayout(pb);
    tabs_->addTab(projectsPage, toQString(t.projectsTab));
    connect(addProject_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().addToProject(); }); });
    connect(deleteProject_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().deleteFromProject(); }); });
    // clear in load emits currentItemChanged, hence the loading_ check. When no item is current,
    // indexOfTopLevelItem returns -1.
    connect(projects_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!loading_)
            presenter_.assignment().selectProject(
                projects_->indexOfTopLevelItem(projects_->currentItem()));
    });

    auto* remindersPage = new QWidget(tabs_);
    auto* rl = new QVBoxLayout(remindersPage);
    reminders_ =
        list({toQString(t.dateColumn), toQString(t.noteColumn)}, "reminders", remindersPage);
    rl->addWidget(reminders_);
    auto* rb = new QHBoxLayout;
    insertReminder_ = formButton(t.insertReminder, {}, "insertReminder", remindersPage);
    changeReminder_ = formButton(t.changeReminder, {}, "changeReminder", remindersPage);
    deleteReminder_ = formButton(t.deleteReminder, {}, "deleteReminder", remindersPage);
    rb->addWidget(insertReminder_);
    rb->addWidget(changeReminder_);
    rb->addWidget(deleteReminder_);
    rb->addStretch();
    rl->addLayout(rb);
    tabs_->addTab(remindersPage, toQString(t.remindersTab));
    connect(insertReminder_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().insertReminder(); }); });
    connect(changeReminder_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().changeReminder(); }); });
    connect(deleteReminder_, &QPushButton::clicked, this,
            [this] { act([&] { presenter_.assignment().deleteReminder(); }); });
    connect(reminders_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!loading_)
            presenter_.assignment().selectReminder(
                reminders_->indexOfTopLevelItem(reminders_->currentItem()));
    });
    // The constructor ignores the return value; both pages have already been added as tabs.
    return remindersPage;
}

bool GroupAssignmentDialog::start() {
    if (!presenter_.open()) return false;
    load();
    name_->setFocus();
    return true;
}

// Every action is followed by a full reload, so the window always shows the presenter's state
// afterwards.
void GroupAssignmentDialog::act(const std::function<void()>& action) {
    action();
    load();
}

// loading_ stays set until every widget has been filled. The name is replaced only when it
// differs, so the cursor is kept while typing, since each edited character passes through act and
// load. Both lists are rebuilt, and only the reminder selection is restored from the presenter.
void GroupAssignmentDialog::load() {
    loading_ = true;
    const AssignmentForm& f = presenter_.assignment();
    const Assignment& a = f.record();
    if (name_->text() != toQString(a.Name)) name_->setText(toQString(a.Name));
    group_->setText(toQString(presenter_.groupName()));
    assigneesConclude_->setChecked(a.AssigneeConclude != 0);
    secondary_->setChecked(a.Secondary != 0);
    priority_->setValue(a.Priority);
    due_->setText(longDateText(a.DueDate));
    repeat_->setText(toQString(f.repeatDescription()));
    showText(generalMemo_, a.GeneralMemo);
    showText(confMemo_, a.ConfMemo);
    projects_->clear();
    for (const ProjAssgn& link : f.projects())
        new QTreeWidgetItem(projects_, {toQString(link.Name), QString::number(link.AssignNumber)});
    reminders_->clear();
    for (const Reminder& r : f.reminders())
        new QTreeWidgetItem(reminders_, {longDateText(r.Date), toQString(r.Note)});
    if (f.selectedReminder() >= 0)
        reminders_->setCurrentItem(reminders_->topLevelItem(f.selectedReminder()));
    loading_ = false;
    refresh();
}

void GroupAssignmentDialog::refresh() {
    const FormControls c = presenter_.assignment().controls();
    // An invalid QColor gives a tab back its default text color.
    const auto red = [this](int tab, bool on) {
        tabs_->tabBar()->setTabTextColor(tab, on ? QColor(Qt::red) : QColor());
    };
    red(1, c.commentsRed);
    red(2, c.projectsRed);
    red(3, c.remindersRed);
    red(4, c.confidentialRed);
    addProject_->setEnabled(c.addToProject);
    deleteProject_->setEnabled(c.deleteFromProject);
    insertReminder_->setEnabled(c.insertReminder);
    changeReminder_->setEnabled(c.changeReminder);
    deleteReminder_->setEnabled(c.deleteReminder);
    calendar_->setEnabled(c.calendar);
    repeating_->setEnabled(c.repeating);
    ok_->setEnabled(presenter_.okEnabled());
    // The missing field's enum value is used as the index into fieldLabels_. showMissing then
    // marks that label, fills the hint and works with OK.
    const std::optional<GroupAssignmentForm::Field> missing = presenter_.missingField();
    shell::ui::showMissing(
        fieldLabels_, missing ? std::optional(static_cast<std::size_t>(*missing)) : std::nullopt,
        toQString(presenter_.missingText()), *missingHint_, *ok_);
}

void GroupAssignmentDialog::acceptDueText() {
    const std::optional<Long> day = shell::ui::readDate(*due_, session_);
    // Text that is no date leaves the presenter unchanged, and the entry keeps what was typed.
    if (!day) return;
    act([&] { presenter_.assignment().acceptDueDate(*day); });
}

bool GroupAssignmentDialog::eventFilter(QObject* watched, QEvent* event) {
    // choosing_ blocks a second opening while one is queued or running. Focus coming back to the
    // entry during the chooser is ignored because of this. A label shortcut does not open the list
    // here.
    if (watched == group_ && event->type() == QEvent::FocusIn && !choosing_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason) {
            choosing_ = true;
            // The queued call lets the focus event finish before the lists window opens.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    act([&] { presenter_.chooseGroup(); });
                    choosing_ = false;
                },
                Qt::QueuedConnection);
        }
    }
    // The event is passed on, so the entry still takes the focus.
    return QDialog::eventFilter(watched, event);
}

void GroupAssignmentDialog::accept() {
    // When OK fails, the window reloads and stays open with everything typed, and the presenter's
    // rules are shown again.
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
}

void GroupAssignmentDialog::reject() {
    shell::ui::finish(this, presenter_.cancel());
}

shell::WindowOutcome runGroupAssignmentForm(shell::Session& session, shell::Windows& windows,
                                            QWidget* parent) {
    // The file chooser lives on the stack for the whole run of the dialog, which reaches it
    // through FormServices.
    shell::ui::QtFileChooser files(parent);
    GroupAssignmentDialog dialog(
        session,
        FormServices{windows, files, [](Long day) { return toStdString(longDateText(day)); },
                     std::nullopt, std::nullopt},
        parent);
    // The outcome comes from the presenter even when the opening declined and exec never ran.
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::assign::ui
