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

// "Person Information" of the person numbered context.person.
ReportDefinition personInformation(std::shared_ptr<ReportContext> context);
// "TASKPILOT Address Book" by short name or by last name.
ReportDefinition addressBook(std::shared_ptr<ReportContext> context, bool byShortName);
// "People in Group List:" of the group list in context.group.
ReportDefinition groupMembers(std::shared_ptr<ReportContext> context);

// Whose assignments a Look Forward or History report prints: everybody's the user may see, the
// person in context.person, or the members of the group list in context.group.
enum class Scope { General, Person, Group };
// "General Look Forward To" / "Look Forward To" EndDate: open assignments due by then.
ReportDefinition lookForward(std::shared_ptr<ReportContext> context, Scope scope);
// "General History From" / "History From" StartDate "To" EndDate: assignments of the period.
ReportDefinition history(std::shared_ptr<ReportContext> context, Scope scope);

// "Assignments For" the project in context.project, in summary or in full with its notes.
ReportDefinition project(std::shared_ptr<ReportContext> context, bool summary);
// "Assignments of All Accessible Projects", grouped by project.
ReportDefinition allProjects(std::shared_ptr<ReportContext> context);

}  // namespace tp::reports
