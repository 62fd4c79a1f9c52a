// What a GUI test of the shell's windows works in: its own configuration folder (the
// TASKPILOT_HOME of the run), a store on the data folder inside it, the shipped translation files,
// a prompter that records messages instead of showing them, a fixed clock, and the session after
// start-up (tables opened, settings record and first user made). Also keyboard helpers that type
// into whichever widget has the focus, as a person would.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "shell/open_routine.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/translation.h"
#include "store/dates.h"
#include "store/store.h"
#include "store/warnings.h"
#include "support/recording_prompter.h"
#include "support/temp_folder.h"

class QDialog;
class QWidget;

namespace tp::shell::ui {
class MainFrame;
}
namespace tp::views::ui {
class ListWindow;
}

namespace tp::test {

inline const std::filesystem::path kResources = std::filesystem::path(TP_SOURCE_DIR) / "resources";

// The day the fixed clock shows: Friday 15 March 2024, 10:00.
Long fixedToday();

class UiSession {
  public:
    // `locale` chooses the translation file as the program would ("fr_FR.UTF-8": French).
    explicit UiSession(std::string_view locale = "en_US.UTF-8");
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    // Adds a user who logs in with `password` at `accessLevel`.
    void addUser(std::string_view name, std::string_view password, Byte accessLevel);

    TempFolder home;
    shell::Settings settings;
    RecordingPrompter prompter;
    shell::FileTranslator translator;
    std::unique_ptr<shell::StandardWarnings> warnings;
    std::unique_ptr<store::Store> store;
    std::unique_ptr<shell::OpenRoutine> opener;
    FixedClock clock;
    std::unique_ptr<shell::Session> session;
};

// Shows the window and waits until it is the application's active window, so that key presses
// reach it.
::testing::AssertionResult showActive(QWidget& window);
// Types the text into the focused widget, one key at a time.
void typeText(const QString& text);
// Presses one key in the focused widget.
void pressKey(int key);
// Runs `steps` on the next modal dialog that opens over the current one, from inside its event
// loop once it is the active window. A dialog the steps leave open is a failure and is closed, so
// a broken step never leaves the test waiting on a window.
void onNextModal(std::function<void(QDialog&)> steps);

// Logs in through the program's own log-in window over the frame, typing name, Tab, password and
// Enter as a person would, and shows the frame logged in. Fails the test when the log-in is not
// accepted.
void logIn(shell::ui::MainFrame& frame, shell::Session& session, const QString& name,
           const QString& password);
// The same for the first user of a new installation.
void logInFirstUser(shell::ui::MainFrame& frame, shell::Session& session);
// The list window the frame shows in front (or its only one); null when there is none.
views::ui::ListWindow* activeList(shell::ui::MainFrame& frame);
// The texts of one column of a list window's page, top to bottom.
std::vector<std::string> columnOf(const views::ui::ListWindow& list, int column = 0);

}  // namespace tp::test
