// The person form ("Update PEOPLE") without its widgets: opening for Insert (authority, a person
// number reserved by adding the record at once), Change (what the access rules let the user edit)
// and Delete (confirmation and the cascading delete, no window), the rules redrawn before every
// event, OK with the short-name and duplicate-key checks, Cancel with the discard question, the
// Anniversaries tab, Users - Limited, Dial and Print. The form works on the session's PEOPLE
// buffer, so the windows it opens (anniversaries, limited users, report) see the person it shows.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "people/anniversaries.h"
#include "people/dialler.h"
#include "shell/recall.h"
#include "shell/record_form_run.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "store/integrity.h"
#include "users/access.h"

namespace tp::people {

// The entries of the form, in tab order.
enum class PersonField {
    ShortName,
    LastName,
    FirstName,
    PositionHeld,
    Organization,
    PhoneNumber,
    FaxNumber,
    Email,
    MailAddress,
    Comments,
    ConfComments,
};
inline constexpr int kPersonFieldCount = 11;

// The Type radios in the order they are shown.
inline constexpr std::array<users::PersonType, 4> kTypeRadios = {
    users::PersonType::User, users::PersonType::Open, users::PersonType::Private,
    users::PersonType::Limited};

// Every text of the window, translated when the form is made.
struct PersonFormTexts {
    std::string title;  // "Update PEOPLE"
    std::string generalTab;
    std::string mailingTab;
    std::string commentsTab;
    std::string confidentialTab;
    std::string anniversariesTab;
    std::string anniversariesTip;
    std::string typeBox;                   // "Type"
    std::array<std::string, 4> typeNames;  // in the order of kTypeRadios
    std::string limitedUsers;              // "Users - Limited"
    // Label and tip of each entry, indexed by PersonField (memos have no label).
    std::array<std::string, kPersonFieldCount> labels;
    std::array<std::string, kPersonFieldCount> tips;
    std::string byLabel;  // "By:"
    std::string dateColumn;
    std::string noteColumn;
    std::string insert;
    std::string change;
    std::string remove;
    std::string dial;
    std::string dialTip;
    std::string print;
    std::string printTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

struct PersonFormOptions {
    // Called after each read of the highest person number with the number about to be taken, just
    // before it is added (lets a test have another station take that number first).
    std::function<void(Long number)> beforeNumberTaken;
    // Told when a long operation starts (true) and ends (false), for the busy cursor.
    std::function<void(bool busy)> busy;
};

class PersonFormPresenter {
  public:
    static constexpr const char* kHelpKey = "~Person_Information_Window";

    PersonFormPresenter(shell::Session& session, const shell::WindowRequest& request,
                        shell::Windows& windows, Dialler& dialler, PersonFormOptions options = {});
    PersonFormPresenter(const PersonFormPresenter&) = delete;
    PersonFormPresenter& operator=(const PersonFormPresenter&) = delete;

    // Runs the request (Insert, Change or Delete). True when the window is to
    // be shown; false when the form has already ended (Delete done or not confirmed, Insert
    // refused or no number reserved, the program ended): result() says how.
    bool open();

    const PersonFormTexts& texts() const { return texts_; }
    shell::RequestedAction request() const { return run_.action(); }
    // The person shown: the session's PEOPLE buffer.
    const Person& person() const;

    const std::string& text(PersonField field) const;
    void setText(PersonField field, std::string_view typed);
    // Characters an entry takes.
    static int maxChars(PersonField field);
    users::PersonType type() const { return type_; }
    void chooseType(users::PersonType type);

    // ---- What is shown, enabled and red: re-evaluated on every call ----
    bool typeEnabled(users::PersonType type) const;
    bool fieldEnabled(PersonField field) const;
    bool okEnabled() const { return editing_.save; }
    bool commentsRed() const;
    bool confidentialShown() const;
    bool confidentialRed() const;
    bool limitedUsersEnabled() const;
    // The report window exists (Print stays visible but disabled until it does).
    bool printEnabled() const;

    // ---- Anniversaries tab ----
    const std::vector<AnniversaryRow>& anniversaries() const { return anniversaries_; }
    int currentAnniversary() const { return current_; }
    void selectAnniversary(int row);
    bool anniversaryChosen() const { return current_ >= 0; }  // Change and Delete
    void insertAnniversary();
    void changeAnniversary();
    void deleteAnniversary();

    // ---- After another station's version replaced the user's edit ----
    // Ctrl+' in an entry and the Ditto button: put back what the user had typed in that entry,
    // or in every entry he had changed. Nothing is written until OK.
    bool recallAvailable() const { return recall_.available(); }
    void recall(PersonField field);
    void recallAll();

    // ---- Buttons ----
    void limitedUsers();
    void dial();
    void print();
    // None while the window stays open; the cursor then goes to focus(). `then` is the navigation
    // button OK was pressed for.
    shell::WindowResult ok(shell::Navigation then = shell::Navigation::None);
    // Cancel, the close box or a system close. None when the user keeps the changes.
    shell::WindowResult cancel();

    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(); }
    PersonField focus() const { return PersonField::ShortName; }
    bool programEnded() const { return programEnded_; }

  private:
    shell::RecordBuffer<Person>& buffer() const { return run_.buffer(); }
    bool readSettings();
    bool reserveNumber();
    void deletePerson();
    void forgetReservation();
    bool shortNameMissing();
    bool shortNameTaken();
    shell::WindowResult insertRecord();
    shell::WindowResult changeRecord();
    void runAnniversaryForm(shell::RequestedAction action);
    void fillAnniversaries(const store::Position& highlight);
    bool confirm(std::string question);  // Yes/No, No the default

    shell::Session& s_;
    shell::Windows& windows_;
    Dialler& dialler_;
    PersonFormOptions options_;
    store::Integrity integrity_;
    shell::WindowTables tables_;
    PersonFormTexts texts_;
    users::Viewer viewer_;
    users::PersonType type_ = users::PersonType::Private;
    users::PersonAdding adding_;
    users::PersonEditing editing_ = users::newPersonEditing();
    Person opened_;  // as the form opened (an Insert: after the number was reserved)
    Person stored_;  // as last read from or written to the store: the old values of a change
    std::vector<AnniversaryRow> anniversaries_;
    int current_ = -1;
    shell::Recall<Person> recall_;
    shell::RecordFormRun<Person> run_;
    bool programEnded_ = false;
};

}  // namespace tp::people
