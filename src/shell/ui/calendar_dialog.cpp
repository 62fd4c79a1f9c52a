// Every user action goes to the presenter and the whole window is then redrawn from it (refresh),
// so the widgets never hold a state of their own. The day grid keeps the space of hidden rows, so
// the window does not change size from month to month.
#include "shell/ui/calendar_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

namespace {
// Cells run row by row, seven to a week, so cell c sits in row c / 7 and column c % 7, and an
// arrow up or down moves by one row of seven cells.
constexpr int kColumns = 7;
constexpr int kRows = CalendarPresenter::kCellCount / kColumns;
}  // namespace

void DayButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler keeps the button's normal press handling for the second click, and only
    // then is doubleClicked emitted.
    QPushButton::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void DayButton::keyPressEvent(QKeyEvent* event) {
    // Arrow keys become cell offsets for the dialog to check, instead of Qt moving focus between
    // buttons. Space, Tab and other keys keep the push button's own handling.
    switch (event->key()) {
        case Qt::Key_Left:
            emit moveRequested(-1);
            return;
        case Qt::Key_Right:
            emit moveRequested(1);
            return;
        case Qt::Key_Up:
            emit moveRequested(-kColumns);
            return;
        case Qt::Key_Down:
            emit moveRequested(kColumns);
            return;
        default:
            QPushButton::keyPressEvent(event);
    }
}

CalendarDialog::CalendarDialog(const Translator& translator, Prompter& prompter, const Clock& clock,
                               QWidget* parent)
    : QDialog(parent), presenter_(translator, prompter, clock) {
    setObjectName(QStringLiteral("CalendarDialog"));
    setHelpKey(*this, CalendarPresenter::kHelpKey);
    setWindowTitle(toQString(presenter_.title()));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildHeader());
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildDayGrid());
    pages_->addWidget(buildMonthList());
    layout->addWidget(pages_);

    const OkCancel row = addOkCancel(this, layout, presenter_.okText(), presenter_.cancelText());
    ok_ = row.ok;
    cancel_ = row.cancel;

    // refresh sets visibility, enabled state and focus policy first, so the focused button is one
    // that can take focus.
    refresh();
    days_[presenter_.chosenCell()]->setFocus();
}

// step is a presenter member such as &CalendarPresenter::nextMonth, called on presenter_.
// Auto-repeat repeats the click while the button is held, and each repeat steps and redraws.
QToolButton* CalendarDialog::stepButton(const char* name, Qt::ArrowType arrow,
                                        void (CalendarPresenter::*step)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    connect(button, &QToolButton::clicked, this, [this, step] {
        (presenter_.*step)();
        refresh();
    });
    return button;
}

QHBoxLayout* CalendarDialog::buildHeader() {
    auto* header = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("year"));
    year_->setRange(CalendarPresenter::kFirstYear, CalendarPresenter::kLastYear);
    year_->setSingleStep(1);
    year_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only the user's changes get here, because refresh blocks this signal when it writes the year
    // back.
    connect(year_, &QSpinBox::valueChanged, this, [this](int year) {
        presenter_.setYear(year);
        refresh();
    });
    previous_ = stepButton("previousMonth", Qt::LeftArrow, &CalendarPresenter::previousMonth);
    month_ = new QToolButton(this);
    month_->setObjectName(QStringLiteral("monthText"));
    month_->setMinimumWidth(56);
    // The filter lets focus arriving on the month button open the month list, just as a click does
    // (see eventFilter).
    month_->installEventFilter(this);
    connect(month_, &QToolButton::clicked, this, [this] {
        presenter_.openMonthList();
        refresh();
    });
    next_ = stepButton("nextMonth", Qt::RightArrow, &CalendarPresenter::nextMonth);
    header->addWidget(year_);
    header->addStretch();
    header->addWidget(previous_);
    header->addWidget(month_);
    header->addWidget(next_);
    return header;
}

QWidget* CalendarDialog::buildDayGrid() {
    auto* grid = new QWidget(pages_);
    auto* cells = new QGridLayout(grid);
    cells->setSpacing(2);
    cells->setContentsMargins(0, 0, 0, 0);
    QFont dayFont = font();
    dayFont.setPointSize(8);
    dayFont.setBold(true);
    // Row 0 holds the day letters, so the day buttons start at row 1.
    for (int column = 0; column < kColumns; ++column) {
        letters_[column] = new QLabel(toQString(presenter_.dayLetter(column)), grid);
        letters_[column]->setAlignment(Qt::AlignCenter);
        cells->addWidget(letters_[column], 0, column);
    }
    for (int cell = 0; cell < CalendarPresenter::kCellCount; ++cell) {
        auto* button = new DayButton(grid);
        button->setObjectName(QStringLiteral("day%1").arg(cell));
        button->setFont(dayFont);
        // A day that has focus never becomes the default button, so Enter keeps meaning OK.
        button->setAutoDefault(false);
        button->setFixedSize(34, 26);
        QSizePolicy policy = button->sizePolicy();
        // Hidden rows keep their space, so a five-row month takes as much room as a six-row month.
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        connect(button, &QPushButton::clicked, this, [this, cell] {
            presenter_.clickCell(cell);
            refresh();
        });
        connect(button, &DayButton::doubleClicked, this, [this, cell] {
            presenter_.doubleClickCell(cell);
            // The window closes only when the presenter reports Completed. QDialog::accept is
            // called directly, so the override does not call presenter_.ok() a second time.
            if (presenter_.result() == CalendarResult::Completed) QDialog::accept();
        });
        connect(button, &DayButton::moveRequested, this,
                [this, cell](int cells) { moveDay(cell, cells); });
        // For example, cell 9 goes to row 1 + 9 / 7 = 2 and column 9 % 7 = 2.
        cells->addWidget(button, 1 + cell / kColumns, cell % kColumns);
        days_[cell] = button;
    }
    return grid;
}

