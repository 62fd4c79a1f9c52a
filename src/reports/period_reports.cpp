// The Look Forward and History reports: the open assignments due by the end date, or the
// assignments of a period, of everybody the user may see, of one person or of the members of one
// group list. The store is given as much of each record check as a filter can say (due date,
// period, the user's own assignments, the person), so the checks see few records they reject;
// the period test is the History windows' own.
#include <array>
#include <map>
#include <set>

#include "assign/repeat.h"
#include "people/key_range.h"
#include "reports/definitions.h"
#include "reports/report_parts.h"
#include "store/casefold.h"
#include "users/report_rights.h"
#include "views/history.h"

namespace tp::reports {

namespace {

using store::TableId;

// translated-texts begin
constexpr const char* kGeneralLookForward = "General Look Forward To  ";
constexpr const char* kLookForward = "Look Forward To  ";
constexpr const char* kGeneralHistory = "General History From ";
constexpr const char* kHistory = "History From ";
constexpr const char* kTo = "To";
constexpr const char* kFor = "For";
constexpr const char* kIncludesSecondary = "Includes secondary";
constexpr const char* kIncludesDueNow = "Includes due now";
constexpr const char* kFullFormat = "Full Format";
// translated-texts end

// The keys of a family's orders for ListBy 1 to 6; null: the store's order.
using Orders = std::array<const char*, 6>;
constexpr Orders kPersonLookForwardOrders = {
    "PERSONDATE_KEY", "PERSONPRIORITY_KEY", nullptr, nullptr, nullptr, "NAME_KEY"};
constexpr Orders kHistoryOrders = {
    nullptr,   "PRIORASSIGN_KEY", "PEOPLEASSIGN_KEY", "ASSIGNEDDATE_KEY", "CONCLPRIORITY_KEY",
    "NAME_KEY"};
constexpr Orders kPersonHistoryOrders = {
    nullptr, "PERSPRASSIGN_KEY", nullptr, "PEOPLEASSIGN_KEY", "PERSCONCLPRIORITY_KEY", "NAME_KEY"};

std::string keyOf(const Orders& orders, Byte listBy) {
    if (listBy < 1 || listBy > 6 || orders[listBy - 1] == nullptr) return {};
    return orders[listBy - 1];
}

Acceptance failed(const store::Error& e, TableId table, bool stop = false) {
    return {false, e, store::tableDef(table).label, stop};
}

// Rule G: the assignment's person (by number) is a member of the chosen group list. The members'
// numbers are read once, at the first record checked.
class GroupRule {
  public:
    explicit GroupRule(Long group) : group_(group) {}
    Acceptance check(store::Store& store, Long personNumber) {
        if (!read_) {
            GroupPeople from;
            from.GroupNumber = group_;
            const store::Error e = people::readRange(
                store, "GROUPNUMBER_KEY", from,
                [this](const GroupPeople& g) { return g.GroupNumber == group_; },
                [this](GroupPeople&& g, const store::Stamp&) { members_.insert(g.PersonNumber); });
            if (e) return failed(e, TableId::GroupPeople);
            read_ = true;
        }
        return members_.contains(personNumber) ? Acceptance::yes() : Acceptance::no();
    }

  private:
    Long group_;
    bool read_ = false;
    std::set<Long> members_;
};

// Rules RP (Look Forward of a person) and RV (History of a person), for an assignment the user
// does not see by rule R: decided on the assignment's person, read once per person. A person who
// is gone is nobody's Private person.
class PersonRule {
  public:
    PersonRule(const ReportContext& context, bool userView)
        : context_(context), userView_(userView), lookup_(context.store) {}
    Acceptance check(Long personNumber) {
        const auto known = verdicts_.find(personNumber);
        if (known != verdicts_.end()) return known->second;
        Person p;
        p.PersonNumber = personNumber;
        const store::Error e = context_.store.get("PERSONNUMBER_KEY", p);
        if (e && e.code != store::kNoRecord) return failed(e, TableId::People);
        Acceptance verdict = Acceptance::yes();
        if (!e && !userView_) {
            if (!users::seesAssignmentsOfPerson(context_.viewer, p)) verdict = Acceptance::no();
        } else if (!e) {
            const users::Verdict v =
                users::reportShowsPersonsAssignments(context_.viewer, p, lookup_);
            if (v.error) return failed(v.error, TableId::UserView, true);
            if (!v.allowed) verdict = Acceptance::no();
        }
        verdicts_[personNumber] = verdict;
        return verdict;
    }

