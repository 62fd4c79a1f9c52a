// The definitions of the reports over assignments and reminders. Each keeps the context it was
// made from alive for as long as its run lasts.
#pragma once

#include <memory>

#include "reports/catalogue.h"

namespace tp::reports {

// "Assignments Due Now or Earlier": sets EndDate to today.
ReportDefinition assignmentsDue(std::shared_ptr<ReportContext> context, bool summary);
// "Current Reminders For" today: sets StartDate 0 and EndDate today.
ReportDefinition currentReminders(std::shared_ptr<ReportContext> context);
// "Assignment Details" of the assignment numbered context.assignNumber.
ReportDefinition assignmentDetails(std::shared_ptr<ReportContext> context);

// "Person Information" of the person numbered context.personNumber.
ReportDefinition personInformation(std::shared_ptr<ReportContext> context);
// "TASKPILOT Address Book" by short name or by last name.
ReportDefinition addressBook(std::shared_ptr<ReportContext> context, bool byShortName);

}  // namespace tp::reports