QListWidget* CalendarDialog::buildMonthList() {
    monthList_ = new QListWidget(pages_);
    monthList_->setObjectName(QStringLiteral("monthList"));
    for (int month = 1; month <= 12; ++month)
        monthList_->addItem(toQString(presenter_.monthName(month)));
    monthList_->installEventFilter(this);
    connect(monthList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseMonth(monthList_->row(item)); });
    return monthList_;
}

std::optional<Long> CalendarDialog::pick(const Translator& translator, Prompter& prompter,
                                         const Clock& clock, QWidget* parent) {
    CalendarDialog dialog(translator, prompter, clock, parent);
    // exec blocks until the window closes. The dialog is still alive on the stack, so its result
    // can be read afterwards.
    dialog.exec();
    return dialog.chosenDate();
}

std::optional<Long> CalendarDialog::pick(Session& session, QWidget* parent) {
    return session.lookUpDate(
        [&] { return pick(session.translator, session.prompter, session.clock, parent); });
}

std::optional<Long> CalendarDialog::chosenDate() const {
    // Cancel, Esc and closing the window all return nothing.
    if (presenter_.result() != CalendarResult::Completed) return std::nullopt;
    return presenter_.resultDate();
}

void CalendarDialog::accept() {
    presenter_.ok();
    QDialog::accept();
}

void CalendarDialog::reject() {
    // cancel is called only while the presenter is still Open, so a result it has already reached
    // is not overwritten.
    if (presenter_.result() == CalendarResult::Open) presenter_.cancel();
    QDialog::reject();
}

bool CalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing or clicking into the month button opens the month list.
    if (watched == month_ && event->type() == QEvent::FocusIn) {
        presenter_.openMonthList();
        refresh();
    } else if (watched == monthList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter picks the highlighted month and is consumed here, so the dialog's
        // default OK button does not fire as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseMonth(monthList_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CalendarDialog::chooseMonth(int row) {
    // currentRow is -1 when no row is current, and then nothing happens.
    if (row < 0) return;
    presenter_.chooseMonth(row + 1);
    refresh();
    days_[presenter_.chosenCell()]->setFocus();
}

void CalendarDialog::moveDay(int from, int cells) {
    const int to = from + cells;
    // Moves outside the grid or onto blank cells are ignored; for example, Left on cell 0 gives
    // -1. Right on a row's last cell goes on to the next row's first cell.
    if (to < 0 || to >= CalendarPresenter::kCellCount ||
        !presenter_.cells()[static_cast<std::size_t>(to)].clickable())
        return;
    presenter_.clickCell(to);
    refresh();
    days_[presenter_.chosenCell()]->setFocus();
}

void CalendarDialog::refresh() {
    {
        // Blocking the signal keeps setValue from calling setYear again with the year just read.
        const QSignalBlocker block(year_);
        year_->setValue(presenter_.year());
    }
    month_->setText(toQString(presenter_.monthText()));
    const int chosen = presenter_.chosenCell();
    const int shownRows = presenter_.rows();
    for (int cell = 0; cell < CalendarPresenter::kCellCount; ++cell) {
        DayButton* button = days_[cell];
        const CalendarCell& content = presenter_.cells()[static_cast<std::size_t>(cell)];
        // For example, with 5 rows shown, cells 35 to 41 are hidden but keep their space.
        button->setVisible(cell / kColumns < shownRows);
        button->setEnabled(content.clickable());
        // Blank cells are flat, disabled, without text and without focus, so Tab and the arrow
        // keys pass them by.
        button->setFlat(!content.clickable());
        button->setText(content.clickable() ? QString::number(content.day) : QString());
        button->setStyleSheet(cell == chosen ? QStringLiteral("color: blue;") : QString());
        button->setFocusPolicy(content.clickable() ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (presenter_.monthListVisible()) {
        monthList_->setCurrentRow(presenter_.month() - 1);
        // The page switches and the list takes focus only when it is newly shown, so later
        // refreshes while it stays open do not pull focus back.
        if (pages_->currentWidget() != monthList_) {
            pages_->setCurrentWidget(monthList_);
            monthList_->setFocus();
        }
    } else {
        // Index 0 is the day grid, the first page added.
        pages_->setCurrentIndex(0);
    }
}

}  // namespace tp::shell::ui
