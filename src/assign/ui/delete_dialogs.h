// The deletion windows over their presenters: "Delete Concluded Assignments" (a date), "Delete All
// Assignments for a Person" (a short name with the person's details), both with a progress dialog
// that shows the count and offers Cancel while the run goes on, and "Delete Individual
// Assignments", a list window with the person entry and its displays above the list.
#pragma once

#include <QDialog>
#include <QProgressDialog>

#include "assign/delete_individual.h"
#include "assign/delete_windows.h"
#include "shell/ui/main_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tp::assign::ui {

// The progress of a batch deletion as a modal progress dialog; its Cancel stops the run at the
// next pause between transactions. Shown only when the run lasts.
class ProgressDialogDeletion final : public DeletionProgress {
  public:
    ProgressDialogDeletion(const BatchDeletionWindow& window, QWidget* parent);
    bool carryOn(std::int64_t deleted) override;
    QProgressDialog& dialog() { return dialog_; }

  private:
    const BatchDeletionWindow& window_;
    QProgressDialog dialog_;
};

class DeleteConcludedDialog final : public QDialog {
    Q_OBJECT

  public:
    DeleteConcludedDialog(shell::Session& session, const shell::WindowRequest& request,
                          QWidget* parent = nullptr);
    bool start();
    DeleteConcludedPresenter& presenter() { return presenter_; }
    QLineEdit* dateEntry() const { return date_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    const shell::Session& session_;  // its prompter tells of a typed text that is no date
    DeleteConcludedPresenter presenter_;
    QLineEdit* date_ = nullptr;
};

class DeleteForPersonDialog final : public QDialog {
    Q_OBJECT

  public:
    DeleteForPersonDialog(shell::Session& session, const shell::WindowRequest& request,
                          shell::Windows& windows, QWidget* parent = nullptr);
    bool start();
    DeleteForPersonPresenter& presenter() { return presenter_; }
    QLineEdit* personEntry() const { return person_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void takeShortName();
    void load();

    DeleteForPersonPresenter presenter_;
    QLineEdit* person_ = nullptr;
    std::vector<QLabel*> displays_;
};

shell::WindowOutcome runDeleteConcluded(shell::Session& session,
                                        const shell::WindowRequest& request, QWidget* parent);
shell::WindowOutcome runDeleteForPerson(shell::Session& session,
                                        const shell::WindowRequest& request,
                                        shell::Windows& windows, QWidget* parent);
// Opens "Delete Individual Assignments" beside the frame; the person list opens at once.
void showDeleteIndividual(shell::ui::MainFrame& frame, shell::Session& session,
                          shell::Windows& windows);

}  // namespace tp::assign::ui
