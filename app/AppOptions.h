#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the command line can set.
struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;      // run this long (simulated when headless), then exit
    std::optional<uint64_t> seed;
    std::string clock;                   // pins the wall clock: "2026-01-05T23:50:00" (local) or "...Z"
    std::string dataDir;
    std::string contentDir;
    std::string logLevel = "info";
    double step = 1.0 / 60.0;            // headless frame step
    bool tapStart = false;               // press start once the start screen is up
    std::string scriptFile;              // scripted input, one action a line
    bool strictScript = false;
    std::vector<std::string> force;      // NAME=VALUE pins of named random draws
    std::string platformFile;            // what the device answers (see README: Platform settings)
    std::string traceAssets;             // every requested asset key, in order, loaded or missing           // lines left unrun at the end fail the run
    std::string adsFile;                 // settings of the ad simulator
    std::string libScript;               // JSON lines of calls into the in-house library (README: Library script)
    std::string window = "540x960";      // window size WxH
    bool fullscreen = false;
    std::string screenshot;              // PNG of the last frame, written before exiting
    std::string screenshotSize;          // WxH of that PNG; empty: the window's view
    // The automatic player.
    bool autoplay = false;
    int levels = 1;
    int miss = 0;
    std::string missWindows;             // "i,j,..."
    std::optional<int> area;
    std::string pick;                    // "PACK/NUMBER"
    std::string money = "plain";         // plain | x3
    bool buy = false;
};
