// Every text the "Assignment Information" window shows, translated once when the window opens:
// captions, prompts, tips, column titles and button texts. The view only places them; the
// presenter's tests can read them in any language.
#pragma once

#include <string>

#include "store/translator.h"

namespace tp::assign {

struct FormTexts {
    std::string title;

    // Tabs and their tips (the General tab has none).
    std::string generalTab;
    std::string commentsTab, commentsTabTip;
    std::string logTab, logTabTip;
    std::string projectsTab, projectsTabTip;
    std::string remindersTab, remindersTabTip;
    std::string assigneeTab, assigneeTabTip;
    std::string confidentialTab, confidentialTabTip;

    // General tab: prompts and tips.
    std::string nameLabel, nameTip;
    std::string personLabel, personTip;
    std::string choosePerson;
    std::string assigneeConclude;
    std::string priorityLabel, priorityTip;
    std::string secondary, secondaryTip;
    std::string dueLabel, dueTip;
    std::string calendar, calendarTip;
    std::string repeating, repeatingTip;
    std::string repeatTip;
    std::string assignedLabel, assignedTip;
    std::string concludedLabel, concludedTip;
    std::string previousDueLabel, previousDueTip;
    std::string ownerLabel, ownerTip;

    // Memo tips.
    std::string generalMemoTip, logTip, assignMemoTip, confMemoTip;

    // Projects tab.
    std::string projectNameColumn, assignNumberColumn;
    std::string addToProject, deleteFromProject;

    // Reminders tab.
    std::string dateColumn, noteColumn;
    std::string insertReminder, changeReminder, deleteReminder;

    // Buttons of the window.
    std::string ok, cancel, help;
    std::string duplicate, duplicateTip;
    std::string print, printTip;
    std::string textFile, textFileTip;
    std::string conclude, concludeTip;
};

FormTexts translateFormTexts(const Translator& tr);

}  // namespace tp::assign
