// The Help button sends F1 to itself: the application's help filter then finds the topic of the
// focused window, so the button needs no link to the help desk.
#include "shell/ui/form_parts.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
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
// stand for 1950 to 2049.
std::optional<Long> parseDate(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return 0;
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString fourDigits = shortFormat;
    if (!fourDigits.contains(QStringLiteral("yyyy")))
        fourDigits.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QDate twoDigits = locale.toDate(typed, shortFormat);
    if (twoDigits.isValid() && !shortFormat.contains(QStringLiteral("yyyy")) &&
        twoDigits.year() < 1950)
        twoDigits = twoDigits.addYears(100);
    for (const QDate date :
         {locale.toDate(typed, QLocale::LongFormat), locale.toDate(typed, fourDigits), twoDigits,
          QDate::fromString(typed, Qt::ISODate)}) {
        if (!date.isValid()) continue;
        const Long day = dayNumber(date.year(), date.month(), date.day());
        if (day != 0) return day;
    }
    return std::nullopt;
}

}  // namespace tp::shell::ui
