// The Repeat window's rules. The window works on the buffer's fields only at three moments: when
// it opens (the state is read from them), when a type is selected (its group is preset from them)
// and at OK (the rule is written through writeRule); "Stop Repeating" alone writes at once.
#include "assign/repeat_window.h"

#include <algorithm>

#include "store/casefold.h"

namespace tp::assign {

using shell::WindowResult;

namespace {

// translated-texts begin
constexpr std::string_view kDayTips[7] = {
    "Repeat every Sunday",    "Repeat every Monday",   "Repeat every Tuesday",
    "Repeat every Wednesday", "Repeat every Thursday", "Repeat every Friday",
    "Repeat every Saturday",
};
// translated-texts end

constexpr int kSunday = 0;
constexpr int kMonday = 1;

// Day numbers above 6 give no weekday, so the window shows none chosen instead of an index outside
// the seven days: 3 gives Wednesday, 9 gives none.
std::optional<int> weekdayOf(Byte dayNo) {
    if (dayNo > 6) return std::nullopt;
    return dayNo;
}

}  // namespace

// All texts are translated once here, before the rule is read, so the labels stay fixed while the
// window is open even if the stored rule changes.
RepeatWindow::RepeatWindow(shell::Session& session, const RuleTexts& texts)
    : s_(session), known_(texts) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Repeat Assignment");
    texts_.typeGroup = tr.translate("Type of Repeat");
    for (int i = 0; i < kRepeatTypeCount; ++i) {
        // Repeat types are numbered from 1, so array slot i holds option i + 1: slot 0 is option
        // 1.
        const auto type = static_cast<RepeatType>(i + 1);
        texts_.typeNames[static_cast<std::size_t>(i)] = tr.translate(storedTypeText(type));
        texts_.typeTips[static_cast<std::size_t>(i)] = tr.translate(typeTip(type));
    }
    texts_.weekdayGroup = tr.translate("Weekday");
    for (int day = 0; day < 7; ++day) {
        texts_.dayNames[static_cast<std::size_t>(day)] = tr.translate(weekdayName(day));
        texts_.dayTips[static_cast<std::size_t>(day)] = tr.translate(kDayTips[day]);
    }
    texts_.occurrenceGroup = tr.translate("Occurrence");
    // Occurrences are numbered from 1 as well, so slot k names occurrence k + 1.
    for (int k = 0; k < kOccurrenceCount; ++k)
        texts_.occurrenceNames[static_cast<std::size_t>(k)] =
            tr.translate(occurrenceText(static_cast<Occurrence>(k + 1)));
    texts_.ofMonth = tr.translate("of Month");
    texts_.repeatPrompt = tr.translate("Repeat");
    texts_.numberTip = tr.translate("Number of days, weeks or months");
    texts_.stopRepeating = tr.translate("Stop Repeating");
    texts_.stopTip = tr.translate("Stop repeating this assignment");
    texts_.ok = tr.translate("OK");
    texts_.cancel = tr.translate("Cancel");
    texts_.help = tr.translate("Help");

    const Assignment& a = record();
    // The rule is read with every known language, so an occurrence or weekday name stored by a
    // station in another language is still recognised.
    const RepeatRule rule = readRule(a, known_);
    type_ = rule.type;
    // Occurrence and weekday are taken over only for a SpecificWeekday rule; for other types they
    // stay empty until selectType presets them from the buffer.
    if (type_ == RepeatType::SpecificWeekday) {
        occurrence_ = rule.occurrence;
        weekday_ = weekdayOf(a.DayNo);
    }
    // Going through setNumber clamps a stored number outside the allowed range before it is shown.
    setNumber(rule.number);
    days_ = rule.days;
    // Ticked only when the stored type is not the no-repeats text, compared without trailing
    // blanks, and a close date is set, so a concluded assignment that never repeats opens
    // unticked.
    stopRepeating_ =
        store::trimRight(a.RepeatType) != storedTypeText(RepeatType::NoRepeats) && a.CloseDate != 0;
}

