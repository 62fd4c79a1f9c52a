// The project windows over their presenters: "Browse Project Information" (name, type, Users, the
// two check boxes, the sort tabs over the list of the project's assignments and its buttons) and
// "Project Notes" (the project's name and its free text), and "Projects for Assignment" (a list
// window with the assignment's name and person above it).
#pragma once

#include <QDialog>

#include "projects/project_form.h"
#include "projects/project_windows.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabBar;
class QTableView;

namespace tp::projects::ui {

class ProjectFormDialog final : public QDialog {
    Q_OBJECT

  public:
    ProjectFormDialog(shell::Session& session, const shell::WindowRequest& request,
                      ProjectFormServices services, QWidget* parent = nullptr);
    bool start();
    ProjectFormPresenter& presenter() { return presenter_; }
    QLineEdit* nameEntry() const { return name_; }
    QTableView* list() const { return list_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void load();
    void act(void (ProjectFormPresenter::*action)());

    ProjectFormPresenter presenter_;
    QLineEdit* name_ = nullptr;
    QButtonGroup* type_ = nullptr;
    QPushButton* users_ = nullptr;
    QCheckBox* openOnly_ = nullptr;
    QCheckBox* secondary_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTableView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    std::vector<QPushButton*> rowButtons_;
    bool loading_ = false;
};

class ProjectNotesDialog final : public QDialog {
    Q_OBJECT

  public:
    ProjectNotesDialog(shell::Session& session, QWidget* parent = nullptr);
    QPlainTextEdit* noteEntry() const { return note_; }

  private:
    ProjectNotesPresenter presenter_;
    QPlainTextEdit* note_ = nullptr;
};

shell::WindowOutcome runProjectForm(shell::Session& session, const shell::WindowRequest& request,
                                    ProjectFormServices services, QWidget* parent);
shell::WindowOutcome runProjectNotes(shell::Session& session, QWidget* parent);
// "Projects for Assignment" over the assignment in the ASSIGNMENT buffer: its name and person
// above the list of its projects.
shell::WindowOutcome runAssignmentProjectList(shell::Session& session, shell::Windows& windows,
                                              QWidget* parent);

}  // namespace tp::projects::ui
