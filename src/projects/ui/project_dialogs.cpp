// The list of the project's assignments is a QStandardItemModel rebuilt from the presenter after
// every action; enabling follows the presenter's controls. The type radios carry the project's
// context in their texts, so a language may word them for a project rather than for a person.
#include "projects/ui/project_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/context_translation.h"
#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "views/ui/list_window.h"

namespace tp::projects::ui {

using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// translated-texts begin
constexpr const char* kTypes[] = {"project|Open", "project|Limited", "project|Private"};
// Tab order must follow the ProjectSort enum: the tab index is cast straight to ProjectSort, and
// load casts back the other way.
constexpr const char* kTabs[][2] = {{"By Due Date", "Sort by due date"},
                                    {"By Priority", "Sort by priority"},
                                    {"By Person", "Sort by person"},
                                    {"By Assignment", "Sort by assignment alphabetically"}};
// Ten headings, in the order load appends each row's cells: six from the assignment, then the
// link's assignment number, name, project number and user.
constexpr const char* kColumns[] = {"Assignment", "Person", "Priority", "Due Date", "Concluded:",
                                    "Secondary",  "Number", "Name",     "Number",   "User"};
constexpr const char* kAssignmentNameTip = "Label/name for assignment";
constexpr const char* kPersonTip = "Person assigned";
// translated-texts end

QPushButton* button(const Translator& tr, const char* text, const char* tip, const char* name,
                    QWidget* parent) {
    // autoDefault is off, so a focused action button does not become the dialog's default and
    // Enter does not press it.
    auto* b = new QPushButton(toQString(tr.translate(text)), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (tip) b->setToolTip(toQString(tr.translate(tip)));
    b->setAutoDefault(false);
    return b;
}

QStandardItem* cell(const QString& text, bool centred = false) {
    auto* item = new QStandardItem(text);
    if (centred) item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

// Builds the widgets only; nothing is read until start() calls the presenter's open().
ProjectFormDialog::ProjectFormDialog(shell::Session& session, const shell::WindowRequest& request,
                                     ProjectFormServices services, QWidget* parent)
    : QDialog(parent), presenter_(session, request, std::move(services)) {
    const Translator& tr = session.translator;
    shell::ui::nameWindow(*this, "ProjectFormDialog", ProjectFormPresenter::kHelpKey,
                          tr.translate("Browse Project Information"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    // Matches the presenter's kNameChars of 30.
    name_->setMaxLength(ProjectFormPresenter::kNameChars);
    name_->setToolTip(toQString(tr.translate("Project name")));
    // textEdited fires only for typing, not for setText, so load's own setText does not loop back
    // into setName.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        presenter_.setName(toStdString(text));
        load();
    });
    shell::ui::addLabelledRow(form, tr.translate("Project:"), name_, this);
    layout->addLayout(form);

    auto* typeRow = new QHBoxLayout;
    auto* typeBox = new QGroupBox(toQString(tr.translate("Type")), this);
    auto* typeLayout = new QHBoxLayout(typeBox);
    type_ = new QButtonGroup(this);
    // Button ids 1 to 3 are the presenter's type codes, so load can find the radio to check by
    // typeCode().
    for (int code = 1; code <= 3; ++code) {
        auto* radio =
            new QRadioButton(toQString(shell::translateInContext(tr, kTypes[code - 1])), typeBox);
        radio->setObjectName(QStringLiteral("type%1").arg(code));
        type_->addButton(radio, code);
        typeLayout->addWidget(radio);
    }
    connect(type_, &QButtonGroup::idClicked, this, [this](int code) {
        presenter_.setTypeCode(code);
        load();
    });
    typeRow->addWidget(typeBox);
    users_ = button(tr, "Users", "Add or change users for limited project", "users", this);
    connect(users_, &QPushButton::clicked, this, [this] { act(&ProjectFormPresenter::users); });
    typeRow->addWidget(users_);
    auto* boxes = new QVBoxLayout;
    openOnly_ = new QCheckBox(toQString(tr.translate("Open assignments only")), this);
    openOnly_->setObjectName(QStringLiteral("openOnly"));
    openOnly_->setToolTip(
        toQString(tr.translate("Do  not include assignments that are concluded")));
    secondary_ = new QCheckBox(toQString(tr.translate("Include secondary")), this);
    secondary_->setObjectName(QStringLiteral("includeSecondary"));
    // toggled also fires when load calls setChecked; loading_ keeps those refreshes from being
    // sent back to the presenter.
    connect(openOnly_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        presenter_.setOpenOnly(on);
        load();
    });
    connect(secondary_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        presenter_.setIncludeSecondary(on);
        load();
    });
    boxes->addWidget(openOnly_);
    boxes->addWidget(secondary_);
    typeRow->addLayout(boxes);
    layout->addLayout(typeRow);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("sortTabs"));
    for (const auto& tab : kTabs) {
        const int index = tabs_->addTab(toQString(tr.translate(tab[0])));
        tabs_->setTabToolTip(index, toQString(tr.translate(tab[1])));
    }
    // setCurrentIndex in load emits currentChanged too, hence the loading_ guard.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (loading_) return;
        presenter_.setSort(static_cast<ProjectSort>(index));
        load();
    });
    layout->addWidget(tabs_);
    model_ = new QStandardItemModel(0, static_cast<int>(std::size(kColumns)), this);
    QStringList headings;
    for (const char* heading : kColumns)
        headings << toQString(tr.translate(heading));
    model_->setHorizontalHeaderLabels(headings);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("assignments"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->setMinimumSize(720, 220);
    // Rebuilding the model and selectRow in load change the current row; only a change the user
    // makes while loading_ is false is passed to highlight.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!loading_) presenter_.highlight(current.row());
            });
    connect(list_, &QTableView::doubleClicked, this,
            [this] { act(&ProjectFormPresenter::changeView); });
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    // needsRow marks the buttons collected in rowButtons_, which load enables from
    // controls().rowButtons.
    struct ButtonDef {
        const char* text;
        const char* tip;
        const char* name;
        void (ProjectFormPresenter::*action)();
        bool needsRow;
    };
    const ButtonDef buttonDefs[] = {
        {"Change/View", "Change or view details of assignment", "changeView",
         &ProjectFormPresenter::changeView, true},
        {"Insert New", "Add new assignment to project", "insertNew",
         &ProjectFormPresenter::insertNew, false},
        {"Conclude", "Conclude assignment", "conclude", &ProjectFormPresenter::conclude, true},
        {"Add Existing", "Add an existing assignment to this project", "addExisting",
         &ProjectFormPresenter::addExisting, false},
        {"Remove", "Remove the assignment from this project", "remove",
         &ProjectFormPresenter::remove, true},
        {"Edit Notes", "View or edit notes for this project", "editNotes",
         &ProjectFormPresenter::editNotes, false},
    };
    for (const ButtonDef& def : buttonDefs) {
        QPushButton* b = button(tr, def.text, def.tip, def.name, this);
        // The member pointer is captured by value, so each button calls its own action through
        // act.
        connect(b, &QPushButton::clicked, this, [this, action = def.action] { act(action); });
        buttons->addWidget(b);
        if (def.needsRow) rowButtons_.push_back(b);
    }
    layout->addLayout(buttons);
    const shell::ui::OkCancel okCancel =
        shell::ui::addOkCancel(this, layout, tr.translate("OK"), tr.translate("Cancel"));
    okCancel.row->addWidget(shell::ui::helpButton(tr.translate("Help"), this));
}

