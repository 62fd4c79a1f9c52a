// Pieces the form windows share: the Help button that opens the window's help topic as F1 does,
// dates shown and typed in the locale's short and long formats (blank for day 0), the date entry
// with its "Cal" button, and the busy cursor (one way to show it: showBusy, or BusyCursor).
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "store/records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tp::shell {
class Session;
}

namespace tp::shell::ui {

// A push button that opens the help topic of the window it is in (the help desk answers it like
// F1). Never the default button.
QPushButton* helpButton(std::string_view text, QWidget* parent);
// A form's push button named `objectName` with its tip (none when empty); never the default
// button, so Enter in an entry stays with OK.
QPushButton* formButton(std::string_view text, std::string_view tip, const char* objectName,
                        QWidget* parent);

QString shortDateText(Long day);
QString longDateText(Long day);
// A date typed in the locale's long or short format (digits in the short format's order with any
// of the separators / . - or blank, a two-digit year standing for 1950 to 2049), as yyyy-mm-dd,
// or with the month's name ("15 March 2026"): its day number, 0 for a blank text, nothing when
// the text is no date of the calendar.
std::optional<Long> parseDate(const QString& text);

// The date typed in `entry`, or nothing after telling the user that the text is no date: the
// entry keeps the text and the focus, its text selected. The message names the locale's short
// form and the ISO form. While the message is up, the entry's own focus loss asks nothing again.
std::optional<Long> readDate(QLineEdit& entry, const Session& session);

// Takes the date typed in `entry`: a text that is no date is told as readDate tells it and stays
// in the entry; a day that `take` refuses beeps, and the entry shows the date the form holds
// (`held`), as it does after a day taken. True when the day was taken.
bool takeDate(QLineEdit& entry, const Session& session, const std::function<bool(Long)>& take,
              const std::function<Long()>& held);

// A date entry wide enough for any long date with its "Cal" button beside it, in one row widget
// for a form layout. The entry is named "date", the button "calendar" (never a default button).
struct DateEntry {
    QWidget* row = nullptr;
    QLineEdit* entry = nullptr;
    QPushButton* calendar = nullptr;
};
DateEntry dateEntry(std::string_view tip, std::string_view calendarText, QWidget* parent);

// The recall of a form that keeps the user's edit when another station's version replaced it:
// Ctrl+' anywhere in `dialog` calls `one` with the focused widget, and the returned "Ditto" button
// (named "ditto", never a default button) calls `all`. The caller enables the button while its
// presenter has something to recall.
QPushButton* recallKeys(QWidget& dialog, const Session& session,
                        const std::function<void(QWidget* focused)>& one,
                        const std::function<void()>& all);

// Tells what a disabled OK waits for: the label of the missing field (an index into `labels`;
// none while OK works) in red, the others in the window's colour, and `text` in `hint` and as
// OK's tip.
void showMissing(std::span<QLabel* const> labels, std::optional<std::size_t> missing,
                 const QString& text, QLabel& hint, QPushButton& ok);

// The wait cursor on (true) or off again (false): the presenters' busy callback.
void showBusy(bool busy);

// The wait cursor for as long as it lives: around a long routine the view runs itself.
class BusyCursor {
  public:
    BusyCursor() { showBusy(true); }
    ~BusyCursor() { showBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tp::shell::ui
