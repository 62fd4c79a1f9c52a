// Nested windows open over whatever window is active (a form opened from a form stays on top of
// it); list windows started from the frame run beside it in the MDI area.
#include "app/ui/desktop_windows.h"

#include <QApplication>

#include "assign/ui/assignment_form_dialog.h"
#include "assign/ui/delete_dialogs.h"
#include "assign/ui/group_assignment_dialog.h"
#include "assign/ui/reminder_dialog.h"
#include "assign/ui/repeat_dialog.h"
#include "export/ui/calendar_dialog.h"
#include "export/ui/export_dialog.h"
#include "people/group_lists.h"
#include "people/people_list.h"
#include "people/people_multiple.h"
#include "people/ui/anniversary_dialog.h"
#include "people/ui/desktop_dialler.h"
#include "people/ui/group_list_dialog.h"
#include "people/ui/limited_users_dialog.h"
#include "people/ui/person_form_dialog.h"
#include "people/ui/upcoming_anniversaries_dialog.h"
#include "projects/project_list.h"
#include "projects/project_windows.h"
#include "projects/ui/project_dialogs.h"
#include "reports/ui/report_runner.h"
#include "reports/ui/selection_dialog.h"
#include "shell/file_damage.h"
#include "shell/ui/calendar_dialog.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/qt_text.h"
#include "users/preferences_form.h"
#include "users/ui/owner_password_dialog.h"
#include "users/ui/preferences_dialogs.h"
#include "users/ui/user_dialogs.h"
#include "users/user_lists.h"
#include "views/current_reminders.h"
#include "views/ui/assignment_view_window.h"
#include "views/ui/due_now_window.h"
#include "views/ui/list_window.h"
#include "views/unseen.h"

namespace tp::app::ui {

namespace {

using shell::RequestedAction;
using shell::Session;
using shell::WindowId;
using shell::WindowOutcome;
using shell::WindowRequest;
using shell::WindowResult;
namespace frame = shell::ui::frame;

// The window a modal window opens over: the active one, else the frame.
QWidget* ownerWindow(QWidget& frame) {
    // A modal widget is preferred to the active window, so a form opened from a modal form is
    // owned by that form and stays above it. Failing both, for example when the application has no
    // focus, the frame is the owner.
    QWidget* active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    return active ? active : &frame;
}

// This gives a day as long-date text in a std::string. It is passed as a plain function to the
// project form, the look-forward windows and the history windows, which is why it is a free
// function here and not a member.
std::string longDate(Long day) {
    return shell::ui::toStdString(shell::ui::longDateText(day));
}

}  // namespace

// Parts holds what every registered window needs. The session and the frame are references, so
// both must outlive DesktopWindows. The table and the dialler are owned here. Parts lives behind a
// unique_ptr, so its address never changes while lambdas keep `this` or `&p`.
struct DesktopWindows::Parts {
    Parts(Session& s, shell::ui::MainFrame& f, assign::RuleTexts texts)
        : session(s), frame(f), ruleTexts(std::move(texts)) {}

    Session& session;
    shell::ui::MainFrame& frame;
    assign::RuleTexts ruleTexts;
    // The window table is filled once by registerWindows. It is handed out through windows() and
    // passed to each window so that window can open nested ones.
    shell::WindowTable table;
    // A single dialler is shared by the person form and the three people lists registered below.
    people::ui::DesktopDialler dialler;

