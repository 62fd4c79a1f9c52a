// The progress dialog is updated only between the run's transactions, so the events it processes
// never run inside one. The person entry of the individual deletion opens the assignable people
// when reached by keyboard or mouse (not when the focus merely comes back after a window closed).
#include "assign/ui/delete_dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "views/ui/list_window.h"

namespace tp::assign::ui {

using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// Runs `choose` when the watched widget is reached by keyboard or mouse.
class FocusChooser final : public QObject {
  public:
    // The chooser becomes a child of the watched widget, so Qt destroys it together with that
    // widget and no other owner is needed.
    FocusChooser(QWidget* watched, std::function<void()> choose)
        : QObject(watched), choose_(std::move(choose)) {
        watched->installEventFilter(this);
    }
    // Only tab, backtab, mouse and shortcut focus count. Focus that arrives for any other reason,
    // such as a window being activated again or a popup closing, lets the entry be reached without
    // opening the list.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The single-shot timer with zero delay runs `choose` from the event loop once the
            // focus change has been fully delivered, instead of opening a window in the middle of
            // the FocusIn event.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
                QTimer::singleShot(0, this, choose_);
        }
        // The event is passed on and never eaten, so the entry still takes the focus.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> choose_;
};

// OK and Cancel come from the shared helper, and Help is appended to the same row. OK is returned
// so that a caller can put it in a tab chain; the concluded-deletion dialog ignores it.
QPushButton* addButtons(QDialog* dialog, QVBoxLayout* layout, const BatchDeletionTexts& t) {
    const shell::ui::OkCancel row = shell::ui::addOkCancel(dialog, layout, t.ok, t.cancel);
    row.row->addWidget(shell::ui::helpButton(t.help, dialog));
    return row.ok;
}

// Adapts showBusy to the busy-cursor callback that each presenter's ok receives.
void busyCursor(bool on) {
    shell::ui::showBusy(on);
}

}  // namespace

// ---- Progress ----

ProgressDialogDeletion::ProgressDialogDeletion(const BatchDeletionWindow& window, QWidget* parent)
    : window_(window), dialog_(parent) {
    dialog_.setObjectName(QStringLiteral("deletionProgress"));
    dialog_.setWindowTitle(toQString(window.texts().title));
    dialog_.setLabelText(toQString(window.texts().progress));
    dialog_.setCancelButtonText(toQString(window.texts().cancel));
    // A range of 0 to 0 makes QProgressDialog show a busy indicator rather than a percentage,
    // since the total count is not known in advance.
    dialog_.setRange(0, 0);
    dialog_.setWindowModality(Qt::WindowModal);
    // The dialog appears only once the run has lasted about 400 ms, so short runs show nothing.
    dialog_.setMinimumDuration(400);
    // carryOn always sets the value to 0, which equals the maximum. With auto close or auto reset
    // on, every update would hide or reset the dialog.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
}

// The label becomes the fixed progress text plus the window's count text on a second line.
// processEvents then lets the dialog paint and receive a Cancel click. Returning false after
// Cancel is what stops the run.
bool ProgressDialogDeletion::carryOn(std::int64_t deleted) {
    dialog_.setLabelText(
        toQString(window_.texts().progress + "\n" + window_.progressText(deleted)));
    dialog_.setValue(0);
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
}

// ---- Delete Concluded Assignments ----

DeleteConcludedDialog::DeleteConcludedDialog(shell::Session& session,
                                             const shell::WindowRequest& request, QWidget* parent)
    : QDialog(parent), session_(session), presenter_(session, request) {
    const BatchDeletionTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "DeleteConcludedDialog", DeleteConcludedPresenter::kHelpKey,
                          t.title);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(toQString(presenter_.prompt()), this);
    layout->addWidget(prompt);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("date"));
    date_->setMinimumWidth(240);
    // Makes the prompt's mnemonic put the focus on the date entry.
    prompt->setBuddy(date_);
    layout->addWidget(date_);
    addButtons(this, layout, t);
}

