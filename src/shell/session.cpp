// The Session's few behaviours: building the conversion-file setting, translating the status texts
// and binding the program-wide names for filters.
#include "shell/session.h"

namespace tp::shell {

// conversionFile is built in the initializer list, so the body can pass it straight to the open
// routine.
Session::Session(const SessionServices& services, const std::filesystem::path& programFolder)
    : store(services.store),
      translator(services.translator),
      prompter(services.prompter),
      warnings(services.warnings),
      opener(services.opener),
      settings(services.settings),
      clock(services.clock),
      conversionFile("/TCF=" + (programFolder / kConversionFileName).string()) {
    opener.setConversionFile(conversionFile);
    translateStatusTexts();
}

void Session::translateStatusTexts() {
    statusTexts.added = translator.translate("Record will be Added");
    statusTexts.changed = translator.translate("Record will be Changed");
    statusTexts.deleted = translator.translate("Record will be Deleted");
}

store::FilterBindings Session::filterBindings() const {
    store::FilterBindings b;
    b.set("GlobalUser", GlobalUser);
    // Cast to std::int64_t so the access level is bound as a number, e.g. 2 for a System
    // Administrator.
    b.set("GlobalUserAccess", static_cast<std::int64_t>(GlobalUserAccess));
    // Today is read from the clock on each call, so bindings built after midnight give the new
    // day.
    b.today = today();
    return b;
}

std::optional<Long> Session::lookUpDate(const std::function<std::optional<Long>()>& runCalendar) {
    // Cleared first so a cancelled calendar leaves 0 instead of a date from an earlier look-up.
    reportOptions.CalendarDate = 0;
    std::optional<Long> date = runCalendar();
    if (date) reportOptions.CalendarDate = *date;
    return date;
}

}  // namespace tp::shell
