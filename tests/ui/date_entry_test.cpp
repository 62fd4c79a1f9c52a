// Typed dates in the three locales the program is used in: the locale's short form (with any of
// the usual separators and a two- or four-digit year), ISO, the month's name and the long form
// the entries show are all dates; day-month order follows the locale, and impossible days are
// no dates.
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include "shell/ui/form_parts.h"
#include "store/dates.h"

namespace tp::shell::ui {
namespace {

struct Case {
    const char* typed;
    int year = 0, month = 0, day = 0;  // year 0: no date
};

struct LocaleCases {
    const char* locale;
    std::vector<Case> cases;
};

class DefaultLocale {
  public:
    explicit DefaultLocale(const char* name) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

  private:
    QLocale saved_;
};

TEST(DateEntry, TypedDatesFollowTheLocale) {
    const LocaleCases table[] = {
        {"en_US",
         {{"3/15/2026", 2026, 3, 15},
          {"03/15/2026", 2026, 3, 15},
          {"3/15/26", 2026, 3, 15},
          {"3-15-1960", 1960, 3, 15},
          {"2026-03-15", 2026, 3, 15},
          {"March 15, 2026", 2026, 3, 15},
          {"15/03/2026"},
          {"2/30/2026"},
          {"13/1/2026"},
          {"tomorrow"}}},
        {"en_GB",
         {{"15/03/2026", 2026, 3, 15},
          {"15/3/26", 2026, 3, 15},
          {"15.03.2026", 2026, 3, 15},
          {" 15/03/2026 ", 2026, 3, 15},
          {"1/2/49", 2049, 2, 1},
          {"1/2/50", 1950, 2, 1},
          {"2026-03-15", 2026, 3, 15},
          {"15 March 2026", 2026, 3, 15},
          {"03/15/2026"},
          {"30/02/2026"},
          {"29/02/2024", 2024, 2, 29},
          {"15/03"}}},
        {"fr_FR",
         {{"15/03/2026", 2026, 3, 15},
          {"15/3/26", 2026, 3, 15},
          {"15-03-2026", 2026, 3, 15},
          {"2026-03-15", 2026, 3, 15},
          {"15 mars 2026", 2026, 3, 15},
          {"30/02/2026"},
          {"03/15/2026"},
          {"15 brumaire 2026"}}},
    };
    for (const LocaleCases& l : table) {
        DefaultLocale locale(l.locale);
        for (const Case& c : l.cases) {
            SCOPED_TRACE(std::string(l.locale) + " \"" + c.typed + "\"");
            const std::optional<Long> day = parseDate(QString::fromUtf8(c.typed));
            if (c.year == 0)
                EXPECT_FALSE(day) << "read as day " << *day;
            else
                EXPECT_EQ(day, dayNumber(c.year, c.month, c.day));
        }
        // What the entries show reads back as the same day.
        for (const Long shown : {dayNumber(2026, 3, 15), dayNumber(1999, 12, 31)}) {
            SCOPED_TRACE(std::string(l.locale) + " shown day " + std::to_string(shown));
            EXPECT_EQ(parseDate(longDateText(shown)), shown);
            EXPECT_EQ(parseDate(shortDateText(shown)), shown);
        }
        EXPECT_EQ(parseDate(QStringLiteral("  ")), 0) << "a blank entry is no date at all";
    }
}

}  // namespace
}  // namespace tp::shell::ui
