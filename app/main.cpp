/*
 * Turns the command line into one run and one exit code. Bad options, the content check and an
 * unreadable platform file end the process before the engine starts, so those exits need no
 * shutdown; once Engine::Init has succeeded, every exit calls Engine::Shutdown first. The scenes
 * are registered and the first one loaded before WindowClient opens a surface. From there either
 * the client runs the frames itself, or RunHeadless plays and the client only supplies the surface
 * and the screenshot.
 */
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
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
#include "game/scenes/GameScenes.h"

#ifndef TS_VERSION
#define TS_VERSION "0.1.0"
#endif
#ifndef TS_CONTENT_DIR
#define TS_CONTENT_DIR "content"
#endif

namespace {

// Matches exact lower-case names; any other text, an empty one included, gives Info.
engine::LogLevel ParseLevel(const std::string& s) {
    if (s == "debug") return engine::LogLevel::Debug;
    if (s == "warning") return engine::LogLevel::Warning;
    if (s == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

}  // namespace

int main(int argc, char** argv) {
    // Every value is checked here, before anything starts: a bad one writes nothing.
    const CommandLine::Result cl = CommandLine::Parse(argc, argv);
    // Tests whether a code is present, not its value, so a stored 0 also ends the run here.
    if (cl.exitCode) {
        std::fputs(cl.out.c_str(), stdout);
        std::fputs(cl.err.c_str(), stderr);
        return *cl.exitCode;
    }
    const AppOptions& o = cl.options;
    const bool validateContent = cl.validateContent;
    if (validateContent) {
        const std::string dir = o.contentDir.empty() ? std::string(TS_CONTENT_DIR) : o.contentDir;
        const auto violations = ContentValidator::RunForGame(dir);
        for (const auto& v : violations) std::printf("%s: %s\n", v.key.c_str(), v.what.c_str());
        std::printf("Content in %s: %zu violation(s)\n", dir.c_str(), violations.size());
        return violations.empty() ? 0 : 1;
    }

    for (const auto& [name, value] : cl.forced) engine::ForcedDraws::Force(name, value);
    std::optional<PlatformSettings> platform;
    if (!o.platformFile.empty()) {
        std::string why;
        // Loaded before the engine starts but applied only after Init, so a bad file ends with 2
        // and leaves nothing to shut down.
        platform = PlatformSettings::Load(o.platformFile, why);
        if (!platform) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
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
    if (cl.clockAt) engine::WallClock::Set(*cl.clockAt);

    if (platform) platform->Apply();
    if (!o.libScript.empty()) {
        // The library calls run in the started engine, without the game's scenes.
        const int libRc = LibScript::RunFile(o.libScript, std::cout);
        engine::Engine::Shutdown();
        return libRc;
    }
    // Declared outside the if because the trace callback keeps a reference to it; the stream has
    // to live until the callback is removed.
    std::ofstream assetTrace;
    if (!o.traceAssets.empty()) {
        assetTrace.open(o.traceAssets, std::ios::trunc);
        if (!assetTrace) {
            engine::Log::Error("--trace-assets '{}' cannot be written", o.traceAssets);
            engine::Engine::Shutdown();
            return 2;
        }
        // Installed before the first scene loads, so that scene's assets are traced too. Each line
        // is flushed at once and survives a crash later in the run.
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
    wo.width = cl.windowWidth;
    wo.height = cl.windowHeight;
    wo.screenshotWidth = cl.screenshotWidth;
    wo.screenshotHeight = cl.screenshotHeight;
    WindowClient client;
    // A headless run draws only when something asks for a frame (the photo, a screenshot); the
    // window draws every frame. Without any GL surface a headless run still plays, photo-less.
    bool drawn = client.Open(wo);
    if (drawn && !o.headless) {
        ApplyAdsSettings(o);
        bool failed = false;
        auto player = StartScriptedInput(o, &failed);
        // When the failed flag comes back set, neither autoplay nor the window run starts, and the
        // code is 2.
        auto autoplay = failed ? nullptr : StartAutoplay(o);
        rc = failed ? 2 : client.Run();
        if (autoplay && rc == 0) rc = FinishAutoplay(*autoplay, o);
        // ReportUnrun stands before the strict and rc tests so that it is called whenever there is
        // a player, even after a failed run. An rc already set is kept: a run that returned 1
        // stays 1 and does not become 4.
        if (player && !player->ReportUnrun() && o.strictScript && rc == 0) rc = 4;
    } else {
        if (!o.headless) engine::Log::Error("No window could be opened; running headless instead");
        else if (!drawn) engine::Log::Warning("No offscreen GL surface: photos and screenshots cannot be taken");
        rc = RunHeadless(o);
        // A missing surface counts as a failed screenshot without calling the client. The failure
        // turns 0 into 1 but leaves an error code from RunHeadless alone.
        if (!o.screenshot.empty() && (!drawn || !client.SaveScreenshot(o.screenshot))) {
            engine::Log::Error("No screenshot written to {}", o.screenshot);
            if (rc == 0) rc = 1;
        }
    }
    engine::Log::Info("Stopped after {:.2f} s of game time and {} frames", engine::Time::realtimeSinceStartup(),
                      engine::Time::frameCount());
    // Drops the callback while assetTrace still exists and before Shutdown, so nothing done there
    // writes to the trace.
    engine::Assets::SetTrace(nullptr);
    engine::Engine::Shutdown();
    return rc;
}
