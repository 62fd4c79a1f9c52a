// Every control hands what the user does to the presenter at once; the dialogs show again what the
// presenter holds after OK keeps them open (another station's version, say).
#include "users/ui/preferences_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::users::ui {

using shell::ui::toQString;
using shell::ui::toStdString;

namespace {

// The tooltip is set only when the tip is non-empty; the assignee-conclude box is built with {}
// and gets none.
QCheckBox* checkBox(const std::string& text, const std::string& tip, const char* name,
                    QWidget* parent) {
    auto* box = new QCheckBox(toQString(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    if (!tip.empty()) box->setToolTip(toQString(tip));
    return box;
}

// The spin box refuses values outside lowest to highest, so the presenter's setters only see
// numbers in range; for the delay that is 0 to 32767.
QSpinBox* numberEntry(int lowest, int highest, const std::string& tip, const char* name,
                      QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(lowest, highest);
    spin->setToolTip(toQString(tip));
    return spin;
}

// The Help button goes into the same row that addOkCancel returns, after OK and Cancel.
void addButtons(QDialog* dialog, QVBoxLayout* layout, const std::string& ok,
                const std::string& cancel, const std::string& help) {
    const shell::ui::OkCancel b = shell::ui::addOkCancel(dialog, layout, ok, cancel);
    b.row->addWidget(shell::ui::helpButton(help, dialog));
}

}  // namespace

// ---- Update User Preferences ----

PreferencesDialog::PreferencesDialog(shell::Session& session, const shell::WindowRequest& request,
                                     shell::Windows& windows, QWidget* parent)
    : QDialog(parent), presenter_(session, request, windows) {
    const PreferencesTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "PreferencesDialog", PreferencesForm::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // The owner entry only shows the record's UserName. It is read-only, takes no focus and is
    // left out of the tab chain.
    owner_ = new QLineEdit(this);
    owner_->setObjectName(QStringLiteral("owner"));
    owner_->setReadOnly(true);
    owner_->setFocusPolicy(Qt::NoFocus);
    shell::ui::addLabelledRow(form, t.forLabel, owner_, this);

    priority_ = new QLineEdit(this);
    priority_->setObjectName(QStringLiteral("priority"));
    // One character and a 0 to 9 validator still let "0" through. Clearing the entry reaches
    // setPriority as 0 too, since toInt of an empty string is 0. leavePriority then refuses either
    // value with warning 10.
    priority_->setMaxLength(1);
    priority_->setValidator(new QIntValidator(0, 9, priority_));
    priority_->setToolTip(toQString(t.priorityTip));
    // The width is the advance of "99" plus 16 pixels: room for one digit and the frame.
    priority_->setMaximumWidth(priority_->fontMetrics().horizontalAdvance(QStringLiteral("99")) +
                               16);
    // textEdited fires only for typing, not for setText in load(), so loading never writes back
    // into the presenter.
    connect(priority_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.setPriority(text.toInt()); });
    // Leaving for OK or Cancel leaves the check to them, so it is not made twice.
    connect(priority_, &QLineEdit::editingFinished, this, [this] {
        // Any push button counts here, the look-up button included.
        if (qobject_cast<QPushButton*>(QApplication::focusWidget())) return;
        if (!presenter_.leavePriority()) priority_->setFocus();
    });
    shell::ui::addLabelledRow(form, t.priorityLabel, priority_, this);

    auto* personRow = new QWidget(this);
    auto* personLayout = new QHBoxLayout(personRow);
    personLayout->setContentsMargins(0, 0, 0, 0);
    person_ = new QLineEdit(personRow);
    person_->setObjectName(QStringLiteral("person"));
    // kPersonChars (15) caps what can be typed. Whether the person may be assigned is checked by
    // the presenter at OK.
    person_->setMaxLength(PreferencesForm::kPersonChars);
    person_->setToolTip(toQString(t.personTip));
    connect(person_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.setPerson(toStdString(text)); });
    lookUp_ = new QPushButton(toQString(t.lookUp), personRow);
    lookUp_->setObjectName(QStringLiteral("lookUp"));
    lookUp_->setToolTip(toQString(t.lookUpTip));
    // Without autoDefault, the look-up button does not become the default when it has focus, so
    // Enter does not open the look-up.
    lookUp_->setAutoDefault(false);
    connect(lookUp_, &QPushButton::clicked, this, [this] {
        // After the look-up, the entry is refilled from the presenter. setText does not emit
        // textEdited, so setPerson is not called again.
        presenter_.lookUpPerson();
        person_->setText(toQString(presenter_.preferences().Person));
        focusPresenterField();
    });
    personLayout->addWidget(person_);
    personLayout->addWidget(lookUp_);
    shell::ui::addLabelledRow(form, t.personLabel, personRow, this, person_);
    layout->addLayout(form);

