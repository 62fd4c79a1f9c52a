// The Report Preview dialog's widgets, exposed for the GUI tests: menus, the tool bar with the
// page entry and the Across and Down boxes, the page area and the three-zone status bar, all
// redrawn from the presenter after every change.
#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>

#include "reports/preview.h"
#include "reports/ui/preview_window.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

namespace tp::reports::ui {

class PreviewDialog final : public QDialog {
  public:
    PreviewDialog(const PreviewRequest& request, QWidget* parent);

    PreviewPresenter& presenter() { return presenter_; }
    // Window units (pixels) to the point at 100 %.
    double unit() const { return unit_; }
    // The page image at `scale` pixels to the point, rendered once per page and scale shown.
    const QImage& image(int page, double scale);
    // How many page images were rendered so far (the preview renders only what it shows).
    int rendered() const { return rendered_; }
    // Redraws everything from the presenter.
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildToolBar(QLayout* layout);
    void jump();
    void changeDisplay();

    PreviewRequest request_;  // the pages stay the caller's
    PreviewPresenter presenter_;
    double unit_ = 1.0;
    QHash<int, QImage> images_;
    double imagesScale_ = 0;
    int rendered_ = 0;

    QAction* next_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* jump_ = nullptr;
    QAction* display_ = nullptr;
    QList<QAction*> zoomActions_;
    QList<QAction*> popupZoomActions_;
    QLineEdit* pageEntry_ = nullptr;
    QSpinBox* across_ = nullptr;
    QSpinBox* down_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* thumbnails_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* zoomedPage_ = nullptr;
    QLabel* pagesZone_ = nullptr;
    QLabel* zoomZone_ = nullptr;
};

}  // namespace tp::reports::ui
