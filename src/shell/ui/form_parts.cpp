// The Help button sends F1 to itself: the application's help filter then finds the topic of the
// focused window, so the button needs no link to the help desk.
#include "shell/ui/form_parts.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "shell/ui/qt_text.h"
#include "store/dates.h"

namespace tp::shell::ui {

namespace {

QDate toQDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return d.year == 0 ? QDate() : QDate(d.year, d.month, d.day);
}

}  // namespace

QPushButton* helpButton(std::string_view text, QWidget* parent) {
    auto* button = new QPushButton(shell::ui::toQString(text), parent);
    button->setObjectName(QStringLiteral("help"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        button->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(button, &f1);
    });
    return button;
}

QString shortDateText(Long day) {
    const QDate date = toQDate(day);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QString longDateText(Long day) {
    const QDate date = toQDate(day);
    return date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
}

// A short format with a two-digit year is tried with four digits first; two typed digits then
// stand for the year yearOfTwoDigits gives.
std::optional<Long> parseDate(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return 0;
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString fourDigits = shortFormat;
    if (!fourDigits.contains(QStringLiteral("yyyy")))
        fourDigits.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QDate twoDigits = locale.toDate(typed, shortFormat);
    if (twoDigits.isValid() && !shortFormat.contains(QStringLiteral("yyyy")))
        twoDigits = twoDigits.addYears(yearOfTwoDigits(twoDigits.year()) - twoDigits.year());
    for (const QDate date :
         {locale.toDate(typed, QLocale::LongFormat), locale.toDate(typed, fourDigits), twoDigits,
          QDate::fromString(typed, Qt::ISODate)}) {
        if (!date.isValid()) continue;
        const Long day = dayNumber(date.year(), date.month(), date.day());
        if (day != 0) return day;
    }
    return std::nullopt;
}

bool takeDate(QLineEdit& entry, const std::function<bool(Long)>& take,
              const std::function<Long()>& held) {
    const std::optional<Long> day = parseDate(entry.text());
    const bool taken = day && take(*day);
    if (!taken) QApplication::beep();
    entry.setText(longDateText(held()));
    return taken;
}

DateEntry dateEntry(std::string_view tip, std::string_view calendarText, QWidget* parent) {
    DateEntry d;
    d.row = new QWidget(parent);
    d.entry = new QLineEdit(d.row);
    d.entry->setObjectName(QStringLiteral("date"));
    d.entry->setToolTip(toQString(tip));
    d.entry->setMinimumWidth(
        d.entry->fontMetrics().horizontalAdvance(longDateText(dayNumber(2000, 9, 27))) + 16);
    d.calendar = new QPushButton(toQString(calendarText), d.row);
    d.calendar->setObjectName(QStringLiteral("calendar"));
    d.calendar->setAutoDefault(false);
    auto* layout = new QHBoxLayout(d.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d.entry, 1);
    layout->addWidget(d.calendar);
    return d;
}

void showBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tp::shell::ui
