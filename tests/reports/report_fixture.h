// A started station with the English translation file loaded (so corrected spellings show as the
// user sees them), the report tables open and a few helpers to add records and run a report to
// its pages' text. Dates print as YYYY-MM-DD so texts are the same on every machine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/catalogue.h"
#include "shell/startup.h"
#include "shell/translation.h"
#include "support/iso_date.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::reports::test {

using shell::test::kToday;
using store::TableId;

using tp::test::isoDate;

class ReportTest : public ::testing::Test {
  protected:
    ReportTest()
        : english(std::filesystem::path(TP_SOURCE_DIR) / "resources/translations", "en_US.UTF-8") {
        EXPECT_EQ(english.initTranslator("En_tplm.ltf", shell::FileChoice::AsNamed), 0);
        station = std::make_unique<shell::test::Station>(folder.path(), &english);
        station->start();
        tp::test::openTables(*station->store,
                             {TableId::Assignment, TableId::ProjAssgn, TableId::Reminder,
                              TableId::People, TableId::PeoUser, TableId::Project});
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
    // The text of every page, pages separated by a form feed.
    std::string text(ReportKind kind) {
        EXPECT_EQ(run(kind), RunStatus::Finished);
        return pagesText(pages);
    }

    tp::test::TempFolder folder;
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
