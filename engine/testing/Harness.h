#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Vector2.h"

namespace engine::testing {

enum class SwipeDirection { Up, Down, Left, Right };

// Runs the engine headless on a fixed step with a fresh temporary data folder, drives the finger
// and reads the log. One per test; the destructor shuts the engine down and removes the folder
// (unless `keepDataDir` was set).
class Harness {
public:
    struct Options {
        double step = 1.0 / 60.0;
        uint64_t seed = 1;
        bool logToStderr = false;
        std::filesystem::path contentDir;  // empty: the build's generated content
        std::filesystem::path dataDir;     // empty: a new temporary folder
    };
    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const std::filesystem::path& dataDir() const { return _dataDir; }
    double step() const { return _options.step; }

    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Steps until `done()` holds or `maxSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30.0);

    // The finger, in screen pixels with y upward. Each call queues an event for the next frame.
    void Press(Vector2 pos);
    void Move(Vector2 pos);
    void Release(Vector2 pos);
    void Release();
    // Press, move in even steps over `seconds`, release: one frame per step.
    void Drag(Vector2 from, Vector2 to, double seconds = 0.2);
    void Swipe(Vector2 from, SwipeDirection dir, float length, double seconds = 0.15);
    void Tap(Vector2 pos);  // press, one frame, release, one frame
    Vector2 fingerPosition() const { return _finger; }

    std::vector<std::string> Logs() const;
    bool LogContains(std::string_view fragment) const;
    size_t LogCount(std::string_view fragment) const;
    void ClearLogs();

    // Shuts the engine down and starts it again on the same data folder (a restart of the app).
    void Restart();

private:
    void StartEngine();
    Options _options;
    std::filesystem::path _dataDir;
    bool _ownsDataDir = false;
    Vector2 _finger;
};

}  // namespace engine::testing
