// The Help button sends F1 to itself: the application's help filter then finds the topic of the
// focused window, so the button needs no link to the help desk.
#include "shell/ui/form_parts.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVariant>

#include "shell/session.h"
#include "shell/ui/qt_text.h"
#include "store/dates.h"

namespace tp::shell::ui {

namespace {

// Year 0 from fromDayNumber (as for day 0) gives a null QDate, and the date texts are then empty.
QDate toQDate(Long day) {
    const YearMonthDay d = fromDayNumber(day);
    return d.year == 0 ? QDate() : QDate(d.year, d.month, d.day);
}

}  // namespace

QPushButton* formButton(std::string_view text, std::string_view tip, const char* objectName,
                        QWidget* parent) {
    auto* b = new QPushButton(shell::ui::toQString(text), parent);
    b->setObjectName(QString::fromLatin1(objectName));
    if (!tip.empty()) b->setToolTip(shell::ui::toQString(tip));
    b->setAutoDefault(false);
    return b;
}

QPushButton* helpButton(std::string_view text, QWidget* parent) {
    auto* button = new QPushButton(shell::ui::toQString(text), parent);
    button->setObjectName(QStringLiteral("help"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        // Focus moves to the button first, so the help filter's lookup of the focused window lands
        // in this window. sendEvent delivers F1 at once, and the application's event filters see
        // it.
        button->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(button, &f1);
    });
    return button;
}

QString shortDateText(Long day) {
    const QDate date = toQDate(day);
    // QLocale() is the default locale at the time of the call.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QString longDateText(Long day) {
    const QDate date = toQDate(day);
    return date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
}

namespace {

// Day, month and year in the order the locale's short format writes them, as "dMy".
QString numberOrder(const QString& format) {
    // For example, "dd/MM/yyyy" gives "dMy", "M/d/yy" gives "Mdy" and "yyyy-MM-dd" gives "yMd". A
    // format lacking one of the letters falls back to "dMy".
    QString order;
    for (const QChar c : format)
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c)) order += c;
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

// Three groups of digits: year first when the first has four digits, else the locale's order.
std::optional<QDate> numericDate(const QString& typed, const QLocale& locale) {
    // Three groups of digits separated by runs of blanks, dots, slashes or dashes; the middle
    // group has one or two digits.
    const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})[ ./-]+(\\d{1,2})[ ./-]+(\\d{1,4})$"));
    const QRegularExpressionMatch m = shape.match(typed);
    if (!m.hasMatch()) return std::nullopt;
    // For example, "2026-03-15" starts with four digits and is read as yMd. "15.3.26" under a dMy
    // locale reads day 15, month 3 and the two-digit year 26.
    const QString order = m.capturedLength(1) == 4
                              ? QStringLiteral("yMd")
                              : numberOrder(locale.dateFormat(QLocale::ShortFormat));
    int year = 0, month = 0, day = 0;
    for (int i = 0; i < 3; ++i) {
        const QString digits = m.captured(i + 1);
        const int value = digits.toInt();
        if (order[i] == u'y')
            year = digits.size() <= 2 ? yearOfTwoDigits(value) : value;
        else if (order[i] == u'M')
            month = value;
        else
            day = value;
    }
    const QDate date(year, month, day);
    // QDate rejects impossible dates such as 31 April or month 13. parseDate then tries the named
    // forms.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Dates written with the month's name, with or without the weekday.
std::optional<QDate> namedDate(const QString& typed, const QLocale& locale) {
    // The locale's long format comes first. locale.toDate reads month names in that locale's
    // language for every format in the list.
    const QString formats[] = {locale.dateFormat(QLocale::LongFormat),
                               QStringLiteral("d MMMM yyyy"),
                               QStringLiteral("MMMM d, yyyy"),
                               QStringLiteral("MMMM d yyyy"),
                               QStringLiteral("d MMM yyyy"),
                               QStringLiteral("MMM d, yyyy"),
                               QStringLiteral("MMM d yyyy")};
    for (const QString& format : formats) {
        const QDate date = locale.toDate(typed, format);
        if (date.isValid()) return date;
    }
    return std::nullopt;
}

// This dynamic property marks an entry while its warning is up.
constexpr const char* kAsking = "tpAskingForDate";

}  // namespace

