// The English texts of the main frame's menus, items and toolbar tips. Each text is also the name
// by which a window connects its handler to the frame (MainFrame::connectAction), so the double
// blanks of "Add/Edit  Users" and "Unseen  Assignments" are part of the name. Toolbar buttons that
// act as a menu item share that item's action; the two that differ from their menu item ("Look
// Forward (Person)", "History (Person)") are actions of their own, named by their tips. The
// navigation toolbar's buttons are named by their tips too.
#pragma once

#include <string_view>

namespace tp::shell::ui::frame {

// translated-texts begin
inline constexpr std::string_view kTitle = "TASKPILOT Multi-User";

// Menus and submenus.
inline constexpr std::string_view kFileMenu = "File";
inline constexpr std::string_view kUsersMenu = "Users";
inline constexpr std::string_view kAssignmentsMenu = "Assignments";
inline constexpr std::string_view kPeopleMenu = "People";
inline constexpr std::string_view kAddressBookMenu = "Print Address Book";
inline constexpr std::string_view kLookForwardMenu = "Look Forward";
inline constexpr std::string_view kHistoryMenu = "History";
inline constexpr std::string_view kHelpMenu = "Help";

// Items.
inline constexpr std::string_view kSystemPreferences = "System Preferences";
inline constexpr std::string_view kAddEditUsers = "Add/Edit  Users";
inline constexpr std::string_view kUserGroups = "User Groups";
inline constexpr std::string_view kUserPreferences = "User Preferences";
inline constexpr std::string_view kChangePassword = "Change Password";
inline constexpr std::string_view kPrintSetup = "Print Setup";
inline constexpr std::string_view kExportToDBase = "Export to dBase";
inline constexpr std::string_view kExportToCsv = "Export to CSV";
inline constexpr std::string_view kExportToCalendar = "Export to Calendar (iCalendar)";
inline constexpr std::string_view kCheckDataFiles = "Check Data Files";
inline constexpr std::string_view kOwnerPassword = "Owner Password";
inline constexpr std::string_view kExit = "Exit";
inline constexpr std::string_view kAssignmentsDueNow = "Assignments Due Now";
inline constexpr std::string_view kCurrentReminders = "Current Reminders";
inline constexpr std::string_view kUnseenAssignments = "Unseen  Assignments";
inline constexpr std::string_view kAddAssignmentPerson = "Add Assignment (1 Person)";
inline constexpr std::string_view kAddAssignmentGroup = "Add Assignment (Group)";
inline constexpr std::string_view kDeleteAnAssignment = "Delete An Assignment";
inline constexpr std::string_view kDeleteByDate = "Delete by Batch (Date)";
inline constexpr std::string_view kDeleteByPerson = "Delete by Batch (Person)";
inline constexpr std::string_view kAddPerson = "Add Person";
inline constexpr std::string_view kBrowsePeople = "Browse People";
inline constexpr std::string_view kAnniversaryDates = "Anniversary Dates";
inline constexpr std::string_view kGroupLists = "Group Lists";
inline constexpr std::string_view kByShortName = "By Short Name";
inline constexpr std::string_view kByLastName = "By Last Name";
inline constexpr std::string_view kLookForwardGeneral = "Look Forward General";
inline constexpr std::string_view kLookForwardPerson = "Look Forward Person";
inline constexpr std::string_view kLookForwardGroup = "Look Forward Group";
inline constexpr std::string_view kHistoryGeneral = "History General";
inline constexpr std::string_view kHistoryPerson = "History Person";
inline constexpr std::string_view kHistoryGroup = "History Group";
inline constexpr std::string_view kHelpContents = "Contents";
inline constexpr std::string_view kHelpSearch = "Search for Help On...";
inline constexpr std::string_view kHowToUseHelp = "How to Use Help";
inline constexpr std::string_view kAbout = "About TASKPILOT";

// Commands on the menu bar itself.
inline constexpr std::string_view kProjects = "Project";
inline constexpr std::string_view kReports = "Reports";

// Toolbar tips, left to right.
inline constexpr std::string_view kTipAddAssignment = "Add new assignment";
inline constexpr std::string_view kTipDueNow = "View assignments due now";
inline constexpr std::string_view kTipReminders = "View current reminders";
inline constexpr std::string_view kTipAddPerson = "Add new person";
inline constexpr std::string_view kTipBrowsePeople = "Browse people";
inline constexpr std::string_view kTipLookForwardGeneral = "Look Forward (General)";
inline constexpr std::string_view kTipLookForwardPerson = "Look Forward (Person)";
inline constexpr std::string_view kTipHistoryGeneral = "History (General)";
inline constexpr std::string_view kTipHistoryPerson = "History (Person)";

// Navigation toolbar tips, left to right. The active list window works through these buttons.
inline constexpr std::string_view kTipLastPage = "Go to the Last Page";
inline constexpr std::string_view kTipFirstPage = "Go to the First Page";
inline constexpr std::string_view kTipNextPage = "Go to the Next Page";
inline constexpr std::string_view kTipPriorPage = "Go to the Prior Page";
inline constexpr std::string_view kTipNextRecord = "Go to the Next Record";
inline constexpr std::string_view kTipPriorRecord = "Go to the Prior Record";
inline constexpr std::string_view kTipInsertRecord = "Insert a new Record";
inline constexpr std::string_view kTipChangeRecord = "Change the Record";
inline constexpr std::string_view kTipDeleteRecord = "Delete the Record";
inline constexpr std::string_view kTipHelp = "Help";
// translated-texts end

}  // namespace tp::shell::ui::frame
