// "Export to Calendar (iCalendar)": the logged-in user's open assignments (given to him, by him,
// or both, as he chooses; users:: decides which are his) with their reminders and projects, written
// to one .ics file that replaces its name only when it is complete. The data folder's identity,
// the right-hand side of every UID, is a random name kept in the data file itself, so every
// station and every later export names the same assignment the same way, wherever the share is
// mounted. Presenter only: the Qt view binds the three choices and OK.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/calendar_file.h"
#include "shell/file_chooser.h"
#include "shell/session.h"
#include "users/access.h"

namespace tp::exporting {

// The installation value holding the data folder's identity.
inline constexpr std::string_view kCalendarIdentityValue = "CalendarIdentity";

// The data folder's identity: read, or made and kept on first use (in one write transaction, so
// two stations making it at once agree on the one that was stored first).
store::Error dataFolderIdentity(store::Store& store, std::string& identity);

// The user's open assignments of the kind chosen, in due date order, each with its reminders (in
// reminder number order) and the names of its projects. The tables must be open.
store::Error readCalendarEntries(shell::Session& session, users::OwnAssignments which,
                                 std::vector<CalendarEntry>& out);

struct CalendarChoice {
    users::OwnAssignments assignments = users::OwnAssignments::Both;
    CalendarLayout layout;
};

class CalendarExportWindow {
  public:
    // `texts` (the languages a stored repeat rule may be written in) must outlive the window.
    CalendarExportWindow(shell::Session& session, shell::FileChooser& files,
                         const assign::RuleTexts& texts);

    CalendarChoice choice;

    // OK: asks for the file, reads and writes it, then tells what was written (or why nothing
    // was). False when the user cancelled the file question: the window stays open.
    bool ok();
    // Shown around the reading and writing.
    std::function<void(bool busy)> busy;

    std::string title() const;                         // "Export to Calendar (iCalendar)"
    std::string text(std::string_view english) const;  // a label of the window, translated
    // What the last ok() told the user.
    const std::string& lastMessage() const { return message_; }
    static constexpr std::string_view kHelpKey = "~Export_Calendar_Window";

  private:
    enum class Written { Done, Failed, Ended };
    Written write(const std::filesystem::path& file, std::string& problem);

    shell::Session& session_;
    shell::FileChooser& files_;
    const assign::RuleTexts& texts_;
    std::string message_;
    int written_ = 0;
    int left_ = 0;
};

// The window's English texts, for the view.
namespace calendar_texts {
// translated-texts begin
inline constexpr std::string_view kTitle = "Export to Calendar (iCalendar)";
inline constexpr std::string_view kAssignments = "Assignments";
inline constexpr std::string_view kGivenTo = "Given to me";
inline constexpr std::string_view kGivenBy = "Given by me";
inline constexpr std::string_view kBoth = "Given to me or by me";
inline constexpr std::string_view kWriteAs = "Write each assignment as";
inline constexpr std::string_view kTask = "Task (to-do)";
inline constexpr std::string_view kEvent = "All-day event";
inline constexpr std::string_view kRemindersAs = "Write each reminder as";
inline constexpr std::string_view kAlarm = "Alarm of its assignment";
inline constexpr std::string_view kOwnEvent = "All-day event of its own";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kHelp = "Help";
// translated-texts end
}  // namespace calendar_texts

}  // namespace tp::exporting
