// Entries push what is typed to the presenter as it is typed, so the red tab labels and the
// Users - Limited button follow at once; the entries are written from the presenter only when the
// record itself may have changed (opening, a kept window after OK or Cancel). The busy cursor of a
// delete is Qt's override cursor.
#include "people/ui/person_form_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"
#include "views/ui/form_navigation.h"

namespace tp::people::ui {

using shell::ui::helpButton;
using shell::ui::shortDateText;

using shell::WindowResult;
using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// The line entries placed on the General tab below the type row, in this order; ShortName is added
// above the type box, and the memo fields get tabs of their own.
constexpr PersonField kGeneralFields[] = {PersonField::LastName,     PersonField::FirstName,
                                          PersonField::PositionHeld, PersonField::Organization,
                                          PersonField::PhoneNumber,  PersonField::FaxNumber,
                                          PersonField::Email};
constexpr int kFaxColumns = 20;
// 54 units at four to a character is 13.5 average characters; with a 7-pixel average width the
// date column gets 7 * 54 / 4 = 94 pixels plus 16, i.e. 110.
constexpr int kDateColumnUnits = 54;  // dialog units, four to an average character

// The table is indexed by the PersonField value, so its order must match the enum; the names
// become the object names of the entries.
QString fieldName(PersonField field) {
    static const char* const kNames[kPersonFieldCount] = {
        "shortName", "lastName", "firstName",   "position", "organization", "phoneNumber",
        "faxNumber", "email",    "mailAddress", "comments", "confComments"};
    return QString::fromLatin1(kNames[static_cast<int>(field)]);
}

// A caller's own busy hook is kept; only an empty one is filled with shell::ui::showBusy, which
// shows Qt's override cursor.
PersonFormOptions withBusyCursor(PersonFormOptions options) {
    if (!options.busy) options.busy = shell::ui::showBusy;
    return options;
}

}  // namespace

