#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;

// Phases of one frame, in order. Systems outside the core (input, routines, assets, tweens, the
// camera brain, the renderer) hook into their phase. The last four are not frame phases:
// Pause runs when the app is paused (after its components heard it); Quit at shutdown while the
// scenes still stand; Shutdown once they are gone; Closing after the OnShutdown callbacks.
enum class FramePhase {
    Input, Update, Routines, Tweens, LateUpdate, Cameras, Render, EndOfFrame, PostFrame,
    Pause, Quit, Shutdown, Closing
};

struct EngineConfig {
    std::string appName = "game";      // file and folder names: the data folder, the log, the store
    std::string appTitle;              // what a player reads; empty: the name
    std::filesystem::path dataDir;     // empty: $XDG_DATA_HOME/<appName> or ~/.local/share/<appName>
    std::filesystem::path contentDir;  // empty: the build's generated content folder
    std::optional<uint64_t> seed;      // empty: seeded from the clock
    double fixedStep = 0;              // > 0: every frame advances exactly this much
    std::string version = "0.1.0";
    bool logToStderr = true;
    bool logToFile = true;
    bool headless = true;
    bool lockDataDir = true;           // one data folder, one running game
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// The loop that drives everything: time, input, life-cycle hooks, routines, the phases other
// systems hook into, deferred destruction and scene switches.
class Engine {
public:
    // Starts the engine. When another running game holds the data folder, it logs so and stays
    // uninitialised (IsInitialized() answers false): the caller exits.
    static void Init(const EngineConfig& config);
    static void Shutdown();
    static bool IsInitialized();
    // SIGTERM and SIGINT then close the app as a quit does: the loop ends and Shutdown saves.
    // A second signal ends the process at once.
    static void HandleQuitSignals();
    // Increases with every Init, so lazily-registered systems know to hook in again.
    static uint64_t generation();
    static const EngineConfig& config();

    static void Step();                 // one frame on the configured clock
    static void StepWith(double delta);  // one frame of exactly `delta` unscaled seconds
    static void RunSeconds(double seconds);  // fixed-step frames until that much time passed

    static int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(int id);
    static void OnShutdown(std::function<void()> fn);  // run in reverse order of adding

    // Application events delivered to every active, enabled component.
    static void DeliverPause(bool paused);
    static void DeliverFocus(bool focused);

    // Life-cycle internals.
    static void RegisterUpdate(Component* c);
    static void UnregisterUpdate(Component* c);
    static void QueueStart(Component* c);
    static void ScheduleDestroy(Object* obj, double atTime);
    static bool LifecycleSuppressed();
    static void PushSuppressLifecycle();
    static void PopSuppressLifecycle();
    // Called with every component whose object is deactivated or that is destroyed (the
    // routine runner stops what it owns). Listeners belong to the current context.
    static void AddStopListener(void (*listener)(const Component*));
    static void NotifyStopped(const Component* c);
    static size_t UpdateListSize();
    // One Update (or LateUpdate) pass over the enabled components, as the frame runs it.
    static void RunUpdates(bool late);

private:
    static std::vector<Ref<Component>> LiveComponents();
    static void RunHooks(FramePhase phase);
    static void RunStarts();
    static void RunDeferredDestroys();
    static void CompactUpdateList();
};

}  // namespace engine
