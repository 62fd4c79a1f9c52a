// The frame following another station: a list window of the frame shows the other station's new
// assignment after the tick the test runs itself (no timer is waited on), no tick reads anything
// while a modal window is open, and the frame's due notice comes and goes with the other
// station's work.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "shell/ui/main_frame.h"
#include "store/key_names.h"
#include "support/store_fixture.h"
#include "ui_fixture.h"
#include "views/ui/list_window.h"
#include "views/ui/station_follower.h"
#include "views/unseen.h"

namespace tp::views::ui {
namespace {

// Each test gets a second store connection on the session store's folder; its writes are the other
// station's work, which the follower must notice.
class StationFollowerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.session->GlobalUser = "ANN";
        other = test::connectStation(ui.store->options().folder);
        test::openTables(*other, {store::TableId::Assignment});
    }
    // Adds an assignment through the other station, due on the fixed today, for ANN from CAT;
    // EXPECT rather than ASSERT because the function returns a value.
    Assignment addUnseen(Long number) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = "Task " + std::to_string(number);
        a.Person = "ANN";
        a.UserName = "CAT";
        a.DueDate = test::fixedToday();
        a.Priority = 5;
        a.RepeatType = "No Repeats";
        EXPECT_FALSE(other->add(a));
        return a;
    }

    test::UiSession ui;
    std::unique_ptr<store::Store> other;
    shell::WindowTable windows;
};

TEST_F(StationFollowerTest, AListWindowShowsTheOtherStationsWorkAfterTheTicks) {
    shell::ui::MainFrame frame(ui.translator);
    frame.show();
    ListWindow* window = showListWindow(frame, makeUnseenList(*ui.session, windows));
    ASSERT_NE(window, nullptr);
    // Before the other station writes, the list holds no row.
    EXPECT_TRUE(window->presenter().model().rows().empty());
    StationFollower follower(*ui.session, frame);
    follower.start();
    addUnseen(1);
    // A tick that read the stores returns true; here it brings in the new row.
    ASSERT_TRUE(follower.tick());
    EXPECT_EQ(window->presenter().model().rows().size(), 1u);
}

TEST_F(StationFollowerTest, NoTickReadsWhileAModalWindowIsOpen) {
    shell::ui::MainFrame frame(ui.translator);
    frame.show();
    ListWindow* window = showListWindow(frame, makeUnseenList(*ui.session, windows));
    StationFollower follower(*ui.session, frame);
    follower.start();
    addUnseen(2);
    bool ticked = true;
    // The tick runs inside the modal dialog's event loop, where it must return false without
    // reading.
    test::onNextModal([&](QDialog& dialog) {
        ticked = follower.tick();
        dialog.reject();
    });
    QDialog modal(&frame);
    modal.exec();
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(window->presenter().model().rows().empty());
    // Once the modal window is closed, the next tick reads the change the blocked one skipped.
    EXPECT_TRUE(follower.tick());
    EXPECT_EQ(window->presenter().model().rows().size(), 1u);
}

TEST_F(StationFollowerTest, TheDueNoticeFollowsTheOtherStationsWork) {
    UserPref prefs;
    prefs.UserName = "ANN";
    // With the alarm on for ANN, the frame shows a due notice.
    prefs.Alarm = 1;
    test::openTables(*ui.store, {store::TableId::UserPref});
    ASSERT_FALSE(ui.store->add(prefs));
    shell::ui::MainFrame frame(ui.translator);
    StationFollower follower(*ui.session, frame);
    // Before start, with nothing due, the notice shown is empty.
    follower.showDueNotice();
    EXPECT_EQ(frame.shownDueNotice(), QString());
    follower.start();

    Assignment due = addUnseen(3);
    ASSERT_TRUE(follower.tick());
    EXPECT_EQ(frame.shownDueNotice(),
              QStringLiteral("You have reminders or assignments due for today"));

    store::Stamp stamp;
    // The stamp read here is what put needs to write the record back.
    ASSERT_FALSE(other->get(store::keys::assignment::kNumber, due, &stamp));
    // Closing the assignment on the fixed today leaves ANN nothing due, so the next tick clears
    // the notice.
    due.CloseDate = test::fixedToday();
    ASSERT_FALSE(other->put(due, stamp));
    ASSERT_TRUE(follower.tick());
    EXPECT_EQ(frame.shownDueNotice(), QString());
}

}  // namespace
}  // namespace tp::views::ui