// The presenter is built before the body runs, so its texts are ready for every widget made here;
// no record is shown until start.
PersonFormDialog::PersonFormDialog(shell::Session& session, const shell::WindowRequest& request,
                                   shell::Windows& windows, Dialler& dialler, QWidget* parent,
                                   PersonFormOptions options)
    : QDialog(parent),
      presenter_(session, request, windows, dialler, withBusyCursor(std::move(options))) {
    const PersonFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "PersonFormDialog", PersonFormPresenter::kHelpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setUsesScrollButtons(false);  // every tab label in sight: the window widens instead
    tabs_->setElideMode(Qt::ElideNone);
    // The tabs are added in the order that the tab constants used by refresh and backToShortName
    // index, so reordering them here breaks those lookups.
    tabs_->addTab(buildGeneral(), toQString(t.generalTab));
    tabs_->addTab(buildMemo(PersonField::MailAddress), toQString(t.mailingTab));
    tabs_->addTab(buildMemo(PersonField::Comments), toQString(t.commentsTab));
    tabs_->addTab(buildMemo(PersonField::ConfComments), toQString(t.confidentialTab));
    tabs_->addTab(buildAnniversaries(), toQString(t.anniversariesTab));
    tabs_->setTabToolTip(AnniversariesTab, toQString(t.anniversariesTip));
    layout->addWidget(tabs_);
    // The navigation toolbar leaves through leave, so moving to another record passes the same OK
    // checks as the OK button.
    auto* navigation = new views::ui::FormNavigation(*this, request, session.translator,
                                                     [this](shell::Navigation n) { leave(n); });
    layout->addWidget(navigation->toolBar());

    auto* buttons = new QHBoxLayout;
    // This helper does not add the button to the row, because the recall button must sit between
    // Print and the stretch.
    const auto button = [this](const std::string& text, const char* name) {
        auto* b = new QPushButton(toQString(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    dial_ = button(t.dial, "dial");
    dial_->setToolTip(toQString(t.dialTip));
    print_ = button(t.print, "print");
    print_->setToolTip(toQString(t.printTip));
    ok_ = button(t.ok, "ok");
    ok_->setDefault(true);
    cancel_ = button(t.cancel, "cancel");
    help_ = helpButton(t.help, this);
    // The first handler gets the focused widget and recalls only the field whose entry it is, then
    // reloads to show the recalled text; a null focus, or focus outside the entries, recalls
    // nothing. The second recalls every field.
    ditto_ = shell::ui::recallKeys(
        *this, session,
        [this](QWidget* focused) {
            for (int i = 0; i < kPersonFieldCount; ++i)
                if (focused && entries_[i] == focused) {
                    presenter_.recall(static_cast<PersonField>(i));
                    load();
                }
        },
        [this] {
            presenter_.recallAll();
            load();
        });
    buttons->addWidget(dial_);
    buttons->addWidget(print_);
    buttons->addWidget(ditto_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    layout->addLayout(buttons);

    connect(dial_, &QPushButton::clicked, this, [this] { presenter_.dial(); });
    connect(print_, &QPushButton::clicked, this, [this] {
        presenter_.print();
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, &PersonFormDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &PersonFormDialog::reject);
    connectEntries();

    // The chain follows the tabs in order, from the General entries through the memos to the
    // anniversary list and its buttons, then the bottom row.
    shell::ui::setTabChain({entry(PersonField::ShortName),
                            radios_[0],
                            radios_[1],
                            radios_[2],
                            radios_[3],
                            limitedUsers_,
                            entry(PersonField::LastName),
                            entry(PersonField::FirstName),
                            entry(PersonField::PositionHeld),
                            entry(PersonField::Organization),
                            entry(PersonField::PhoneNumber),
                            entry(PersonField::FaxNumber),
                            entry(PersonField::Email),
                            entry(PersonField::MailAddress),
                            entry(PersonField::Comments),
                            entry(PersonField::ConfComments),
                            anniversaries_,
                            insert_,
                            change_,
                            delete_,
                            dial_,
                            print_,
                            ok_,
                            cancel_,
                            help_});
}

// Each entry is stored in entries_ at its field's index; connectEntries, load, refresh and the
// recall handler walk entries_ by index, so every field must have an entry before connectEntries
// runs.
QLineEdit* PersonFormDialog::lineEntry(PersonField field, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(fieldName(field));
    edit->setMaxLength(PersonFormPresenter::maxChars(field));
    edit->setToolTip(toQString(presenter_.texts().tips[static_cast<int>(field)]));
    entries_[static_cast<int>(field)] = edit;
    return edit;
}

// Labels go in column 0 and fields in column 1, with row counting up as each is added; the type
// box and the Users - Limited button share one row that spans both columns.
QWidget* PersonFormDialog::buildGeneral() {
    const PersonFormTexts& t = presenter_.texts();
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    int row = 0;
    const auto addRow = [&](const std::string& text, QWidget* field) {
        auto* label = new QLabel(toQString(text), page);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(t.labels[static_cast<int>(PersonField::ShortName)],
           lineEntry(PersonField::ShortName, page));

    auto* type = new QGroupBox(toQString(t.typeBox), page);
    type->setObjectName(QStringLiteral("type"));
    auto* radios = new QHBoxLayout(type);
    // radios_[i] belongs to kTypeRadios[i]; refresh and typeRadio rely on the two arrays lining
    // up.
    for (std::size_t i = 0; i < kTypeRadios.size(); ++i) {
        radios_[i] = new QRadioButton(toQString(t.typeNames[i]), type);
        radios_[i]->setObjectName(toQString(users::typeText(kTypeRadios[i])));
        radios->addWidget(radios_[i]);
        const users::PersonType code = kTypeRadios[i];
        connect(radios_[i], &QRadioButton::toggled, this, [this, code](bool on) {
            // toggled fires for the radio that turns off as well as the one that turns on; only
            // the checked one acts, and setChecked during load is skipped by loading_.
            if (!on || loading_) return;
            presenter_.chooseType(code);
            refresh();
        });
    }
    limitedUsers_ = new QPushButton(toQString(t.limitedUsers), page);
    limitedUsers_->setObjectName(QStringLiteral("limitedUsers"));
    limitedUsers_->setAutoDefault(false);
    connect(limitedUsers_, &QPushButton::clicked, this, [this] {
        presenter_.limitedUsers();
        refresh();
    });
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(type);
    typeRow->addWidget(limitedUsers_, 0, Qt::AlignBottom);
    typeRow->addStretch();
    grid->addLayout(typeRow, row++, 0, 1, 2);

    for (const PersonField field : kGeneralFields)
        addRow(t.labels[static_cast<int>(field)], lineEntry(field, page));
    auto* fax = entry(PersonField::FaxNumber);
    // The width is 20 average characters plus 12 pixels; a 7-pixel average width gives 7 * 20 + 12
    // = 152 pixels.
    fax->setMaximumWidth(fax->fontMetrics().averageCharWidth() * kFaxColumns + 12);

    owner_ = new QLineEdit(page);
    owner_->setObjectName(QStringLiteral("by"));
    owner_->setReadOnly(true);
    owner_->setFocusPolicy(Qt::NoFocus);
    addRow(t.byLabel, owner_);
    // The stretch goes on the row after the owner field, so spare height gathers below the fields
    // instead of spreading them apart.
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* PersonFormDialog::buildMemo(PersonField field) {
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(fieldName(field));
    edit->setToolTip(toQString(presenter_.texts().tips[static_cast<int>(field)]));
    // Tab moves focus instead of typing a tab character, so the tab chain runs through the memo
    // pages.
    edit->setTabChangesFocus(true);
    entries_[static_cast<int>(field)] = edit;
    return edit;
}

QWidget* PersonFormDialog::buildAnniversaries() {
    const PersonFormTexts& t = presenter_.texts();
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    anniversaries_ = new QTreeWidget(page);
    anniversaries_->setObjectName(QStringLiteral("anniversaries"));
    anniversaries_->setRootIsDecorated(false);
    anniversaries_->setHeaderLabels({toQString(t.dateColumn), toQString(t.noteColumn)});
    anniversaries_->setColumnWidth(
        0, anniversaries_->fontMetrics().averageCharWidth() * kDateColumnUnits / 4 + 16);
    layout->addWidget(anniversaries_);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const std::string& text, const char* name) {
        auto* b = new QPushButton(toQString(text), page);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    insert_ = button(t.insert, "insertAnniversary");
    change_ = button(t.change, "changeAnniversary");
    delete_ = button(t.remove, "deleteAnniversary");
    buttons->addStretch();
    layout->addLayout(buttons);

    // Each new selection is handed to the presenter and refresh follows, so Change and Delete
    // follow whether a row is chosen; rows set while loading are skipped.
    connect(anniversaries_, &QTreeWidget::currentItemChanged, this, [this] {
        if (loading_) return;
        presenter_.selectAnniversary(
            anniversaries_->indexOfTopLevelItem(anniversaries_->currentItem()));
        refresh();
    });
    // Builds a slot from a presenter member pointer: it runs the step, rebuilds the anniversary
    // list and then refreshes the enabled states.
    const auto act = [this](void (PersonFormPresenter::*step)()) {
        return [this, step] {
            (presenter_.*step)();
            loadAnniversaries();
            refresh();
        };
    };
    connect(insert_, &QPushButton::clicked, this, act(&PersonFormPresenter::insertAnniversary));
    connect(change_, &QPushButton::clicked, this, act(&PersonFormPresenter::changeAnniversary));
    connect(delete_, &QPushButton::clicked, this, act(&PersonFormPresenter::deleteAnniversary));
    return page;
}

// Line entries listen to textEdited, which setText does not emit; memos listen to textChanged,
// which setPlainText does emit, so only the memo handler checks loading_.
void PersonFormDialog::connectEntries() {
    for (int i = 0; i < kPersonFieldCount; ++i) {
        const auto field = static_cast<PersonField>(i);
        if (auto* line = qobject_cast<QLineEdit*>(entries_[i])) {
            connect(line, &QLineEdit::textEdited, this, [this, field](const QString& text) {
                presenter_.setText(field, toStdString(text));
                refresh();
            });
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(entries_[i])) {
            connect(memo, &QPlainTextEdit::textChanged, this, [this, field, memo] {
                if (loading_) return;
                presenter_.setText(field, toStdString(memo->toPlainText()));
                refresh();
            });
        }
    }
}

// Returns nullptr for a type that is not in kTypeRadios; load dereferences the result, so the
// presenter's type must be one of those radios.
QRadioButton* PersonFormDialog::typeRadio(users::PersonType type) const {
    for (std::size_t i = 0; i < kTypeRadios.size(); ++i)
        if (kTypeRadios[i] == type) return radios_[i];
    return nullptr;
}

bool PersonFormDialog::start() {
    // When open fails, the entries stay empty and runPersonForm skips exec.
    if (!presenter_.open()) return false;
    load();
    entry(PersonField::ShortName)->setFocus();
    return true;
}

// Writes every entry and the type radio with loading_ raised, so no handler sends the values back;
// loading_ drops before loadAnniversaries, which raises it again for itself.
void PersonFormDialog::load() {
    loading_ = true;
    for (int i = 0; i < kPersonFieldCount; ++i) {
        const QString text = toQString(presenter_.text(static_cast<PersonField>(i)));
        if (auto* line = qobject_cast<QLineEdit*>(entries_[i]))
            line->setText(text);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(entries_[i]))
            memo->setPlainText(text);
    }
    // The owner field shows the record's User and is written only here.
    owner_->setText(toQString(presenter_.person().User));
    typeRadio(presenter_.type())->setChecked(true);
    loading_ = false;
    loadAnniversaries();
    refresh();
}

// Rebuilds the list with short dates and highlights the presenter's current anniversary; -1 leaves
// no row highlighted.
void PersonFormDialog::loadAnniversaries() {
    loading_ = true;
    anniversaries_->clear();
    for (const AnniversaryRow& row : presenter_.anniversaries())
        anniversaries_->addTopLevelItem(
            new QTreeWidgetItem({shortDateText(row.record.Date), toQString(row.record.Note)}));
    if (presenter_.currentAnniversary() >= 0)
        anniversaries_->setCurrentItem(
            anniversaries_->topLevelItem(presenter_.currentAnniversary()));
    loading_ = false;
}

// Sets only the enabled states, tab colours and visibility from the presenter; the entry texts are
// never rewritten here, so typing in progress is kept.
void PersonFormDialog::refresh() {
    for (std::size_t i = 0; i < kTypeRadios.size(); ++i)
        radios_[i]->setEnabled(presenter_.typeEnabled(kTypeRadios[i]));
    for (int i = 0; i < kPersonFieldCount; ++i)
        entries_[i]->setEnabled(presenter_.fieldEnabled(static_cast<PersonField>(i)));
    // An invalid QColor puts the tab's text back to the default colour.
    const auto red = [](bool on) { return on ? QColor(Qt::red) : QColor(); };
    tabs_->tabBar()->setTabTextColor(CommentsTab, red(presenter_.commentsRed()));
    tabs_->setTabVisible(ConfidentialTab, presenter_.confidentialShown());
    tabs_->tabBar()->setTabTextColor(ConfidentialTab, red(presenter_.confidentialRed()));
    limitedUsers_->setEnabled(presenter_.limitedUsersEnabled());
    ditto_->setEnabled(presenter_.recallAvailable());
    change_->setEnabled(presenter_.anniversaryChosen());
    delete_->setEnabled(presenter_.anniversaryChosen());
    print_->setEnabled(presenter_.printEnabled());
    ok_->setEnabled(presenter_.okEnabled());
}

// Runs after OK or Cancel keeps the window: the record is reloaded because it may have changed,
// and the short name is shown selected on the General tab.
void PersonFormDialog::backToShortName() {
    load();
    tabs_->setCurrentIndex(GeneralTab);
    auto* shortName = static_cast<QLineEdit*>(entry(PersonField::ShortName));
    shortName->setFocus();
    shortName->selectAll();
}

void PersonFormDialog::accept() {
    // OK is a leave with no navigation afterwards.
    leave(shell::Navigation::None);
}

void PersonFormDialog::leave(shell::Navigation then) {
    // A true result from finish ends handling here; otherwise the window stays and returns to the
    // short name.
    if (shell::ui::finish(this, presenter_.ok(then))) return;
    backToShortName();
}

void PersonFormDialog::reject() {
    // A Cancel that keeps the window also reloads, since the presenter may have restored the
    // record.
    if (shell::ui::finish(this, presenter_.cancel())) return;
    backToShortName();
}

shell::WindowOutcome runPersonForm(shell::Session& session, const shell::WindowRequest& request,
                                   shell::Windows& windows, Dialler& dialler, QWidget* parent) {
    // The outcome is read from the presenter whether or not exec ran, so a form that ended while
    // opening still reports it.
    PersonFormDialog dialog(session, request, windows, dialler, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::people::ui