// When the presenter's open declines, the window is never shown; the run function then skips exec.
bool DeleteConcludedDialog::start() {
    if (!presenter_.open()) return false;
    date_->setFocus();
    return true;
}

void DeleteConcludedDialog::accept() {
    // readDate yields nothing when the text is no date, and the dialog stays as it is.
    const std::optional<Long> day = shell::ui::readDate(*date_, session_);
    if (!day) return;
    presenter_.setLimitDate(*day);
    // Writes the accepted day back in the long format, so the entry shows the date that was
    // actually used.
    date_->setText(shell::ui::longDateText(*day));
    ProgressDialogDeletion progress(presenter_, this);
    // The progress dialog lives only for the run. finish returns true when the window has closed;
    // otherwise the focus goes back to the date for another try.
    if (shell::ui::finish(this, presenter_.ok(progress, busyCursor))) return;
    date_->setFocus();
}

void DeleteConcludedDialog::reject() {
    shell::ui::finish(this, presenter_.cancel());
}

// ---- Delete All Assignments for a Person ----

DeleteForPersonDialog::DeleteForPersonDialog(shell::Session& session,
                                             const shell::WindowRequest& request,
                                             shell::Windows& windows, QWidget* parent)
    : QDialog(parent), presenter_(session, request, windows) {
    const BatchDeletionTexts& t = presenter_.texts();
    const Translator& tr = session.translator;
    shell::ui::nameWindow(*this, "DeleteForPersonDialog", DeleteForPersonPresenter::kHelpKey,
                          t.title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    person_ = new QLineEdit(row);
    person_->setObjectName(QStringLiteral("person"));
    // Short names are limited to 15 characters as they are typed.
    person_->setMaxLength(15);
    auto* choose = new QPushButton(QStringLiteral("..."), row);
    choose->setObjectName(QStringLiteral("choose"));
    // Without auto-default, Enter typed while the "..." button has the focus still goes to OK
    // rather than opening the chooser.
    choose->setAutoDefault(false);
    rowLayout->addWidget(person_);
    rowLayout->addWidget(choose);
    shell::ui::addLabelledRow(form, tr.translate("Person:"), row, this, person_);
    // translated-texts begin
    static constexpr const char* kLabels[] = {
        "Last Name:", "First Name:", "Position:", "Organization:", "Type:", "User:"};
    // translated-texts end
    for (const char* label : kLabels) {
        // The six labels are created in kLabels order. load fills them from an array in the same
        // order, so both lists must stay aligned.
        auto* display = new QLabel(this);
        displays_.push_back(display);
        shell::ui::addLabelledRow(form, tr.translate(label), display, this);
    }
    layout->addLayout(form);
    QPushButton* ok = addButtons(this, layout, t);
    // editingFinished fires on Enter and when the focus leaves the entry, so a typed name is
    // looked up in either case.
    connect(person_, &QLineEdit::editingFinished, this, [this] { takeShortName(); });
    connect(choose, &QPushButton::clicked, this, [this] {
        presenter_.choosePerson();
        load();
    });
    shell::ui::setTabChain({person_, choose, ok});
}

bool DeleteForPersonDialog::start() {
    if (!presenter_.open()) return false;
    load();
    person_->setFocus();
    return true;
}

// If the entry still shows the current person's short name, nothing is looked up again. This also
// covers the second call when both editingFinished and OK fire. Empty text skips the lookup, and
// load then puts back the current person's short name, if there is one.
void DeleteForPersonDialog::takeShortName() {
    const std::string typed = toStdString(person_->text());
    if (presenter_.hasPerson() && typed == presenter_.person().ShortName) return;
    if (!typed.empty()) presenter_.takeShortName(typed);
    load();
}

void DeleteForPersonDialog::load() {
    const PersonDisplays d = presenter_.displays();
    // Without a person, the typed text stays in the entry so that it can be corrected.
    if (presenter_.hasPerson()) person_->setText(toQString(presenter_.person().ShortName));
    const std::string* values[] = {&d.lastName,     &d.firstName, &d.position,
                                   &d.organization, &d.type,      &d.user};
    for (std::size_t i = 0; i < displays_.size(); ++i)
        displays_[i]->setText(toQString(*values[i]));
}

void DeleteForPersonDialog::accept() {
    // Takes any name still pending in the entry, because OK can be pressed before editingFinished
    // has run.
    takeShortName();
    if (!presenter_.hasPerson()) {
        person_->setFocus();
        return;
    }
    ProgressDialogDeletion progress(presenter_, this);
    if (shell::ui::finish(this, presenter_.ok(progress, busyCursor))) return;
    person_->setFocus();
}

void DeleteForPersonDialog::reject() {
    shell::ui::finish(this, presenter_.cancel());
}

shell::WindowOutcome runDeleteConcluded(shell::Session& session,
                                        const shell::WindowRequest& request, QWidget* parent) {
    DeleteConcludedDialog dialog(session, request, parent);
    // The outcome is read from the presenter even when start declined, so a window that never
    // opened still reports its outcome.
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

shell::WindowOutcome runDeleteForPerson(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent) {
    DeleteForPersonDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

// ---- Delete Individual Assignments ----

void showDeleteIndividual(shell::ui::MainFrame& frame, shell::Session& session,
                          shell::Windows& windows) {
    // The shared owner is captured by every copy of chooseNow, which keeps the deletion window's
    // state alive for as long as the button connection or the focus chooser holds it.
    auto owner = std::make_shared<DeleteIndividualWindow>(session, windows);
    views::ui::ListWindow* window = views::ui::showListWindow(frame, owner->takeList());
    // When no list window can be shown, the function returns, and the owner is released with the
    // last shared pointer.
    if (!window) return;
    const DeleteIndividualWindow::Texts& t = owner->texts();
    auto* row = new QWidget(window);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* personLabel = new QLabel(toQString(t.person), row);
    auto* person = new QLineEdit(row);
    person->setObjectName(QStringLiteral("person"));
    // Read-only, because the person is set only through the chooser.
    person->setReadOnly(true);
    person->setToolTip(toQString(t.personTip));
    personLabel->setBuddy(person);
    auto* choose = new QPushButton(QString::fromStdString(t.choose), row);
    choose->setObjectName(QStringLiteral("choose"));
    auto* type = new QLabel(row);
    type->setObjectName(QStringLiteral("type"));
    auto* user = new QLabel(row);
    user->setObjectName(QStringLiteral("user"));
    layout->addWidget(personLabel);
    layout->addWidget(person);
    layout->addWidget(choose);
    layout->addWidget(new QLabel(toQString(t.type), row));
    layout->addWidget(type);
    layout->addWidget(new QLabel(toQString(t.user), row));
    layout->addWidget(user);
    layout->addStretch();
    window->optionsLayout()->addWidget(row);
    // The tab order runs from the person entry to the button and then on to the list window's tab
    // bar.
    QWidget::setTabOrder(person, choose);
    QWidget::setTabOrder(choose, window->tabBar());
    // The guard turns null once the list window is destroyed, so a timer or click that arrives
    // later does nothing.
    QPointer<views::ui::ListWindow> guard(window);
    auto chooseNow = [owner, guard, person, type, user] {
        // A chooser that ends without a person leaves the entry and its displays as they were.
        if (!guard || !owner->choosePerson(guard->presenter())) return;
        person->setText(toQString(owner->person().ShortName));
        type->setText(toQString(owner->typeText()));
        user->setText(toQString(owner->person().User));
    };
    QObject::connect(choose, &QPushButton::clicked, window, chooseNow);
    new FocusChooser(person, chooseNow);
    // Opens the person list as soon as the event loop runs, after the window has been shown.
    QTimer::singleShot(0, window, chooseNow);
}

}  // namespace tp::assign::ui
