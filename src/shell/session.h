// What one run of the program shares between its windows: the store and the services around it,
// the logged-in user, one record buffer per table, the report options and the texts translated
// once at start. Requests and outcomes of windows are values (window_request.h), never kept here.
// Exactly one Session exists per run; windows take it by reference, so there is no global state
// anywhere.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "shell/settings.h"
#include "store/dates.h"
#include "shell/open_routine.h"
#include "shell/prompter.h"
#include "store/records.h"
#include "store/store.h"
#include "store/translator.h"
#include "shell/warnings.h"

namespace tp::shell {

// One person of the multiple selection of people: what the list shows of him and his number,
// carried whole (any person number fits).
struct SelectedPerson {
    std::string shortName;
    std::string lastName;
    std::string firstName;
    std::string organization;  // its first 20 characters
    Long personNumber = 0;
};

// The program-wide report options. The calendar leaves its date here, forms and lists set the
// flags they print with (each 0 or 1), and the report windows clear the record when they close.
struct ReportOptions {
    Long CalendarDate = 0;
    Long StartDate = 0;
    Long EndDate = 0;
    Byte ListBy = 0;  // list order 1 to 6; 0 before one is chosen
    Byte GenComms = 0;
    Byte ConfComms = 0;
    Byte AssigneeComms = 0;
    Byte SummaryFormat = 0;
    Byte Secondary = 0;
    Byte IncludeDueNow = 0;
    Byte OpenOnly = 0;
    Byte PrintToFile = 0;
    Byte Preview = 0;

    void clear() { *this = {}; }
    bool operator==(const ReportOptions&) const = default;
};

// The current record of one table (memos included) and where it was read from.
template <class T>
struct RecordBuffer {
    T record{};
    store::Stamp stamp;

    void clear() { *this = {}; }
};

// One buffer per table; buffers.of<Assignment>() is the assignment buffer.
class RecordBuffers {
  public:
    template <class T>
    RecordBuffer<T>& of() {
        return std::get<RecordBuffer<T>>(buffers_);
    }
    template <class T>
    const RecordBuffer<T>& of() const {
        return std::get<RecordBuffer<T>>(buffers_);
    }

  private:
    std::tuple<RecordBuffer<Assignment>, RecordBuffer<Reminder>, RecordBuffer<Project>,
               RecordBuffer<ProjAssgn>, RecordBuffer<ProjUser>, RecordBuffer<Person>,
               RecordBuffer<PeoUser>, RecordBuffer<GroupList>, RecordBuffer<GroupPeople>,
               RecordBuffer<Anniversary>, RecordBuffer<User>, RecordBuffer<UserPref>,
               RecordBuffer<UserAssgn>, RecordBuffer<UserView>, RecordBuffer<UserGroup>,
               RecordBuffer<UsGrpUser>, RecordBuffer<SystemPref>>
        buffers_;
};

// The forms' status line texts, translated once at start.
struct RecordStatusTexts {
    std::string added;
    std::string changed;
    std::string deleted;
};

// The services a run works with; they outlive the Session.
struct SessionServices {
    store::Store& store;
    const Translator& translator;
    Prompter& prompter;
    shell::StandardWarnings& warnings;
    shell::OpenRoutine& opener;
    Settings& settings;
    const Clock& clock;
};

inline constexpr std::string_view kConversionFileName = "TASKPILM.TCF";

class Session {
  public:
    // `programFolder` is the folder the program runs from; the conversion-file setting names the
    // conversion file there and is handed to the open routine at once, so that every table
    // opened in this run receives it.
    Session(const SessionServices& services, const std::filesystem::path& programFolder);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    store::Store& store;
    const Translator& translator;
    Prompter& prompter;
    shell::StandardWarnings& warnings;
    shell::OpenRoutine& opener;
    Settings& settings;
    const Clock& clock;

    // The logged-in user (USE:UserName as stored) and access level (2: System Administrator).
    std::string GlobalUser;
    Byte GlobalUserAccess = 0;

    // The users chosen in the multiple selection list of users, in the order chosen.
    std::vector<std::string> selectedUsers;
    // The people tagged in the multiple selection list of people, in the order tagged.
    std::vector<SelectedPerson> selectedPeople;
    ReportOptions reportOptions;
    RecordBuffers buffers;

    // The last 11 characters of the translation file in use; set by whoever chooses the language.
    std::string languageFile;
    RecordStatusTexts statusTexts;
    // "/TCF=" and the full name of the conversion file in the program folder.
    const std::string conversionFile;

    // Runs the look-up calendar the way every caller does: CalendarDate cleared before, the chosen
    // date left in CalendarDate when the window completed.
    std::optional<Long> lookUpDate(const std::function<std::optional<Long>()>& runCalendar);

    // Translates the three record-status texts again (after the language was chosen).
    void translateStatusTexts();
    // Today's day number by the session's clock.
    Long today() const { return tp::today(clock); }
    // The names filters may use besides the table's fields: GlobalUser, GlobalUserAccess and the
    // day TODAY() stands for.
    store::FilterBindings filterBindings() const;
};

}  // namespace tp::shell