    void registerWindows();
};

void DesktopWindows::Parts::registerWindows() {
    // The owner is looked up each time the window runs, not when it is registered. So a person
    // form asked for from inside the assignment form gets that form as its parent, while the same
    // form opened from a frame item gets the frame.
    auto modal = [this](WindowId id, auto run) {
        // The stored function keeps only `this` and its own copy of `run`. The request passes
        // straight through, and the owner is the one extra argument added.
        table.set(id, [this, run](Session& s, const WindowRequest& request) -> WindowOutcome {
            return run(s, request, ownerWindow(frame));
        });
    };
    modal(WindowId::PersonForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return people::ui::runPersonForm(s, r, table, dialler, parent);
    });
    modal(WindowId::AnniversaryForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return people::ui::runAnniversaryForm(s, r, table, parent);
    });
    // The request is ignored here. The subject whose users are shown is taken from the session
    // with people::limitedSubject, with Person as the kind. ProjectUsers below does the same with
    // Project.
    modal(WindowId::UsersForLimitedPerson,
          [this](Session& s, const WindowRequest&, QWidget* parent) {
              return people::ui::runLimitedUsers(
                  s, table, people::limitedSubject(s, people::LimitedKind::Person), parent);
          });
    modal(WindowId::AssignmentProjectList,
          [this](Session& s, const WindowRequest&, QWidget* parent) {
              return projects::ui::runAssignmentProjectList(s, table, parent);
          });
    modal(WindowId::ProjectUsers, [this](Session& s, const WindowRequest&, QWidget* parent) {
        return people::ui::runLimitedUsers(
            s, table, people::limitedSubject(s, people::LimitedKind::Project), parent);
    });
    // These three people lists differ only in their kind. The loop registers one window per pair,
    // and each lambda captures its kind by value, so each window keeps its own kind after the loop
    // ends.
    const std::pair<WindowId, people::PeopleListKind> lists[] = {
        {WindowId::PeopleEdit, people::PeopleListKind::Edit},
        {WindowId::PeopleAssignable, people::PeopleListKind::Assignable},
        {WindowId::PeopleViewable, people::PeopleListKind::Viewable},
    };
    for (const auto& [id, kind] : lists)
        modal(id, [this, kind](Session& s, const WindowRequest& r, QWidget* parent) {
            return views::ui::runListDialog(people::makePeopleList(kind, s, table, dialler, r),
                                            parent);
        });
    // The form gets AssignmentReport as the report it may print. The form enables Print only while
    // that id is available in the table, and it is registered below with the report windows.
    modal(WindowId::AssignmentForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return assign::ui::runAssignmentForm(s, r, table, parent,
                                             {WindowId::AssignmentReport, ruleTexts});
    });
    modal(WindowId::RepeatRules, [this](Session& s, const WindowRequest&, QWidget* parent) {
        return assign::ui::runRepeatDialog(s, ruleTexts, parent);
    });
    modal(WindowId::ReminderForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return assign::ui::runReminderForm(s, r, table, parent);
    });
    modal(WindowId::ProjectList, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return views::ui::runListDialog(projects::makeProjectList(s, table, r), parent);
    });
    modal(WindowId::ProjectForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        // The project form gets the table, the rule texts and the long-date function together in
        // one bundle.
        return projects::ui::runProjectForm(s, r, {table, ruleTexts, longDate}, parent);
    });
    modal(WindowId::ProjectNotes, [](Session& s, const WindowRequest&, QWidget* parent) {
        return projects::ui::runProjectNotes(s, parent);
    });
    // This window takes no owner. Its run function is given only the session, the table and the
    // request, and the parent argument is dropped.
    modal(WindowId::AssignmentProjects, [this](Session& s, const WindowRequest& r, QWidget*) {
        return projects::runAssignmentProjects(s, table, r);
    });
    modal(WindowId::GroupLists, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return views::ui::runListDialog(people::makeGroupListsList(s, table, r), parent);
    });
    modal(WindowId::GroupListForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return people::ui::runGroupListForm(s, r, table, parent);
    });
    modal(WindowId::PeopleMultipleSelect,
          [this](Session& s, const WindowRequest&, QWidget* parent) {
              return views::ui::runListDialog(people::makePeopleMultipleList(s, table), parent);
          });
    modal(WindowId::LookForwardSelect, [this](Session& s, const WindowRequest&, QWidget* parent) {
        return views::ui::runLookForwardSelect(s, table, ruleTexts, longDate, parent);
    });
    modal(WindowId::UserPreferences, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return users::ui::runPreferencesForm(s, r, table, parent);
    });
    modal(WindowId::SystemSettings, [](Session& s, const WindowRequest& r, QWidget* parent) {
        return users::ui::runSystemSettingsForm(s, r, parent);
    });
    modal(WindowId::UserForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return users::ui::runUserForm(s, r, table, parent);
    });
    modal(WindowId::UserGroupForm, [this](Session& s, const WindowRequest& r, QWidget* parent) {
        return users::ui::runUserGroupForm(s, r, table, parent);
    });
    modal(WindowId::UserSelection, [this](Session& s, const WindowRequest&, QWidget* parent) {
        return views::ui::runListDialog(users::makeUserSelection(s, table), parent);
    });
    modal(WindowId::UserGroupSelection,
          [this](Session& s, const WindowRequest& r, QWidget* parent) {
              return views::ui::runListDialog(users::makeUserGroupsList(s, table, r), parent);
          });
    // Reports print with the options their caller left in the session's report options.
    const std::pair<WindowId, std::function<reports::ReportKind(const Session&)>> reportWindows[] =
        {
            {WindowId::AssignmentsDueReport,
             [](const Session& s) {
                 // A SummaryFormat of 1 gives the summary report, and any other value gives the
                 // full one. Because kind(s) is called only when the window runs, the option the
                 // caller set just before opening it is the one that counts.
                 return s.reportOptions.SummaryFormat == 1
                            ? reports::ReportKind::AssignmentsDueSummary
                            : reports::ReportKind::AssignmentsDueFull;
             }},
            {WindowId::CurrentRemindersReport,
             [](const Session&) { return reports::ReportKind::CurrentReminders; }},
            {WindowId::AssignmentReport,
             [](const Session&) { return reports::ReportKind::AssignmentDetails; }},
            {WindowId::PersonReport,
             [](const Session&) { return reports::ReportKind::PersonInformation; }},
            {WindowId::GroupListReport,
             [](const Session&) { return reports::ReportKind::PeopleInGroupList; }},
        };
    // All five report windows share one body. A print that finished counts as Completed, and any
    // other JobEnd counts as Cancelled.
    for (const auto& [id, kind] : reportWindows)
        modal(id, [kind](Session& s, const WindowRequest&, QWidget* parent) {
            return reports::ui::runReportWindow(s, kind(s), parent) == reports::JobEnd::Printed
                       ? WindowResult::Completed
                       : WindowResult::Cancelled;
        });
    // The window is Completed only when the calendar dialog's pick gives a true result, and
    // Cancelled otherwise.
    modal(WindowId::Calendar, [](Session& s, const WindowRequest&, QWidget* parent) {
        return shell::ui::CalendarDialog::pick(s, parent) ? WindowResult::Completed
                                                          : WindowResult::Cancelled;
    });
}

