// The two batch deletion windows without their widgets: "Delete Concluded Assignments" (every
// assignment concluded before a date) and "Delete All Assignments for a Person". Each asks its
// question, runs the batch deletion with a progress that may cancel between assignments, and
// tells the user how many assignments went: all of them, those before a Cancel, or those before
// a failure (whose standard warning is shown first). Neither checks rights: the frame decides.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "assign/batch_deletion.h"
#include "shell/session.h"
#include "shell/window_tables.h"
#include "shell/windows.h"

namespace tp::assign {

// The busy cursor on (true) and off (false) around a run.
using BusySignal = std::function<void(bool)>;

struct BatchDeletionTexts {
    std::string title;
    std::string ok;
    std::string cancel;
    std::string help;
    std::string progress;  // "Deleting assignments..." shown above the count
};

// What both windows share: the tables, the run and its report.
class BatchDeletionWindow {
  public:
    BatchDeletionWindow(shell::Session& session, const shell::WindowRequest& request);
    // Opens ASSIGNMENT, REMINDER and PROJASSGN; false when the program ended instead.
    bool open();
    const BatchDeletionTexts& texts() const { return texts_; }
    shell::WindowResult cancel();
    shell::WindowResult result() const { return run_.result(); }
    shell::WindowOutcome outcome() const { return run_.outcome({}); }
    // The text of the progress display for a count.
    std::string progressText(std::int64_t deleted) const;
    // How long each transaction of the run may last (other stations wait at most that long).
    void setLimits(const DeletionLimits& limits) { limits_ = limits; }

  protected:
    // Runs the deletion and reports it; Completed when every assignment of the range went.
    shell::WindowResult runDeletion(const DeletionRange& range, DeletionProgress& progress,
                                    const BusySignal& busy);

    shell::Session& s_;
    shell::WindowTables tables_;
    store::Integrity integrity_;
    BatchDeletionTexts texts_;
    shell::FormRun run_;
    DeletionLimits limits_;
};

class DeleteConcludedPresenter : public BatchDeletionWindow {
  public:
    static constexpr const char* kHelpKey = "~Delete_Batch_Window";
    DeleteConcludedPresenter(shell::Session& session, const shell::WindowRequest& request);

    const std::string& prompt() const { return prompt_; }
    Long limitDate() const { return limit_; }
    void setLimitDate(Long day) { limit_ = day; }
    // OK: "Are you ABSOLUTELY sure?" (Yes, Cancel; Cancel the default). Cancel leaves the window
    // open (None); Yes deletes every assignment concluded before the limit date. A blank date is
    // refused with a message.
    shell::WindowResult ok(DeletionProgress& progress, const BusySignal& busy = {});

  private:
    std::string prompt_;
    Long limit_ = 0;
};

struct PersonDisplays {
    std::string lastName, firstName, position, organization, type, user;
};

class DeleteForPersonPresenter : public BatchDeletionWindow {
  public:
    static constexpr const char* kHelpKey = "~Delete_Assignments_for_Person";
    DeleteForPersonPresenter(shell::Session& session, const shell::WindowRequest& request,
                             shell::Windows& windows);

    // Opens the people tables as well.
    bool open();
    // A typed short name: the person is looked up (letter case ignored); when there is none the
    // people list opens to choose one. False when no person was found or chosen.
    bool takeShortName(std::string_view typed);
    // "...": the people list with the request Select; false when it was cancelled.
    bool choosePerson();
    bool hasPerson() const { return found_; }
    const Person& person() const { return person_; }
    // The displays of the person found, the type translated.
    PersonDisplays displays() const;
    // OK: "Are you sure you want to delete?" (Yes, Cancel; Cancel the default). Cancel leaves the
    // window open; Yes deletes every assignment of the person. Without a person nothing happens.
    shell::WindowResult ok(DeletionProgress& progress, const BusySignal& busy = {});

  private:
    shell::Windows& windows_;
    Person person_;
    bool found_ = false;
};

}  // namespace tp::assign