    alarm_ = checkBox(t.alarm, t.alarmTip, "alarm", this);
    // toggled also fires when load() changes the check state, which only hands back the value the
    // presenter already holds.
    connect(alarm_, &QCheckBox::toggled, this, [this](bool on) { presenter_.setAlarm(on); });
    conclude_ = checkBox(t.assigneeConclude, {}, "assigneeConclude", this);
    connect(conclude_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_.setAssigneeConclude(on); });
    layout->addWidget(alarm_);
    layout->addWidget(conclude_);

    auto* portBox = new QGroupBox(toQString(t.portBox), this);
    auto* portLayout = new QHBoxLayout(portBox);
    auto* portGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < kPorts.size(); ++i) {
        ports_[i] = new QRadioButton(toQString(kPorts[i]), portBox);
        ports_[i]->setObjectName(toQString(kPorts[i]));
        // The group ids are the kPorts indexes, so setPort gets the index directly. idClicked
        // fires only for clicks, not for setChecked in load().
        portGroup->addButton(ports_[i], static_cast<int>(i));
        portLayout->addWidget(ports_[i]);
    }
    connect(portGroup, &QButtonGroup::idClicked, this, [this](int id) { presenter_.setPort(id); });
    layout->addWidget(portBox);

    auto* delayForm = new QFormLayout;
    // The delay reuses the settings form's upper bound of 32767, with 0 as its lowest.
    delay_ = numberEntry(0, SystemSettingsForm::kHighestNumber, t.delayTip, "delay", this);
    connect(delay_, &QSpinBox::valueChanged, this, [this](int v) { presenter_.setDelay(v); });
    shell::ui::addLabelledRow(delayForm, t.delayLabel, delay_, this);
    layout->addLayout(delayForm);
    addButtons(this, layout, t.ok, t.cancel, t.help);
    // Only the first port button is in the chain; the owner entry is not.
    shell::ui::setTabChain({priority_, person_, lookUp_, alarm_, conclude_, ports_[0], delay_});
}

bool PreferencesDialog::start() {
    // When open() shows no window (a refused request, a delete, a failed open), no widget is
    // loaded and runPreferencesForm skips exec.
    if (!presenter_.open()) return false;
    // The look-up button is enabled or disabled once, when the form opens.
    lookUp_->setEnabled(presenter_.lookUpEnabled());
    load();
    priority_->setFocus();
    return true;
}

void PreferencesDialog::load() {
    const UserPref& p = presenter_.preferences();
    owner_->setText(toQString(p.UserName));
    priority_->setText(QString::number(p.Priority));
    person_->setText(toQString(p.Person));
    alarm_->setChecked(p.Alarm != 0);
    conclude_->setChecked(p.AssigneeConclude != 0);
    // port() is -1 when the stored text is none of kPorts. No index equals -1, so every radio
    // button is left unchecked.
    const int port = presenter_.port();
    for (std::size_t i = 0; i < ports_.size(); ++i)
        ports_[i]->setChecked(static_cast<int>(i) == port);
    // setValue keeps the value inside the spin box's range, so a stored delay outside 0 to 32767
    // shows at the nearer end.
    delay_->setValue(p.Delay);
}

