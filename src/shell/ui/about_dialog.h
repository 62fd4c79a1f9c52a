// The "About TASKPILOT" window: the logo, the product name with its trademark mark, "Multi-User"
// and the version. Every text but the product name and the version goes through the translator.
#pragma once

#include <QDialog>

#include "store/translator.h"

namespace tp::shell::ui {

inline constexpr const char* kProductVersion = "2.1h";

class AboutDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(const Translator& translator, QWidget* parent = nullptr);
};

}  // namespace tp::shell::ui
