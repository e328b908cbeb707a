#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/WindowClient.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "game/content/ContentValidator.h"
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
    cli.add_flag("--tap-start", o.tapStart, "Press start as soon as the start screen is up");
    cli.add_option("--script", o.scriptFile, "Play a scripted-input file (see README: Scripted input)");
    cli.add_option("--ads", o.adsFile, "Settings of the ad simulator (JSON: fill, latencies, failures, SDK key...)");
    cli.add_option("--window", o.window, "Window size WxH (default 540x960)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before exiting (with --seconds)");
    bool validateContent = false;
    cli.add_flag("--validate-content", validateContent, "Check the generated content, print each violation, then exit");
    CLI11_PARSE(cli, argc, argv);
    if (validateContent) {
        const std::string dir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
        const auto violations = ContentValidator::RunForGame(dir);
        for (const auto& v : violations) std::printf("%s: %s\n", v.key.c_str(), v.what.c_str());
        std::printf("Content in %s: %zu violation(s)\n", dir.c_str(), violations.size());
        return violations.empty() ? 0 : 1;
    }

    engine::EngineConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.contentDir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
    cfg.seed = o.seed;
    cfg.version = TS_VERSION;
    cfg.headless = o.headless;
    cfg.fixedStep = o.headless ? o.step : 0.0;  // the window runs on the real clock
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

    game::RegisterGameScenes();
    if (!engine::SceneManager::LoadScene(0)) {
        engine::Log::Error("No first scene is registered; nothing to run");
        engine::Engine::Shutdown();
        return 1;
    }
    int rc = 0;
    WindowClient::Options wo;
    wo.headless = o.headless;
    wo.fullscreen = o.fullscreen;
    wo.seconds = o.seconds;
    wo.screenshot = o.screenshot;
    if (!WindowClient::ParseSize(o.window, wo.width, wo.height)) {
        engine::Log::Error("--window '{}' is not WxH; using 540x960", o.window);
        wo.width = 540;
        wo.height = 960;
    }
    WindowClient client;
    // Headless runs get a GL surface only when they must draw (a screenshot).
    bool drawn = (!o.headless || !o.screenshot.empty()) && client.Open(wo);
    if (drawn) {
        ApplyAdsSettings(o);
        bool failed = false;
        auto player = StartScriptedInput(o, &failed);
        rc = failed ? 2 : client.Run();
    } else {
        if (!o.headless) engine::Log::Error("No window could be opened; running headless instead");
        rc = RunHeadless(o);
        if (!o.screenshot.empty()) {
            engine::Log::Error("No screenshot written to {}: nothing can be drawn here", o.screenshot);
            rc = 1;
        }
    }
    engine::Log::Info("Stopped after {:.2f} s of game time and {} frames", engine::Time::realtimeSinceStartup(),
                      engine::Time::frameCount());
    engine::Engine::Shutdown();
    return rc;
}
