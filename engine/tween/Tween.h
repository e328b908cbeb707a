#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// How a looping tween starts its next step: from the start again, back and forth, or on from
// where the last step ended (each step adds the change once more).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// A handle to a running tween (or sequence). Handles are small values; a handle whose tween has
// completed or was killed is dead: every call on it does nothing and queries read false/0.
// Setters chain: Tweens::To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...).
// Settings are read when the tween starts (after its delay), so set them right away.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // Back: overshoot; Elastic: amplitude and period.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = kDefaultElasticPeriod);
    Tween& SetDelay(float seconds);
    // `loops` steps in all (1 = play once); -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value at start.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value to the current one: the value jumps there at once.
    Tween& From();
    // true: runs on unscaled time (ignores Time's scale and a paused game clock).
    Tween& SetUpdate(bool unscaledTime);
    // Kill-by-target key; an engine object target also stops the tween when it is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& SetId(const void* key);

    Tween& OnStart(std::function<void()> fn);         // once, when it first plays after its delay
    Tween& OnUpdate(std::function<void()> fn);        // after every value change
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop step
    Tween& OnComplete(std::function<void()> fn);      // at the end of the last step
    Tween& OnKill(std::function<void()> fn);          // when it leaves (completed or killed)

    // Stops the tween; with `complete`, first jumps to its end (callbacks run).
    void Kill(bool complete = false);
    // Jumps to the end (an endless loop ends after its current step) and completes.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    float Duration(bool includeLoops = true) const;  // -1 when endless and includeLoops
    float Elapsed(bool includeLoops = true) const;   // playing time, delay excluded
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    bool operator==(const Tween& o) const { return _index == o._index && _generation == o._generation; }

    // Engine internals.
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }

protected:
    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 never names a live tween
};

}  // namespace engine
