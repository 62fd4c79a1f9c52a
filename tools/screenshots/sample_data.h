// The sample records the window pictures show: people, assignments, reminders and unseen
// assignments of the user who logs in, colleagues for user administration, a project and group list
// for the reports, projects and anniversaries for their windows. They are added through the store,
// so the pictures show records as the program keeps them; every date follows the fixed day kToday.
#pragma once

#include <string>

#include "store/dates.h"
#include "store/store.h"

namespace tp::screenshots {

// Tuesday 10 June 2025, 10:00.
inline const Long kToday = dayNumber(2025, 6, 10);
inline constexpr Long kNow = 10 * kHundredthsPerHour;
// The user who logs in: a System Administrator of the office, not the installation's first user.
inline const std::string kUser = "MWALKER";
// The short name of the first sample person (pictured in the person form).
extern const char* const kFirstPerson;

// Each adder returns false after writing its first failure to standard error.
// The user's own records, six people, eight assignments, due reminders and two unseen assignments.
bool addSampleData(store::Store& store);
// Two colleagues of the user, the rights they share with her and a user group, for the user
// administration's windows.
bool addColleagues(store::Store& store);
// A project over the first three assignments and a group list of two people, for the project and
// group list reports.
bool addReportSamples(store::Store& store);
// Projects of each type beside the report's one, and anniversaries over the coming weeks, for
// Browse Projects and Upcoming Anniversaries.
bool addProjectSamples(store::Store& store);

}  // namespace tp::screenshots
