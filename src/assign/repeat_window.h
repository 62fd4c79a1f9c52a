// The "Repeat Assignment" window without its widgets: the chosen type, which of the three groups
// (weekday check boxes, occurrence and weekday, number) is shown for it, the labels, and OK, which
// writes the six repeat fields into the session's ASSIGNMENT buffer. Nothing is written to the
// table. "Stop Repeating" changes ASS:CloseDate in the buffer the moment it is ticked or cleared;
// opening the window leaves the close date alone, so a concluded assignment keeps its date.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "assign/repeat.h"
#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::assign {

enum class RepeatFocus { Type, Number, Ok };

// The window's texts, translated once when it opens.
struct RepeatWindowTexts {
    std::string title;                                    // "Repeat Assignment"
    std::string typeGroup;                                // "Type of Repeat"
    std::array<std::string, kRepeatTypeCount> typeNames;  // by option number - 1
    std::array<std::string, kRepeatTypeCount> typeTips;
    std::string weekdayGroup;                                   // "Weekday"
    std::array<std::string, 7> dayNames;                        // by weekday, [0] Sunday
    std::array<std::string, 7> dayTips;                         // "Repeat every Sunday" ...
    std::string occurrenceGroup;                                // "Occurrence"
    std::array<std::string, kOccurrenceCount> occurrenceNames;  // "1st" ... "Last"
    std::string ofMonth;                                        // "of Month"
    std::string repeatPrompt;                                   // "Repeat"
    std::string numberTip;                                      // "Number of days, weeks or months"
    std::string stopRepeating;                                  // "Stop Repeating"
    std::string stopTip;
    std::string ok;
    std::string cancel;
    std::string help;
};

class RepeatWindow {
  public:
    static constexpr const char* kHelpKey = "~Repeat_Assignment_Window";

    // Opens on the assignment in the session's ASSIGNMENT buffer. `texts` are the languages the
    // stored occurrence and weekday name may be written in.
    RepeatWindow(shell::Session& session, const RuleTexts& texts);

    const RepeatWindowTexts& texts() const { return texts_; }

    // ---- What the window shows ----
    // The chosen type; none when the stored type is none of the nine and no other was chosen.
    std::optional<RepeatType> type() const { return type_; }
    bool weekdaysShown() const { return type_ == RepeatType::SetWeekdays; }
    bool occurrenceShown() const { return type_ == RepeatType::SpecificWeekday; }
    bool numberShown() const { return type_ && isCountingType(*type_); }
    // "Day(s)", "Week(s)" or "Month(s)", and "after last Due Date" or "after last concluded";
    // empty unless a counting type is chosen.
    std::string unitLabel() const;
    std::string afterLabel() const;
    int number() const { return number_; }
    std::optional<Occurrence> occurrence() const { return occurrence_; }
    std::optional<int> weekday() const { return weekday_; }  // 0 Sunday ... 6 Saturday
    bool dayTicked(int weekday) const;                       // the "Set Weekdays" check boxes
    bool stopRepeating() const { return stopRepeating_; }
    RepeatFocus focus() const { return focus_; }
    shell::WindowResult result() const { return run_.result(); }

    // ---- What the user does ----
    // Shows the type's group and presets it from the buffer: the occurrence from
    // ASS:WeekInMonth (kept when that is recognised in no language), the weekday from ASS:DayNo,
    // or Monday when that is 0 and ASS:WeekDay does not name Sunday, the number from ASS:RepNumber.
    void selectType(RepeatType type);
    void setNumber(int number);  // kept within 0 to 999
    void acceptNumber();         // the focus moves to OK
    void chooseOccurrence(Occurrence which);
    void chooseWeekday(int weekday);
    void tickDay(int weekday, bool ticked);
    // Ticked: ASS:CloseDate := today; cleared: ASS:CloseDate := 0, at once.
    void setStopRepeating(bool ticked);

    // Writes the chosen rule into the buffer and completes, or, for a counting type with a number
    // below 1, says which number is missing and stays open with the focus on the number
    // (returns None). Without a chosen type the fields stay as they are.
    shell::WindowResult ok();
    // Ends Cancelled; the repeat fields keep their values, a changed "Stop Repeating" stays.
    void cancel();

  private:
    Assignment& record() { return s_.buffers.of<Assignment>().record; }

    shell::Session& s_;
    RuleTexts known_;
    RepeatWindowTexts texts_;
    std::optional<RepeatType> type_;
    int number_ = 0;
    std::optional<Occurrence> occurrence_;
    std::optional<int> weekday_;
    std::array<bool, 7> days_{};
    bool stopRepeating_ = false;
    RepeatFocus focus_ = RepeatFocus::Type;
    shell::FormRun run_;
};

}  // namespace tp::assign
