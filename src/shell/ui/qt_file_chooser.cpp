// A type is shown the way Qt lists them ("Text (*.txt)"). The program's current folder is put
// back after the dialog, whatever the platform's dialog did with it.
#include "shell/ui/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

std::optional<std::filesystem::path> QtFileChooser::chooseSaveFile(
    const SaveFileQuestion& question) {
    QFileDialog dialog(parent_, toQString(question.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& f : question.filters)
        filters << toQString(f.description) + QStringLiteral(" (") + toQString(f.pattern) +
                       QStringLiteral(")");
    dialog.setNameFilters(filters);
    if (!question.filters.empty()) {
        const std::string& pattern = question.filters.front().pattern;
        const auto dot = pattern.rfind('.');
        if (dot != std::string::npos) dialog.setDefaultSuffix(toQString(pattern.substr(dot + 1)));
    }
    const QString folder = QDir::currentPath();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(folder);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(toStdString(dialog.selectedFiles().constFirst()));
}

}  // namespace tp::shell::ui
