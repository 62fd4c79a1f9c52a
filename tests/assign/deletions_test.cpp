// The three deletion windows: what each deletes (an assignment always with its reminders and
// project links), their questions answered each way, a run cancelled between assignments, a
// failed delete reported with the number deleted before it, Delete Concluded at one station
// while another concludes and adds assignments, and the expected commit time of a transaction.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <future>
#include <thread>

#include "assign/batch_deletion.h"
#include "assign/delete_individual.h"
#include "assign/delete_windows.h"
#include "assignment_form_fixture.h"

namespace tp::assign::test {
namespace {

// Carries on, or stops after the given number of calls; records the counts it was told.
class ScriptedProgress final : public DeletionProgress {
  public:
    explicit ScriptedProgress(int stopAtCall = -1) : stopAtCall_(stopAtCall) {}
    bool carryOn(std::int64_t deleted) override {
        told.push_back(deleted);
        return static_cast<int>(told.size()) != stopAtCall_;
    }
    std::vector<std::int64_t> told;

  private:
    int stopAtCall_;
};

// Every transaction deletes one assignment, so a cancel can fall between any two.
constexpr DeletionLimits kOneByOne{std::chrono::milliseconds(0), 1};

class Deletions : public AssignmentFormTest {
  protected:
    void prepare() override {
        AssignmentFormTest::prepare();
        logIn("root", 2);
    }

    // An assignment of the person, concluded on `closed` (0: open), with two reminders and a
    // project link.
    Long addWithChildren(Long person, Long closed) {
        Assignment a = sample();
        a.PersonNumber = person;
        a.Person = person == kPersonAnn ? "ann" : "bob";
        a.CloseDate = closed;
        const Long number = addAssignment(a);
        addReminder(number, number * 10, "first");
        addReminder(number, number * 10 + 1, "second");
        addLink(number, 1, "Budget");
        return number;
    }

    std::vector<Long> remaining() {
        std::vector<Long> numbers;
        store::Cursor c(store::ReadOrder{TableId::Assignment, "NUMBER_KEY"});
        store().setToStart(c);
        store::StoredRow row;
        while (store().next(c, row).ok())
            numbers.push_back(store::fromRow<Assignment>(row.row).AssignNumber);
        return numbers;
    }

    // Reminders and links whose assignment is gone.
    int orphans() {
        int n = 0;
        store::Cursor rc(store::ReadOrder{TableId::Reminder, ""});
        store().setToStart(rc);
        store::StoredRow row;
        while (store().next(rc, row).ok())
            n += stored(store::fromRow<Reminder>(row.row).AssignNumber) ? 0 : 1;
        store::Cursor lc(store::ReadOrder{TableId::ProjAssgn, ""});
        store().setToStart(lc);
        while (store().next(lc, row).ok())
            n += stored(store::fromRow<ProjAssgn>(row.row).AssignNumber) ? 0 : 1;
        return n;
    }

    std::unique_ptr<DeleteConcludedPresenter> concludedWindow() {
        auto w = std::make_unique<DeleteConcludedPresenter>(session(), shell::WindowRequest{});
        EXPECT_TRUE(w->open());
        return w;
    }

