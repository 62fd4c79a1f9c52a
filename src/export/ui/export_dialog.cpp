// A slice runs steps until 30 ms have passed (a step is one page of records, a few milliseconds),
// so the export keeps most of its speed while the window answers within a frame or two.
#include "export/ui/export_dialog.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/help.h"
#include "shell/ui/dialog_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::exporting::ui {

namespace {

using shell::ui::toQString;

}  // namespace

// Builds the busy text, the table label, the table and overall bars (both 0 to 100) and a
// right-aligned Cancel row; no step runs here, since the run only starts from showEvent.
ExportDialog::ExportDialog(ExportWindow& presenter, QWidget* parent, int sliceMs)
    : QDialog(parent), presenter_(presenter), sliceMs_(sliceMs) {
    shell::ui::nameWindow(*this, "exportWindow", shell::kExportHelpKey, presenter.title());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(toQString(presenter.busyText()), this));
    table_ = new QLabel(this);
    tableBar_ = new QProgressBar(this);
    overallBar_ = new QProgressBar(this);
    for (QProgressBar* bar : {tableBar_, overallBar_})
        bar->setRange(0, 100);
    layout->addWidget(table_);
    layout->addWidget(tableBar_);
    layout->addWidget(overallBar_);
    cancel_ = new QPushButton(toQString(presenter.cancelText()), this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    layout->addLayout(row);
    connect(cancel_, &QPushButton::clicked, this, &ExportDialog::reject);
    setMinimumWidth(420);
    setCursor(Qt::BusyCursor);
    // The busy cursor covers the whole window, while Cancel, the one control that acts during the
    // run, keeps the arrow.
    cancel_->setCursor(Qt::ArrowCursor);
    // Fills the label and bars from the presenter before the window is first painted, so they open
    // at the presenter's current values rather than blank.
    showProgress();
}

void ExportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent can arrive again after a hide and show; started_ makes sure only one chain of
    // queued slices ever runs.
    if (started_) return;
    started_ = true;
    // A zero-delay timer runs the first slice from the event loop, after the window has been shown
    // and painted, not inside showEvent.
    QTimer::singleShot(0, this, &ExportDialog::advance);
}

void ExportDialog::advance() {
    // Cancel, Esc or closing hides the dialog, so a slice already queued returns here without
    // stepping, and the chain ends.
    if (!isVisible()) return;
    QElapsedTimer slice;
    slice.start();
    // The first step comes before any time check, so every slice steps at least once; with 30 ms
    // and steps of about 4 ms, a slice runs about 8 steps.
    bool more = presenter_.step();
    while (more && slice.elapsed() < sliceMs_)
        more = presenter_.step();
    showProgress();
    // More work queues the next slice behind pending events, so paints and Cancel are handled in
    // between; when step reports nothing left, accept closes the window and exec returns.
    if (more)
        QTimer::singleShot(0, this, &ExportDialog::advance);
    else
        accept();
}

void ExportDialog::showProgress() {
    table_->setText(toQString(presenter_.tableText()));
    tableBar_->setValue(presenter_.tablePercent());
    overallBar_->setValue(presenter_.overallPercent());
}

void ExportDialog::reject() {
    // The presenter is told first, and only then is the window closed.
    presenter_.cancel();
    QDialog::reject();
}

std::optional<std::filesystem::path> QtFolderChooser::chooseFolder(const FolderQuestion& question) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, toQString(question.title),
                                                             toQString(question.proposed.string()));
    // A cancelled folder dialog returns an empty string, which becomes "no folder".
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(shell::ui::toStdString(folder));
}

void runExport(shell::Session& session, ExportFormat format, FolderChooser& folders,
               QWidget* parent) {
    ExportWindow presenter(session, format, folders);
    // When open fails, no window is shown; otherwise close runs after exec, whether the export
    // finished or was cancelled.
    if (!presenter.open()) return;
    ExportDialog dialog(presenter, parent);
    dialog.exec();
    presenter.close();
}

}  // namespace tp::exporting::ui
