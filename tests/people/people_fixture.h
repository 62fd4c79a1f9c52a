// What the people windows' tests work in: a station on a new data folder with the main frame's
// tables and the settings record but no user and no person yet, a logged-in user set directly,
// the people tables, scripted nested windows and a dialler that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "people/dialler.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "support/station_harness.h"

namespace tp::people::test {

class RecordingDialler final : public Dialler {
  public:
    std::vector<DialRequest> calls;
    DialReport report = DialReport::Handed;
    DialReport dial(const DialRequest& request) override {
        calls.push_back(request);
        return report;
    }
};

class PeopleTest : public shell::test::NewFolderTest {
  protected:
    void SetUp() override { fresh(); }

    // Starts over on a new data folder.
    void fresh() {
        newStation();
        ASSERT_FALSE(shell::Startup(station->session).openTables().ended);
        for (const store::TableId table :
             {store::TableId::Anniversary, store::TableId::PeoUser, store::TableId::GroupPeople})
            ASSERT_TRUE(station->opener.open(table));
        login("me", 0);
        setSwitches(1, 1, 0);
    }

    shell::Session& session() { return station->session; }
    store::Store& store() { return *station->store; }
    tp::test::RecordingPrompter& prompter() { return station->prompter; }

    void login(const char* user, Byte level) {
        session().GlobalUser = user;
        session().GlobalUserAccess = level;
    }

    // Writes the switches into the settings record.
    void setSwitches(Byte privatePeople, Byte confidential, Byte viewAll) {
        shell::RecordBuffer<SystemPref> prefs;
        ASSERT_TRUE(shell::readSettingsRecord(store(), prefs).ok());
        prefs.record.PrivatePeople = privatePeople;
        prefs.record.Confidential = confidential;
        prefs.record.ViewAll = viewAll;
        ASSERT_TRUE(store().put(prefs.record, prefs.stamp).ok());
    }

    Person addPerson(Long number, const char* shortName, const char* type, const char* owner) {
        Person p;
        p.PersonNumber = number;
        p.ShortName = shortName;
        p.Type = type;
        p.User = owner;
        const store::Error e = store().add(p);
        EXPECT_TRUE(e.ok()) << e.describe();
        return p;
    }

    // The person with this number as stored, read watched into the PEOPLE buffer the way a list
    // hands it to the form.
    void putInBuffer(Long number) {
        auto& b = session().buffers.of<Person>();
        b.clear();
        b.record.PersonNumber = number;
        const store::Error e = store().get("PERSONNUMBER_KEY", b.record, &b.stamp, true);
        ASSERT_TRUE(e.ok()) << e.describe();
    }

    std::optional<Person> stored(Long number) {
        Person p;
        p.PersonNumber = number;
        if (store().get("PERSONNUMBER_KEY", p)) return std::nullopt;
        return p;
    }

    std::int64_t count(store::TableId table) {
        std::int64_t n = -1;
        EXPECT_TRUE(store().count(table, n).ok());
        return n;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const MessageBox& box : station->prompter.shown)
            shown.push_back(box.text);
        return shown;
    }

    shell::WindowTable windows;
    RecordingDialler dialler;
};

}  // namespace tp::people::test
