// The assignment form's buttons beyond OK and Cancel, and the nested windows: person, calendar,
// repeat rules, reminders, projects, report, text file, Duplicate and Conclude. A nested window
// runs with a request of its own; one that has no business with the assignment gets the buffer
// back as it was, and both lists are read again after every nested window.
#include <algorithm>
#include <numeric>

#include "assign/assignment_form.h"
#include "assign/text_file.h"
#include "shell/numbering.h"
#include "shell/stop.h"
#include "store/casefold.h"
#include "store/key_names.h"

namespace tp::assign {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::Error;
using store::TableId;

namespace {

// The records of T whose `field` equals `number`, read through `key` (which starts with that
// field), with their stamps.
template <class T>
Error readLinked(store::Store& store, const char* key, Long T::*field, Long number,
                 std::vector<T>& records, std::vector<store::Stamp>& stamps) {
    T probe{};
    probe.*field = number;
    store::Cursor cursor(store::ReadOrder{store::RecordTable<T>::id, key});
    store.setToValues(cursor, store::toRow(probe));
    for (;;) {
        store::StoredRow row;
        const Error e = store.next(cursor, row);
        if (e.code == store::kEndOfFile) return {};
        if (e) return e;
        T record = store::fromRow<T>(row.row);
        if (record.*field != number) return {};
        records.push_back(std::move(record));
        stamps.push_back(row.stamp);
    }
}

}  // namespace

shell::WindowOutcome AssignmentForm::runNested(WindowId id, RequestedAction request,
                                               bool keepBuffer) {
    const shell::RecordBuffer<Assignment> kept = buffer();
    const shell::WindowOutcome outcome = services_.windows.run(id, s_, {request});
    if (keepBuffer) buffer() = kept;
    return outcome;
}

// The project links in project-name order and the reminders in the order of their key. The
// highlighted rows stay where they were as far as the lists allow.
void AssignmentForm::reload(const store::Position& reminder) {
    const Long number = record().AssignNumber;
    std::vector<ProjAssgn> links;
    std::vector<store::Stamp> linkStamps;
    if (const Error e = readLinked(s_.store, store::keys::proj_assgn::kAssignment,
                                   &ProjAssgn::AssignNumber, number, links, linkStamps))
        readFailed(TableId::ProjAssgn, e);
    std::vector<std::size_t> order(links.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {},
                             [&](std::size_t i) { return store::foldCase(links[i].Name); });
    projects_.clear();
    projectStamps_.clear();
    for (std::size_t i : order) {
        projects_.push_back(links[i]);
        projectStamps_.push_back(linkStamps[i]);
    }
    const int rows = static_cast<int>(projects_.size());
    selectedProject_ = rows == 0 ? -1 : std::clamp(selectedProject_, 0, rows - 1);

    reminders_.clear();
    reminderStamps_.clear();
    if (const Error e = readLinked(s_.store, store::keys::reminder::kAssignNumber,
                                   &Reminder::AssignNumber, number, reminders_, reminderStamps_))
        readFailed(TableId::Reminder, e);
    const auto written = std::ranges::find_if(
        reminderStamps_, [&](const store::Stamp& stamp) { return stamp.pos == reminder; });
    if (reminder.valid() && written != reminderStamps_.end())
        selectedReminder_ = static_cast<int>(written - reminderStamps_.begin());
    const int reminderRows = static_cast<int>(reminders_.size());
    selectedReminder_ = reminderRows == 0 ? -1 : std::clamp(selectedReminder_, 0, reminderRows - 1);
}

void AssignmentForm::selectProject(int row) {
    selectedProject_ = row >= 0 && row < static_cast<int>(projects_.size()) ? row : -1;
}

void AssignmentForm::selectReminder(int row) {
    if (row >= 0 && row < static_cast<int>(reminders_.size())) selectedReminder_ = row;
}

void AssignmentForm::choosePerson() {
    if (!controls().choosePerson) return;
    if (runNested(WindowId::PeopleAssignable, RequestedAction::Select).completed()) {
        const Person& chosen = s_.buffers.of<Person>().record;
        buffer().record.Person = chosen.ShortName;
        buffer().record.PersonNumber = chosen.PersonNumber;
        focus_ = FormField::DueDate;
    } else {
        focus_ = FormField::Name;
    }
    reload();
}

void AssignmentForm::pickDueDate() {
    if (!controls().calendar) return;
    const std::optional<Long> date = shell::lookUpDate(s_, services_.windows);
    if (date && *date != 0) acceptDueDate(*date);
    focus_ = FormField::DueDate;
    reload();
}

// The repeat window edits the rule in the buffer itself, and keeps a change of "Stop Repeating"
// even when cancelled.
void AssignmentForm::editRepeat() {
    if (!controls().repeating) return;
    runNested(WindowId::RepeatRules, RequestedAction::Change, false);
    reload();
}

void AssignmentForm::addToProject() {
    if (!controls().addToProject) return;
    runNested(WindowId::AssignmentProjects, RequestedAction::Insert);
    reload();
}

void AssignmentForm::deleteFromProject() {
    if (!controls().deleteFromProject) return;
    auto& link = s_.buffers.of<ProjAssgn>();
    link.stamp = projectStamps_[static_cast<std::size_t>(selectedProject_)];
    store::Row row;
    if (const Error e =
            s_.store.getAt(TableId::ProjAssgn, link.stamp.pos, row, &link.stamp, true)) {
        readFailed(TableId::ProjAssgn, e);
    } else {
        link.record = store::fromRow<ProjAssgn>(row);
        runNested(WindowId::AssignmentProjects, RequestedAction::Delete);
    }
    reload();
}

void AssignmentForm::insertReminder() {
    if (controls().insertReminder) runReminderForm(RequestedAction::Insert);
}

void AssignmentForm::changeReminder() {
    if (controls().changeReminder) runReminderForm(RequestedAction::Change);
}

void AssignmentForm::deleteReminder() {
    if (controls().deleteReminder) runReminderForm(RequestedAction::Delete);
}

// The Reminders tab as the list the reminder form runs from: the highlighted reminder is read
// again with watch (so the form sees another station's change to it; one that another station
// deleted is reported and the list read again), the list is read again after every run with the
// reminder just written highlighted, and a navigation moves the highlight a list's way: a row
// down or up, or the first or last row for the page buttons (the tab holds the reminders of one
// assignment and is its own single page). A movement past either end stays on the end row.
class AssignmentForm::ReminderList final : public shell::ListedRecords {
  public:
    explicit ReminderList(AssignmentForm& form) : f_(form), kept_(form.buffer()) {}

