// Deleting many assignments in one run (every assignment concluded before a date, every assignment
// of a person): each assignment goes with its reminders and project links through the
// referential-integrity delete, so no child is ever left behind. The run commits in short
// transactions (a time budget, ~0.15 s, the commit included) so other stations keep working,
// keeps the file's journal between them (Store::keepJournal), reports its progress between
// them, stops there when asked to, and reports a failure with the number deleted before.
// At the end the pages it freed are given back to the file system once, in short steps.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "store/integrity.h"
#include "store/key_names.h"
#include "store/records.h"
#include "store/store.h"
#include "store/translator.h"

namespace tp::assign {

// Told how many assignments are gone so far, between transactions (never while one is open).
// False asks the run to stop there: what is deleted stays deleted, the rest is untouched.
class DeletionProgress {
  public:
    virtual ~DeletionProgress() = default;
    virtual bool carryOn(std::int64_t deleted) = 0;
};

// The assignments of a run: those read in `key` order from the first at or after `from` while
// `inRange` holds.
struct DeletionRange {
    const char* key = store::keys::assignment::kNumber;
    Assignment from;
    std::function<bool(const Assignment&)> inRange;
};

// Every assignment concluded before `limit` (open assignments, close date 0, never).
DeletionRange concludedBefore(Long limit);
// Every assignment of the person, open and concluded.
DeletionRange ofPerson(Long personNumber);

struct DeletionLimits {
    // A transaction's time, its expected commit included (CommitEstimate): it takes another page
    // only while one like its last would end within this.
    std::chrono::milliseconds transaction{150};
    // Assignments read and deleted together (with their children), at most; a page that takes
    // more than half the budget halves the next ones (not below 8, or this when smaller).
    int page = 64;
    // Free pages given back to the file system per step at the end of the run.
    int compactPages = 1024;
};

// The time the commit of a transaction that deleted `deleted` assignments is expected to take:
// learnt from the last commit, per assignment (on a large file a commit writes some twenty pages
// per assignment and takes about as long as the deleting). Before any commit it is taken to be as
// long as the deleting so far.
class CommitEstimate {
  public:
    using Duration = std::chrono::steady_clock::duration;
    Duration expected(std::int64_t deleted, Duration deleting) const;
    // A commit of a transaction that deleted `deleted` (> 0) took `took`.
    void observe(std::int64_t deleted, Duration took);

  private:
    std::optional<double> perAssignment_;  // in Duration ticks
};

struct DeletionReport {
    std::int64_t deleted = 0;
    bool cancelled = false;                        // stopped because the progress asked to
    std::optional<store::WarningRequest> failure;  // set when a delete or a commit failed
    // Set when giving the freed pages back stopped at an error (they stay in the file, reused by
    // later writes; nothing of the deletion depends on it).
    std::optional<store::Error> compaction;
    bool ok() const { return !cancelled && !failure; }
};

// Runs the deletion. The ASSIGNMENT, REMINDER and PROJASSGN tables must be open.
DeletionReport deleteAssignments(store::Store& store, store::Integrity& integrity,
                                 const Translator& translator, const DeletionRange& range,
                                 DeletionProgress& progress, const DeletionLimits& limits = {});

}  // namespace tp::assign