std::optional<Long> parseDate(const QString& text) {
    const QString typed = text.simplified();
    // A blank entry gives day 0 rather than an error.
    if (typed.isEmpty()) return 0;
    const QLocale locale;
    std::optional<QDate> date = numericDate(typed, locale);
    if (!date) date = namedDate(typed, locale);
    if (!date) return std::nullopt;
    const Long day = dayNumber(date->year(), date->month(), date->day());
    // A calendar date that dayNumber maps to 0 is refused like any other text that is no date.
    return day == 0 ? std::nullopt : std::optional<Long>(day);
}

std::optional<Long> readDate(QLineEdit& entry, const Session& session) {
    // If readDate runs again for the same entry while its message is showing, that call returns
    // nothing without asking.
    if (entry.property(kAsking).toBool()) return std::nullopt;
    if (const std::optional<Long> day = parseDate(entry.text())) return day;
    // Today's date, written both ways, serves as the example in the message.
    const QDate example = QDate::currentDate();
    MessageBox box;
    box.caption = session.translator.translate("Date");
    box.icon = Icon::Warning;
    box.text =
        mergeString(session.translator.translate("\"%1\" is not a date. Type a date as %2 or %3."),
                    {toStdString(entry.text().trimmed()),
                     toStdString(QLocale().toString(example, QLocale::ShortFormat)),
                     toStdString(example.toString(Qt::ISODate))});
    entry.setProperty(kAsking, true);
    session.prompter.show(box);
    entry.setProperty(kAsking, false);
    entry.setFocus();
    entry.selectAll();
    return std::nullopt;
}

bool takeDate(QLineEdit& entry, const Session& session, const std::function<bool(Long)>& take,
              const std::function<Long()>& held) {
    const std::optional<Long> day = readDate(entry, session);
    if (!day) return false;
    const bool taken = take(*day);
    // A refused day beeps. In both cases the entry is rewritten with the date the form holds, so
    // refused text is replaced.
    if (!taken) QApplication::beep();
    entry.setText(longDateText(held()));
    return taken;
}

QPushButton* recallKeys(QWidget& dialog, const Session& session,
                        const std::function<void(QWidget* focused)>& one,
                        const std::function<void()>& all) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Apostrophe), &dialog);
    key->setObjectName(QStringLiteral("recallEntry"));
    // The widget focused when the key is pressed is passed on, so only that entry is recalled.
    QObject::connect(key, &QShortcut::activated, &dialog,
                     [one] { one(QApplication::focusWidget()); });
    auto* button = new QPushButton(toQString(session.translator.translate("Ditto")), &dialog);
    button->setObjectName(QStringLiteral("ditto"));
    button->setToolTip(toQString(session.translator.translate(
        "Put back the changes you had typed (Ctrl+' in an entry puts back that entry)")));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, all);
    return button;
}

void showMissing(std::span<QLabel* const> labels, std::optional<std::size_t> missing,
                 const QString& text, QLabel& hint, QPushButton& ok) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QPalette colours = labels[i]->palette();
        // missing == i compares an optional with the index. With no missing field nothing matches,
        // and every label takes the hint's colour.
        colours.setColor(QPalette::WindowText, missing == i
                                                   ? QColor(Qt::red)
                                                   : hint.palette().color(QPalette::WindowText));
        labels[i]->setPalette(colours);
    }
    hint.setText(text);
    ok.setToolTip(text);
}

DateEntry dateEntry(std::string_view tip, std::string_view calendarText, QWidget* parent) {
    DateEntry d;
    d.row = new QWidget(parent);
    d.entry = new QLineEdit(d.row);
    d.entry->setObjectName(QStringLiteral("date"));
    d.entry->setToolTip(toQString(tip));
    // The width is measured from a sample long date in the current locale, plus 16 pixels of
    // margin.
    d.entry->setMinimumWidth(
        d.entry->fontMetrics().horizontalAdvance(longDateText(dayNumber(2000, 9, 27))) + 16);
    d.calendar = new QPushButton(toQString(calendarText), d.row);
    d.calendar->setObjectName(QStringLiteral("calendar"));
    d.calendar->setAutoDefault(false);
    auto* layout = new QHBoxLayout(d.row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives any extra width to the entry, not to the button.
    layout->addWidget(d.entry, 1);
    layout->addWidget(d.calendar);
    return d;
}

void showBusy(bool busy) {
    // Override cursors stack, so each call with true needs one call with false; BusyCursor pairs
    // them by scope.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tp::shell::ui