    bool ready(shell::WindowRequest& request) override {
        auto& reminder = f_.s_.buffers.of<Reminder>();
        if (request.action == RequestedAction::Insert) {
            reminder.clear();
            return true;
        }
        if (f_.selectedReminder_ < 0) return false;
        reminder.clear();
        reminder.stamp = f_.reminderStamps_[static_cast<std::size_t>(f_.selectedReminder_)];
        store::Row stored;
        if (const Error e = f_.s_.store.getAt(TableId::Reminder, reminder.stamp.pos, stored,
                                              &reminder.stamp, true)) {
            f_.readFailed(TableId::Reminder, e);
            f_.reload();
            return false;
        }
        reminder.record = store::fromRow<Reminder>(stored);
        request.record = reminder.stamp.pos;
        return true;
    }

    void ran(const shell::WindowRequest&, const shell::WindowOutcome& outcome) override {
        f_.buffer() = kept_;
        f_.reload(outcome.completed() ? outcome.record : store::Position{});
    }

    bool move(shell::Navigation navigation) override {
        using shell::Navigation;
        const int last = static_cast<int>(f_.reminders_.size()) - 1;
        if (last < 0) return false;
        int row = f_.selectedReminder_;
        switch (navigation) {
            case Navigation::NextRecord:
                ++row;
                break;
            case Navigation::PriorRecord:
                --row;
                break;
            case Navigation::NextPage:
            case Navigation::LastPage:
                row = last;
                break;
            default:
                row = 0;
                break;
        }
        f_.selectedReminder_ = std::clamp(row, 0, last);
        return true;
    }