std::string RepeatWindow::unitLabel() const {
    // The unit text follows the type chosen now, not the stored one, and is empty without a
    // counting type because numberShown guards the dereference of type_.
    return numberShown() ? s_.translator.translate(unitText(*type_)) : std::string();
}

std::string RepeatWindow::afterLabel() const {
    return numberShown() ? s_.translator.translate(afterText(*type_)) : std::string();
}

// A weekday outside 0 to 6 reads as unticked instead of reaching past the seven slots.
bool RepeatWindow::dayTicked(int weekday) const {
    return weekday >= 0 && weekday < 7 && days_[static_cast<std::size_t>(weekday)];
}

void RepeatWindow::selectType(RepeatType type) {
    type_ = type;
    const Assignment& a = record();
    if (type == RepeatType::SpecificWeekday) {
        // Only a WeekInMonth recognised in some language replaces the occurrence; otherwise the
        // one already chosen stays.
        if (const auto stored = known_.occurrence(a.WeekInMonth)) occurrence_ = stored;
        // DayNo 0 is also what every other type leaves there; only the stored name tells a
        // Sunday rule from a cleared field.
        const bool sunday = a.DayNo == kSunday && known_.weekday(a.WeekDay) == kSunday;
        // Example: DayNo 0 with WeekDay naming Sunday keeps Sunday; DayNo 0 with WeekDay naming
        // nothing gives Monday; DayNo 4 gives Thursday; DayNo 8 gives none.
        weekday_ = a.DayNo == kSunday && !sunday ? std::optional<int>(kMonday) : weekdayOf(a.DayNo);
    } else if (isCountingType(type)) {
        // Choosing a counting type replaces any number typed so far with ASS:RepNumber, clamped.
        setNumber(a.RepNumber);
    }
}

void RepeatWindow::setNumber(int number) {
    // Example: -5 becomes 0 and anything above kMaxRepeatNumber becomes that maximum.
    number_ = std::clamp(number, 0, kMaxRepeatNumber);
}

void RepeatWindow::acceptNumber() {
    focus_ = RepeatFocus::Ok;
}

void RepeatWindow::chooseOccurrence(Occurrence which) {
    occurrence_ = which;
}

void RepeatWindow::chooseWeekday(int weekday) {
    if (weekday >= 0 && weekday < 7) weekday_ = weekday;
}

void RepeatWindow::tickDay(int weekday, bool ticked) {
    if (weekday >= 0 && weekday < 7) days_[static_cast<std::size_t>(weekday)] = ticked;
}

void RepeatWindow::setStopRepeating(bool ticked) {
    stopRepeating_ = ticked;
    // Written to the buffer at once, not at OK, so cancel() leaves this change in place.
    record().CloseDate = ticked ? s_.today() : 0;
}

WindowResult RepeatWindow::ok() {
    // Once the run has ended, a repeated OK returns the same result and writes nothing again.
    if (run_.ended()) return run_.result();
    if (!type_) return run_.end(WindowResult::Completed);
    // The run is not ended here, so the window stays open and a second OK after the number is
    // entered writes the rule.
    if (numberShown() && number_ < 1) {
        MessageBox box;
        box.caption = texts_.title;
        box.text = s_.translator.translate("Missing number of") + " " + unitLabel();
        box.icon = Icon::Warning;
        s_.prompter.show(box);
        focus_ = RepeatFocus::Number;
        return run_.result();
    }
    Assignment& a = record();
    RepeatRule rule;
    rule.type = type_;
    rule.number = number_;
    rule.days = days_;
    rule.occurrence = occurrence_;
    // With no weekday chosen, the buffer's DayNo is written back unchanged.
    rule.weekday = weekday_.value_or(a.DayNo);
    // The names are written in the station's own language, through the session translator, not in
    // the language they were read in.
    writeRule(rule, s_.translator, a);
    return run_.end(WindowResult::Completed);
}

void RepeatWindow::cancel() {
    run_.cancel();
}

}  // namespace tp::assign
