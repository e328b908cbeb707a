/*
 * Turns vibration requests into stored events, lines in the platform call log and, unless the
 * application is headless, SDL rumble. The public calls share one HapticState: each request fills
 * an Event, Record stamps and stores it, and Rumble then drives a device that is opened on first
 * need. A continuous haptic is a flag plus, when it has a duration, a PlatformLoop task that
 * lowers the flag at the end. While disabled, play requests return before Record, but Stop is
 * still recorded.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

namespace {

// The desktop's rumble: a game controller with rumble, else a haptic device with rumble.
struct Rumble {
    // Set before the first search, so a search that finds nothing is not repeated on each request.
    // Close clears it.
    bool tried = false;
    // SDL counts subsystem inits, so Close may quit the subsystems only when the init here
    // succeeded.
    bool subsystemUp = false;
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;

    bool Open() {
        if (tried) return controller || haptic;
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
            Log::Info("Haptics: no rumble ({})", SDL_GetError());
            return false;
        }
        subsystemUp = true;
        // Stops at the first controller with rumble and closes the others it opened, so at most
        // one handle stays open.
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) controller = c;
            else if (c) SDL_GameControllerClose(c);
        }
        // Runs only when no controller was kept. SDL needs HapticRumbleInit to succeed before
        // HapticRumblePlay can work, so a device failing that step is closed too.
        for (int i = 0; i < SDL_NumHaptics() && !controller && !haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic = h;
            else if (h) SDL_HapticClose(h);
        }
        return controller || haptic;
    }
    void Play(float amplitude, float frequency, uint32_t ms) {
        if (!Open()) return;
        if (controller) {
            // Low frequencies drive the heavy motor, high ones the light motor.
            auto low = static_cast<Uint16>(amplitude * (1.0f - frequency) * 0xFFFF);
            // The two shares add up to the amplitude: HeavyImpact (1.0, 0.3) gives about 45874 low
            // and 19660 high. Both inputs must lie in 0..1, or the products would not fit a
            // Uint16.
            auto high = static_cast<Uint16>(amplitude * frequency * 0xFFFF);
            SDL_GameControllerRumble(controller, low, high, ms);
        } else if (haptic) {
            // This SDL call takes a single strength, so the frequency has no effect on a plain
            // haptic device.
            SDL_HapticRumblePlay(haptic, amplitude, ms);
        }
    }
    void StopAll() {
        if (controller) SDL_GameControllerRumble(controller, 0, 0, 0);
        if (haptic) SDL_HapticRumbleStop(haptic);
    }
    // Handles are closed before their subsystems quit. Resetting the struct drops the stale
    // pointers and lets a later Open search again.
    void Close() {
        if (controller) SDL_GameControllerClose(controller);
        if (haptic) SDL_HapticClose(haptic);
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        *this = Rumble{};
    }
};

struct HapticState {
    bool enabled = true;
    std::vector<Haptics::Event> history;
    bool continuous = false;
    float amplitude = 0, frequency = 0;
    // Nonzero only while a timed continuous haptic runs. PlatformLoop ids start at 1, so 0 can
    // mean no task.
    PlatformLoop::TaskId endTask = 0;
    Rumble rumble;
};

HapticState& S() {
    // The reset is registered once, when the state is made, and gives the device back at engine
    // shutdown.
    return PlatformLoop::ServiceState<HapticState>([] { PlatformLoop::AddReset([] { S().rumble.Close(); }); });
}

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Both name tables are indexed by enum value, so their order must follow Event::Kind and
// HapticPattern. Only the logged numbers are rounded to thousandths; the history keeps the event
// as given.
void Record(Haptics::Event e) {
    e.time = PlatformLoop::Now();
    KeepRecent(S().history, e);
    static const char* kinds[] = {"preset", "emphasis", "continuous", "continuous_update", "stop"};
    static const char* patterns[] = {"Selection",   "Success",      "Warning",     "Failure",  "LightImpact",
                                     "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    nlohmann::ordered_json f;
    if (e.kind == Haptics::Event::Kind::Preset) f["pattern"] = patterns[static_cast<int>(e.pattern)];
    if (e.kind != Haptics::Event::Kind::Stop) {
        f["amplitude"] = std::round(e.amplitude * 1000) / 1000;
        f["frequency"] = std::round(e.frequency * 1000) / 1000;
    }
    // Left out for stops, updates and open-ended haptics, whose duration is not positive.
    if (e.duration > 0) f["duration"] = std::round(e.duration * 1000) / 1000;
    PlatformCallLog::Record("haptics", kinds[static_cast<int>(e.kind)], f);
}

bool Desktop() { return !Application::isHeadless(); }

// Shape fills this by position, so the field order is part of its table.
struct PresetShape {
    float amplitude, frequency, seconds;
};

PresetShape Shape(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection: return {0.3f, 0.8f, 0.02f};
        case HapticPattern::Success: return {0.6f, 0.6f, 0.12f};
        case HapticPattern::Warning: return {0.7f, 0.5f, 0.18f};
        case HapticPattern::Failure: return {0.9f, 0.4f, 0.25f};
        case HapticPattern::LightImpact: return {0.35f, 0.7f, 0.04f};
        case HapticPattern::MediumImpact: return {0.6f, 0.5f, 0.05f};
        case HapticPattern::HeavyImpact: return {1.0f, 0.3f, 0.06f};
        case HapticPattern::RigidImpact: return {0.8f, 1.0f, 0.03f};
        case HapticPattern::SoftImpact: return {0.5f, 0.1f, 0.08f};
    }
    // Reached only for a value outside the enumerators.
    return {0.5f, 0.5f, 0.05f};
}

// Negative input is raised to 0 before the unsigned cast, and fractions of a millisecond are cut
// off: 0.25 s gives 250.
uint32_t Millis(float seconds) { return static_cast<uint32_t>(std::max(0.0f, seconds) * 1000.0f); }

}  // namespace

void Haptics::PlayPreset(HapticPattern pattern) {
    auto& s = S();
    if (!s.enabled) return;
    Event e;
    e.kind = Event::Kind::Preset;
    e.pattern = pattern;
    PresetShape shape = Shape(pattern);
    e.amplitude = shape.amplitude;
    e.frequency = shape.frequency;
    e.duration = shape.seconds;
    Record(e);
    if (Desktop()) s.rumble.Play(shape.amplitude, shape.frequency, Millis(shape.seconds));
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    auto& s = S();
    if (!s.enabled) return;
    Event e;
    e.kind = Event::Kind::Emphasis;
    e.amplitude = Unit(amplitude);
    e.frequency = Unit(frequency);
    e.duration = 0.03f;
    Record(e);
    if (Desktop()) s.rumble.Play(e.amplitude, e.frequency, Millis(e.duration));
}

// Replaces a continuous haptic that is already running. The old end task must be cancelled first:
// with a 5 s haptic replaced after 4 s by a 3 s one, it would otherwise lower the new flag at 5 s
// instead of 7 s.
void Haptics::PlayContinuous(float amplitude, float frequency, float durationSeconds) {
    auto& s = S();
    if (!s.enabled) return;
    if (s.endTask) PlatformLoop::Cancel(s.endTask);
    s.endTask = 0;
    s.continuous = true;
    s.amplitude = Unit(amplitude);
    s.frequency = Unit(frequency);
    // NaN and infinity become 0, which means open-ended.
    float duration = std::isfinite(durationSeconds) ? durationSeconds : 0.0f;
    Event e;
    e.kind = Event::Kind::ContinuousStart;
    e.amplitude = s.amplitude;
    e.frequency = s.frequency;
    e.duration = duration;
    Record(e);
    if (duration > 0) {
        // Only the bookkeeping ends here; the device stops by itself after the milliseconds passed
        // to Play.
        s.endTask = PlatformLoop::Post(duration, [] {
            auto& st = S();
            st.endTask = 0;
            st.continuous = false;
        });
    }
    // An open-ended haptic rumbles in long stretches; Stop ends it.
    if (Desktop()) s.rumble.Play(s.amplitude, s.frequency, duration > 0 ? Millis(duration) : 60000);
}

void Haptics::UpdateContinuous(float amplitude, float frequency) {
    auto& s = S();
    if (!s.enabled || !s.continuous) return;
    s.amplitude = Unit(amplitude);
    s.frequency = Unit(frequency);
    Event e;
    e.kind = Event::Kind::ContinuousUpdate;
    e.amplitude = s.amplitude;
    e.frequency = s.frequency;
    Record(e);
    if (Desktop()) {
        // Each rumble call carries its own length, so the remaining time is sent again: a 2 s
        // haptic updated after 0.5 s gets 1500 ms. An open-ended one gets a fresh 60 s.
        double left = s.endTask ? PlatformLoop::SecondsUntil(s.endTask) : 60.0;
        s.rumble.Play(s.amplitude, s.frequency, Millis(static_cast<float>(left)));
    }
}

// Also valid when nothing is running; the request is recorded all the same.
void Haptics::Stop() {
    auto& s = S();
    if (s.endTask) PlatformLoop::Cancel(s.endTask);
    s.endTask = 0;
    s.continuous = false;
    Event e;
    e.kind = Event::Kind::Stop;
    Record(e);
    if (Desktop()) s.rumble.StopAll();
}

bool Haptics::IsContinuousPlaying() { return S().continuous; }

void Haptics::SetEnabled(bool enabled) {
    auto& s = S();
    // Going through Stop cancels the end task and logs the stop.
    if (!enabled && s.continuous) Stop();
    s.enabled = enabled;
}

bool Haptics::IsEnabled() { return S().enabled; }
const std::vector<Haptics::Event>& Haptics::History() { return S().history; }
void Haptics::ClearHistory() { S().history.clear(); }
// The first call may open the device. Headless runs answer false before SDL is touched.
bool Haptics::HasDevice() { return Desktop() && S().rumble.Open(); }

}  // namespace engine
