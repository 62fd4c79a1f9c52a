// The "Assignment Information" window without its widgets: the one place where a single
// assignment is created, changed, deleted, duplicated, concluded, printed or written to a text
// file. It edits the session's ASSIGNMENT buffer in place, so the nested windows it opens (person
// list, calendar, repeat rules, reminder form, projects, report) see the assignment as edited.
// A new assignment is added to the table as soon as the window opens, so that two stations never
// give the same number; every later write goes through referential integrity with change
// detection, and a record another station changed meanwhile is shown, never overwritten.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assign/assignment_form_texts.h"
#include "assign/conclude.h"
#include "assign/repeat.h"
#include "shell/file_chooser.h"
#include "shell/recall.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"
#include "users/access.h"

namespace tp::assign {

// What the form is doing: adding a new assignment or changing a stored one.
enum class FormMode { Insert, Change };

// The fields the focus may be sent to after an action.
enum class FormField { Name, Person, Priority, DueDate };

// The entries whose typed value Ctrl+' recalls after another station's version was shown.
enum class EntryField {
    Name,
    Person,
    AssigneeConclude,
    Priority,
    Secondary,
    DueDate,
    GeneralMemo,
    AssignMemo,
    ConfMemo
};

// What the user is told to do (English, for the translator) while OK is off for want of `field`.
const char* missingFieldText(FormField field);

// What the form needs besides the session.
struct FormServices {
    shell::Windows& windows;
    shell::FileChooser& files;
    LongDateFormat longDate;
    // The window printing the assignment whose number is in the ASSIGNMENT buffer; while the
    // program has none, Print stays disabled.
    std::optional<shell::WindowId> report;
    // The languages a stored repeat rule may be written in; English and the session's language
    // when not given.
    std::optional<RuleTexts> rules;
};

// The state of every control, recomputed from the record and the user's rights whenever asked.
struct FormControls {
    // General tab: the name, the person with "...", the two check boxes, the priority, the due
    // date with "Cal", and "Repeating".
    bool generalEditable = false;
    bool choosePerson = false;  // also needs the list of assignable people
    bool calendar = false;      // also needs the calendar
    bool repeating = false;     // also needs the repeat window
    bool repeatVisible = false;
    bool assignedVisible = false;
    bool concludedVisible = false;
    bool previousDueVisible = false;

    bool generalMemoReadOnly = false;
    bool assignMemoReadOnly = true;

    bool addToProject = false;
    bool deleteFromProject = false;

    bool remindersVisible = true;
    bool remindersEnabled = true;
    bool insertReminder = false;
    bool changeReminder = false;
    bool deleteReminder = false;

    bool confidentialVisible = false;

    bool ok = false;
    // While OK is off for want of a field: the first such field in tab order, and what to do.
    std::optional<FormField> missing;
    std::string missingText;
    bool print = false;
    bool textFile = false;
    bool duplicate = false;
    bool conclude = false;

    // Tab captions drawn in red: the memo is not empty, or the list has rows.
    bool commentsRed = false;
    bool projectsRed = false;
    bool remindersRed = false;
    bool assigneeRed = false;
    bool confidentialRed = false;
};

class AssignmentForm {
  public:
    static constexpr const char* kHelpKey = "~Assignment_Information_Window";
    static constexpr int kNameChars = 50;
    static constexpr int kPersonChars = 15;
    static constexpr int kLowestPriority = 9;

    AssignmentForm(shell::Session& session, const shell::WindowRequest& request,
                   FormServices services);
    AssignmentForm(const AssignmentForm&) = delete;
    AssignmentForm& operator=(const AssignmentForm&) = delete;

    // Runs the opening for the request. Insert numbers and adds the new record; Change
    // marks the assignment seen when its assignee opens it; Delete deletes it without a window.
    // True when the window is to be shown; false when the form has already ended (result()).
    bool open();

    // ---- What the window shows ----
    const FormTexts& texts() const { return texts_; }
    const shell::WindowRequest& request() const { return run_.request(); }
    FormMode mode() const { return mode_; }
    const Assignment& record() const;
    FormControls controls() const;
    // The repeat rule in one line, without the padding of the stored occurrence and weekday.
    std::string repeatDescription() const;
    // The activity log, one entry per line.
    std::string logShown() const;
    const std::vector<ProjAssgn>& projects() const { return projects_; }
    const std::vector<Reminder>& reminders() const { return reminders_; }
    int selectedProject() const { return selectedProject_; }
    // The highlighted row of the Reminders tab; -1 while the list is empty.
    int selectedReminder() const { return selectedReminder_; }
    // Where the last action sends the focus; nothing when it leaves the focus where it is.
    std::optional<FormField> focus() const { return focus_; }
    // The same, forgotten once taken (the view moves the focus once).
    std::optional<FormField> takeFocus() { return std::exchange(focus_, std::nullopt); }

