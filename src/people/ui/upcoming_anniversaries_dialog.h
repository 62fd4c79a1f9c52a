// The "Upcoming Anniversaries" window over UpcomingAnniversariesPresenter: the end date with "Cal",
// the list (initial date, person, note) and Delete, Select, Close, Help. Enter in the end date
// fills the list; a text that is no date is refused with a beep.
#pragma once

#include <QDialog>

#include "people/upcoming_anniversaries.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tp::people::ui {

class UpcomingAnniversariesDialog final : public QDialog {
    Q_OBJECT

  public:
    UpcomingAnniversariesDialog(shell::Session& session, const shell::WindowRequest& request,
                                shell::Windows& windows, QWidget* parent = nullptr);

    bool start();
    UpcomingAnniversariesPresenter& presenter() { return presenter_; }
    QLineEdit* endDateEntry() const { return date_; }
    QTableView* list() const { return list_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* selectButton() const { return select_; }

  public slots:
    void reject() override;

  private:
    bool takeDate();
    void load();

    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    UpcomingAnniversariesPresenter presenter_;
    QLineEdit* date_ = nullptr;
    QTableView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* select_ = nullptr;
};

// Runs the window for the request; the desktop program opens it from the frame's "Anniversary
// Dates" item.
shell::WindowOutcome runUpcomingAnniversaries(shell::Session& session,
                                              const shell::WindowRequest& request,
                                              shell::Windows& windows, QWidget* parent);

}  // namespace tp::people::ui
