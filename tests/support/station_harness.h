// One station of the program for the shell's presenter tests: a store on a shared data folder, a
// recording prompter, the open routine, settings, a fixed clock and the session over them. Several
// harnesses on one folder act as several stations.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "shell/session.h"
#include "shell/startup.h"
#include "store/dates.h"
#include "support/map_translator.h"
#include "support/recording_prompter.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

namespace tp::shell::test {

using tp::test::MapTranslator;

inline const Long kToday = dayNumber(2026, 3, 10);

class Station {
  public:
    explicit Station(const std::filesystem::path& folder, const Translator* translator = nullptr)
        : tr(translator ? *translator : english),
          clock(LocalMoment{kToday, 0}),
          store(tp::test::connectStation(folder)),
          warnings(prompter, tr),
          opener(*store, warnings, prompter, tr),
          settings(Settings::load(folder / "config")),
          session(SessionServices{*store, tr, prompter, warnings, opener, settings, clock},
                  "/opt/taskpilot") {
        opener.setRecoverSeconds(1);
    }

    // Runs start-up up to the log-in, as the frame does, and expects it to go on.
    StartupResult start(StartupOptions options = {}) {
        Startup startup(session, std::move(options));
        startup.openTables();
        const StartupResult r = startup.prepareUsers();
        EXPECT_FALSE(r.ended);
        return r;
    }

    tp::test::RecordingPrompter prompter;
    IdentityTranslator english;
    const Translator& tr;
    FixedClock clock;
    std::unique_ptr<store::Store> store;
    shell::StandardWarnings warnings;
    shell::OpenRoutine opener;
    Settings settings;
    Session session;
};

// A test with a station on its own new data folder; newStation() starts over on another folder.
class NewFolderTest : public ::testing::Test {
  protected:
    void newStation() {
        station.reset();
        folder = std::make_unique<tp::test::TempFolder>();
        station = std::make_unique<Station>(folder->path());
    }

    std::unique_ptr<tp::test::TempFolder> folder;
    std::unique_ptr<Station> station;
};

// A test on a new data folder after a first start; fresh() starts over on another folder.
class StartedStationTest : public NewFolderTest {
  protected:
    void SetUp() override { fresh(); }
    void fresh() {
        newStation();
        station->start();
        prepare();
    }
    // What a test needs beyond the first start (users, settings).
    virtual void prepare() {}
    void addUser(const char* name, const char* password, Byte access = 0) {
        User u;
        u.UserName = name;
        u.Password = store::hashPassword(password);
        u.AccessLevel = access;
        ASSERT_TRUE(station->store->add(u).ok());
    }
    User user(const char* name) {
        User u;
        u.UserName = name;
        EXPECT_TRUE(station->store->get("USERNAME_KEY", u).ok());
        return u;
    }
};

}  // namespace tp::shell::test
