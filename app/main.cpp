#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/LibScript.h"
#include "app/PlatformSettings.h"
#include "app/WindowClient.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ForcedDraws.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "game/content/ContentValidator.h"
#include "game/core/ForcedDrawNames.h"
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

// Pins one named draw; an error text when the name or value is not usable.
std::string ApplyForce(const std::string& spec) {
    const size_t eq = spec.find('=');
    if (eq == std::string::npos || eq == 0) return "use NAME=VALUE";
    const std::string name = spec.substr(0, eq), value = spec.substr(eq + 1);
    bool known = false;
    for (const auto& n : kForcedDrawNames) known = known || n.name == name;
    if (!known) {
        std::string names;
        for (const auto& n : kForcedDrawNames) names += (names.empty() ? "" : ", ") + std::string(n.name);
        return "no draw named '" + name + "' (the names: " + names + ")";
    }
    int v = 0;
    if (name == "visitor" && (value == "girl" || value == "boy")) {
        v = value == "girl" ? 1 : 0;
    } else {
        size_t used = 0;
        try {
            v = std::stoi(value, &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != value.size()) return "the value '" + value + "' is not a whole number";
    }
    engine::ForcedDraws::Force(name, v);
    return {};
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
    cli.add_option("--force", o.force, "NAME=VALUE: pin one named random draw (README lists the names); repeatable");
    cli.add_option("--platform", o.platformFile, "JSON file of what the device answers (see README: Platform settings)");
    cli.add_option("--trace-assets", o.traceAssets, "Write every asset key the game requests, in order, loaded or missing");
    cli.add_flag("--strict-script", o.strictScript, "Exit 4 when lines of the script were left unrun at the end");
    cli.add_option("--lib-script", o.libScript, "Run a JSON-lines file of calls into the in-house library, answers on stdout, then exit (see README: Library script)");
    cli.add_option("--ads", o.adsFile, "Settings of the ad simulator (JSON: fill, latencies, failures, SDK key...)");
    cli.add_option("--window", o.window, "Window size WxH (default 540x960)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before exiting (with --seconds)");
    cli.add_option("--screenshot-size", o.screenshotSize, "Size WxH of --screenshot and F12 pictures (default: the window's view)");
    cli.add_flag("--autoplay", o.autoplay, "Play automatically through the real input path (see README: Autoplay)");
    cli.add_option("--levels", o.levels, "With --autoplay: levels to play, then exit 0");
    cli.add_option("--miss", o.miss, "With --autoplay: swipe windows of each level to let expire");
    cli.add_option("--miss-windows", o.missWindows, "With --autoplay: which windows to miss, i,j,... (from 1)");
    cli.add_option("--area", o.area, "With --autoplay: the body area to choose (from 1)");
    cli.add_option("--pick", o.pick, "With --autoplay: PACK/NUMBER of the tattoo to choose");
    cli.add_option("--money", o.money, "With --autoplay: plain or x3 (through the rewarded ad)");
    cli.add_flag("--buy", o.buy, "With --autoplay: buy the next locked pack when the money allows");
    bool validateContent = false;
    cli.add_flag("--validate-content", validateContent, "Check the generated content, print each violation, then exit");
    CLI11_PARSE(cli, argc, argv);
    if (o.autoplay) {
        AutoplayOptions checked;
        if (std::string why = AutoplayFromOptions(o, checked); !why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
    }
    if (validateContent) {
        const std::string dir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
        const auto violations = ContentValidator::RunForGame(dir);
        for (const auto& v : violations) std::printf("%s: %s\n", v.key.c_str(), v.what.c_str());
        std::printf("Content in %s: %zu violation(s)\n", dir.c_str(), violations.size());
        return violations.empty() ? 0 : 1;
    }

    for (const auto& f : o.force) {
        if (std::string why = ApplyForce(f); !why.empty()) {
            std::fprintf(stderr, "--force %s: %s\n", f.c_str(), why.c_str());
            return 2;
        }
    }
    std::optional<PlatformSettings> platform;
    if (!o.platformFile.empty()) {
        std::string why;
        platform = PlatformSettings::Load(o.platformFile, why);
        if (!platform) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
    }

    if (!o.libScript.empty() && !LibScript::Readable(o.libScript)) {
        std::fprintf(stderr, "--lib-script '%s' cannot be read\n", o.libScript.c_str());
        return 2;  // before the engine starts: nothing is written
    }
    engine::EngineConfig cfg;
    cfg.appName = "tattoo-salon";
    cfg.appTitle = "Tattoo Salon";
    cfg.dataDir = o.dataDir;
    cfg.contentDir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
    cfg.seed = o.seed;
    cfg.version = platform && platform->versionText ? *platform->versionText : std::string(TS_VERSION);
    cfg.headless = o.headless;
    cfg.fixedStep = o.headless ? o.step : 0.0;  // the window runs on the real clock
    engine::Log::SetMinimumLevel(ParseLevel(o.logLevel));
    engine::Engine::HandleQuitSignals();  // closing by signal saves, as closing the window does
    engine::Engine::Init(cfg);
    if (!engine::Engine::IsInitialized()) return 3;  // another game holds the data folder
    if (!o.clock.empty()) {
        auto t = engine::WallClock::Parse(o.clock);
        if (!t) {
            engine::Log::Error("--clock '{}' is not YYYY-MM-DDTHH:MM:SS[Z]; using the system clock", o.clock);
        } else {
            engine::WallClock::Set(*t);
        }
    }

    if (platform) platform->Apply();
    if (!o.libScript.empty()) {
        // The library calls run in the started engine, without the game's scenes.
        const int libRc = LibScript::RunFile(o.libScript, std::cout);
        engine::Engine::Shutdown();
        return libRc;
    }
    std::ofstream assetTrace;
    if (!o.traceAssets.empty()) {
        assetTrace.open(o.traceAssets, std::ios::trunc);
        if (!assetTrace) {
            engine::Log::Error("--trace-assets '{}' cannot be written", o.traceAssets);
            engine::Engine::Shutdown();
            return 2;
        }
        engine::Assets::SetTrace([&assetTrace](const std::string& key, bool loaded) {
            assetTrace << key << (loaded ? " loaded" : " missing") << '\n';
            assetTrace.flush();
        });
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
    if (!o.screenshotSize.empty() &&
        !WindowClient::ParseSize(o.screenshotSize, wo.screenshotWidth, wo.screenshotHeight)) {
        engine::Log::Error("--screenshot-size '{}' is not WxH; screenshots take the window's size", o.screenshotSize);
        wo.screenshotWidth = wo.screenshotHeight = 0;
    }
    WindowClient client;
    // A headless run draws only when something asks for a frame (the photo, a screenshot); the
    // window draws every frame. Without any GL surface a headless run still plays, photo-less.
    bool drawn = client.Open(wo);
    if (drawn && !o.headless) {
        ApplyAdsSettings(o);
        bool failed = false;
        auto player = StartScriptedInput(o, &failed);
        auto autoplay = failed ? nullptr : StartAutoplay(o);
        rc = failed ? 2 : client.Run();
        if (autoplay && rc == 0) rc = FinishAutoplay(*autoplay, o);
        if (player && !player->ReportUnrun() && o.strictScript && rc == 0) rc = 4;
    } else {
        if (!o.headless) engine::Log::Error("No window could be opened; running headless instead");
        else if (!drawn) engine::Log::Warning("No offscreen GL surface: photos and screenshots cannot be taken");
        rc = RunHeadless(o);
        if (!o.screenshot.empty() && (!drawn || !client.SaveScreenshot(o.screenshot))) {
            engine::Log::Error("No screenshot written to {}", o.screenshot);
            if (rc == 0) rc = 1;
        }
    }
    engine::Log::Info("Stopped after {:.2f} s of game time and {} frames", engine::Time::realtimeSinceStartup(),
                      engine::Time::frameCount());
    engine::Assets::SetTrace(nullptr);
    engine::Engine::Shutdown();
    return rc;
}
