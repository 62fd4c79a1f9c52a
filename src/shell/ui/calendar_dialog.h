// The "Look Up Calendar" window over CalendarPresenter: a year spin box, previous and next month
// buttons around the month text, the month list (shown in place of the day grid while it is open)
// and a grid of 6 x 7 day buttons under the day letters. The chosen day is drawn in blue; a double
// click on a day acts as OK. Enter is OK, Esc and closing the window are Cancel.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <array>
#include <optional>

#include "shell/calendar.h"
#include "shell/session.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tp::shell::ui {

// A day cell: a push button that also reports double clicks and arrow keys.
class DayButton final : public QPushButton {
    Q_OBJECT

  public:
    using QPushButton::QPushButton;

  signals:
    void doubleClicked();
    // An arrow key: the cell to move to is this many cells away (-7, -1, 1 or 7).
    void moveRequested(int cells);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CalendarDialog final : public QDialog {
    Q_OBJECT

  public:
    CalendarDialog(const Translator& translator, Prompter& prompter, const Clock& clock,
                   QWidget* parent = nullptr);

    // Runs the window modally; the chosen date when it ended with OK, nothing otherwise.
    static std::optional<Long> pick(const Translator& translator, Prompter& prompter,
                                    const Clock& clock, QWidget* parent);

    // The same for a caller of the program: the date is also left in the session's report options.
    static std::optional<Long> pick(Session& session, QWidget* parent);

    // The chosen date once the window ended with OK.
    std::optional<Long> chosenDate() const;
    const CalendarPresenter& presenter() const { return presenter_; }

    QSpinBox* yearBox() const { return year_; }
    QToolButton* monthButton() const { return month_; }
    QListWidget* monthList() const { return monthList_; }
    DayButton* dayButton(int cell) const { return days_.at(cell); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  public slots:
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The parts of the window: the year and month line, the day grid and the list of months.
    QHBoxLayout* buildHeader();
    QToolButton* stepButton(const char* name, Qt::ArrowType arrow,
                            void (CalendarPresenter::*step)());
    QWidget* buildDayGrid();
    QListWidget* buildMonthList();
    void refresh();
    void chooseMonth(int row);
    void moveDay(int from, int cells);

    CalendarPresenter presenter_;
    QSpinBox* year_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* month_ = nullptr;
    QToolButton* next_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QListWidget* monthList_ = nullptr;
    std::array<QLabel*, 7> letters_{};
    std::array<DayButton*, CalendarPresenter::kCellCount> days_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tp::shell::ui
