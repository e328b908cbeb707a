/*
 * Runs the engine inside the test process: it picks a data folder, starts the engine on it and
 * advances it through Engine::StepWith with the fixed step. Finger calls queue input for the next
 * step, so the gestures alternate events and steps. The engine is reached through static calls
 * that all harnesses in a process share, so one must be destroyed before the next is created.
 */
#include "engine/testing/Harness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"

#ifndef TS_CONTENT_DIR
#define TS_CONTENT_DIR "content"
#endif

namespace engine::testing {

namespace fs = std::filesystem;

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : _options(options) {
    if (_options.dataDir.empty()) {
        // The process id separates test runs side by side, the counter the harnesses within one
        // process.
        static std::atomic<int> counter{0};
        _dataDir = fs::temp_directory_path() /
                   ("engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
        fs::create_directories(_dataDir);
        // Set only for a folder made here, so the destructor leaves a caller's folder in place.
        _ownsDataDir = true;
    } else {
        _dataDir = _options.dataDir;
    }
    StartEngine();
}

void Harness::StartEngine() {
    EngineConfig cfg;
    cfg.dataDir = _dataDir;
    cfg.contentDir = _options.contentDir.empty() ? fs::path(TS_CONTENT_DIR) : _options.contentDir;
    cfg.seed = _options.seed;
    cfg.fixedStep = _options.step;
    cfg.logToStderr = _options.logToStderr;
    cfg.headless = true;
    // Cleared before Init, so the history keeps the messages of this start; after Restart the
    // earlier ones are gone.
    Log::ClearHistory();
    Engine::Init(cfg);
    PlayerPrefs::Load();  // as the game's first read does: a bad store says so at start
}

Harness::~Harness() {
    Engine::Shutdown();
    if (_ownsDataDir) {
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }
}

void Harness::Restart() {
    Engine::Shutdown();
    StartEngine();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::StepWith(_options.step);
}

void Harness::RunSeconds(double seconds) {
    // Rounds up to whole frames; the 1e-6 absorbs division error, so a quotient of 12.0000001
    // gives 12 frames, not 13.
    int frames = static_cast<int>(std::ceil(seconds / _options.step - 1e-6));
    Step(frames);
}

bool Harness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = Time::realtimeSinceStartup() + maxSeconds;
    // The condition is tested before the clock, so one met on the last frame still counts.
    while (!done()) {
        if (Time::realtimeSinceStartup() >= end) return false;
        Step();
    }
    return true;
}

void Harness::Press(Vector2 pos) {
    _finger = pos;
    Input::QueuePress(pos);
}
void Harness::Move(Vector2 pos) {
    _finger = pos;
    Input::QueueMove(pos);
}
void Harness::Release(Vector2 pos) {
    _finger = pos;
    Input::QueueRelease(pos);
}
void Harness::Release() { Release(_finger); }

void Harness::Drag(Vector2 from, Vector2 to, double seconds) {
    Press(from);
    Step();
    // At 60 steps a second, 0.2 s gives 12 moves, and the press and release frames make it 14. A
    // zero duration still makes one move, straight to the end.
    int steps = std::max(1, static_cast<int>(std::round(seconds / _options.step)));
    for (int i = 1; i <= steps; ++i) {
        Move(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
        Step();
    }
    Release(to);
    Step();
}

void Harness::Swipe(Vector2 from, SwipeDirection dir, float length, double seconds) {
    Vector2 d = dir == SwipeDirection::Up     ? Vector2{0, length}
                : dir == SwipeDirection::Down ? Vector2{0, -length}
                : dir == SwipeDirection::Left ? Vector2{-length, 0}
                                              : Vector2{length, 0};
    Drag(from, from + d, seconds);
}

void Harness::Tap(Vector2 pos) {
    Press(pos);
    Step();
    Release(pos);
    Step();
}

std::vector<std::string> Harness::Logs() const { return Log::History(); }
bool Harness::LogContains(std::string_view f) const { return Log::Contains(f); }
size_t Harness::LogCount(std::string_view f) const { return Log::Count(f); }
void Harness::ClearLogs() { Log::ClearHistory(); }

}  // namespace engine::testing
