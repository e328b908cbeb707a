#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/WallClock.h"

// Reads the command line into AppOptions and checks every value before anything starts, so an
// unusable value ends the program with one clear line on stderr and nothing written anywhere.
class CommandLine {
public:
    struct Result {
        AppOptions options;
        bool validateContent = false;
        // Set when the program ends here: 0 after --help or --version, 2 for an unusable value.
        std::optional<int> exitCode;
        std::string out;  // for stdout (help, version)
        std::string err;  // for stderr (what was wrong)
        // The checked values the options hold as text.
        std::optional<std::chrono::system_clock::time_point> clockAt;
        std::vector<std::pair<std::string, int>> forced;  // --force NAME=VALUE
        int windowWidth = 540, windowHeight = 960;
        int screenshotWidth = 0, screenshotHeight = 0;  // 0 x 0: the window's view
    };

    // The accepted ranges; README lists the same.
    static constexpr double kMinStep = 1e-4, kMaxStep = 1.0;
    static constexpr double kMaxSeconds = 7 * 24 * 3600.0;
    static constexpr int kMinSize = 16, kMaxSize = 16384;  // window and screenshot sides
    static constexpr int kMaxLevels = 100000;
    static constexpr int kMaxCount = 1000;  // --miss, window, area, pack and tattoo numbers
    static constexpr int kMinYear = engine::WallClock::kMinYear, kMaxYear = engine::WallClock::kMaxYear;

    static Result Parse(int argc, const char* const* argv);
    static Result Parse(const std::vector<std::string>& args);  // args[0] is the program name

    // "WxH" with each side a plain number from kMinSize to kMaxSize; false for anything else.
    static bool ParseSize(const std::string& text, int& w, int& h);
    // "YYYY-MM-DDTHH:MM:SS" (local time) or with a trailing "Z" (UTC), every field at its full
    // width and naming a moment that exists; nothing otherwise.
    static std::optional<std::chrono::system_clock::time_point> ParseClock(const std::string& text);
    // "NAME=VALUE" of a named draw; an error text when the name or value is not usable.
    static std::string ParseForce(const std::string& spec, std::string& name, int& value);
};
