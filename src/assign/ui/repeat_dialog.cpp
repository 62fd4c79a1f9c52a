// Widgets are listed Monday to Sunday, as people read a week, but indexed by weekday number
// (0 = Sunday) like the presenter. The Help button asks for the window's topic the way F1 does,
// so the one help handler of the program answers both.
#include "assign/ui/repeat_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"

namespace tp::assign::ui {

using shell::ui::toQString;

namespace {

// Maps a display row to a weekday number: row 0 is weekday 1 (Monday), and row 6 is weekday 0
// (Sunday).
constexpr int kWeekOrder[7] = {1, 2, 3, 4, 5, 6, 0};  // Monday first, Sunday last

void setTip(QWidget* widget, const std::string& tip) {
    widget->setToolTip(toQString(tip));
}

}  // namespace

RepeatDialog::RepeatDialog(shell::Session& session, const RuleTexts& texts, QWidget* parent)
    : QDialog(parent), presenter_(session, texts) {
    const RepeatWindowTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "RepeatDialog", RepeatWindow::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    columns->addWidget(buildTypes(t));
    auto* rules = new QVBoxLayout;
    columns->addLayout(rules);
    rules->addWidget(buildWeekdays(t));
    rules->addWidget(buildOccurrences(t));
    rules->addWidget(buildNumber(t));
    rules->addStretch();

    stop_ = new QCheckBox(toQString(t.stopRepeating), this);
    stop_->setObjectName(QStringLiteral("stopRepeating"));
    setTip(stop_, t.stopTip);
    connect(stop_, &QCheckBox::toggled, this,
            [this](bool ticked) { presenter_.setStopRepeating(ticked); });
    layout->addWidget(stop_);

    const shell::ui::OkCancel row = shell::ui::addOkCancel(this, layout, t.ok, t.cancel);
    ok_ = row.ok;
    cancel_ = row.cancel;
    help_ = shell::ui::helpButton(t.help, this);
    // addOkCancel's row is the last item of the layout; Help joins it after Cancel.
    static_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout())->addWidget(help_);

    // The buttons are checked from the presenter before the focus is placed. If the presenter
    // holds no type, the focus goes to the no-repeats option.
    refresh();
    if (QAbstractButton* chosen = types_->checkedButton())
        chosen->setFocus();
    else
        types_->button(static_cast<int>(RepeatType::NoRepeats))->setFocus();
}

QGroupBox* RepeatDialog::buildTypes(const RepeatWindowTexts& t) {
    auto* group = new QGroupBox(toQString(t.typeGroup), this);
    auto* typeColumn = new QVBoxLayout(group);
    types_ = new QButtonGroup(this);
    // Button ids run from 1, and idClicked casts the id straight to RepeatType. So option i stands
    // for the type whose value is i + 1.
    for (int i = 0; i < kRepeatTypeCount; ++i) {
        auto* option = new QRadioButton(toQString(t.typeNames[static_cast<std::size_t>(i)]));
        option->setObjectName(QStringLiteral("type%1").arg(i + 1));
        setTip(option, t.typeTips[static_cast<std::size_t>(i)]);
        types_->addButton(option, i + 1);
        typeColumn->addWidget(option);
    }
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) {
        presenter_.selectType(static_cast<RepeatType>(id));
        // Choosing a type can change which groups are shown and what the unit labels say, so the
        // whole window is redrawn from the presenter.
        refresh();
    });
    return group;
}

QGroupBox* RepeatDialog::buildWeekdays(const RepeatWindowTexts& t) {
    weekdaysGroup_ = new QGroupBox(toQString(t.weekdayGroup), this);
    weekdaysGroup_->setObjectName(QStringLiteral("weekdays"));
    auto* dayColumn = new QVBoxLayout(weekdaysGroup_);
    // Boxes are created in display order but stored by weekday number, so dayBoxes_[0] is the
    // Sunday box at the bottom of the column.
    for (const int day : kWeekOrder) {
        auto* box = new QCheckBox(toQString(t.dayNames[static_cast<std::size_t>(day)]));
        box->setObjectName(QStringLiteral("day%1").arg(day));
        setTip(box, t.dayTips[static_cast<std::size_t>(day)]);
        connect(box, &QCheckBox::toggled, this,
                [this, day](bool ticked) { presenter_.tickDay(day, ticked); });
        dayColumn->addWidget(box);
        dayBoxes_[static_cast<std::size_t>(day)] = box;
    }
    return weekdaysGroup_;
}

QGroupBox* RepeatDialog::buildOccurrences(const RepeatWindowTexts& t) {
    occurrenceGroup_ = new QGroupBox(toQString(t.occurrenceGroup), this);
    occurrenceGroup_->setObjectName(QStringLiteral("occurrence"));
    auto* grid = new QGridLayout(occurrenceGroup_);
    occurrences_ = new QButtonGroup(this);
    // As with the types, ids start at 1 and are cast directly to Occurrence.
    for (int k = 0; k < kOccurrenceCount; ++k) {
        auto* option = new QRadioButton(toQString(t.occurrenceNames[static_cast<std::size_t>(k)]));
        option->setObjectName(QStringLiteral("occurrence%1").arg(k + 1));
        occurrences_->addButton(option, k + 1);
        grid->addWidget(option, k, 0);
    }
    connect(occurrences_, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.chooseOccurrence(static_cast<Occurrence>(id)); });
    // The weekday column sits beside the occurrence options. Its heading is on row 0, the days are
    // on rows 1 to 7 and the "of month" label is on row 8.
    grid->addWidget(new QLabel(toQString(t.weekdayGroup)), 0, 1);
    weekdays_ = new QButtonGroup(this);
    for (int row = 0; row < 7; ++row) {
        const int day = kWeekOrder[row];
        auto* option = new QRadioButton(toQString(t.dayNames[static_cast<std::size_t>(day)]));
        option->setObjectName(QStringLiteral("weekday%1").arg(day));
        // The button id is the weekday number itself (0 for Sunday), so refresh can compare
        // presenter_.weekday() with the ids unchanged.
        weekdays_->addButton(option, day);
        grid->addWidget(option, row + 1, 1);
        weekdayButtons_[static_cast<std::size_t>(day)] = option;
    }
    connect(weekdays_, &QButtonGroup::idClicked, this,
            [this](int day) { presenter_.chooseWeekday(day); });
    grid->addWidget(new QLabel(toQString(t.ofMonth)), 8, 1);
    return occurrenceGroup_;
}

