// The reports of the program, each a definition for the one report run: what it reads in which
// order, which records it prints and how one record is laid out. Reports whose windows exist are
// here; each is made from the session's report options at the moment it is started.
#pragma once

#include <functional>
#include <string>

#include "reports/engine.h"
#include "shell/session.h"
#include "users/access.h"

namespace tp::reports {

enum class ReportKind {
    AssignmentsDueSummary,
    AssignmentsDueFull,
    CurrentReminders,
    AssignmentDetails,
    PersonInformation,
    AddressBookByShortName,
    AddressBookByLastName,
    LookForwardGeneral,
    LookForwardPerson,
    LookForwardGroup,
    HistoryGeneral,
    HistoryPerson,
    HistoryGroup,
    ProjectSummary,
    ProjectFull,
    ProjectAll,
    PeopleInGroupList,
};

// A day number in the short date format of the program's locale (never called with 0).
using DateText = std::function<std::string(Long)>;

// What a report is made from. `options` is the session's record: a report that sets an option
// itself (EndDate today) leaves it set there.
struct ReportContext {
    store::Store& store;
    const Translator& tr;
    users::Viewer viewer;
    shell::ReportOptions& options;
    Long today = 0;
    store::FilterBindings bindings;  // GlobalUser, GlobalUserAccess, TODAY()
    DateText shortDate;
    PageSize pageSize = PageSize::a4();  // the printer's page
    Long assignNumber = 0;               // Assignment Details: the assignment printed
    // The person printed (Person Information) or chosen (Look Forward and History of a person).
    Person person;
    GroupList group;  // the group list chosen or printed
    Project project;  // the project chosen
};

// The context of the session's logged-in user, report options and record buffers (the
// assignment, person, group list and project held there are the ones their reports print).
ReportContext reportContext(shell::Session& session, DateText shortDate);

ReportDefinition makeReport(ReportKind kind, ReportContext& context);

}  // namespace tp::reports
