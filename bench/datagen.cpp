// Realistic data for the benchmarks, written through Store::add in transactions of many thousand
// records. Names are built from syllables with accents and sharp s in mixed letter case and are
// distinct after case folding, so the unique keys of PEOPLE hold; dates spread over years around
// the reference day, and most assignments are concluded.
#include "datagen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "store/casefold.h"
#include "store/crypto.h"
#include "store/records.h"
#include "store/store.h"

namespace tp::bench {

namespace {

using store::Error;
using store::TableId;

// Day 0 of the day numbers. isoDate and currentDayNumber both count from it, so one number gives
// the same date in both.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1800} / std::chrono::December / 28};

// splitmix64: small, fast and the same on every platform and standard library.
class Random {
  public:
    // The same seed always yields the same sequence; reproducing a set from its stamp depends on
    // that.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), never 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // n must be at least 1, since n = 0 divides by zero. The result is in [0, n).
    int below(std::int64_t n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(2, 4) gives 2, 3 or 4.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return unit() < p; }
    // Box–Muller, giving mean 0 and standard deviation 1. u is kept above zero because log(0) is
    // infinite.
    double normal() {
        double u = std::max(unit(), 1e-12);
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * unit());
    }
    // An index in [0, n) where low indexes are much more frequent (a few busy users, many quiet).
    int skewed(std::int64_t n, double power) {
        // Because unit() < 1, the result is always below n. With power 2, a draw of 0.5 gives
        // 0.25·n, so half of all draws land in the lowest quarter; power 3 puts half in the lowest
        // eighth.
        return static_cast<int>(static_cast<double>(n) * std::pow(unit(), power));
    }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        // Uniform over all N items.
        return items[static_cast<std::size_t>(below(N))];
    }

  private:
    std::uint64_t state_;
};

constexpr std::array<const char*, 36> kSyllables{
    "ma", "ri",  "lé", "ün", "ber", "ga", "ße", "to",  "na",  "chè", "ko", "lu",
    "sa", "wei", "ze", "mü", "ra",  "do", "fi", "bé",  "kla", "os",  "te", "hä",
    "jo", "nu",  "pé", "vi", "xa",  "yo", "gü", "dré", "an",  "stö", "el", "rik"};
constexpr std::array<const char*, 16> kFirstSyllables{"Ma", "Ré", "Jü", "Lo",  "Be", "Fra",
                                                      "Gé", "Ha", "Io", "Kla", "Mü", "No",
                                                      "Pé", "Sä", "To", "We"};
constexpr std::array<const char*, 16> kVerbs{
    "Call",      "Prepare",  "Review", "Send",    "Réviser",    "Überprüfen", "Organise", "check",
    "Follow up", "Schedule", "Draft",  "Appeler", "Besprechen", "Sign",       "Renew",    "Pay"};
constexpr std::array<const char*, 18> kObjects{
    "budget",           "contract",        "Müller file", "réunion d'équipe",  "invoice",
    "quarterly report", "Straße permit",   "café order",  "Jürgen's proposal", "client visit",
    "Übersicht",        "dossier Lefèvre", "insurance",   "Größe estimate",    "team offsite",
    "licence",          "Noël party",      "tax return"};
constexpr const char* kNoRepeats = "No Repeats";
constexpr std::array<const char*, 8> kRepeatTypes{
    "Daily",        "Weekly",        "Monthly",          "Yearly",
    "Every N Days", "Every N Weeks", "Set Days of Week", "Nth Weekday of Month"};
constexpr std::array<const char*, 7> kWeekDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 5> kWeekInMonth{"1st", "2nd", "3rd", "4th", "Last"};
constexpr std::array<const char*, 4> kPersonTypes{"Client", "Staff", "Vendor", "Private"};
constexpr std::array<const char*, 8> kOrganizations{
    "Bäckerei Groß", "Café Lumière", "Müller & Söhne", "Société Générale Équipement",
    "Nordwind GmbH", "Atelier Noël", "Blue River Ltd", "Straßenbau AG"};
