// The lists are found as the frame's children each tick, so a window that opened or closed since
// the last tick needs no registration. A tick skipped under a modal window reads nothing: the
// change stays in the store's stamp and the first tick after the window closed sees it.
#include "views/ui/station_follower.h"

#include <QApplication>
#include <QMdiArea>
#include <vector>

#include "shell/notices.h"
#include "shell/ui/main_frame.h"
#include "views/ui/list_window.h"

namespace tp::views::ui {

namespace {

// translated-texts begin
constexpr std::string_view kDueNotice = "You have reminders or assignments due for today";
// translated-texts end

}  // namespace

StationFollower::StationFollower(shell::Session& session, shell::ui::MainFrame& frame,
                                 int intervalMs)
    : QObject(&frame), session_(session), frame_(frame), watch_(session.store) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void StationFollower::start() {
    watch_.tick();  // the stamp the first change is measured from
    timer_.start();
}

bool StationFollower::tick() {
    if (QApplication::activeModalWidget()) return false;
    std::vector<ListPresenter*> lists;
    for (ListWindow* window : frame_.mdiArea()->findChildren<ListWindow*>())
        lists.push_back(&window->presenter());
    if (followTick(watch_, lists)) showDueNotice();
    return true;
}

void StationFollower::showDueNotice() {
    const shell::StartupNotices notices =
        shell::findStartupNotices(session_.store, session_.GlobalUser, session_.today());
    frame_.showDueNotice(notices.due ? session_.translator.translate(kDueNotice) : std::string{});
}

}  // namespace tp::views::ui
