// The "Repeat Assignment" window over RepeatWindow: the nine type options, the weekday check
// boxes, the occurrence and weekday options, the number with its two labels, "Stop Repeating" and
// OK / Cancel / Help. Every action goes to the presenter and the window is then redrawn from it.
// Enter in the number accepts it and moves the focus to OK, so a second Enter confirms.
#pragma once

#include <QDialog>
#include <array>

#include "assign/repeat_window.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tp::assign::ui {

class RepeatDialog final : public QDialog {
    Q_OBJECT

  public:
    RepeatDialog(shell::Session& session, const RuleTexts& texts, QWidget* parent = nullptr);

    const RepeatWindow& presenter() const { return presenter_; }
    QRadioButton* typeButton(RepeatType type) const;
    QGroupBox* weekdaysGroup() const { return weekdaysGroup_; }
    QCheckBox* dayBox(int weekday) const { return dayBoxes_.at(static_cast<std::size_t>(weekday)); }
    QGroupBox* occurrenceGroup() const { return occurrenceGroup_; }
    QRadioButton* occurrenceButton(Occurrence which) const;
    QRadioButton* weekdayButton(int weekday) const {
        return weekdayButtons_.at(static_cast<std::size_t>(weekday));
    }
    QWidget* numberGroup() const { return numberGroup_; }
    QSpinBox* numberBox() const { return number_; }
    QLabel* unitLabel() const { return unit_; }
    QLabel* afterLabel() const { return after_; }
    QCheckBox* stopBox() const { return stop_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

  public slots:
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The parts of the window, each with its widgets connected to the presenter.
    QGroupBox* buildTypes(const RepeatWindowTexts& t);
    QGroupBox* buildWeekdays(const RepeatWindowTexts& t);
    QGroupBox* buildOccurrences(const RepeatWindowTexts& t);
    QWidget* buildNumber(const RepeatWindowTexts& t);
    void refresh();

    RepeatWindow presenter_;
    QButtonGroup* types_ = nullptr;
    QGroupBox* weekdaysGroup_ = nullptr;
    std::array<QCheckBox*, 7> dayBoxes_{};
    QGroupBox* occurrenceGroup_ = nullptr;
    QButtonGroup* occurrences_ = nullptr;
    std::array<QRadioButton*, 7> weekdayButtons_{};
    QButtonGroup* weekdays_ = nullptr;
    QWidget* numberGroup_ = nullptr;
    QSpinBox* number_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* after_ = nullptr;
    QCheckBox* stop_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

// Runs the window modally on the assignment in the session's ASSIGNMENT buffer and returns how it
// ended.
shell::WindowResult runRepeatDialog(shell::Session& session, const RuleTexts& texts,
                                    QWidget* parent = nullptr);

}  // namespace tp::assign::ui
