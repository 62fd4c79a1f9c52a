// The preview's widgets. Page images are cached for the scale on screen only: a change of zoom or
// of the thumbnail size drops them, so memory holds at most the pages visible at once.
#include "reports/ui/preview_dialog.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "reports/ui/page_painter.h"
#include "shell/ui/qt_text.h"

namespace tp::reports::ui {

namespace {

using shell::ui::toQString;

// translated-texts begin
constexpr const char* kTitle = "Report Preview";
constexpr const char* kFileMenu = "&File";
constexpr const char* kViewMenu = "&View";
constexpr const char* kZoomMenu = "&Zoom";
constexpr const char* kPrint = "&Print";
constexpr const char* kPrintTip = "Print the report";
constexpr const char* kExit = "E&xit";
constexpr const char* kExitTip = "Exit without printing the report";
constexpr const char* kSavePdf = "Save as P&DF...";
constexpr const char* kSavePdfTip = "Save the report as a PDF file";
constexpr const char* kNext = "&Next Page(s)";
constexpr const char* kNextTip = "View the next page or pages of the report";
constexpr const char* kPrevious = "&Previous Page(s)";
constexpr const char* kPreviousTip = "View the previous page or pages of the report";
constexpr const char* kJump = "&Jump to a page";
constexpr const char* kJumpTip = "Jump to a specific page of the report";
constexpr const char* kDisplay = "&Change Display";
constexpr const char* kDisplayTip = "Change the number of pages displayed";
// Entry i names the zoom kZooms[i]; the menu, the tool-bar popup and refresh all pair these arrays
// with kZooms by index, so all three must keep the same order and the same seven entries.
constexpr const char* kZoomItems[] = {"No &Zoom",     "Page &Width",  "&50 Percent", "&75 Percent",
                                      "&100 Percent", "&200 Percent", "&300 Percent"};
// The shorter texts of the tool-bar popup, paired with kZooms by index like kZoomItems; the popup
// puts a separator after the first one.
constexpr const char* kPopupItems[] = {"No Zoom", "Page Width", "50%", "75%",
                                       "100%",    "200%",       "300%"};
constexpr const char* kPrintButtonTip = "Print this report";
constexpr const char* kZoomButtonTip = "Zoom in on a page of the report";
constexpr const char* kPageLabel = "&Page:";
constexpr const char* kAcross = "&Across:";
constexpr const char* kAcrossTip = "Select the number of thumbnails in a row";
constexpr const char* kDown = "&Down:";
constexpr const char* kDownTip = "Select the number of thumbnails in a column";
constexpr const char* kJumpTitle = "Jump to a Report Page";
constexpr const char* kJumpEntryTip = "Select a page of the report";
constexpr const char* kOk = "OK";
constexpr const char* kOkTip = "Jump to the selected page";
constexpr const char* kCancel = "Cancel";
constexpr const char* kCancelTip = "Cancel this selection";
constexpr const char* kDisplayTitle = "Change the Report Display";
constexpr const char* kPagesDisplayed = "Pages Displayed";
constexpr const char* kAcrossPlain = "Across";
constexpr const char* kDownPlain = "Down";
// translated-texts end

constexpr Zoom kZooms[] = {Zoom::None, Zoom::PageWidth, Zoom::P50, Zoom::P75,
                           Zoom::P100, Zoom::P200,      Zoom::P300};

// A widget painted and clicked through functions of the dialog.
class Canvas final : public QWidget {
  public:
    // Both callbacks are stored and called on every paint and every mouse press, so the lambdas
    // they capture must outlive the widget. The mid-grey window colour, filled automatically, is
    // what shows around and between the white pages.
    Canvas(std::function<void(QPainter&)> paint, std::function<void(QPoint)> press, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint)), press_(std::move(press)) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

  protected:
    // The painter exists only for the length of the callback, so the callback must not keep it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }
    // The press position is in this widget's own coordinates, the same coordinates the presenter's
    // layout cells use.
    void mousePressEvent(QMouseEvent* event) override { press_(event->position().toPoint()); }

