// Conversions between the core's UTF-8 std::string texts and Qt's QString, in one place so that
// every view converts the same way (UTF-8 both ways, never the local 8-bit code page).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tp::shell::ui {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace tp::shell::ui