    // ---- Edits, as the user makes them ----
    void setName(std::string_view name);
    void setAssigneeConclude(bool on);
    void setSecondary(bool on);
    // The priority while it is being typed or stepped (0 to 9).
    void setPriority(int priority);
    // The priority as accepted; outside 1 to 9 shows "Range Error" and sends the focus back to it
    // (false). The value is kept either way, so that 0 keeps OK disabled.
    bool acceptPriority(int priority);
    // A due date typed or chosen; in a Change a date other than the one at opening makes that
    // one the previous due date.
    void acceptDueDate(Long day);
    void setGeneralMemo(std::string_view text);
    void setAssignMemo(std::string_view text);
    void setConfMemo(std::string_view text);

    // After another station's version replaced the user's edit (warning 38): Ctrl+' puts back
    // what the user had typed in one entry, the Ditto button every field he had changed (the
    // repeat rule included). Nothing is written until OK.
    bool recallAvailable() const { return recall_.available(); }
    void recall(EntryField field);
    void recallAll();
    // The highlighted row of the Projects tab (-1: none), named by the text file.
    void selectProject(int row);
    // The highlighted row of the Reminders tab.
    void selectReminder(int row);

    // ---- Buttons and nested windows ----
    void choosePerson();  // the Person field got the focus, or "..." was pressed
    void pickDueDate();   // "Cal"
    void editRepeat();    // "Repeating"
    // Projects tab: the projects window with the request Insert ("Add to a Project") or Delete
    // with the highlighted link in the PROJASSGN buffer ("Delete from Project").
    void addToProject();
    void deleteFromProject();
    // Reminders tab: the reminder form with the request Insert (REMINDER buffer cleared), or
    // Change or Delete with the highlighted reminder re-read with watch into the REMINDER buffer.
    // The form runs as a list's form: a movement it hands back (next or previous reminder, a new
    // one, first or last) moves the highlight and opens it again. Afterwards the list is read
    // again with the reminder just written highlighted.
    void insertReminder();
    void changeReminder();
    void deleteReminder();

    // OK: saves and ends the form (Completed), or keeps it open after a failure (None). `then` is
    // the navigation button OK was pressed for.
    shell::WindowResult ok(shell::Navigation then = shell::Navigation::None);
    // Cancel, closing the window or ending the program: None when the user chose to stay.
    shell::WindowResult cancel();
    // Saves this assignment and stays on a copy of it, with its reminders and project links, for
    // the next person (Insert only).
    void duplicate();
    void print();
    void writeTextFile();
    // Concludes the assignment and then saves it as OK does.
    shell::WindowResult conclude();

    // How the form ended: None while it is open.
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome(buffer().stamp.pos); }

  private:
    shell::RecordBuffer<Assignment>& buffer();
    const shell::RecordBuffer<Assignment>& buffer() const;
    users::AssignmentRights rights() const;
    bool valid() const;
    FormField missingField() const;  // the first field valid() finds wanting
    bool changed() const;
    std::string longDate(Long day) const;  // blank for 0

    bool readPreferences();
    bool openInsert();
    void takeDefaultPerson(Assignment& a);
    bool openChange();
    bool addNumbered(Assignment record);
    bool deleteWithRetry();
    bool saveInsert();
    shell::WindowResult saveChange();
    void takeOtherVersion();
    std::string logLine(std::string_view action) const;
    shell::WindowOutcome runNested(shell::WindowId id, shell::RequestedAction request,
                                   bool keepBuffer = true);
    void runReminderForm(shell::RequestedAction request);
    class ReminderList;
    // Reads both lists again; `reminder` names the reminder to highlight (when still listed).
    void reload(const store::Position& reminder = {});
    bool copyReminders(Long from, Long to);
    void copyProjectLinks(Long from, Long to);
    void readFailed(store::TableId table, const store::Error& error);

    shell::Session& s_;
    FormServices services_;
    FormTexts texts_;
    RuleTexts ruleTexts_;
    shell::WindowTables tables_;
    FormMode mode_ = FormMode::Change;
    UserPref preferences_;
    Assignment saved_;
    shell::Recall<Assignment> recall_;
    Long dueAtOpening_ = 0;
    // The record a Duplicate saved, handed back when the copy is then cancelled.
    std::optional<shell::RecordBuffer<Assignment>> duplicated_;
    std::vector<ProjAssgn> projects_;
    std::vector<store::Stamp> projectStamps_;
    std::vector<Reminder> reminders_;
    std::vector<store::Stamp> reminderStamps_;
    int selectedProject_ = -1;
    int selectedReminder_ = -1;
    std::optional<FormField> focus_;
    shell::FormRun run_;
};

}  // namespace tp::assign
