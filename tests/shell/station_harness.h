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
#include "support/recording_prompter.h"
#include "support/store_fixture.h"

namespace tp::shell::test {

// Translates the texts it holds and shows every other text unchanged.
class MapTranslator final : public Translator {
  public:
    std::map<std::string, std::string, std::less<>> texts;
    std::string translate(std::string_view english) const override {
        auto it = texts.find(english);
        return it == texts.end() ? std::string(english) : it->second;
    }
};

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
    store::StandardWarnings warnings;
    store::OpenRoutine opener;
    Settings settings;
    Session session;
};

}  // namespace tp::shell::test