    // Fails the delete of one assignment, as a damaged page or a refused write would.
    void refuseDeleting(Long number) {
        ASSERT_TRUE(store()
                        .execRaw("CREATE TEMP TRIGGER refuse_one BEFORE DELETE ON main.ASSIGNME "
                                 "WHEN old.AssignNumber = " +
                                 std::to_string(number) +
                                 " BEGIN SELECT RAISE(FAIL, 'refused'); END")
                        .ok());
    }
};

TEST_F(Deletions, ConcludedBeforeTheDateGoWithTheirChildrenOpenAndLaterOnesStay) {
    const Long old1 = addWithChildren(kPersonBob, kToday - 30);
    const Long open = addWithChildren(kPersonBob, 0);
    const Long yesterday = addWithChildren(kPersonAnn, kToday - 1);
    const Long today = addWithChildren(kPersonAnn, kToday);
    const Long later = addWithChildren(kPersonBob, kToday + 3);

    struct Case {
        Long limit;
        std::vector<int> answers;
        WindowResult result;
        std::vector<Long> kept;
    };
    const std::vector<Case> cases = {
        // Cancel to "Are you ABSOLUTELY sure?" deletes nothing and keeps the window open.
        {kToday, {kCancel}, WindowResult::None, {old1, open, yesterday, today, later}},
        // A limit earlier than every close date deletes nothing.
        {kToday - 31, {kYes, kOk}, WindowResult::Completed, {old1, open, yesterday, today, later}},
        // Today: everything concluded up to yesterday, never an open assignment.
        {kToday, {kYes, kOk}, WindowResult::Completed, {open, today, later}},
    };
    for (const Case& c : cases) {
        auto w = concludedWindow();
        w->setLimitDate(c.limit);
        answers().assign(c.answers.begin(), c.answers.end());
        ScriptedProgress progress;
        EXPECT_EQ(w->ok(progress), c.result) << c.limit;
        EXPECT_EQ(remaining(), c.kept) << c.limit;
        EXPECT_EQ(orphans(), 0);
    }
    EXPECT_EQ(shown().front().text, "Are you ABSOLUTELY sure?");
    EXPECT_EQ(shown().front().defaultButton, kCancel);
    EXPECT_EQ(shown().back().text, "2 assignments were deleted.");
    EXPECT_EQ(remindersOf(open).size(), 2u);
    EXPECT_EQ(linksOf(today).size(), 1u);
}

TEST_F(Deletions, ABlankDateIsRefusedWithoutAQuestion) {
    addWithChildren(kPersonBob, kToday - 30);
    auto w = concludedWindow();
    ScriptedProgress progress;
    EXPECT_EQ(w->ok(progress), WindowResult::None);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Please enter a date.");
    EXPECT_EQ(remaining().size(), 1u);
}

TEST_F(Deletions, CancelBetweenAssignmentsKeepsWhatWentAndLeavesTheRest) {
    for (int i = 0; i < 6; ++i)
        addWithChildren(kPersonBob, kToday - 20 + i);
    auto w = concludedWindow();
    w->setLimits(kOneByOne);
    w->setLimitDate(kToday);
    answers() = {kYes, kOk};
    ScriptedProgress progress(/*stopAtCall=*/2);
    EXPECT_EQ(w->ok(progress), WindowResult::Cancelled);
    EXPECT_EQ(progress.told, (std::vector<std::int64_t>{1, 2}));
    // The two oldest went with their children; the others are untouched.
    EXPECT_EQ(remaining(), (std::vector<Long>{3, 4, 5, 6}));
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(remindersOf(3).size(), 2u);
    EXPECT_EQ(shown().back().text,
              "Deleting was cancelled. 2 assignments were deleted; the others are unchanged.");
}

// A page that takes more than half the transaction budget halves the next pages, down to 8, so a
// transaction on a large file overruns its budget by a small page at most. With a budget of 0 ms
// every page overruns: pages of 16, then 8, each transaction ending after its first page.
TEST_F(Deletions, PagesThatOverrunTheBudgetShrinkToEight) {
    for (int i = 0; i < 40; ++i)
        addWithChildren(kPersonBob, kToday - 50 + i);
    auto w = concludedWindow();
    w->setLimits({std::chrono::milliseconds(0), 16});
    w->setLimitDate(kToday);
    answers() = {kYes, kOk};
    ScriptedProgress progress;
    EXPECT_EQ(w->ok(progress), WindowResult::Completed);
    EXPECT_EQ(progress.told, (std::vector<std::int64_t>{16, 24, 32, 40}));
    EXPECT_TRUE(remaining().empty());
    EXPECT_EQ(orphans(), 0);
}

TEST_F(Deletions, AFailedDeleteIsReportedWithTheNumberDeletedBeforeIt) {
    for (int i = 0; i < 5; ++i)
        addWithChildren(kPersonBob, kToday - 20 + i);
    refuseDeleting(3);
    auto w = concludedWindow();
    w->setLimitDate(kToday);
    answers() = {kYes, kOk, kOk};
    ScriptedProgress progress;
    EXPECT_EQ(w->ok(progress), WindowResult::Cancelled);
    EXPECT_EQ(remaining(), (std::vector<Long>{3, 4, 5}));
    EXPECT_EQ(orphans(), 0);
    // The failed assignment keeps its children: its delete was undone whole.
    EXPECT_EQ(remindersOf(3).size(), 2u);
    EXPECT_EQ(linksOf(3).size(), 1u);
    ASSERT_GE(shown().size(), 3u);
    EXPECT_EQ(shown()[shown().size() - 2].caption, "Delete Operation Error");
    EXPECT_EQ(shown().back().text,
              "Deleting stopped at an error. 2 assignments were deleted; the others are "
              "unchanged.");
}

// The pages a large deletion frees are given back to the file system once, at the end.
TEST_F(Deletions, TheFileShrinksAfterALargeDeletion) {
    const auto filePragma = [&](const char* name) {
        SQLite::Database db((folder->path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
        return db.execAndGet(std::string("PRAGMA ") + name).getInt64();
    };
    const std::int64_t empty = filePragma("page_count");
    ASSERT_TRUE(store().begin({}).ok());  // one commit keeps the set-up fast
    for (int i = 0; i < 600; ++i)
        addWithChildren(kPersonBob, kToday - 10);
    ASSERT_TRUE(store().commit().ok());
    const std::int64_t full = filePragma("page_count");
    auto w = concludedWindow();
    w->setLimitDate(kToday);
    answers() = {kYes, kOk};
    ScriptedProgress progress;
    EXPECT_EQ(w->ok(progress), WindowResult::Completed);
    EXPECT_TRUE(remaining().empty());
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(filePragma("freelist_count"), 0);
    EXPECT_LT(filePragma("page_count") - empty, (full - empty) / 4);
}

TEST_F(Deletions, AllOfAPersonGoWhoeverGaveThemAndOnlyAfterYes) {
    const Long bob1 = addWithChildren(kPersonBob, 0);
    const Long ann1 = addWithChildren(kPersonAnn, 0);
    Assignment byRoot = sample();
    byRoot.UserName = "root";
    byRoot.CloseDate = kToday - 5;
    const Long bob2 = addAssignment(byRoot);
    addReminder(bob2, 999, "root's");

    int listRuns = 0;
    windows.set(WindowId::PeopleEdit, [&](shell::Session& s, const shell::WindowRequest& r) {
        ++listRuns;
        EXPECT_EQ(r.action, RequestedAction::Select);
        s.buffers.of<Person>().record.ShortName = "bob";
        s.buffers.of<Person>().record.PersonNumber = kPersonBob;
        return shell::WindowOutcome(WindowResult::Completed);
    });
    DeleteForPersonPresenter w(session(), {}, windows);
    ASSERT_TRUE(w.open());
    ScriptedProgress progress;
    EXPECT_EQ(w.ok(progress), WindowResult::None);  // no person yet: nothing asked
    EXPECT_TRUE(shown().empty());

    EXPECT_TRUE(w.takeShortName("BOB"));  // found by its short name, letter case aside
    EXPECT_EQ(listRuns, 0);
    EXPECT_EQ(w.person().PersonNumber, kPersonBob);
    EXPECT_EQ(w.displays().type, "User");

    answers() = {kCancel};
    EXPECT_EQ(w.ok(progress), WindowResult::None);
    EXPECT_EQ(shown().back().text, "Are you sure you want to delete?");
    EXPECT_EQ(remaining(), (std::vector<Long>{bob1, ann1, bob2}));

    answers() = {kYes, kOk};
    EXPECT_EQ(w.ok(progress), WindowResult::Completed);
    EXPECT_EQ(remaining(), (std::vector<Long>{ann1}));
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(shown().back().text, "2 assignments were deleted.");

    // An unknown short name opens the people list; its choice is taken.
    DeleteForPersonPresenter again(session(), {}, windows);
    ASSERT_TRUE(again.open());
    EXPECT_TRUE(again.takeShortName("nobody"));
    EXPECT_EQ(listRuns, 1);
}

TEST_F(Deletions, IndividualDeleteAsksFirstAndRunsTheFormsDelete) {
    const Long a1 = addWithChildren(kPersonBob, 0);
    const Long a2 = addWithChildren(kPersonBob, kToday - 2);
    const Long other = addWithChildren(kPersonAnn, 0);
    windows.set(WindowId::PeopleAssignable, [&](shell::Session& s, const shell::WindowRequest&) {
        s.buffers.of<Person>().record.ShortName = "bob";
        s.buffers.of<Person>().record.PersonNumber = kPersonBob;
        s.buffers.of<Person>().record.Type = "User";
        return shell::WindowOutcome(WindowResult::Completed);
    });
    windows.set(WindowId::AssignmentForm,
                [this](shell::Session&, const shell::WindowRequest& r) -> shell::WindowOutcome {
                    EXPECT_EQ(r.action, RequestedAction::Delete);
                    auto f = form(RequestedAction::Delete);
                    f->open();
                    return f->outcome();
                });
    DeleteIndividualWindow w(session(), windows);
    views::ListPresenter& list = w.list();
    ASSERT_TRUE(list.open());
    EXPECT_TRUE(list.model().rows().empty());  // no person chosen yet
    ASSERT_TRUE(w.choosePerson(list));
    EXPECT_EQ(w.typeText(), "User");
    ASSERT_EQ(list.model().rows().size(), 2u);  // bob's, open and concluded alike

    const auto deleteButton = 0;
    answers() = {kNo};
    list.trigger(deleteButton);
    EXPECT_EQ(shown().back().text, "Are you sure you want to delete this assignment");
    EXPECT_EQ(shown().back().defaultButton, kNo);
    EXPECT_EQ(remaining(), (std::vector<Long>{a1, a2, other}));

    answers() = {kYes};
    list.trigger(deleteButton);
    EXPECT_EQ(remaining().size(), 2u);
    EXPECT_EQ(list.model().rows().size(), 1u);
    EXPECT_EQ(orphans(), 0);
}

// One station deletes the concluded assignments in short transactions while another station
// concludes and adds assignments: the other station's saves complete during the run, no reminder
// or link is left without its assignment, and the file is sound.
TEST_F(Deletions, AnotherStationKeepsWorkingDuringDeleteConcluded) {
    for (int i = 0; i < 40; ++i)
        addWithChildren(i % 2 ? kPersonBob : kPersonAnn, kToday - 100 + i);
    for (int i = 0; i < 10; ++i)
        addWithChildren(kPersonBob, 0);

    Station other(folder->path());
    tp::test::openTables(*other.store,
                         {TableId::Assignment, TableId::Reminder, TableId::ProjAssgn});
    std::atomic<int> saves{0};
    std::promise<void> firstPause;
    std::future<void> paused = firstPause.get_future();
    std::promise<void> workDone;
    std::thread worker([&] {
        paused.wait();  // the run is under way
        for (Long n = 1000; n < 1010; ++n) {
            Assignment a = sample();
            a.AssignNumber = n;
            EXPECT_TRUE(other.store->add(a).ok());
            Reminder r;
            r.AssignNumber = n;
            r.RemindNumber = n * 10;
            EXPECT_TRUE(other.store->add(r).ok());
            ++saves;
        }
        // Concludes one of the open assignments (after the limit: it stays).
        Assignment open;
        open.AssignNumber = 41;
        store::Stamp stamp;
        EXPECT_TRUE(other.store->get("NUMBER_KEY", open, &stamp, true).ok());
        open.CloseDate = kToday;
        EXPECT_TRUE(other.store->put(open, stamp).ok());
        ++saves;
        workDone.set_value();
    });

    class WaitingProgress final : public DeletionProgress {
      public:
        WaitingProgress(std::promise<void>& first, std::atomic<int>& saves)
            : first_(first), saves_(saves) {}
        bool carryOn(std::int64_t) override {
            if (!started_) {
                started_ = true;
                first_.set_value();
            }
            // Between transactions: wait (bounded by the condition, not by time) until the other
            // station saved something, which it can only do while this one holds no lock.
            if (saves_.load() == 0) {
                while (saves_.load() == 0)
                    std::this_thread::yield();
            }
            return true;
        }

      private:
        std::promise<void>& first_;
        std::atomic<int>& saves_;
        bool started_ = false;
    } progress(firstPause, saves);

    auto w = concludedWindow();
    w->setLimits(kOneByOne);
    w->setLimitDate(kToday);
    answers() = {kYes, kOk};
    EXPECT_EQ(w->ok(progress), WindowResult::Completed);
    workDone.get_future().wait();
    worker.join();

    EXPECT_GE(saves.load(), 1);
    EXPECT_EQ(orphans(), 0);
    std::vector<Long> kept = remaining();
    EXPECT_EQ(kept.size(), 10u + 10u);  // the open ones and the other station's new ones
    Assignment concluded;
    concluded.AssignNumber = 41;
    ASSERT_TRUE(store().get("NUMBER_KEY", concluded).ok());
    EXPECT_EQ(concluded.CloseDate, kToday);
    // The journal kept during the run is gone with it.
    EXPECT_FALSE(std::filesystem::exists(folder->path() / "TPLDATA.DAT-journal"));
    SQLite::Database db((folder->path() / "TPLDATA.DAT").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// The commit is expected to take, per assignment, what the last one took; before any commit, as
// long as the deleting so far. A transaction that deleted nothing teaches nothing.
TEST(CommitEstimates, LearnFromTheLastCommitPerAssignment) {
    using std::chrono::milliseconds;
    CommitEstimate estimate;
    EXPECT_EQ(estimate.expected(40, milliseconds(30)), milliseconds(30));
    estimate.observe(10, milliseconds(50));
    EXPECT_EQ(estimate.expected(20, milliseconds(1)), milliseconds(100));
    EXPECT_EQ(estimate.expected(0, milliseconds(1)), milliseconds(0));
    estimate.observe(0, milliseconds(900));
    EXPECT_EQ(estimate.expected(2, milliseconds(1)), milliseconds(10));
    estimate.observe(4, milliseconds(4));
    EXPECT_EQ(estimate.expected(3, milliseconds(1)), milliseconds(3));
}

}  // namespace
}  // namespace tp::assign::test