  private:
    std::function<void(QPainter&)> paint_;
    std::function<void(QPoint)> press_;
};

// One Across or Down box, used both on the tool bar and in the Change Display window. The range is
// set before the value, so a value outside 1 to 99 is clamped into it, for example 0 becomes 1.
QSpinBox* thumbnailBox(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(1, 99);
    box->setValue(value);
    return box;
}

}  // namespace

// The presenter gets the page size in window pixels at 100 %: points times logical dots per inch
// over 72. At 96 dpi that is 1.333 pixels to the point, so an A4 width of 595 points becomes about
// 793 pixels. Height and width both use the horizontal dpi, and unit_ keeps the same factor.
PreviewDialog::PreviewDialog(const PreviewRequest& request, QWidget* parent)
    : QDialog(parent),
      request_(request),
      presenter_(request.tr, static_cast<int>(request.pages.size()),
                 request.size.width * (logicalDpiX() / 72.0),
                 request.size.height * (logicalDpiX() / 72.0)),
      unit_(logicalDpiX() / 72.0) {
    const Translator& tr = request.tr;
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(toQString(tr.translate(kTitle)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildMenus reaches the layout through layout(), so the QVBoxLayout has to be installed on
    // the dialog first.
    buildMenus();
    buildToolBar(layout);

    stack_ = new QStackedWidget(this);
    // The paint and press callbacks ask presenter_.layout for the cells with the same width and
    // height + 18, so a click hits exactly the cells that were drawn; a change to one must go into
    // the other.
    thumbnails_ = new Canvas(
        [this](QPainter& painter) {
            for (const PreviewCell& cell :
                 presenter_.layout(thumbnails_->width(), thumbnails_->height() + 18)) {
                const QRect box(cell.x, cell.y, cell.width, cell.height);
                painter.fillRect(box, Qt::white);
                // cell.width divided by the page width in points is pixels to the point, so the
                // image fills the cell exactly. Thumbnails of one width share one scale, and so
                // share one cache.
                painter.drawImage(box.topLeft(),
                                  image(cell.page, cell.width / request_.size.width));
            }
        },
        [this](QPoint at) {
            // Only the first cell containing the point counts; a click on the grey between cells
            // changes nothing and refreshes nothing.
            for (const PreviewCell& cell :
                 presenter_.layout(thumbnails_->width(), thumbnails_->height() + 18)) {
                if (!QRect(cell.x, cell.y, cell.width, cell.height).contains(at)) continue;
                // The presenter is told the clicked page as an offset from the current page, not
                // as a page number.
                presenter_.clickThumbnail(cell.page - presenter_.current());
                refresh();
                return;
            }
        },
        stack_);
    thumbnails_->setObjectName(QStringLiteral("thumbnails"));
    scroll_ = new QScrollArea(stack_);
    scroll_->setObjectName(QStringLiteral("zoomedArea"));
    zoomedPage_ = new Canvas(
        [this](QPainter& painter) {
            // refresh fixes this widget's width from the zoom, so this scale matches the one
            // refresh used, apart from the truncation to whole pixels.
            const double scale = zoomedPage_->width() / request_.size.width;
            painter.drawImage(QPoint(0, 0), image(presenter_.current(), scale));
        },
        [this](QPoint) {
            // A click anywhere on the zoomed page goes to the presenter, whatever the position.
            presenter_.clickZoomedPage();
            refresh();
        },
        scroll_);
    zoomedPage_->setObjectName(QStringLiteral("zoomedPage"));
    // The scroll area takes the page widget over; its size is set only by refresh, never by the
    // scroll area.
    scroll_->setWidget(zoomedPage_);
    stack_->addWidget(thumbnails_);
    stack_->addWidget(scroll_);
    layout->addWidget(stack_, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // An empty stretching label is the first of the three zones, so pages and zoom fill the second
    // and third.
    status->addWidget(new QLabel(status), 1);
    pagesZone_ = new QLabel(status);
    pagesZone_->setObjectName(QStringLiteral("pagesStatus"));
    zoomZone_ = new QLabel(status);
    zoomZone_->setObjectName(QStringLiteral("zoomStatus"));
    status->addWidget(pagesZone_, 1);
    status->addWidget(zoomZone_, 1);
    layout->addWidget(status);

    resize(820, 900);
    // The filter lets Page Up and Page Down work wherever the focus is and catches resizes. It
    // covers only the widgets that exist at this point, so it has to come after everything is
    // built.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
    // The first refresh sets the enabled states, texts, check marks and the shown page area.
    refresh();
}

void PreviewDialog::buildMenus() {
    const Translator& tr = request_.tr;
    auto* bar = new QMenuBar(this);
    // The object name is the untranslated text without its '&', for example "E&xit" becomes
    // "Exit", so the name stays the same in every language. A null tip leaves both the status tip
    // and the tool tip unset, as for the zoom items.
    auto action = [&](QMenu* menu, const char* text, const char* tip, auto slot) {
        QAction* a = menu->addAction(toQString(tr.translate(text)));
        if (tip) a->setStatusTip(toQString(tr.translate(tip)));
        if (tip) a->setToolTip(toQString(tr.translate(tip)));
        a->setObjectName(QString::fromLatin1(text).remove(QLatin1Char('&')));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = bar->addMenu(toQString(tr.translate(kFileMenu)));
    // Print closes the window as accepted, which is what makes runPreview return true.
    action(file, kPrint, kPrintTip, [this] { accept(); });
    // The item exists only when a callback was given; saving keeps the preview open.
    if (request_.saveAsPdf)
        action(file, kSavePdf, kSavePdfTip, [this] { request_.saveAsPdf(this); });
    action(file, kExit, kExitTip, [this] { reject(); });
    QMenu* view = bar->addMenu(toQString(tr.translate(kViewMenu)));
    view->setObjectName(QStringLiteral("viewMenu"));
    next_ = action(view, kNext, kNextTip, [this] {
        presenter_.next();
        refresh();
    });
    previous_ = action(view, kPrevious, kPreviousTip, [this] {
        presenter_.previous();
        refresh();
    });
    jump_ = action(view, kJump, kJumpTip, [this] { jump(); });
    display_ = action(view, kDisplay, kDisplayTip, [this] { changeDisplay(); });
    QMenu* zoom = bar->addMenu(toQString(tr.translate(kZoomMenu)));
    // A QActionGroup is exclusive by default, so checking one zoom item unchecks the others in the
    // menu.
    auto* group = new QActionGroup(this);
    for (std::size_t i = 0; i < std::size(kZooms); ++i) {
        const Zoom mode = kZooms[i];
        QAction* a = action(zoom, kZoomItems[i], nullptr, [this, mode] {
            presenter_.setZoom(mode);
            refresh();
        });
        a->setCheckable(true);
        group->addAction(a);
        zoomActions_.append(a);
    }
    // The cast holds because the constructor installs a QVBoxLayout before calling this.
    static_cast<QBoxLayout*>(layout())->setMenuBar(bar);
}

void PreviewDialog::buildToolBar(QLayout* layout) {
    const Translator& tr = request_.tr;
    auto* bar = new QToolBar(this);
    QAction* print = bar->addAction(toQString(tr.translate("Print")));
    print->setToolTip(toQString(tr.translate(kPrintButtonTip)));
    connect(print, &QAction::triggered, this, [this] { accept(); });
    QAction* exit = bar->addAction(toQString(tr.translate("Exit")));
    exit->setToolTip(toQString(tr.translate(kExitTip)));
    connect(exit, &QAction::triggered, this, [this] { reject(); });

    auto* zoomButton = new QToolButton(bar);
    zoomButton->setText(toQString(tr.translate("Zoom")));
    zoomButton->setToolTip(toQString(tr.translate(kZoomButtonTip)));
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    auto* popup = new QMenu(zoomButton);
    // The popup actions are in no action group; refresh alone keeps exactly one of them checked,
    // the one matching the presenter's zoom.
    for (std::size_t i = 0; i < std::size(kZooms); ++i) {
        QAction* a = popup->addAction(toQString(tr.translate(kPopupItems[i])));
        a->setCheckable(true);
        const Zoom mode = kZooms[i];
        connect(a, &QAction::triggered, this, [this, mode] {
            presenter_.setZoom(mode);
            refresh();
        });
        popupZoomActions_.append(a);
        if (i == 0) popup->addSeparator();
    }
    zoomButton->setMenu(popup);
    bar->addWidget(zoomButton);
    bar->addSeparator();

    // The label becomes the field's buddy, so its '&' mnemonic moves the focus into the field.
    auto labelled = [&](const char* text, QWidget* field) {
        auto* label = new QLabel(toQString(tr.translate(text)), bar);
        label->setBuddy(field);
        bar->addWidget(label);
        bar->addWidget(field);
    };
    pageEntry_ = new QLineEdit(bar);
    pageEntry_->setObjectName(QStringLiteral("pageEntry"));
    // At most four digits, 0 to 9999, in a box wide enough for five zeros plus a 12-pixel margin.
    pageEntry_->setMaxLength(4);
    pageEntry_->setValidator(new QIntValidator(0, 9999, pageEntry_));
    pageEntry_->setFixedWidth(pageEntry_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                              12);
    pageEntry_->setToolTip(toQString(presenter_.pageEntryTip()));
    // editingFinished comes on Return or when the entry loses focus. An empty text reads as 0 and
    // is passed on as is; refresh then writes the presenter's current page back into the entry.
    connect(pageEntry_, &QLineEdit::editingFinished, this, [this] {
        presenter_.showPage(pageEntry_->text().toInt());
        refresh();
    });
    labelled(kPageLabel, pageEntry_);
    across_ = thumbnailBox(presenter_.across(), bar);
    across_->setObjectName(QStringLiteral("across"));
    across_->setToolTip(toQString(tr.translate(kAcrossTip)));
    // valueChanged also fires when refresh sets the value, which is why refresh blocks these
    // signals while it does.
    connect(across_, &QSpinBox::valueChanged, this, [this](int v) {
        presenter_.setAcross(v);
        refresh();
    });
    labelled(kAcross, across_);
    down_ = thumbnailBox(presenter_.down(), bar);
    down_->setObjectName(QStringLiteral("down"));
    down_->setToolTip(toQString(tr.translate(kDownTip)));
    connect(down_, &QSpinBox::valueChanged, this, [this](int v) {
        presenter_.setDown(v);
        refresh();
    });
    labelled(kDown, down_);
    layout->addWidget(bar);
}

// Every call with a scale other than the last one empties the cache, so it holds images of one
// scale only; switching between thumbnails and the zoomed page renders again. The comparison is
// exact on doubles. Pages are numbered from 1, so page 1 is request_.pages[0]. The returned
// reference points into the hash and should be used before the next call inserts or clears.
const QImage& PreviewDialog::image(int page, double scale) {
    if (scale != imagesScale_) {
        images_.clear();
        imagesScale_ = scale;
    }
    auto found = images_.find(page);
    if (found != images_.end()) return *found;
    // Counts only cache misses, one per image actually rendered.
    ++rendered_;
    return *images_.insert(
        page, pageImage(request_.pages[static_cast<std::size_t>(page - 1)], request_.size, scale));
}

void PreviewDialog::refresh() {
    const PreviewPresenter& p = presenter_;
    // Next and Previous need paging enabled and their own condition; the other paging controls
    // need paging enabled alone.
    next_->setEnabled(p.pagingEnabled() && p.nextEnabled());
    previous_->setEnabled(p.pagingEnabled() && p.previousEnabled());
    jump_->setEnabled(p.pagingEnabled());
    display_->setEnabled(p.pagingEnabled());
    pageEntry_->setEnabled(p.pagingEnabled());
    across_->setEnabled(p.pagingEnabled());
    down_->setEnabled(p.pagingEnabled());
    pageEntry_->setText(QString::number(p.current()));
    {
        // Without the blockers, setting the boxes would call setAcross or setDown and refresh
        // again from inside refresh.
        const QSignalBlocker a(across_), d(down_);
        across_->setValue(p.across());
        down_->setValue(p.down());
    }
    // Both lists were filled from kZooms in order, so index i is kZooms[i] in each.
    for (int i = 0; i < zoomActions_.size(); ++i) {
        zoomActions_[i]->setChecked(kZooms[i] == p.zoom());
        popupZoomActions_[i]->setChecked(kZooms[i] == p.zoom());
    }
    pagesZone_->setText(toQString(p.pagesStatus()));
    zoomZone_->setText(toQString(p.zoomStatus()));
    if (p.zoomed()) {
        scroll_->setHorizontalScrollBarPolicy(p.horizontalScrollBar() ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
        // The viewport width is read before the page is resized, and it feeds the Page Width zoom.
        // If factor returned 2.0 at unit 1.333, an A4 page of 595 × 842 points would become 1586 ×
        // 2245 pixels after truncation.
        const int width = scroll_->viewport()->width();
        const double scale = p.factor(width) * unit_;  // points to pixels
        zoomedPage_->setFixedSize(static_cast<int>(request_.size.width * scale),
                                  static_cast<int>(request_.size.height * scale));
        stack_->setCurrentWidget(scroll_);
        zoomedPage_->update();
    } else {
        stack_->setCurrentWidget(thumbnails_);
        thumbnails_->update();
    }
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both keys are consumed even when paging is off, so they never reach the scroll area or
        // other widgets.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            if (presenter_.pagingEnabled()) {
                key == Qt::Key_PageUp ? presenter_.previous() : presenter_.next();
                refresh();
            }
            return true;
        }
    }
    // A resize of the dialog or of the scroll viewport lays everything out again, so Page Width
    // and the thumbnails follow the new size.
    if (event->type() == QEvent::Resize && (watched == this || watched == scroll_->viewport()))
        refresh();
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::jump() {
    const Translator& tr = request_.tr;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("jumpToPage"));
    dialog.setWindowTitle(toQString(tr.translate(kJumpTitle)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* entry = new QSpinBox(&dialog);
    // The spin box keeps the choice within 1 and the page count and starts at the current page.
    entry->setRange(1, presenter_.pageCount());
    entry->setValue(presenter_.current());
    entry->setToolTip(toQString(tr.translate(kJumpEntryTip)));
    auto* label = new QLabel(toQString(tr.translate(kPageLabel)), &dialog);
    label->setBuddy(entry);
    row->addWidget(label);
    row->addWidget(entry);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok =
        buttons->addButton(toQString(tr.translate(kOk)), QDialogButtonBox::AcceptRole);
    ok->setToolTip(toQString(tr.translate(kOkTip)));
    ok->setDefault(true);
    buttons->addButton(toQString(tr.translate(kCancel)), QDialogButtonBox::RejectRole)
        ->setToolTip(toQString(tr.translate(kCancelTip)));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing leaves the current page unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    presenter_.showPage(entry->value());
    refresh();
}

void PreviewDialog::changeDisplay() {
    const Translator& tr = request_.tr;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("changeDisplay"));
    dialog.setWindowTitle(toQString(tr.translate(kDisplayTitle)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QGroupBox(toQString(tr.translate(kPagesDisplayed)), &dialog);
    auto* row = new QHBoxLayout(group);
    // Both boxes start from the presenter's values; only OK closes the window as accepted, but
    // that makes no difference below.
    QSpinBox* across = thumbnailBox(presenter_.across(), group);
    QSpinBox* down = thumbnailBox(presenter_.down(), group);
    row->addWidget(new QLabel(toQString(tr.translate(kAcrossPlain)), group));
    row->addWidget(across);
    row->addWidget(new QLabel(toQString(tr.translate(kDownPlain)), group));
    row->addWidget(down);
    layout->addWidget(group);
    auto* ok = new QPushButton(toQString(tr.translate(kOk)), &dialog);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    dialog.exec();
    // The values take effect when the window closes, however it was closed.
    presenter_.setAcross(across->value());
    presenter_.setDown(down->value());
    // refresh also writes the new values into the tool bar's boxes, with their signals blocked.
    refresh();
}

// True only when the dialog was accepted through Print in the menu or the tool bar; Exit, Escape
// and closing the window all reject it.
bool runPreview(const PreviewRequest& request, QWidget* parent) {
    PreviewDialog dialog(request, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tp::reports::ui