// Priority and Person have entries of their own. Every other field the presenter names, including
// Port and Delay, sends the focus to the alarm box.
void PreferencesDialog::focusPresenterField() {
    switch (presenter_.focus()) {
        case PreferenceField::Priority:
            priority_->setFocus();
            break;
        case PreferenceField::Person:
            person_->setFocus();
            break;
        default:
            alarm_->setFocus();
            break;
    }
}

void PreferencesDialog::accept() {
    // When finish returns true, the handler stops there. Otherwise OK kept the window open, and
    // the widgets are reloaded because the presenter may now hold another station's version.
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
    focusPresenterField();
}

// Unlike accept, nothing is reloaded when the window stays open; only the focus moves to the
// presenter's field.
void PreferencesDialog::reject() {
    if (shell::ui::finish(this, presenter_.cancel())) return;
    focusPresenterField();
}

// ---- System Wide Settings ----

SystemSettingsDialog::SystemSettingsDialog(shell::Session& session,
                                           const shell::WindowRequest& request, QWidget* parent)
    : QDialog(parent), presenter_(session, request) {
    const SystemSettingsTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "SystemSettingsDialog", SystemSettingsForm::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    privatePeople_ = checkBox(t.privatePeople, t.privatePeopleTip, "privatePeople", this);
    confidential_ = checkBox(t.confidential, t.confidentialTip, "confidential", this);
    viewAll_ = checkBox(t.viewAll, t.viewAllTip, "viewAll", this);
    connect(privatePeople_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_.setPrivatePeople(on); });
    connect(confidential_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_.setConfidential(on); });
    connect(viewAll_, &QCheckBox::toggled, this, [this](bool on) { presenter_.setViewAll(on); });
    layout->addWidget(privatePeople_);
    layout->addWidget(confidential_);
    layout->addWidget(viewAll_);

    auto* form = new QFormLayout;
    // Tries take the whole range of the stored short, -32768 to 32767. setAccessTries clamps to
    // the same bounds.
    tries_ = numberEntry(SystemSettingsForm::kLowestTries, SystemSettingsForm::kHighestNumber,
                         t.accessTriesTip, "accessTries", this);
    hours_ =
        numberEntry(0, SystemSettingsForm::kHighestNumber, t.backupHoursTip, "backupHours", this);
    // valueChanged also fires from load()'s setValue, handing the presenter back the value it
    // holds.
    connect(tries_, &QSpinBox::valueChanged, this, [this](int v) { presenter_.setAccessTries(v); });
    connect(hours_, &QSpinBox::valueChanged, this, [this](int v) { presenter_.setBackupHours(v); });
    shell::ui::addLabelledRow(form, t.accessTriesLabel, tries_, this);
    shell::ui::addLabelledRow(form, t.backupHoursLabel, hours_, this);
    layout->addLayout(form);
    addButtons(this, layout, t.ok, t.cancel, t.help);
}

bool SystemSettingsDialog::start() {
    if (!presenter_.open()) return false;
    load();
    privatePeople_->setFocus();
    return true;
}

void SystemSettingsDialog::load() {
    const SystemPref& s = presenter_.settings();
    privatePeople_->setChecked(s.PrivatePeople != 0);
    confidential_->setChecked(s.Confidential != 0);
    viewAll_->setChecked(s.ViewAll != 0);
    tries_->setValue(s.AccessTries);
    hours_->setValue(s.BackupHours);
}

void SystemSettingsDialog::accept() {
    if (shell::ui::finish(this, presenter_.ok())) return;
    load();
    // After OK keeps the window open, every widget shows the presenter's current settings and the
    // focus goes to the first box.
    privatePeople_->setFocus();
}

void SystemSettingsDialog::reject() {
    // finish's result is ignored: nothing is reloaded or refocused if Cancel leaves the window
    // open.
    shell::ui::finish(this, presenter_.cancel());
}

shell::WindowOutcome runPreferencesForm(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent) {
    // The dialog lives on the stack. The outcome is read whether or not the window was shown, so a
    // refused request still reports one.
    PreferencesDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

shell::WindowOutcome runSystemSettingsForm(shell::Session& session,
                                           const shell::WindowRequest& request, QWidget* parent) {
    SystemSettingsDialog dialog(session, request, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::users::ui
