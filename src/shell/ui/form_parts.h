// Pieces the form windows share: the Help button that opens the window's help topic as F1 does,
// and dates shown and typed in the locale's short and long formats (blank for day 0).
#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "store/records.h"

class QPushButton;
class QWidget;

namespace tp::shell::ui {

// A push button that opens the help topic of the window it is in (the help desk answers it like
// F1). Never the default button.
QPushButton* helpButton(std::string_view text, QWidget* parent);

QString shortDateText(Long day);
QString longDateText(Long day);
// A date typed in the locale's long or short format (or as yyyy-mm-dd): its day number, 0 for a
// blank text, nothing when the text is no date.
std::optional<Long> parseDate(const QString& text);

}  // namespace tp::shell::ui