constexpr std::array<const char*, 6> kPositions{
    "Director", "Buyer", "Accountant", "Gérant", "Leiterin Einkauf", "Consultant"};
constexpr std::array<const char*, 6> kDepartments{
    "Sales", "Accounting", "Logistique", "Geschäftsleitung", "IT", "Support"};
constexpr std::array<const char*, 3> kProjectTypes{"Open", "Limited", "Private"};
constexpr std::array<const char*, 8> kSentences{"Customer asked for a call back before Friday.",
                                                "Voir le dossier complet avant la réunion.",
                                                "Unterlagen liegen im Büro von Frau Groß.",
                                                "Waiting on the signed copy; reminder sent twice.",
                                                "Budget approved by the board, pending invoice.",
                                                "Le client préfère être contacté le matin.",
                                                "Bitte die Änderungen bis Monatsende prüfen.",
                                                "Follow-up needed after the site visit."};
// Priority 1..9, most assignments in the middle.
constexpr std::array<int, 9> kPriorityWeights{5, 8, 12, 15, 25, 15, 10, 6, 4};

// One capitalized first syllable, then syllables − 1 small ones: capitalized(rnd, 3) could give
// "Ré" + "ko" + "stö".
std::string capitalized(Random& rnd, int syllables) {
    std::string s = rnd.pick(kFirstSyllables);
    for (int i = 1; i < syllables; ++i)
        s += rnd.pick(kSyllables);
    return s;
}

// Letter case as people type it: mostly capitalized, sometimes all small or all capitals.
std::string withTypedCase(Random& rnd, std::string s) {
    // About 8% become all small, 6% all capitals, and the other 86% stay as built.
    double r = rnd.unit();
    if (r < 0.08) return store::foldCase(s);
    if (r < 0.14) return store::upperCase(s);
    return s;
}

// `count` names of at most `width` characters, distinct after case folding.
std::vector<std::string> makeNames(Random& rnd, int count, int width) {
    std::vector<std::string> names;
    std::unordered_set<std::string> folded;
    // Draws until `count` distinct names are found. A name cut by fitText can fold to one already
    // taken; it is dropped and drawn again.
    while (static_cast<int>(names.size()) < count) {
        std::string name =
            store::fitText(withTypedCase(rnd, capitalized(rnd, rnd.between(2, 4))), width);
        // Uniqueness is checked on the folded form, so "Mari" and "MARI" cannot both be taken.
        if (folded.insert(store::foldCase(name)).second) names.push_back(std::move(name));
    }
    return names;
}

// The weights sum to 100, so r falls in [0, 100). Trace for r = 30: 30−5 = 25, 25−8 = 17, 17−12 =
// 5, and 5 < 15 gives priority 4.
int priority(Random& rnd) {
    int total = 0;
    for (int w : kPriorityWeights)
        total += w;
    int r = rnd.below(total);
    for (int p = 0; p < 9; ++p) {
        if (r < kPriorityWeights[p]) return p + 1;
        r -= kPriorityWeights[p];
    }
    // Reached only if r were at least the total, which below(total) excludes.
    return 5;
}

