// Making a report from the session: the context is copied into the definition's closures, so a
// run never refers to a context that is gone.
#include "reports/catalogue.h"

#include "reports/definitions.h"

namespace tp::reports {

// The fields are given in the order ReportContext declares them. The store, translator and options
// stay references to the session's own. The person, group list and project records are taken from
// their buffers, and of the assignment only its number is kept.
ReportContext reportContext(shell::Session& session, DateText shortDate) {
    return ReportContext{session.store,
                         session.translator,
                         users::viewerOf(session),
                         session.reportOptions,
                         session.today(),
                         session.filterBindings(),
                         std::move(shortDate),
                         PageSize::a4(),
                         session.buffers.of<Assignment>().record.AssignNumber,
                         session.buffers.of<Person>().record,
                         session.buffers.of<GroupList>().record,
                         session.buffers.of<Project>().record};
}

ReportDefinition makeReport(ReportKind kind, ReportContext& context) {
    // One heap copy of the context is shared by every closure of the definition, so the caller's
    // context may go before the report runs. The options inside it still refer to the session's
    // record.
    auto c = std::make_shared<ReportContext>(context);
    switch (kind) {
        case ReportKind::AssignmentsDueSummary:
            // The summary and full formats of a report share one builder, told apart by its flag.
            return assignmentsDue(c, true);
        case ReportKind::AssignmentsDueFull:
            return assignmentsDue(c, false);
        case ReportKind::CurrentReminders:
            return currentReminders(c);
        case ReportKind::AssignmentDetails:
            return assignmentDetails(c);
        case ReportKind::PersonInformation:
            return personInformation(c);
        case ReportKind::AddressBookByShortName:
            return addressBook(c, true);
        case ReportKind::AddressBookByLastName:
            return addressBook(c, false);
        case ReportKind::LookForwardGeneral:
            return lookForward(c, Scope::General);
        case ReportKind::LookForwardPerson:
            return lookForward(c, Scope::Person);
        case ReportKind::LookForwardGroup:
            return lookForward(c, Scope::Group);
        case ReportKind::HistoryGeneral:
            return history(c, Scope::General);
        case ReportKind::HistoryPerson:
            return history(c, Scope::Person);
        case ReportKind::HistoryGroup:
            return history(c, Scope::Group);
        case ReportKind::ProjectSummary:
            return project(c, true);
        case ReportKind::ProjectFull:
            return project(c, false);
        case ReportKind::ProjectAll:
            return allProjects(c);
        case ReportKind::PeopleInGroupList:
            return groupMembers(c);
    }
    // A value outside the enumeration gets an empty definition.
    return {};
}

}  // namespace tp::reports
