// Every entry hands what is typed to the presenter at once; lists are shown again from the
// presenter after each button, with its highlighted row selected.
#include "users/ui/user_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::users::ui {

using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// Creates a named entry; the user form passes the same widths its presenter's setters cut the
// field to, so an entry never holds more than will be kept.
QLineEdit* entry(const char* name, int chars, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(chars);
    return e;
}

// setAutoDefault(false) stops a list button from becoming the dialog's default button when it has
// focus, so Enter does not press Insert or Delete.
QPushButton* button(const std::string& text, const std::string& tip, QWidget* parent) {
    auto* b = new QPushButton(toQString(text), parent);
    b->setToolTip(toQString(tip));
    b->setAutoDefault(false);
    return b;
}

// The model is handed back through the reference and is owned by the view, so it is deleted with
// it. Editing is off because rows change only through the presenter's buttons.
QListView* namesView(QStringListModel*& model, QWidget* parent) {
    auto* view = new QListView(parent);
    model = new QStringListModel(view);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// Replaces every row with the presenter's names. Resetting the model drops the old selection, so
// the presenter's current row is set again. With current -1 (nothing chosen, or an empty list) no
// row is current.
void showNames(QListView* view, QStringListModel* model, const std::vector<std::string>& names,
               int current) {
    QStringList rows;
    for (const std::string& n : names)
        rows << toQString(n);
    model->setStringList(rows);
    if (current >= 0) view->setCurrentIndex(model->index(current));
}

// Turns a stored time in hundredths of a second into HH:mm. For example, 4500000 hundredths become
// 45000000 ms and show as 12:30. Zero means never set and gives an empty string rather than 00:00.
QString timeText(Long hundredths) {
    if (hundredths == 0) return {};
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(hundredths * 10))
        .toString(QStringLiteral("HH:mm"));
}

}  // namespace

// ---- Update User Information ----

UserDialog::UserDialog(shell::Session& session, const shell::WindowRequest& request,
                       shell::Windows& windows, QWidget* parent)
    : QDialog(parent), presenter_(session, request, windows) {
    // The texts come from the presenter, already translated.
    const UserFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "UserDialog", UserForm::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    auto* general = new QWidget(tabs_);
    auto* form = new QFormLayout(general);
    name_ = entry("userName", UserForm::kNameChars, general);
    last_ = entry("lastName", 20, general);
    first_ = entry("firstName", 20, general);
    department_ = entry("department", 40, general);
    // textEdited fires only when the user types, not on setText, so load() can fill the entries
    // without sending the values back to the presenter.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setUserName(toStdString(s)); });
    connect(last_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setLastName(toStdString(s)); });
    connect(first_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setFirstName(toStdString(s)); });
    connect(department_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setDepartment(toStdString(s)); });
    shell::ui::addLabelledRow(form, t.userName, name_, general);
    shell::ui::addLabelledRow(form, t.lastName, last_, general);
    shell::ui::addLabelledRow(form, t.firstName, first_, general);
    shell::ui::addLabelledRow(form, t.department, department_, general);

    // Password and confirmation share one labelled row inside a container with no margins, so they
    // line up with the single entries above.
    auto* passwords = new QWidget(general);
    auto* passwordRow = new QHBoxLayout(passwords);
    passwordRow->setContentsMargins(0, 0, 0, 0);
    password_ = entry("password", UserForm::kPasswordChars, passwords);
    confirmation_ = entry("confirmation", UserForm::kPasswordChars, passwords);
    for (QLineEdit* e : {password_, confirmation_})
        e->setEchoMode(QLineEdit::Password);
    password_->setToolTip(toQString(t.passwordTip));
    confirmation_->setToolTip(toQString(t.confirmTip));
    connect(password_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setPassword(toStdString(s)); });
    connect(confirmation_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setConfirmation(toStdString(s)); });
    passwordRow->addWidget(password_);
    passwordRow->addWidget(confirmation_);
    shell::ui::addLabelledRow(form, t.password, passwords, general, password_);

    suspended_ = new QCheckBox(toQString(t.suspended), general);
    suspended_->setObjectName(QStringLiteral("suspended"));
    // toggled fires for setChecked in load() as well as for clicks, but only when the checked
    // state really changes.
    connect(suspended_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_.setSuspended(on); });
    form->addRow(suspended_);

    auto* levelBox = new QGroupBox(toQString(t.accessBox), general);
    auto* levelLayout = new QVBoxLayout(levelBox);
    // The button ids are the indices 0 to 2, and the presenter takes them as the access level; it
    // caps any higher value at 2.
    auto* levelGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        levels_[i] = new QRadioButton(toQString(t.levels[i]), levelBox);
        levels_[i]->setObjectName(QStringLiteral("level%1").arg(i));
        levelGroup->addButton(levels_[i], static_cast<int>(i));
        levelLayout->addWidget(levels_[i]);
    }
    // idClicked comes only from user clicks, so the setChecked calls in load() do not reach the
    // presenter.
    connect(levelGroup, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.setAccessLevel(static_cast<Byte>(id)); });
    form->addRow(levelBox);
    lastChanged_ = new QLabel(general);
    lastChanged_->setObjectName(QStringLiteral("lastChanged"));
    form->addRow(toQString(t.lastChanged), lastChanged_);
    tabs_->addTab(general, toQString(t.generalTab));

    // Each rights tab holds two lists. The RightsList values choose which title, widgets and
    // presenter list each box uses.
    tabs_->addTab(rightsPage(RightsList::GivesTo, RightsList::ViewsOf), toQString(t.ownRightsTab));
    tabs_->addTab(rightsPage(RightsList::AssignedBy, RightsList::ViewedBy),
                  toQString(t.othersRightsTab));

    notes_ = new QPlainTextEdit(tabs_);
    notes_->setObjectName(QStringLiteral("notes"));
    // textChanged fires on every keystroke and also on setPlainText, so the whole text is sent
    // each time; the presenter cuts it to 1000 characters.
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { presenter_.setNotes(toStdString(notes_->toPlainText())); });
    tabs_->addTab(notes_, toQString(t.notesTab));

    const shell::ui::OkCancel b = shell::ui::addOkCancel(this, layout, t.ok, t.cancel);
    b.row->addWidget(shell::ui::helpButton(t.help, this));
    // The tab order covers only the General page, from the name entry down to the first
    // access-level button.
    shell::ui::setTabChain(
        {name_, last_, first_, department_, password_, confirmation_, suspended_, levels_[0]});
}