// False from open() means no window, e.g. a Delete request; runProjectForm then skips exec and
// returns the presenter's outcome.
bool ProjectFormDialog::start() {
    if (!presenter_.open()) return false;
    load();
    name_->setFocus();
    return true;
}

// When the action ended the program, QDialog::reject is called directly, bypassing this class's
// reject and so the presenter's cancel; otherwise the widgets are refreshed from the presenter.
void ProjectFormDialog::act(void (ProjectFormPresenter::*action)()) {
    (presenter_.*action)();
    if (presenter_.programEnded()) {
        QDialog::reject();
        return;
    }
    load();
}

// Refreshes every widget from the presenter with loading_ set, so the signals these changes raise
// are ignored.
void ProjectFormDialog::load() {
    loading_ = true;
    const Project& p = presenter_.project();
    const ProjectFormControls c = presenter_.controls();
    // Set only when the text differs, so a refresh after each keystroke does not reset the cursor.
    if (name_->text() != toQString(p.Name)) name_->setText(toQString(p.Name));
    name_->setReadOnly(!c.name);
    // A type code outside 1 to 3 finds no button and leaves the radios as they are.
    if (QAbstractButton* b = type_->button(presenter_.typeCode())) b->setChecked(true);
    for (QAbstractButton* b : type_->buttons())
        b->setEnabled(c.type);
    users_->setEnabled(c.users);
    openOnly_->setChecked(presenter_.openOnly());
    secondary_->setChecked(presenter_.includeSecondary());
    tabs_->setCurrentIndex(static_cast<int>(presenter_.sort()));
    // The model is rebuilt in full from rows() after every action, so it never holds rows the
    // presenter no longer has.
    model_->removeRows(0, model_->rowCount());
    for (const ProjectAssignmentRow& row : presenter_.rows()) {
        const ListedAssignment& a = row.assignment;
        model_->appendRow(
            {cell(toQString(a.Name)), cell(toQString(a.Person)),
             cell(QString::number(a.Priority), true), cell(shell::ui::shortDateText(a.DueDate)),
             cell(shell::ui::shortDateText(a.CloseDate)), cell(QString::number(a.Secondary)),
             cell(QString::number(a.AssignNumber)), cell(toQString(row.link.Name)),
             cell(QString::number(row.link.ProjNumber)), cell(toQString(row.link.User))});
    }
    // A highlighted index of -1 selects nothing.
    if (presenter_.highlighted() >= 0) list_->selectRow(presenter_.highlighted());
    for (QPushButton* b : rowButtons_)
        b->setEnabled(c.rowButtons);
    loading_ = false;
}