QWidget* RepeatDialog::buildNumber(const RepeatWindowTexts& t) {
    numberGroup_ = new QWidget(this);
    numberGroup_->setObjectName(QStringLiteral("number"));
    auto* numberRow = new QHBoxLayout(numberGroup_);
    numberRow->setContentsMargins(0, 0, 0, 0);
    auto* prompt = new QLabel(toQString(t.repeatPrompt), numberGroup_);
    number_ = new QSpinBox(numberGroup_);
    number_->setObjectName(QStringLiteral("repeatNumber"));
    number_->setRange(0, kMaxRepeatNumber);
    setTip(number_, t.numberTip);
    // The filter catches Enter in the spin box (see eventFilter).
    number_->installEventFilter(this);
    prompt->setBuddy(number_);
    // refresh sets the value with signals blocked, so only user changes reach setNumber.
    connect(number_, &QSpinBox::valueChanged, this,
            [this](int value) { presenter_.setNumber(value); });
    unit_ = new QLabel(numberGroup_);
    after_ = new QLabel(numberGroup_);
    numberRow->addWidget(prompt);
    numberRow->addWidget(number_);
    numberRow->addWidget(unit_);
    numberRow->addWidget(after_);
    numberRow->addStretch();
    return numberGroup_;
}

QRadioButton* RepeatDialog::typeButton(RepeatType type) const {
    return static_cast<QRadioButton*>(types_->button(static_cast<int>(type)));
}

QRadioButton* RepeatDialog::occurrenceButton(Occurrence which) const {
    return static_cast<QRadioButton*>(occurrences_->button(static_cast<int>(which)));
}

void RepeatDialog::refresh() {
    const auto checkOnly = [](QButtonGroup* group, std::optional<int> id) {
        // A group that must show no choice has to stop being exclusive for a moment.
        group->setExclusive(false);
        // Each button's signals are blocked, so drawing the presenter's state is not reported back
        // to it as a user choice. With an empty id every button ends up unchecked.
        for (QAbstractButton* button : group->buttons()) {
            const QSignalBlocker block(button);
            button->setChecked(id && group->id(button) == *id);
        }
        group->setExclusive(true);
    };
    const std::optional<RepeatType> type = presenter_.type();
    checkOnly(types_, type ? std::optional<int>(static_cast<int>(*type)) : std::nullopt);
    const std::optional<Occurrence> which = presenter_.occurrence();
    checkOnly(occurrences_, which ? std::optional<int>(static_cast<int>(*which)) : std::nullopt);
    checkOnly(weekdays_, presenter_.weekday());
    for (int day = 0; day < 7; ++day) {
        const QSignalBlocker block(dayBoxes_[static_cast<std::size_t>(day)]);
        dayBoxes_[static_cast<std::size_t>(day)]->setChecked(presenter_.dayTicked(day));
    }
    {
        const QSignalBlocker block(number_);
        number_->setValue(presenter_.number());
    }
    {
        const QSignalBlocker block(stop_);
        stop_->setChecked(presenter_.stopRepeating());
    }
    // The unit and after labels and the visibility of the three groups all follow the presenter,
    // so they are recomputed on every refresh.
    unit_->setText(toQString(presenter_.unitLabel()));
    after_->setText(toQString(presenter_.afterLabel()));
    weekdaysGroup_->setVisible(presenter_.weekdaysShown());
    occurrenceGroup_->setVisible(presenter_.occurrenceShown());
    numberGroup_->setVisible(presenter_.numberShown());
}

bool RepeatDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == number_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // interpretText commits text still being typed, so valueChanged hands the number to
            // the presenter before acceptNumber runs.
            number_->interpretText();
            presenter_.acceptNumber();
            ok_->setFocus();
            // The key is consumed, so it never reaches the dialog and Enter here does not also
            // press OK.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RepeatDialog::accept() {
    // A number typed but not yet committed is pushed to the presenter before its OK judges the
    // rule.
    number_->interpretText();
    if (shell::ui::finish(this, presenter_.ok())) return;
    // When OK is refused and the presenter points at the number, the number is selected for
    // retyping; otherwise the focus stays where it was.
    if (presenter_.focus() == RepeatFocus::Number) {
        number_->setFocus();
        number_->selectAll();
    }
}

void RepeatDialog::reject() {
    // The presenter is told of the cancel, but the window closes whatever it answers.
    presenter_.cancel();
    QDialog::reject();
}

shell::WindowResult runRepeatDialog(shell::Session& session, const RuleTexts& texts,
                                    QWidget* parent) {
    RepeatDialog dialog(session, texts, parent);
    dialog.exec();
    // The result is read from the presenter after the window has closed, whichever way it was
    // closed.
    return dialog.presenter().result();
}

}  // namespace tp::assign::ui
