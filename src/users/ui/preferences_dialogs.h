// The "Update User Preferences" and "System Wide Settings" windows over their presenters. Number
// entries are spin boxes limited to what their fields hold, except the priority, a one-digit entry
// that the presenter checks when it is left.
#pragma once

#include <QDialog>
#include <array>

#include "users/preferences_form.h"
#include "users/system_settings_form.h"

// The header only holds pointers to these widgets, so forward declarations are enough; their
// headers are included in the source file.
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tp::users::ui {

// The dialog owns its presenter by value and passes every control's change to it at once.
class PreferencesDialog final : public QDialog {
    Q_OBJECT

  public:
    PreferencesDialog(shell::Session& session, const shell::WindowRequest& request,
                      shell::Windows& windows, QWidget* parent = nullptr);
    // start() must be called before exec(); false means the request ended without a window.
    bool start();

    // The accessors hand out the child widgets, which the dialog owns as their Qt parent.
    PreferencesForm& presenter() { return presenter_; }
    QLineEdit* priorityEntry() const { return priority_; }
    QLineEdit* personEntry() const { return person_; }
    QPushButton* lookUpButton() const { return lookUp_; }
    QCheckBox* alarmBox() const { return alarm_; }
    QCheckBox* concludeBox() const { return conclude_; }
    // The index is not checked; it must be 0 to 3, matching the four entries of kPorts.
    QRadioButton* portRadio(int index) const { return ports_[static_cast<std::size_t>(index)]; }
    QSpinBox* delayEntry() const { return delay_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void load();
    void focusPresenterField();

    // presenter_ is constructed in the initializer list before the constructor body runs, which
    // reads its texts to build the widgets.
    PreferencesForm presenter_;
    QLineEdit* owner_ = nullptr;
    QLineEdit* priority_ = nullptr;
    QLineEdit* person_ = nullptr;
    QPushButton* lookUp_ = nullptr;
    QCheckBox* alarm_ = nullptr;
    QCheckBox* conclude_ = nullptr;
    // The four slots hold one radio button for each kPorts entry, in the same order.
    std::array<QRadioButton*, 4> ports_{};
    QSpinBox* delay_ = nullptr;
};

// It follows the same pattern as PreferencesDialog: the presenter is owned by value, start() comes
// before exec(), and load() refills the widgets.
class SystemSettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    // Unlike the preferences dialog, it needs no Windows, because the settings form opens no other
    // window.
    SystemSettingsDialog(shell::Session& session, const shell::WindowRequest& request,
                         QWidget* parent = nullptr);
    bool start();

    // The presenter is handed out so that the run function can read its outcome after exec
    // returns.
    SystemSettingsForm& presenter() { return presenter_; }
    QCheckBox* privatePeopleBox() const { return privatePeople_; }
    QCheckBox* confidentialBox() const { return confidential_; }
    QCheckBox* viewAllBox() const { return viewAll_; }
    QSpinBox* accessTriesEntry() const { return tries_; }
    QSpinBox* backupHoursEntry() const { return hours_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void load();

    // presenter_ is built before the widgets, which are created from its texts in the constructor
    // body.
    SystemSettingsForm presenter_;
    QCheckBox* privatePeople_ = nullptr;
    QCheckBox* confidential_ = nullptr;
    QCheckBox* viewAll_ = nullptr;
    QSpinBox* tries_ = nullptr;
    QSpinBox* hours_ = nullptr;
};

// Run the forms for the request; the desktop program registers them as WindowId::UserPreferences
// and WindowId::SystemSettings.
shell::WindowOutcome runPreferencesForm(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent);
shell::WindowOutcome runSystemSettingsForm(shell::Session& session,
                                           const shell::WindowRequest& request, QWidget* parent);

}  // namespace tp::users::ui
