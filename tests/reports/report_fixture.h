// A started station with the English translation file loaded (so corrected spellings show as the
// user sees them), the report tables open and a few helpers to add records and run a report to
// its pages' text. Dates print as YYYY-MM-DD so texts are the same on every machine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "reports/catalogue.h"
#include "shell/startup.h"
#include "shell/translation.h"
#include "shell/windows.h"
#include "support/iso_date.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::reports::test {

using shell::test::kToday;
using store::TableId;

using tp::test::isoDate;

// The names among `names` that the text holds, in the order the text holds them.
inline std::vector<std::string> order(const std::string& text, std::vector<std::string> names) {
    std::erase_if(names, [&](const std::string& n) { return text.find(n) == std::string::npos; });
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return text.find(a) < text.find(b);
    });
    return names;
}

inline Person person(const char* shortName, const char* last, const char* first, const char* type,
                     const char* owner, Long number) {
    Person p;
    p.ShortName = shortName;
    p.LastName = last;
    p.FirstName = first;
    p.Type = type;
    p.User = owner;
    p.PersonNumber = number;
    return p;
}

class ReportTest : public ::testing::Test {
  protected:
    ReportTest()
        : english(std::filesystem::path(TP_SOURCE_DIR) / "resources/translations", "en_US.UTF-8") {
        EXPECT_EQ(english.initTranslator("En_tplm.ltf", shell::FileChoice::AsNamed), 0);
        station = std::make_unique<shell::test::Station>(folder.path(), &english);
        station->start();
        tp::test::openTables(
            *station->store,
            {TableId::Assignment, TableId::ProjAssgn, TableId::Reminder, TableId::People,
             TableId::PeoUser, TableId::Project, TableId::ProjUser, TableId::GroupName,
             TableId::GroupPeople, TableId::UserView});
        login("ANNE", 0);
    }

    shell::Session& session() { return station->session; }
    shell::ReportOptions& options() { return station->session.reportOptions; }

    void login(const char* user, Byte access) {
        session().GlobalUser = user;
        session().GlobalUserAccess = access;
    }
    void setViewAll(Byte viewAll) { session().buffers.of<SystemPref>().record.ViewAll = viewAll; }

    Assignment& add(Assignment a) {
        a.AssignNumber = static_cast<Long>(added.size()) + 1;
        if (a.RepeatType.empty()) a.RepeatType = "No Repeats";
        EXPECT_FALSE(station->store->add(a));
        added.push_back(a);
        return added.back();
    }
    static Assignment assignment(const char* name, const char* person, const char* owner, Long due,
                                 Byte priority = 5) {
        Assignment a;
        a.Name = name;
        a.Person = person;
        a.UserName = owner;
        a.DueDate = due;
        a.Priority = priority;
        a.AssignedDate = kToday - 20;
        return a;
    }
    template <class T>
    void put(T record) {
        EXPECT_FALSE(station->store->add(record));
    }

    // Runs the report to its end in small steps and returns its status.
    RunStatus run(ReportKind kind, PageSize size = PageSize::a4()) {
        ReportContext context = reportContext(session(), isoDate);
        context.pageSize = size;
        ReportRun r(*station->store, makeReport(kind, context), size);
        RunStatus status = r.begin();
        while (status == RunStatus::Running)
            status = r.advance(7);
        pages = r.takePages();
        failure = r.failure();
        return status;
    }
    // The names among `names` the report prints, sorted; none when it had nothing to print.
    std::vector<std::string> printedNames(ReportKind kind, const std::vector<std::string>& names) {
        const RunStatus status = run(kind);
        EXPECT_TRUE(status == RunStatus::Finished || status == RunStatus::NothingToPrint);
        std::vector<std::string> got = order(pagesText(pages), names);
        std::sort(got.begin(), got.end());
        return got;
    }
    // The option boxes crossed on the first page.
    int tickedBoxes() const {
        int ticked = 0;
        for (const PageItem& item : pages.at(0).items)
            ticked += item.ticked ? 1 : 0;
        return ticked;
    }
    // The text of every page, pages separated by a form feed.
    std::string text(ReportKind kind) {
        EXPECT_EQ(run(kind), RunStatus::Finished);
        return pagesText(pages);
    }

    tp::test::TempFolder folder;
    shell::WindowTable windows;  // the choosing windows a test registers
    shell::FileTranslator english;
    std::unique_ptr<shell::test::Station> station;
    std::vector<Assignment> added;
    std::vector<Page> pages;
    RunFailure failure;
};

// The lines of a text that hold `part`, in order.
inline std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\n\f", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) out.push_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace tp::reports::test