  private:
    AssignmentForm& f_;
    const shell::RecordBuffer<Assignment> kept_;  // the assignment, as the reminder forms found it
};

// The reminder form offers the navigation buttons while it runs, whoever opened this form; the
// movement it hands back is this list's to carry out, never passed on to the list that may have
// opened the assignment form.
void AssignmentForm::runReminderForm(RequestedAction request) {
    ReminderList list(*this);
    shell::runFromList(services_.windows, s_, WindowId::ReminderForm, request, list);
}

// The report prints the stored assignment with the buffer's number; only its owner is offered
// the confidential comments.
void AssignmentForm::print() {
    if (!controls().print) return;
    Byte confidential = 0;
    if (rights().confidentialPrintable) {
        MessageBox question;
        question.text = s_.translator.translate("Include Confidential Comments?");
        question.icon = Icon::Question;
        question.buttons = kYes | kNo;
        question.defaultButton = kNo;
        confidential = s_.prompter.show(question) == kYes ? 1 : 0;
    }
    s_.reportOptions.ConfComms = confidential;
    runNested(*services_.report, RequestedAction::None);
    reload();
}

void AssignmentForm::writeTextFile() {
    if (!controls().textFile) return;
    const std::string project =
        selectedProject_ >= 0 ? projects_[static_cast<std::size_t>(selectedProject_)].Name : "";
    const TextFileResult written = saveAssignmentText(
        assignmentTextLines(record(), project, s_.translator, ruleTexts_, services_.longDate),
        services_.files, s_.translator);
    if (written.outcome != TextFileOutcome::Failed) return;
    MessageBox failed;
    failed.caption = texts_.textFile;
    failed.text = mergeString(s_.translator.translate("The file %1 could not be written: %2"),
                              {written.path.string(), written.error.describe()});
    s_.prompter.show(failed);
}

// The copy gets a number of its own before anything is copied to it, so its reminders and links
// always carry the number it was really given, even when another station numbers at the same
// time. If the copy cannot be numbered the form ends with the first assignment saved.
void AssignmentForm::duplicate() {
    if (!controls().duplicate) return;
    const Long original = record().AssignNumber;
    if (!saveInsert()) return;
    duplicated_ = buffer();
    Assignment copy = record();
    copy.Person.clear();
    copy.PersonNumber = 0;
    copy.Log.clear();
    if (!addNumbered(std::move(copy))) {
        run_.end(WindowResult::Completed);
        return;
    }
    const Long number = record().AssignNumber;
    if (!copyReminders(original, number)) {
        run_.end(WindowResult::Cancelled);
        return;
    }
    copyProjectLinks(original, number);
    saved_ = record();
    dueAtOpening_ = saved_.DueDate;
    focus_ = FormField::Person;
    reload();
}

// Each copy takes the next free reminder number; a number another station took meanwhile is
// skipped. False when a failed add ended the program.
bool AssignmentForm::copyReminders(Long from, Long to) {
    std::vector<Reminder> reminders;
    std::vector<store::Stamp> stamps;
    Long next = 0;
    Error e = readLinked(s_.store, store::keys::reminder::kAssignNumber, &Reminder::AssignNumber,
                         from, reminders, stamps);
    if (!e && !reminders.empty())
        e = shell::highestNumber(s_.store, store::keys::reminder::kReminderNumber,
                                 &Reminder::RemindNumber, next);
    if (e) {
        readFailed(TableId::Reminder, e);
        return true;
    }
    for (Reminder copy : reminders) {
        copy.AssignNumber = to;
        Error added;
        for (int attempt = 0; attempt < shell::kNumberingAttempts; ++attempt) {
            copy.RemindNumber = ++next;
            added = s_.store.add(copy);
            if (added.code != store::kDuplicateKey) break;
            if (shell::highestNumber(s_.store, store::keys::reminder::kReminderNumber,
                                     &Reminder::RemindNumber, next))
                break;
        }
        if (added && shell::stop(s_.prompter, s_.translator, added.describe() + " REMINDERS"))
            return false;
    }
    return true;
}

// A link that cannot be copied is left out without a message.
void AssignmentForm::copyProjectLinks(Long from, Long to) {
    std::vector<ProjAssgn> links;
    std::vector<store::Stamp> stamps;
    if (const Error e = readLinked(s_.store, store::keys::proj_assgn::kAssignment,
                                   &ProjAssgn::AssignNumber, from, links, stamps))
        readFailed(TableId::ProjAssgn, e);
    for (ProjAssgn copy : links) {
        copy.AssignNumber = to;
        s_.store.add(copy);
    }
}

// In a Change the conclusion works on the stored record (edits not saved are replaced by it) and
// is then saved as OK saves, with its log entry. A new assignment is saved with what was typed
// first, so the conclusion works on it; it is then complete, and the form ends.
WindowResult AssignmentForm::conclude() {
    if (run_.ended() || !controls().conclude) return run_.result();
    if (mode_ == FormMode::Insert && !saveInsert()) return run_.result();
    const ConcludeResult concluded = assign::conclude(s_, ruleTexts_, services_.longDate);
    if (showConcludeResult(s_, concluded)) return run_.end(WindowResult::Cancelled);
    if (mode_ == FormMode::Insert) return run_.end(WindowResult::Completed);
    if (concluded.outcome == ConcludeOutcome::ChangedElsewhere) {
        takeOtherVersion();
        return run_.result();
    }
    reload();
    if (!concluded.written()) return run_.result();
    return ok();
}

}  // namespace tp::assign
