// The "Look Up Calendar" window without its widgets: the shown year, month and day, the month grid
// of 42 cells, the month list and the window's result. The window always opens at today. The view
// draws cells(), marks chosenCell() in blue and forwards the user's actions; the caller copies
// resultDate() into its date field only when the result is Completed.
#pragma once

#include <array>
#include <string>

#include "store/dates.h"
#include "shell/prompter.h"
#include "store/translator.h"

namespace tp::shell {

// How the window ended; the numbers are the program's window results.
enum class CalendarResult { Open = 0, Completed = 1, Cancelled = 2 };

struct CalendarCell {
    int day = 0;  // 1 to 31; 0 for an empty cell, which cannot be clicked
    bool clickable() const { return day > 0; }
    bool operator==(const CalendarCell&) const = default;
};

class CalendarPresenter {
  public:
    static constexpr int kCellCount = 42;    // six rows of seven days, Sunday first
    static constexpr int kFirstYear = 1900;  // the year entry's range
    static constexpr int kLastYear = 2099;
    static constexpr const char* kHelpKey = "~POPUP";

    // Opens at today's date from the clock. The translator gives the title, the button texts, the
    // month abbreviations (three characters each) and the day-column letters; a translation too
    // short to supply all of them is replaced by the English texts.
    CalendarPresenter(const Translator& translator, Prompter& prompter, const Clock& clock);

    // ---- What the window shows ----
    int year() const { return year_; }
    int month() const { return month_; }  // 1 to 12
    int day() const { return day_; }
    Long shownDate() const { return date_; }
    int rows() const { return rows_; }  // 4, 5 or 6
    const std::array<CalendarCell, kCellCount>& cells() const { return cells_; }
    int chosenCell() const;  // the index of the shown day's cell
    const std::string& monthName(int month) const { return monthNames_.at(month - 1); }
    const std::string& monthText() const { return monthName(month_); }
    const std::string& dayLetter(int column) const { return dayLetters_.at(column); }
    bool monthListVisible() const { return monthListVisible_; }
    const std::string& title() const { return title_; }
    const std::string& okText() const { return okText_; }
    const std::string& cancelText() const { return cancelText_; }

    // ---- What the user does ----
    // A year typed or stepped; kept within the entry's range.
    void setYear(int year);
    // Back one month; beeps and does nothing in January 1802 and before.
    void previousMonth();
    // Forward one month; beeps and does nothing in December 2098 and after.
    void nextMonth();
    void openMonthList() { monthListVisible_ = true; }
    void chooseMonth(int month);     // 1 to 12 from the list; hides the list
    void clickCell(int cell);        // an empty cell does nothing
    void doubleClickCell(int cell);  // a click on a day that also confirms
    void ok();
    void cancel();

    // ---- How the window ended ----
    CalendarResult result() const { return result_; }
    Long resultDate() const { return resultDate_; }  // the shown date at OK; 0 otherwise

  private:
    void draw();

    Prompter& prompter_;
    std::array<std::string, 12> monthNames_;
    std::array<std::string, 7> dayLetters_;
    std::string title_;
    std::string okText_;
    std::string cancelText_;
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    Long date_ = 0;
    int rows_ = 5;
    int offset_ = 0;
    std::array<CalendarCell, kCellCount> cells_{};
    bool monthListVisible_ = false;
    CalendarResult result_ = CalendarResult::Open;
    Long resultDate_ = 0;
};

}  // namespace tp::shell