// Parts is built first, and registerWindows then fills its table in the constructor. So the table
// is complete before windows() can hand it out, and before connectFrame can be called.
DesktopWindows::DesktopWindows(Session& session, shell::ui::MainFrame& frame,
                               assign::RuleTexts ruleTexts)
    : parts_(std::make_unique<Parts>(session, frame, std::move(ruleTexts))) {
    parts_->registerWindows();
}

// The destructor is defaulted in this file, where Parts is a complete type, because the unique_ptr
// needs that to delete it.
DesktopWindows::~DesktopWindows() = default;

// This returns the table through the shell::Windows interface, so presenters can open and test
// windows without seeing this class.
shell::Windows& DesktopWindows::windows() {
    return parts_->table;
}

// The frame's items open their windows with a request of their own: a form to insert, a list
// to browse (no request).
void DesktopWindows::connectFrame() {
    // Every frame item below captures p by reference. This holds only while this DesktopWindows
    // lives, which is why the frame must not outlive it with these actions connected.
    Parts& p = *parts_;
    shell::ui::MainFrame& f = p.frame;
    f.connectAction(frame::kAddPerson, [&p] {
        // The Person buffer is cleared before the Insert, so the form does not start from whatever
        // record the buffer held before.
        p.session.buffers.of<Person>().clear();
        p.table.run(WindowId::PersonForm, p.session, {RequestedAction::Insert});
    });
    // List windows from the frame are shown with showListWindow in the frame. Each one gets an
    // empty request, unlike the modal lists, which get the caller's request.
    f.connectAction(frame::kBrowsePeople, [&p] {
        views::ui::showListWindow(
            p.frame, people::makePeopleList(people::PeopleListKind::Edit, p.session, p.table,
                                            p.dialler, {}));
    });
    f.connectAction(frame::kGroupLists, [&p] {
        views::ui::showListWindow(p.frame, people::makeGroupListsList(p.session, p.table, {}));
    });
    using views::ViewScope;
    // Two items open the same Person scope, the menu entry and its tip item. Each is connected
    // separately with the scope captured by value.
    const std::pair<std::string_view, ViewScope> lookForward[] = {
        {frame::kLookForwardGeneral, ViewScope::General},
        {frame::kLookForwardPerson, ViewScope::Person},
        {frame::kTipLookForwardPerson, ViewScope::Person},
        {frame::kLookForwardGroup, ViewScope::Group},
    };
    for (const auto& [item, scope] : lookForward)
        f.connectAction(item, [&p, scope] {
            views::ui::showLookForwardWindow(p.frame, p.session, p.table, p.ruleTexts, longDate,
                                             scope);
        });
    const std::pair<std::string_view, ViewScope> history[] = {
        {frame::kHistoryGeneral, ViewScope::General},
        {frame::kHistoryPerson, ViewScope::Person},
        {frame::kTipHistoryPerson, ViewScope::Person},
        {frame::kHistoryGroup, ViewScope::Group},
    };
    for (const auto& [item, scope] : history)
        f.connectAction(item, [&p, scope] {
            views::ui::showHistoryWindow(p.frame, p.session, p.table, p.ruleTexts, longDate, scope);
        });
    f.connectAction(frame::kAddAssignmentPerson, [&p] {
        // openInsert keeps any Person already in the buffer as a primed field. Clearing the buffer
        // here ensures a frame-started assignment gets the preferences' default person and not a
        // leftover one.
        p.session.buffers.of<Assignment>().clear();
        p.table.run(WindowId::AssignmentForm, p.session, {RequestedAction::Insert});
    });
    f.connectAction(frame::kAddAssignmentGroup, [&p] {
        // The group assignment form is not in the table. It runs directly over the current owner
        // window.
        assign::ui::runGroupAssignmentForm(p.session, p.table, ownerWindow(p.frame));
    });
    f.connectAction(frame::kAssignmentsDueNow, [&p] {
        views::ui::showDueNowWindow(p.frame, p.session, p.table, p.ruleTexts, longDate);
    });
    f.connectAction(frame::kCurrentReminders, [&p] {
        views::ui::showListWindow(p.frame, views::makeCurrentRemindersList(p.session, p.table));
    });
    f.connectAction(frame::kAddEditUsers, [&p] {
        views::ui::showListWindow(p.frame, users::makeUsersList(p.session, p.table, {}));
    });
    f.connectAction(frame::kUserGroups, [&p] {
        views::ui::showListWindow(p.frame, users::makeUserGroupsList(p.session, p.table, {}));
    });
    f.connectAction(frame::kUserPreferences,
                    [&p] { users::runUserPreferences(p.session, p.table); });
    f.connectAction(frame::kSystemPreferences, [&p] {
        // System settings are opened through the table as a Change request, so they run modally
        // over the owner like any nested window.
        p.table.run(WindowId::SystemSettings, p.session, {RequestedAction::Change});
    });
    for (const auto& [item, kind] :
         {std::pair{frame::kByShortName, reports::ReportKind::AddressBookByShortName},
          std::pair{frame::kByLastName, reports::ReportKind::AddressBookByLastName}})
        f.connectAction(item, [&p, kind] {
            // The report options are cleared first, so an address book never prints with options
            // left by an earlier report. For example, a SummaryFormat of 1 set for the
            // assignments-due report would otherwise still be there.
            p.session.reportOptions.clear();
            reports::ui::runReportWindow(p.session, kind, &p.frame);
        });
    f.connectAction(frame::kReports,
                    [&p] { reports::ui::runReportSelection(p.session, p.table, &p.frame); });
    f.connectAction(frame::kUnseenAssignments, [&p] {
        views::ui::showListWindow(p.frame, views::makeUnseenList(p.session, p.table));
    });
    for (const auto& [item, format] :
         {std::pair{frame::kExportToDBase, exporting::ExportFormat::DBase},
          std::pair{frame::kExportToCsv, exporting::ExportFormat::Csv}})
        f.connectAction(item, [&p, format] {
            // A folder chooser owned by the frame is made for each export. It lives only for the
            // runExport call that asks it for a folder.
            exporting::ui::QtFolderChooser folders(&p.frame);
            exporting::ui::runExport(p.session, format, folders, &p.frame);
        });
    f.connectAction(frame::kExportToCalendar, [&p] {
        exporting::ui::runCalendarExport(p.session, p.ruleTexts, ownerWindow(p.frame));
    });
    f.connectAction(frame::kCheckDataFiles, [&p] {
        // The check result is declared outside the inner block, so it survives when the busy
        // cursor's scope ends.
        shell::FileCheck check;
        {
            // The busy cursor lasts only through the check. It is restored before the prompt below
            // appears.
            shell::ui::BusyCursor busy;
            check = shell::checkDataFiles(p.session.store, p.session.translator);
        }
        // The result is shown with the item's own translated name as the caption. A set `sound`
        // flag gives the Information icon, and a clear one gives Warning.
        p.session.prompter.show({.caption = p.session.translator.translate(frame::kCheckDataFiles),
                                 .text = check.text,
                                 .icon = check.sound ? Icon::Information : Icon::Warning,
                                 .buttons = kOk,
                                 .defaultButton = kOk});
    });
    // The owner-password dialog runs modally over the frame itself, not over the active window.
    f.connectAction(frame::kOwnerPassword, [&p] {
        users::ui::OwnerPasswordDialog dialog(p.session, &p.frame);
        dialog.exec();
    });
    f.connectAction(frame::kDeleteAnAssignment,
                    [&p] { assign::ui::showDeleteIndividual(p.frame, p.session, p.table); });
    // Both delete runs get an empty request, and both open over the current owner window.
    f.connectAction(frame::kDeleteByDate,
                    [&p] { assign::ui::runDeleteConcluded(p.session, {}, ownerWindow(p.frame)); });
    f.connectAction(frame::kDeleteByPerson, [&p] {
        assign::ui::runDeleteForPerson(p.session, {}, p.table, ownerWindow(p.frame));
    });
    f.connectAction(frame::kProjects, [&p] {
        views::ui::showListWindow(p.frame, projects::makeProjectList(p.session, p.table, {}));
    });
    f.connectAction(frame::kAnniversaryDates, [&p] {
        // Upcoming anniversaries runs modally with an empty request. It gets the table so it can
        // open further windows.
        people::ui::runUpcomingAnniversaries(p.session, {}, p.table, ownerWindow(p.frame));
    });
}

}  // namespace tp::app::ui