  private:
    const ReportContext& context_;
    bool userView_;
    users::StoreRightsLookup lookup_;
    std::map<Long, Acceptance> verdicts_;
};

// Everything the two families share: the tables, the person's or group's line under the title,
// the full block, and the rights part of the record check (R, RP or RV, then G).
struct Family {
    ReportDefinition d;
    std::function<Acceptance(const Assignment&)> rights;
    // Rule G, asked before the record is decoded: most records a group's report visits are other
    // people's, and they are left on the person number alone. Null outside the Group scope.
    std::function<Acceptance(const store::StoredRow&)> first;
};

// The family's definition with `check` as its record check, after the first step where there
// is one.
ReportDefinition withCheck(Family f, std::function<Acceptance(const store::StoredRow&)> check) {
    if (!f.first) {
        f.d.accept = std::move(check);
    } else {
        f.d.accept = [first = std::move(f.first),
                      check = std::move(check)](const store::StoredRow& row) {
            const Acceptance a = first(row);
            return a.accepted ? check(row) : a;
        };
    }
    return std::move(f.d);
}

Family family(const std::shared_ptr<ReportContext>& c, Scope scope, bool history) {
    Family f;
    ReportDefinition& d = f.d;
    d.tables = {TableId::Assignment, TableId::ProjAssgn, TableId::People, TableId::GroupPeople,
                TableId::UserView};
    d.source.bindings = parts::bindings(*c);
    d.source.bindings.set("ReportPerson", store::trimRight(c->person.ShortName));
    d.source.bindings.set("ReportPersonNumber", std::int64_t{c->person.PersonNumber});
    d.frame = parts::frame(*c, {});
    const Translator& tr = c->tr;
    if (scope == Scope::Person)
        d.frame.subtitles = {tr.translate(kFor) + " " + store::trimRight(c->person.ShortName)};
    if (scope == Scope::Group)
        d.frame.subtitles = {tr.translate(kFor) + " " + store::trimRight(c->group.GroupName)};
    auto block = std::make_shared<parts::FullBlock>(
        c, false, history ? parts::BlockDates::History : parts::BlockDates::Plain);
    d.print = [block](const store::StoredRow& row, PageComposer& composer) {
        block->print(store::fromRow<Assignment>(row.row), composer);
    };
    std::shared_ptr<PersonRule> person;
    if (scope == Scope::Person) person = std::make_shared<PersonRule>(*c, history);
    if (scope == Scope::Group) {
        auto group = std::make_shared<GroupRule>(c->group.GroupNumber);
        const store::TableDef& def = store::tableDef(TableId::Assignment);
        const auto slot = static_cast<std::size_t>(
            def.fields[static_cast<std::size_t>(def.findField("PersonNumber"))].slot);
        f.first = [c, group, slot](const store::StoredRow& row) {
            return group->check(c->store, std::get<std::int64_t>(row.row.values[slot]));
        };
    }
    f.rights = [c, person](const Assignment& a) {
        if (!users::reportShowsAssignment(c->viewer, a))
            return person ? person->check(a.PersonNumber) : Acceptance::no();
        return Acceptance::yes();
    };
    return f;
}

}  // namespace

ReportDefinition lookForward(std::shared_ptr<ReportContext> c, Scope scope) {
    Family f = family(c, scope, false);
    ReportDefinition& d = f.d;
    const shell::ReportOptions& o = c->options;
    const Translator& tr = c->tr;
    d.frame.title = tr.translate(scope == Scope::General ? kGeneralLookForward : kLookForward) +
                    parts::date(*c, o.EndDate);
    d.frame.options = {{tr.translate(kIncludesSecondary), o.Secondary == 1},
                       {tr.translate(kIncludesDueNow), o.IncludeDueNow == 1},
                       {tr.translate(kFullFormat), true}};
    d.source.order = {TableId::Assignment, scope == Scope::General
                                               ? parts::dueKey(o.ListBy)
                                               : keyOf(kPersonLookForwardOrders, o.ListBy)};
    d.source.filter = "ASS:CloseDate = 0 AND ASS:DueDate <= EndDate";
    if (o.IncludeDueNow == 0) d.source.filter += " AND ASS:DueDate > TODAY()";
    if (scope == Scope::Person) {
        d.source.filter += " AND ASS:Person = ReportPerson";
        const std::string path = d.source.order.key + "/OPEN_PERSON";
        if (!d.source.order.key.empty() && store::tableDef(TableId::Assignment).findPath(path))
            d.source.slices = {{path, {store::trimRight(c->person.ShortName)}}};
    } else {
        parts::ownAssignmentsOnly(*c, d.source, true);
    }
    auto check = parts::check<Assignment>([c, rights = f.rights](const Assignment& a) {
        const shell::ReportOptions& o = c->options;
        if (o.Secondary == 0 && a.Secondary == 1) return Acceptance::no();
        if (o.IncludeDueNow == 0 && a.DueDate <= c->today) return Acceptance::no();
        return rights(a);
    });
    return withCheck(std::move(f), std::move(check));
}

ReportDefinition history(std::shared_ptr<ReportContext> c, Scope scope) {
    Family f = family(c, scope, true);
    ReportDefinition& d = f.d;
    const shell::ReportOptions& o = c->options;
    const Translator& tr = c->tr;
    d.frame.title = tr.translate(scope == Scope::General ? kGeneralHistory : kHistory) +
                    parts::date(*c, o.StartDate) + " " + tr.translate(kTo) + " " +
                    parts::date(*c, o.EndDate);
    d.frame.options = {{tr.translate(kIncludesSecondary), o.Secondary == 1}};
    const bool byConclusion = o.ListBy == 5;
    d.source.order = {
        TableId::Assignment,
        keyOf(scope == Scope::Person ? kPersonHistoryOrders : kHistoryOrders, o.ListBy)};
    d.source.filter = views::periodFilter(byConclusion, "StartDate", "EndDate");
    if (scope == Scope::Person) {
        d.source.filter = "ASS:PersonNumber = ReportPersonNumber AND " + d.source.filter;
    } else {
        parts::ownAssignmentsOnly(*c, d.source, false);
        // the period's records through the History paths, as the windows read them
        const bool everyone = c->viewer.switches.viewAll != 0;
        d.source.slices = views::bindSlices(
            views::periodSlices(
                d.source.order.key, byConclusion,
                everyone ? std::vector<std::string>{} : std::vector<std::string>{"GlobalUser"},
                everyone ? "" : "GlobalUser", "StartDate", "EndDate"),
            d.source.bindings);
    }
    const std::string noRepeats(assign::storedTypeText(assign::RepeatType::NoRepeats));
    auto check = parts::check<Assignment>(
        [c, rights = f.rights, byConclusion, noRepeats](const Assignment& a) {
            const shell::ReportOptions& o = c->options;
            if (o.Secondary == 0 && a.Secondary == 1) return Acceptance::no();
            const Acceptance r = rights(a);
            if (!r.accepted) return r;
            const bool repeating = store::trimRight(a.RepeatType) != noRepeats;
            return views::inPeriod(o.StartDate, o.EndDate, repeating, a.AssignedDate, a.CloseDate,
                                   byConclusion)
                       ? Acceptance::yes()
                       : Acceptance::no();
        });
    return withCheck(std::move(f), std::move(check));
}

}  // namespace tp::reports
