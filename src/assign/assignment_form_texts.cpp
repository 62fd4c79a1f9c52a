// The window's texts, each written once as the English key the translation files look up.
#include "assign/assignment_form_texts.h"

namespace tp::assign {

// Builds the texts by passing each English key through `tr` once and returns them by value, so a
// change of language needs a fresh call rather than an update of an existing FormTexts. Each key
// must match its entry in the translation files exactly, case and punctuation included.
FormTexts translateFormTexts(const Translator& tr) {
    FormTexts t;
    t.title = tr.translate("Assignment Information");

    // Each tab caption is paired with a tip of its own; both are separate keys, so a translation
    // may shorten the caption without touching the tip.
    t.generalTab = tr.translate("General");
    t.commentsTab = tr.translate("Comments");
    t.commentsTabTip = tr.translate("General comments by assigning user");
    t.logTab = tr.translate("Log");
    t.logTabTip = tr.translate("Activity log");
    t.projectsTab = tr.translate("Projects");
    t.projectsTabTip = tr.translate("Projects this assignment is part of");
    t.remindersTab = tr.translate("Reminders");
    t.remindersTabTip = tr.translate("Reminders for this assignment");
    t.assigneeTab = tr.translate("Assignee");
    t.assigneeTabTip = tr.translate("Comments by assigned user");
    t.confidentialTab = tr.translate("Confidential");
    t.confidentialTabTip = tr.translate("Confidential comments for assigning user");

    // The trailing colon belongs to the key, so "Assignment:" and a bare "Assignment" would be
    // looked up as two different texts.
    t.nameLabel = tr.translate("Assignment:");
    t.nameTip = tr.translate("Label/name for assignment");
    t.personLabel = tr.translate("Person:");
    t.personTip = tr.translate("Person Assigned");
    // Even the "..." button text goes through the translator, so a translation file may replace
    // it.
    t.choosePerson = tr.translate("...");
    t.assigneeConclude = tr.translate("Assignee can conclude");
    t.priorityLabel = tr.translate("Priority:");
    t.priorityTip = tr.translate("Importance of assignment");
    t.secondary = tr.translate("Secondary");
    t.secondaryTip = tr.translate("Secondary assignment");
    t.dueLabel = tr.translate("Due:");
    t.dueTip = tr.translate("Date the assignment is due");
    t.calendar = tr.translate("Cal");
    t.calendarTip = tr.translate("Pop up calendar");
    t.repeating = tr.translate("Repeating");
    t.repeatingTip = tr.translate("Make assignment repeat regularly");
    t.repeatTip = tr.translate("When assignment is repeated");
    t.assignedLabel = tr.translate("Assigned:");
    t.assignedTip = tr.translate("Date assignment given");
    t.concludedLabel = tr.translate("Concluded:");
    t.concludedTip = tr.translate("Date assignment was concluded");
    t.previousDueLabel = tr.translate("Previous Due:");
    t.previousDueTip = tr.translate("Previous due date");
    t.ownerLabel = tr.translate("By:");
    t.ownerTip = tr.translate("User who owns this assignment");

    t.generalMemoTip = tr.translate("General comments");
    // The Log memo reuses the tab's tip instead of a key of its own, so one translation serves
    // both.
    t.logTip = t.logTabTip;
    t.assignMemoTip = tr.translate("Assignee notes");
    t.confMemoTip = tr.translate("Confidential comments");

    t.projectNameColumn = tr.translate("Project Name");
    t.assignNumberColumn = tr.translate("Assign Number");
    t.addToProject = tr.translate("Add to a Project");
    t.deleteFromProject = tr.translate("Delete from Project");

    t.dateColumn = tr.translate("Date");
    t.noteColumn = tr.translate("Note");
    // The ampersand is part of the key the translation files look up, so each translation carries
    // its own marked letter.
    t.insertReminder = tr.translate("&Insert");
    t.changeReminder = tr.translate("&Change");
    t.deleteReminder = tr.translate("&Delete");

    t.ok = tr.translate("OK");
    t.cancel = tr.translate("Cancel");
    t.help = tr.translate("Help");
    t.duplicate = tr.translate("Duplicate");
    t.duplicateTip = tr.translate("Give same assignment to another person");
    t.print = tr.translate("Print");
    t.printTip = tr.translate("Print the assignment information");
    t.textFile = tr.translate("Text File");
    t.textFileTip = tr.translate("Put assignment information in an ASCII file");
    t.conclude = tr.translate("Conclude");
    t.concludeTip = tr.translate("Conclude assignment");
    // Any FormTexts member not assigned above keeps whatever value FormTexts gives it by default.
    return t;
}

}  // namespace tp::assign