// When finish does not close the dialog, it stays open and is refreshed to show the presenter's
// state after OK.
void ProjectFormDialog::accept() {
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
}

void ProjectFormDialog::reject() {
    if (shell::ui::finish(this, presenter_.cancel())) return;
    load();
}

ProjectNotesDialog::ProjectNotesDialog(shell::Session& session, QWidget* parent)
    : QDialog(parent), presenter_(session) {
    const Translator& tr = session.translator;
    shell::ui::nameWindow(*this, "ProjectNotesDialog", ProjectNotesPresenter::kHelpKey,
                          presenter_.title());
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLineEdit(toQString(presenter_.name()), this);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(name);
    note_ = new QPlainTextEdit(toQString(presenter_.note()), this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setToolTip(toQString(presenter_.noteTip()));
    note_->setMinimumSize(420, 220);
    // Every change sends the whole text to the PROJECT buffer through setNote; Close just accepts,
    // since there is nothing more to save here.
    connect(note_, &QPlainTextEdit::textChanged, this,
            [this] { presenter_.setNote(toStdString(note_->toPlainText())); });
    layout->addWidget(note_);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(toQString(tr.translate("Close")), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(shell::ui::helpButton(tr.translate("Help"), this));
    layout->addLayout(buttons);
}

// The outcome comes from the presenter whether or not the dialog was shown.
shell::WindowOutcome runProjectForm(shell::Session& session, const shell::WindowRequest& request,
                                    ProjectFormServices services, QWidget* parent) {
    ProjectFormDialog dialog(session, request, std::move(services), parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

// Always Completed: the note is already in the PROJECT buffer, and the project form's OK saves it.
shell::WindowOutcome runProjectNotes(shell::Session& session, QWidget* parent) {
    ProjectNotesDialog dialog(session, parent);
    dialog.exec();
    return shell::WindowResult::Completed;
}

// Puts two read-only displays, the assignment's name and person, above the list. `a` refers to the
// ASSIGNMENT buffer's record, and each display's minimum width is the font's average character
// width times the given count (50 and 15).
shell::WindowOutcome runAssignmentProjectList(shell::Session& session, shell::Windows& windows,
                                              QWidget* parent) {
    const Assignment& a = session.buffers.of<Assignment>().record;
    const Translator& tr = session.translator;
    const auto addDisplays = [&a, &tr](views::ui::ListWindow* window) {
        auto* row = new QHBoxLayout;
        const auto display = [&](const std::string& text, const char* tip, const char* name,
                                 int chars) {
            auto* d = new QLineEdit(toQString(text), window);
            d->setObjectName(QString::fromLatin1(name));
            d->setReadOnly(true);
            d->setFocusPolicy(Qt::NoFocus);
            d->setToolTip(toQString(tr.translate(tip)));
            d->setMinimumWidth(d->fontMetrics().averageCharWidth() * chars);
            row->addWidget(d);
        };
        display(a.Name, kAssignmentNameTip, "assignmentName", 50);
        display(a.Person, kPersonTip, "person", 15);
        window->optionsLayout()->addLayout(row);
    };
    return views::ui::runListDialog(makeAssignmentProjectList(session, windows), parent,
                                    addDisplays);
}

}  // namespace tp::projects::ui
