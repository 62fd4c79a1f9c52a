// The calendar window's rules. Month abbreviations and day letters are cut from their translations
// by whole characters, not bytes, so that "Fév" or "Aoû" stay whole; a combining accent stays with
// the letter before it.
#include "shell/calendar.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tp::shell {

namespace {

// translated-texts begin
constexpr std::string_view kMonthsEnglish = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::string_view kDaysEnglish = "SMTWTFSS";
// translated-texts end
constexpr int kLowestYear = 1802;   // January of it is as far back as the month buttons go
constexpr int kHighestYear = 2098;  // December of it is as far forward as they go

bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// The text split into characters. A byte that does not start a valid sequence counts as one
// character, so malformed text still splits without losing bytes.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        if (lead >= 0xF0 && lead < 0xF8)
            len = 4;
        else if (lead >= 0xE0 && lead < 0xF0)
            len = 3;
        else if (lead >= 0xC0 && lead < 0xE0)
            len = 2;
        len = std::min(len, text.size() - i);
        char32_t code = len == 1 ? lead : lead & (0x3F >> (len - 1));
        for (std::size_t k = 1; k < len; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                len = 1;
                code = lead;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        std::string_view piece = text.substr(i, len);
        if (isCombining(code) && !out.empty())
            out.back() += piece;
        else
            out.emplace_back(piece);
        i += len;
    }
    return out;
}

// The characters of the translation, or of the English text when the translation has fewer than
// `needed`.
std::vector<std::string> translatedCharacters(const Translator& tr, std::string_view english,
                                              std::size_t needed) {
    std::vector<std::string> chars = characters(tr.translate(english));
    if (chars.size() < needed) chars = characters(english);
    return chars;
}

}  // namespace

CalendarPresenter::CalendarPresenter(const Translator& tr, Prompter& prompter, const Clock& clock)
    : prompter_(prompter),
      title_(tr.translate("Look Up Calendar")),
      okText_(tr.translate("OK")),
      cancelText_(tr.translate("Cancel")) {
    const auto months = translatedCharacters(tr, kMonthsEnglish, 36);
    for (std::size_t m = 0; m < monthNames_.size(); ++m)
        monthNames_[m] = months[3 * m] + months[3 * m + 1] + months[3 * m + 2];
    const auto letters = translatedCharacters(tr, kDaysEnglish, dayLetters_.size());
    std::copy_n(letters.begin(), dayLetters_.size(), dayLetters_.begin());

    const YearMonthDay now = fromDayNumber(today(clock));
    year_ = now.year;
    month_ = now.month;
    day_ = now.day;
    draw();
}

int CalendarPresenter::chosenCell() const {
    return offset_ + day_ - 1;
}

void CalendarPresenter::draw() {
    monthListVisible_ = false;
    if (month_ == 0) {  // back from January
        month_ = 12;
        --year_;
    } else if (month_ == 13) {  // forward from December
        month_ = 1;
        ++year_;
    }
    const int length = daysInMonth(year_, month_);
    day_ = std::clamp(day_, 1, length);
    date_ = dayNumber(year_, month_, day_);

    offset_ = weekday(date_ - (day_ - 1));
    const int used = offset_ + length;
    rows_ = used == 28 ? 4 : used > 35 ? 6 : 5;
    cells_.fill({});
    for (int d = 1; d <= length; ++d)
        cells_[offset_ + d - 1].day = d;
}

void CalendarPresenter::setYear(int year) {
    year_ = std::clamp(year, kFirstYear, kLastYear);
    draw();
}

void CalendarPresenter::previousMonth() {
    if (year_ < kLowestYear || (year_ == kLowestYear && month_ == 1)) {
        prompter_.beep();
        return;
    }
    --month_;
    draw();
}

void CalendarPresenter::nextMonth() {
    if (year_ > kHighestYear || (year_ == kHighestYear && month_ == 12)) {
        prompter_.beep();
        return;
    }
    ++month_;
    draw();
}

void CalendarPresenter::chooseMonth(int month) {
    if (month < 1 || month > 12) return;
    month_ = month;
    draw();
}

void CalendarPresenter::clickCell(int cell) {
    if (cell < 0 || cell >= kCellCount || !cells_[cell].clickable()) return;
    day_ = cells_[cell].day;
    draw();
}

void CalendarPresenter::doubleClickCell(int cell) {
    if (cell < 0 || cell >= kCellCount || !cells_[cell].clickable()) return;
    clickCell(cell);
    ok();
}

void CalendarPresenter::ok() {
    resultDate_ = date_;
    result_ = CalendarResult::Completed;
}

void CalendarPresenter::cancel() {
    result_ = CalendarResult::Cancelled;
}

}  // namespace tp::shell
