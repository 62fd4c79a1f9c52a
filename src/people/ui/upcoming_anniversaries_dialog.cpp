// The list is a QStandardItemModel refilled from the presenter's rows after every change; the
// highlight follows the presenter's. Enter in the date entry takes the date rather than pressing a
// default button, so no button of this window is the default.
#include "people/ui/upcoming_anniversaries_dialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::people::ui {

using shell::ui::longDateText;
using shell::ui::toQString;

namespace {

QPushButton* button(const std::string& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(toQString(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

UpcomingAnniversariesDialog::UpcomingAnniversariesDialog(shell::Session& session,
                                                         const shell::WindowRequest& request,
                                                         shell::Windows& windows, QWidget* parent)
    : QDialog(parent), session_(session), presenter_(session, request, windows) {
    const UpcomingAnniversariesTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "UpcomingAnniversariesDialog",
                          UpcomingAnniversariesPresenter::kHelpKey, t.title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The date row bundles the entry, its "Cal" button and the row widget; the row goes into the
    // form and the entry is kept for reading and rewriting.
    const shell::ui::DateEntry dateRow = shell::ui::dateEntry(t.endDateTip, t.calendar, this);
    date_ = dateRow.entry;
    // Every button of the window except Help is made here, with a Latin-1 object name so it can be
    // found by that name.
    connect(date_, &QLineEdit::returnPressed, this, [this] { takeDate(); });
    // When no date is chosen, the presenter keeps its end date and list, and load only redraws the
    // same state.
    connect(dateRow.calendar, &QPushButton::clicked, this, [this] {
        presenter_.lookUpEndDate();
        load();
    });
    shell::ui::addLabelledRow(form, t.endDateLabel, dateRow.row, this, date_);
    layout->addLayout(form);

    // The three columns match the presenter's row fields (date, person, note); rows are added only
    // in load.
    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels(
        {toQString(t.initialDate), toQString(t.person), toQString(t.note)});
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list can't be edited; its contents always come from the presenter's rows.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    // The date and person columns get fixed widths and the note column takes the rest through the
    // stretched last section.
    list_->setColumnWidth(0, 96);
    list_->setColumnWidth(1, 128);
    list_->setMinimumWidth(560);
    // Model rows match the presenter's rows index for index, so the row number can be passed
    // straight on. The presenter ignores out-of-range numbers such as -1 from a cleared selection.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { presenter_.highlight(current.row()); });
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    delete_ = button(t.deleteButton, "delete", this);
    select_ = button(t.select, "select", this);
    QPushButton* close = button(t.close, "close", this);
    QPushButton* help = shell::ui::helpButton(t.help, this);
    buttons->addStretch();
    for (QPushButton* b : {delete_, select_, close, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The presenter refills after the delete, whether or not it was confirmed, and keeps the
    // highlight near the same index; load then redraws the list.
    connect(delete_, &QPushButton::clicked, this, [this] {
        presenter_.deleteHighlighted();
        load();
    });
    // With no highlighted row the presenter returns None and leaves the buffer untouched;
    // otherwise the run is completed and finish gets that result.
    connect(select_, &QPushButton::clicked, this,
            [this] { shell::ui::finish(this, presenter_.select()); });
    connect(close, &QPushButton::clicked, this, &UpcomingAnniversariesDialog::reject);
    shell::ui::setTabChain({date_, dateRow.calendar, list_, delete_, select_, close, help});
}

bool UpcomingAnniversariesDialog::start() {
    // A failed open shows no window, and runUpcomingAnniversaries then skips exec.
    if (!presenter_.open()) return false;
    load();
    date_->setFocus();
    return true;
}

bool UpcomingAnniversariesDialog::takeDate() {
    // A text that is no date gives no value; the entry keeps what was typed and the list is not
    // touched.
    const std::optional<Long> day = shell::ui::readDate(*date_, session_);
    if (!day) return false;
    presenter_.setEndDate(*day);
    load();
    // The fill may end the program when a settings or rights read is stopped; the window then
    // closes through reject, which also ends the run.
    if (presenter_.programEnded()) reject();
    return day.has_value();
}

void UpcomingAnniversariesDialog::load() {
    // The entry is rewritten from the presenter, so a typed date is shown again as the presenter
    // holds it.
    date_->setText(longDateText(presenter_.endDate()));
    // All rows are dropped before the refill, so the model never holds rows that the presenter no
    // longer has.
    model_->removeRows(0, model_->rowCount());
    for (const AnniversaryRow& row : presenter_.rows()) {
        QList<QStandardItem*> items{new QStandardItem(shell::ui::shortDateText(row.record.Date)),
                                    new QStandardItem(toQString(row.record.ShortName)),
                                    new QStandardItem(toQString(row.record.Note))};
        model_->appendRow(items);
    }
    // The presenter's highlight is -1 exactly when no row is highlighted, for example an empty
    // list; Delete and Select are then disabled.
    const bool any = presenter_.highlighted() >= 0;
    if (any) list_->selectRow(presenter_.highlighted());
    delete_->setEnabled(any);
    select_->setEnabled(any);
}

void UpcomingAnniversariesDialog::reject() {
    // Close and Escape both come here; the presenter records Cancelled before the dialog closes.
    presenter_.close();
    QDialog::reject();
}

shell::WindowOutcome runUpcomingAnniversaries(shell::Session& session,
                                              const shell::WindowRequest& request,
                                              shell::Windows& windows, QWidget* parent) {
    UpcomingAnniversariesDialog dialog(session, request, windows, parent);
    // The outcome is read even when start failed, so a failed open still reports the presenter's
    // result.
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::people::ui