// Builds one titled list with its four buttons. The enum value picks the slot in views_, models_
// and buttons_ and the title in t.lists, so all of these follow RightsList order.
QWidget* UserDialog::listBox(RightsList which, QWidget* parent) {
    const UserFormTexts& t = presenter_.texts();
    const auto i = static_cast<std::size_t>(which);
    auto* box = new QGroupBox(toQString(t.lists[i]), parent);
    auto* layout = new QVBoxLayout(box);
    views_[i] = namesView(models_[i], box);
    views_[i]->setObjectName(QStringLiteral("list%1").arg(i));
    models_[i]->setHeaderData(0, Qt::Horizontal, toQString(t.userColumn));
    // A click only records the row in the presenter; Delete User later removes the row recorded
    // here.
    connect(views_[i], &QListView::clicked, this,
            [this, which](const QModelIndex& index) { presenter_.select(which, index.row()); });
    layout->addWidget(views_[i]);
    auto* row = new QHBoxLayout;
    // The pairs are in button order 0 to 3, the order that listButton() and the switch below rely
    // on.
    const std::array<std::pair<const std::string*, const std::string*>, 4> texts = {{
        {&t.insertUser, &t.insertUserTip},
        {&t.deleteUser, &t.deleteUserTip},
        {&t.addGroup, &t.addGroupTip},
        {&t.deleteGroup, &t.deleteGroupTip},
    }};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        buttons_[i][k] = button(*texts[k].first, *texts[k].second, box);
        row->addWidget(buttons_[i][k]);
        // k is captured by value, so each button keeps its own index. After any action the list is
        // shown again, because the presenter may have added, removed or re-sorted names and moved
        // its current row.
        connect(buttons_[i][k], &QPushButton::clicked, this, [this, which, k] {
            switch (k) {
                case 0:
                    presenter_.insertUsers(which);
                    break;
                case 1:
                    presenter_.deleteUser(which);
                    break;
                case 2:
                    presenter_.addGroup(which);
                    break;
                default:
                    presenter_.deleteGroup(which);
                    break;
            }
            loadList(which);
        });
    }
    layout->addLayout(row);
    return box;
}

QWidget* UserDialog::rightsPage(RightsList first, RightsList second) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(listBox(first, page));
    layout->addWidget(listBox(second, page));
    return page;
}

// Returns false before touching the widgets when the presenter has already ended the request
// (Delete, tables that failed to open, an unknown action); the caller then never shows the dialog.
// Delete User stays enabled, while the other three buttons depend on whether the selection window
// they open can run.
bool UserDialog::start() {
    if (!presenter_.open()) return false;
    for (auto& listButtons : buttons_) {
        listButtons[0]->setEnabled(presenter_.usersAvailable());
        listButtons[2]->setEnabled(presenter_.groupsAvailable());
        listButtons[3]->setEnabled(presenter_.groupsAvailable());
    }
    // load() runs after open() so the entries show the record open() prepared: cleared for Insert,
    // the stored user for Change.
    load();
    name_->setFocus();
    return true;
}

void UserDialog::loadList(RightsList which) {
    const auto i = static_cast<std::size_t>(which);
    showNames(views_[i], models_[i], presenter_.list(which), presenter_.current(which));
}

