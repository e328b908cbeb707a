#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "game/scenes/GameScenes.h"

#ifndef TS_VERSION
#define TS_VERSION "0.1.0"
#endif
#ifndef TS_CONTENT_DIR
#define TS_CONTENT_DIR "content"
#endif

namespace {

engine::LogLevel ParseLevel(const std::string& s) {
    if (s == "debug") return engine::LogLevel::Debug;
    if (s == "warning") return engine::LogLevel::Warning;
    if (s == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

int RunHeadless(const AppOptions& o) {
    const double seconds = o.seconds.value_or(60.0);
    engine::Engine::RunSeconds(seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions o;
    CLI::App cli{"Tattoo Salon: a tattoo-parlour game. Without --headless it opens a window."};
    cli.set_version_flag("--version", TS_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window, on a fixed time step, as fast as possible");
    cli.add_option("--seconds", o.seconds, "Run this many (simulated, when headless) seconds, then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random source, for reproducible runs");
    cli.add_option("--clock", o.clock, "Pin the wall clock: YYYY-MM-DDTHH:MM:SS (local) or with a trailing Z (UTC)");
    cli.add_option("--data-dir", o.dataDir, "Folder for preferences, photos, logs (default $XDG_DATA_HOME/tattoo-salon)");
    cli.add_option("--content-dir", o.contentDir, "Folder of the generated content");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    cli.add_option("--step", o.step, "Headless frame step in seconds")->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    engine::EngineConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.contentDir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
    cfg.seed = o.seed;
    cfg.version = TS_VERSION;
    cfg.headless = true;
    cfg.fixedStep = o.step;
    engine::Log::SetMinimumLevel(ParseLevel(o.logLevel));
    engine::Engine::Init(cfg);
    if (!o.clock.empty()) {
        auto t = engine::WallClock::Parse(o.clock);
        if (!t) {
            engine::Log::Error("--clock '{}' is not YYYY-MM-DDTHH:MM:SS[Z]; using the system clock", o.clock);
        } else {
            engine::WallClock::Set(*t);
        }
    }
    if (!o.headless) engine::Log::Info("The window client is not built yet; running headless");

    game::RegisterGameScenes();
    if (!engine::SceneManager::LoadScene(0)) {
        engine::Log::Error("No first scene is registered; nothing to run");
        engine::Engine::Shutdown();
        return 1;
    }
    int rc = RunHeadless(o);
    engine::Log::Info("Stopped after {:.2f} s of game time and {} frames", engine::Time::realtimeSinceStartup(),
                      engine::Time::frameCount());
    engine::Engine::Shutdown();
    return rc;
}
