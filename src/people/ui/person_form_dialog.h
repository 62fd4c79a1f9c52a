// The "Update PEOPLE" window over PersonFormPresenter: the tabs General, Mailing Address,
// Comments, Confidential Comments and Anniversaries with their entries, the Type radios (User,
// Open, Private, Limited), Users - Limited, and Dial, Print, OK, Cancel, Help. Every edit goes to
// the presenter and the window is then redrawn from it: enabled entries, red tab labels, the
// confidential tab and the buttons follow the presenter's rules.
#pragma once

#include <QDialog>
#include <array>

#include "people/person_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace tp::people::ui {

class PersonFormDialog final : public QDialog {
    Q_OBJECT

  public:
    PersonFormDialog(shell::Session& session, const shell::WindowRequest& request,
                     shell::Windows& windows, Dialler& dialler, QWidget* parent = nullptr,
                     PersonFormOptions options = {});

    // Runs the presenter's opening; false when the form ended without a window.
    bool start();

    PersonFormPresenter& presenter() { return presenter_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* dittoButton() const { return ditto_; }
    QWidget* entry(PersonField field) const { return entries_[static_cast<int>(field)]; }
    QRadioButton* typeRadio(users::PersonType type) const;
    QPushButton* limitedUsersButton() const { return limitedUsers_; }
    QLineEdit* ownerField() const { return owner_; }
    QTreeWidget* anniversaryList() const { return anniversaries_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* dialButton() const { return dial_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Tab indexes, in the order the tabs are built.
    enum Tab { GeneralTab, MailingTab, CommentsTab, ConfidentialTab, AnniversariesTab };

  public slots:
    void accept() override;
    void reject() override;

  private:
    // OK, for the navigation button it was pressed for (None: the OK button itself).
    void leave(shell::Navigation then);
    QWidget* buildGeneral();
    QWidget* buildMemo(PersonField field);
    QWidget* buildAnniversaries();
    QLineEdit* lineEntry(PersonField field, QWidget* parent);
    void connectEntries();
    // Puts the presenter's record into the entries (after opening, and after OK or Cancel kept
    // the window open, when another station's version may have come in).
    void load();
    void loadAnniversaries();
    void refresh();
    void backToShortName();

    PersonFormPresenter presenter_;
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, kPersonFieldCount> entries_{};
    std::array<QRadioButton*, kTypeRadios.size()> radios_{};
    QPushButton* limitedUsers_ = nullptr;
    QLineEdit* owner_ = nullptr;
    QTreeWidget* anniversaries_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* dial_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* ditto_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    bool loading_ = false;
};

// Runs the person form for the request and PEOPLE buffer of the session; the desktop program
// registers it as WindowId::PersonForm.
shell::WindowOutcome runPersonForm(shell::Session& session, const shell::WindowRequest& request,
                                   shell::Windows& windows, Dialler& dialler, QWidget* parent);

}  // namespace tp::people::ui
