#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
    std::string adsFile;                 // settings of the ad simulator
    std::string window = "540x960";      // window size WxH
    bool fullscreen = false;
    std::string screenshot;              // PNG of the last frame, written before exiting
};