// The buffer holds the "YYYY-MM-DD" text and its terminator.
std::string isoDate(std::int32_t day) {
    std::chrono::year_month_day d{kDayZero + std::chrono::days{day}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

// A count of 0 gives an empty string; sentences are joined by single spaces.
std::string sentences(Random& rnd, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += rnd.pick(kSentences);
    }
    return s;
}

// What reminders copy from their assignment.
struct AssignmentLink {
    std::int32_t due = 0;
    std::int32_t person = 0;  // index into the people
    std::int32_t user = 0;    // index into the names
};

class Generator {
  public:
    // The names are the first draws from the seed, so every Generator made with the same options
    // has the same names_, including one made only to add projects. Every user name, person short
    // name and owner comes from this list.
    Generator(const GenerateOptions& o, store::Store& s,
              const std::function<void(std::string_view)>& progress)
        : opt_(o), store_(s), progress_(progress), rnd_(o.seed), today_(o.today) {
        names_ = makeNames(rnd_, o.names, 15);
    }

    Error users();
    Error people();
    Error assignments();
    Error reminders();
    Error projects();

  private:
    // Adds `count` records made by `make(i)` in transactions of opt_.batch records.
    template <class Make>
    Error fill(TableId table, std::int64_t count, Make make);
    // Short names repeat every opt_.names people: with 300 names, person 5 and person 305 share a
    // short name.
    const std::string& personName(std::int64_t i) const {
        return names_[static_cast<std::size_t>(i % opt_.names)];
    }
    // Owner of person i: together with the short name unique for up to names * names people.
    const std::string& personUser(std::int64_t i) const {
        // Trace with 300 names: person 5 has s = 5 and u = 0, so its owner is index 6. Person 305
        // has s = 5 and u = 1, so its owner is (6 + 997) % 300 = 103. The two people sharing a
        // short name get different owners.
        std::int64_t s = i % opt_.names, u = i / opt_.names;
        return names_[static_cast<std::size_t>((s + 1 + u * 997) % opt_.names)];
    }

    // Held by reference: the options, the store and the progress callback must outlive the
    // Generator.
    const GenerateOptions& opt_;
    store::Store& store_;
    const std::function<void(std::string_view)>& progress_;
    // One stream serves users, people, assignments and reminders, in that order. An added draw or
    // a changed order alters every later record, while the stamp records only the options, so a
    // cached set is not generated again after such a change.
    Random rnd_;
    std::int32_t today_;
    std::vector<std::string> names_;
    // Filled by assignments() and read by reminders(), so reminders() must run after assignments()
    // on the same Generator.
    std::vector<AssignmentLink> links_;
};

// Projects and links come from a generator of their own, so they are the same whether made with
// the folder or added to it later.
constexpr std::uint64_t kProjectStream = 0x50524f4a45435453ull;

template <class Make>
Error Generator::fill(TableId table, std::int64_t count, Make make) {
    const std::string& label = store::tableDef(table).label;
    // A tenth of the count, at least 1, giving about ten progress lines per table.
    std::int64_t step = std::max<std::int64_t>(count / 10, 1);
    for (std::int64_t done = 0; done < count;) {
        // One transaction per batch. A failing begin returns before any add, so there is nothing
        // to roll back.
        if (Error e = store_.begin({table})) return e;
        std::int64_t end = std::min<std::int64_t>(count, done + opt_.batch);
        for (; done < end; ++done) {
            auto record = make(done);
            // A failing add rolls back only the current batch; batches committed before it stay.
            // The message gets the table's label and the 1-based record number.
            if (Error e = store_.add(record)) {
                store_.rollback();
                e.message = label + " record " + std::to_string(done + 1) + ": " + e.message;
                return e;
            }
        }
        if (Error e = store_.commit()) return e;
        // Reports when the last commit crossed a multiple of `step`, and at the end. With count
        // 1000 and batch 50, step is 100: done = 100, 200, … report (remainder 0 < 50), while done
        // = 50, 150 do not.
        if (progress_ && (done % step < opt_.batch || done == count))
            progress_(label + " " + std::to_string(done) + "/" + std::to_string(count));
    }
    return {};
}

Error Generator::users() {
    // One Argon2id hash for all: hashing is deliberately slow and adds nothing to the data's shape.
    const std::string hash = store::hashPassword("bench");
    // User i is named names_[i], so users cannot exceed names; generateDataFolder checks this.
    return fill(TableId::Users, opt_.users, [&](std::int64_t i) {
        User u;
        u.UserName = names_[static_cast<std::size_t>(i)];
        u.LastName = withTypedCase(rnd_, capitalized(rnd_, rnd_.between(2, 4)));
        u.FirstName = capitalized(rnd_, 2);
        u.Department = rnd_.pick(kDepartments);
        u.Password = hash;
        // The first user gets access 3. Of the rest, about one in ten gets 2 and the others 1.
        u.AccessLevel = static_cast<Byte>(i == 0 ? 3 : rnd_.chance(0.1) ? 2 : 1);
        u.ChangeName = names_[0];
        u.DateChanged = today_ - rnd_.below(1500);
        u.TimeChanged = rnd_.below(8'640'000);
        if (rnd_.chance(0.2)) u.Notes = sentences(rnd_, 1);
        return u;
    });
}

Error Generator::people() {
    return fill(TableId::People, opt_.people, [&](std::int64_t i) {
        Person p;
        p.ShortName = personName(i);
        // Numbers are 1-based; the e-mail below uses the same number, so each person's e-mail is
        // distinct.
        p.PersonNumber = static_cast<Long>(i + 1);
        p.User = personUser(i);
        p.Type = rnd_.pick(kPersonTypes);
        p.LastName = withTypedCase(rnd_, capitalized(rnd_, rnd_.between(2, 4)));
        p.FirstName = capitalized(rnd_, rnd_.between(2, 3));
        p.PositionHeld = rnd_.pick(kPositions);
        p.Organization = rnd_.pick(kOrganizations);
        p.PhoneNumber = "+49 30 " + std::to_string(1'000'000 + rnd_.below(9'000'000));
        if (rnd_.chance(0.3)) p.FaxNumber = "+33 1 " + std::to_string(10'000'000 + i);
        p.Email = store::foldCase(p.FirstName) + "." + std::to_string(i + 1) + "@example.org";
        p.Date = today_ - rnd_.below(20 * 365);
        p.MailAddress = std::to_string(rnd_.between(1, 200)) + " Hauptstraße\n10115 Berlin";
        if (rnd_.chance(0.25)) p.Comments = sentences(rnd_, rnd_.between(1, 3));
        if (rnd_.chance(0.05)) p.ConfComments = sentences(rnd_, 1);
        return p;
    });
}

Error Generator::assignments() {
    // links_ is sized before fill, so each record's lambda writes its own slot.
    links_.assign(static_cast<std::size_t>(opt_.assignments), {});
    return fill(TableId::Assignment, opt_.assignments, [&](std::int64_t i) {
        Assignment a;
        AssignmentLink& link = links_[static_cast<std::size_t>(i)];
        // People are drawn skewed towards the first ones, so a few people carry many assignments.
        link.person = rnd_.skewed(opt_.people, 2.0);
        link.user = rnd_.skewed(opt_.names, 3.0);
        a.AssignNumber = static_cast<Long>(i + 1);
        a.PersonNumber = link.person + 1;
        a.Person = personName(link.person);
        a.UserName = names_[static_cast<std::size_t>(link.user)];
        a.Name = std::string(rnd_.pick(kVerbs)) + " " + rnd_.pick(kObjects);
        if (rnd_.chance(0.4)) a.Name += " #" + std::to_string(rnd_.below(10'000));
        if (rnd_.chance(0.3)) a.Name += " – " + names_[static_cast<std::size_t>(rnd_.below(300))];
        a.Name = withTypedCase(rnd_, a.Name);
        // Due dates: mostly in the past few years, some ahead; a few have none.
        bool noDue = rnd_.chance(0.01);
        // Days from today, with mean −300 and spread 500, held between −3650 and 1825. normal() =
        // 1 gives 200, a due date 200 days ahead. The offset is drawn even when there is no due
        // date, so the number of draws stays the same.
        double offset = std::clamp(-300.0 + 500.0 * rnd_.normal(), -3650.0, 1825.0);
        a.DueDate = noDue ? 0 : today_ + static_cast<Long>(offset);
        link.due = a.DueDate;
        // Without a due date, the assigned date is up to 999 days before today; otherwise it is
        // the due date. Either way up to 89 more days are taken off.
        a.AssignedDate = (noDue ? today_ - rnd_.below(1000) : a.DueDate) - rnd_.below(90);
        // Concluded: nearly all that are long overdue, some recent ones, few ahead (about 70%).
        double pClosed = noDue ? 0.7 : offset < -30 ? 0.92 : offset <= 0 ? 0.5 : 0.15;
        if (rnd_.chance(pClosed)) {
            // Example: due 100 days ago, with between giving −15, the base is 115 days ago. If the
            // assignment was given 130 days ago, it closes 115 days ago. The clamp keeps the close
            // no earlier than the assigned date and no later than today.
            Long base = noDue ? a.AssignedDate + rnd_.below(60) : a.DueDate + rnd_.between(-15, 30);
            a.CloseDate = std::clamp(base, a.AssignedDate, today_);
        }
        a.Priority = static_cast<Byte>(priority(rnd_));
        a.Secondary = rnd_.chance(0.12);
        // About 95% of concluded assignments are seen, and 60% of open ones.
        a.Seen = rnd_.chance(a.CloseDate ? 0.95 : 0.6);
        a.AssigneeConclude = rnd_.chance(0.2);
        a.RepeatType = std::string(kNoRepeats);  // what the assignment form stores
        // About 15% repeat, each with RepNumber 1 to 4. Only the types that use extra fields get
        // them.
        if (rnd_.chance(0.15)) {
            a.RepeatType = rnd_.pick(kRepeatTypes);
            a.RepNumber = static_cast<Short>(rnd_.between(1, 4));
            if (a.RepeatType == "Set Days of Week")
                for (auto& d : a.SetDayRept)
                    d = rnd_.chance(0.4);
            if (a.RepeatType == "Nth Weekday of Month") {
                a.WeekDay = rnd_.pick(kWeekDays);
                a.WeekInMonth = rnd_.pick(kWeekInMonth);
            }
            if (a.RepeatType == "Monthly") a.DayNo = static_cast<Byte>(rnd_.between(1, 28));
            // A previous due and close date are set only for concluded assignments that have a due
            // date.
            if (a.CloseDate && a.DueDate) {
                a.PrevDue = a.DueDate - rnd_.between(1, 31);
                a.PrevClose = a.PrevDue + rnd_.between(-3, 5);
            }
        }
        if (rnd_.chance(0.35)) a.GeneralMemo = sentences(rnd_, rnd_.between(1, 3));
        if (rnd_.chance(0.05)) a.ConfMemo = sentences(rnd_, 1);
        if (rnd_.chance(0.15)) a.AssignMemo = sentences(rnd_, rnd_.between(1, 2));
        // Half get a log, and concluded ones a second line for the conclusion.
        if (rnd_.chance(0.5)) {
            a.Log = isoDate(a.AssignedDate) + " " + a.UserName + ": created";
            if (a.CloseDate) a.Log += "\n" + isoDate(a.CloseDate) + " " + a.Person + ": concluded";
        }
        return a;
    });
}

Error Generator::reminders() {
    return fill(TableId::Reminder, opt_.reminders, [&](std::int64_t i) {
        Reminder r;
        // Each reminder picks an assignment uniformly, so some assignments get several reminders
        // and some none. The reminder copies the person and user that assignment drew.
        std::int64_t a = rnd_.below(opt_.assignments);
        const AssignmentLink& link = links_[static_cast<std::size_t>(a)];
        // Up to 14 days before the due date, or before today when there is none.
        r.Date = (link.due ? link.due : today_) - rnd_.below(15);
        r.Note = rnd_.chance(0.5) ? std::string(rnd_.pick(kSentences)) : std::string();
        r.AssignNumber = static_cast<Long>(a + 1);
        r.Person = personName(link.person);
        r.AlarmFlag = rnd_.chance(0.3);
        r.User = names_[static_cast<std::size_t>(link.user)];
        r.RemindNumber = static_cast<Long>(i + 1);
        return r;
    });
}

Error Generator::projects() {
    // A stream of its own, seeded from the seed XOR a fixed constant. It does not depend on how
    // many draws the other tables made, so adding projects to a copy yields the same projects and
    // links as making them in the folder.
    Random rnd(opt_.seed ^ kProjectStream);
    struct Made {
        std::string name, owner;
    };
    // made[n − 1] holds project number n's name and owner, which ProjUser and ProjAssgn records
    // copy.
    std::vector<Made> made;
    made.reserve(static_cast<std::size_t>(opt_.projects));
    std::vector<std::pair<Long, std::string>> limitedUsers;
    if (Error e = fill(TableId::Project, opt_.projects, [&](std::int64_t i) {
            Project p;
            p.ProjNumber = static_cast<Long>(i + 1);
            // The number keeps names distinct (per owner too) after cutting to width.
            p.Name = store::fitText(capitalized(rnd, rnd.between(2, 3)) + " " +
                                        std::to_string(i + 1) + " " + rnd.pick(kObjects),
                                    30);
            p.User = names_[static_cast<std::size_t>(rnd.skewed(opt_.names, 3.0))];
            const double r = rnd.unit();
            // About 50% Open, 20% Limited and 30% Private.
            p.Type = kProjectTypes[r < 0.5 ? 0 : r < 0.7 ? 1 : 2];
            if (rnd.chance(0.3)) p.Note = sentences(rnd, rnd.between(1, 2));
            // A Limited project draws 1 to 3 users from the first opt_.users names, skewed towards
            // the first; the same user may be drawn twice.
            if (p.Type == "Limited")
                for (int u = rnd.between(1, 3); u > 0; --u)
                    limitedUsers.emplace_back(
                        p.ProjNumber,
                        names_[static_cast<std::size_t>(rnd.skewed(opt_.users, 2.0))]);
            made.push_back({p.Name, p.User});
            return p;
        }))
        return e;
    // Sorting and then removing repeats stores each (project, user) pair once, in project order.
    std::ranges::sort(limitedUsers);
    limitedUsers.erase(std::ranges::unique(limitedUsers).begin(), limitedUsers.end());
    if (Error e = fill(TableId::ProjUser, static_cast<std::int64_t>(limitedUsers.size()),
                       [&](std::int64_t i) {
                           const auto& [number, user] = limitedUsers[static_cast<std::size_t>(i)];
                           // made is indexed by project number minus one.
                           const Made& project = made[static_cast<std::size_t>(number - 1)];
                           return ProjUser{project.name, number, user};
                       }))
        return e;
    std::unordered_set<std::uint64_t> taken;  // (project, assignment): each link once
    return fill(TableId::ProjAssgn, opt_.links, [&](std::int64_t) {
        for (;;) {
            // Projects are drawn skewed towards the first (power 1.6), so a few projects hold many
            // links.
            const auto project = static_cast<std::uint64_t>(rnd.skewed(opt_.projects, 1.6));
            const auto assignment = static_cast<std::uint64_t>(rnd.below(opt_.assignments));
            // The key holds the project in the high 32 bits and the assignment in the low 32 bits.
            // A pair already taken is drawn again, so the loop slows as links approach projects ×
            // assignments, the bound addProjects enforces.
            if (!taken.insert(project << 32 | assignment).second) continue;
            const Made& p = made[project];
            return ProjAssgn{p.name, static_cast<Long>(project + 1),
                             static_cast<Long>(assignment + 1), p.owner};
        }
    });
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::int32_t currentDayNumber() {
    auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Days from kDayZero to today's date in UTC, since system_clock counts UTC.
    return static_cast<std::int32_t>((now - kDayZero).count());
}

// This text is the stamp compared in openDataSet, so any option listed here that changes forces a
// new generation.
std::string describe(const GenerateOptions& o) {
    std::string d = "assignments=" + std::to_string(o.assignments) +
                    " people=" + std::to_string(o.people) +
                    " reminders=" + std::to_string(o.reminders) +
                    " users=" + std::to_string(o.users) + " names=" + std::to_string(o.names) +
                    " seed=" + std::to_string(o.seed) + " today=" + std::to_string(o.today);
    // The projects and links fields are appended only when either is above zero, so a set without
    // projects has none of them.
    if (o.projects > 0 || o.links > 0)
        d += " projects=" + std::to_string(o.projects) + " links=" + std::to_string(o.links);
    return d;
}

Error addProjects(store::Store& s, const GenerateOptions& o,
                  const std::function<void(std::string_view)>& progress) {
    // Links without projects are refused. So are more links than there are distinct pairs, since
    // the drawing loop could then never finish.
    if (o.links > 0 && o.projects < 1) return Error::of(store::kDriverError, "links need projects");
    if (o.links > o.projects * o.assignments)
        return Error::of(store::kDriverError, "more links than pairs of project and assignment");
    // The three project tables are closed again below, whatever the result.
    for (TableId t : {TableId::Project, TableId::ProjUser, TableId::ProjAssgn})
        if (Error e = s.open(t)) return e;
    // A fresh Generator draws names_ again from the seed, matching the names the folder's users
    // were made with.
    Generator gen(o, s, progress);
    const Error e = gen.projects();
    for (TableId t : {TableId::Project, TableId::ProjUser, TableId::ProjAssgn})
        s.close(t);
    return e;
}

Error generateDataFolder(const GenerateOptions& options, GenerateTimes& times,
                         const std::function<void(std::string_view)>& progress) {
    GenerateOptions o = options;
    // A `today` of 0 means the current day.
    if (o.today == 0) o.today = currentDayNumber();
    // At least one name, person, assignment and batch record, and no more users than names, since
    // user i takes names_[i].
    if (o.names < 1 || o.users > o.names || o.people < 1 || o.assignments < 1 || o.batch < 1)
        return Error::of(store::kDriverError, "invalid generation options");
    // Short name and owner repeat after names × names people: personUser has only that many
    // combinations.
    if (o.people > static_cast<std::int64_t>(o.names) * o.names)
        return Error::of(store::kDriverError, "too many people for the number of names");
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made fails at connect.
    std::filesystem::create_directories(o.folder, ec);
    // Only an empty folder is generated into; openDataSet removes these files first.
    for (const char* file : {"TPLDATA.DAT", "USERS.DAT"})
        if (std::filesystem::exists(o.folder / file))
            return Error::of(store::kDriverError,
                             (o.folder / file).string() + " exists; generate into an empty folder");

    auto start = std::chrono::steady_clock::now();
    Error e;
    store::StoreOptions so;
    so.folder = o.folder;
    std::unique_ptr<store::Store> s = store::Store::connect(so, e);
    if (!s) return e;
    // Twenty-odd indexes per assignment: with SQLite's default 2 MB cache a batch spills dirty
    // pages (a journal sync each time) long before its commit.
    if (o.cacheMb > 0 &&
        (e = s->execRaw("PRAGMA main.cache_size = -" + std::to_string(o.cacheMb * 1024))))
        return e;
    if (o.memoryTemp && (e = s->execRaw("PRAGMA temp_store = MEMORY"))) return e;
    // Every table is created and opened, the project tables included, even when no projects are
    // made.
    for (const store::TableDef* def : store::allTables()) {
        if ((e = s->create(def->id))) return e;
        if ((e = s->open(def->id))) return e;
    }
    Generator gen(o, *s, progress);
    // Times one step into `seconds` and passes its error on.
    auto timed = [](double& seconds, auto step) {
        auto t = std::chrono::steady_clock::now();
        Error err = step();
        seconds = secondsSince(t);
        return err;
    };
    // The order is fixed: the steps share the random stream, and reminders() reads what
    // assignments() left in links_.
    if ((e = timed(times.users, [&] { return gen.users(); }))) return e;
    if ((e = timed(times.people, [&] { return gen.people(); }))) return e;
    if ((e = timed(times.assignments, [&] { return gen.assignments(); }))) return e;
    if ((e = timed(times.reminders, [&] { return gen.reminders(); }))) return e;
    // Projects are added through addProjects, the same path a copy takes, so both give the same
    // records.
    if (o.projects > 0 && (e = timed(times.projects, [&] { return addProjects(*s, o, progress); })))
        return e;
    // The total also covers connecting, the cache settings and creating the tables, not only the
    // timed steps.
    times.total = secondsSince(start);
    return {};
}

}  // namespace tp::bench