// Copies the presenter's whole state into the widgets. QLineEdit::setText does not emit
// textEdited, so the entries send nothing back; the suspended box emits toggled only if its state
// changes.
void UserDialog::load() {
    const User& u = presenter_.user();
    name_->setText(toQString(u.UserName));
    last_->setText(toQString(u.LastName));
    first_->setText(toQString(u.FirstName));
    department_->setText(toQString(u.Department));
    password_->setText(toQString(presenter_.password()));
    confirmation_->setText(toQString(presenter_.confirmation()));
    suspended_->setChecked(u.FailFlag != 0);
    // Each button is set true or false in turn, so only the button matching AccessLevel ends up
    // checked.
    for (std::size_t i = 0; i < levels_.size(); ++i)
        levels_[i]->setChecked(u.AccessLevel == i);
    // Last Changed shows who made the change, the long date and HH:mm; with a zero time the time
    // part is empty.
    lastChanged_->setText(toQString(u.ChangeName) + QLatin1Char(' ') +
                          shell::ui::longDateText(u.DateChanged) + QLatin1Char(' ') +
                          timeText(u.TimeChanged));
    // setPlainText is skipped when the text is already equal, because it clears the undo history,
    // moves the cursor and emits textChanged back into the presenter.
    if (notes_->toPlainText() != toQString(u.Notes)) notes_->setPlainText(toQString(u.Notes));
    for (int i = 0; i < kRightsListCount; ++i)
        loadList(static_cast<RightsList>(i));
}

// Switches to the General tab first, because every entry the presenter can name sits there. Any
// field other than Password or LastName sends the cursor to the user name.
void UserDialog::focusPresenterField() {
    tabs_->setCurrentIndex(0);
    switch (presenter_.focus()) {
        case UserField::Password:
            password_->setFocus();
            break;
        case UserField::LastName:
            last_->setFocus();
            break;
        default:
            name_->setFocus();
            break;
    }
}

// When finish() does not close the dialog, OK left the window open. The widgets are then filled
// again from the presenter, and the cursor goes to the entry that focus() names.
void UserDialog::accept() {
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
    focusPresenterField();
}

// Escape and Cancel both come here. When cancel() keeps the window open, nothing is reloaded,
// because a kept-open cancel leaves the record as it was typed.
void UserDialog::reject() {
    if (shell::ui::finish(this, presenter_.cancel())) return;
    focusPresenterField();
}

// ---- Update User Group ----

UserGroupDialog::UserGroupDialog(shell::Session& session, const shell::WindowRequest& request,
                                 shell::Windows& windows, QWidget* parent)
    : QDialog(parent), presenter_(session, request, windows) {
    const UserGroupFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "UserGroupDialog", UserGroupForm::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    group_ = entry("group", UserGroupForm::kGroupChars, this);
    group_->setToolTip(toQString(t.groupTip));
    connect(group_, &QLineEdit::textEdited, this,
            [this](const QString& s) { presenter_.setGroup(toStdString(s)); });
    shell::ui::addLabelledRow(form, t.groupLabel, group_, this);
    layout->addLayout(form);

    auto* box = new QGroupBox(toQString(t.membersLabel), this);
    auto* boxLayout = new QVBoxLayout(box);
    members_ = namesView(model_, box);
    members_->setObjectName(QStringLiteral("members"));
    connect(members_, &QListView::clicked, this,
            [this](const QModelIndex& index) { presenter_.select(index.row()); });
    boxLayout->addWidget(members_);
    auto* row = new QHBoxLayout;
    insert_ = button(t.insert, t.insertTip, box);
    insert_->setObjectName(QStringLiteral("insert"));
    remove_ = button(t.remove, t.removeTip, box);
    remove_->setObjectName(QStringLiteral("remove"));
    // Both buttons act on the presenter and then redraw the member list, whose names and current
    // row the presenter decides.
    connect(insert_, &QPushButton::clicked, this, [this] {
        presenter_.insertMembers();
        loadMembers();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        presenter_.removeMember();
        loadMembers();
    });
    row->addWidget(insert_);
    row->addWidget(remove_);
    boxLayout->addLayout(row);
    layout->addWidget(box);

    const shell::ui::OkCancel b = shell::ui::addOkCancel(this, layout, t.ok, t.cancel);
    b.row->addWidget(shell::ui::helpButton(t.help, this));
}

// Insert is enabled only when the presenter reports that members can be inserted; the entry shows
// the group name from the presenter's record.
bool UserGroupDialog::start() {
    if (!presenter_.open()) return false;
    insert_->setEnabled(presenter_.insertAvailable());
    group_->setText(toQString(presenter_.group().Group));
    loadMembers();
    group_->setFocus();
    return true;
}

void UserGroupDialog::loadMembers() {
    showNames(members_, model_, presenter_.members(), presenter_.current());
}

void UserGroupDialog::accept() {
    if (shell::ui::finish(this, presenter_.ok())) return;
    group_->setFocus();
}

void UserGroupDialog::reject() {
    if (shell::ui::finish(this, presenter_.cancel())) return;
    group_->setFocus();
}

// The dialog runs modally only when start() succeeds. The outcome comes from the presenter either
// way, so a request that ended inside start(), such as Delete, is still reported.
shell::WindowOutcome runUserForm(shell::Session& session, const shell::WindowRequest& request,
                                 shell::Windows& windows, QWidget* parent) {
    UserDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

shell::WindowOutcome runUserGroupForm(shell::Session& session, const shell::WindowRequest& request,
                                      shell::Windows& windows, QWidget* parent) {
    UserGroupDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::users::ui
