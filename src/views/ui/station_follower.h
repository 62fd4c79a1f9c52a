// The desktop program's side of following other stations: a timer of about one second that, while
// no modal window (a form, a message) is open, runs one tick of the station's change watch over
// every list window of the frame and, when something was committed, brings the frame's "due now"
// notice up to date. Tests call tick() themselves instead of waiting for the timer.
#pragma once

#include <QObject>
#include <QTimer>

#include "shell/session.h"
#include "views/change_follow.h"

namespace tp::shell::ui {
class MainFrame;
}

namespace tp::views::ui {

class StationFollower final : public QObject {
    Q_OBJECT

  public:
    StationFollower(shell::Session& session, shell::ui::MainFrame& frame, int intervalMs = 1000);

    // Starts the timer (the desktop program does, when the station's settings leave following on).
    void start();
    // One tick; false when it was skipped because a modal window is open.
    bool tick();
    // Reads the due notice again and shows it in the frame (also the first state after log-in).
    void showDueNotice();

  private:
    shell::Session& session_;
    shell::ui::MainFrame& frame_;
    ChangeWatch watch_;
    QTimer timer_;
};

}  // namespace tp::views::ui
