#pragma once
#include <cstddef>
#include <functional>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/PathType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

// The tween engine's entry points. Tweens advance once a frame in the Tweens phase of the loop
// (scaled time unless SetUpdate(true)); a tween created before that phase advances in the same
// frame. The engine hooks itself in on first use and forgets every tween when the engine stops.
class Tweens {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(T)>;

    // A value from what `getter` reads when the tween starts to `end`, written through `setter`.
    static Tween To(Getter<float> getter, Setter<float> setter, float end, float duration);
    // A plain float read at start and written every frame, without callables (the cheapest
    // tween). `target` must outlive the tween: give it SetTarget(owner) when the float lives in
    // an object that can be destroyed first.
    static Tween To(float* target, float end, float duration);
    static Tween To(Getter<Vector2> getter, Setter<Vector2> setter, Vector2 end, float duration);
    static Tween To(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 end, float duration);
    static Tween To(Getter<Color> getter, Setter<Color> setter, Color end, float duration);
    // Rotations turn the shortest way.
    static Tween To(Getter<Quaternion> getter, Setter<Quaternion> setter, Quaternion end, float duration);
    // Only the alpha of a colour.
    static Tween ToAlpha(Getter<Color> getter, Setter<Color> setter, float endAlpha, float duration);
    // One axis (0 x, 1 y, 2 z) of a vector; the other axes keep what the getter reads each frame.
    static Tween ToAxis(Getter<Vector3> getter, Setter<Vector3> setter, int axis, float end, float duration);

    // Swings away from the start value by `punch` and back, `vibrato` times a second, each swing
    // smaller; `elasticity` 0..1 is how far it swings past the start. Ends at the start value.
    static Tween Punch(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f);
    // Jitters around the start value within `strength` per axis, `vibrato` moves a second;
    // `randomness` 0..180 degrees is how much each move's direction strays; with `fadeOut` the
    // moves shrink to nothing. Ends at the start value.
    static Tween Shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration, Vector3 strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Moves to `end` while hopping `numJumps` times `jumpPower` high along +Y.
    static Tween Jump(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 end, float jumpPower,
                      int numJumps, float duration);

    // Moves from the start value through `waypoints` (the last is the end) at an even speed;
    // a curve is sampled `resolution` times between two waypoints.
    static Tween Path(Getter<Vector3> getter, Setter<Vector3> setter, std::span<const Vector3> waypoints,
                      float duration, PathType type = PathType::CatmullRom, int resolution = 10);

    static Sequence CreateSequence() { return Sequence::Create(); }
    // Calls `fn` after `delay` seconds (a tween with nothing to animate).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime = false);

    // Kills the tweens whose target or id is `key`, parts of sequences included (the sequence
    // plays on without them); returns how many.
    static int Kill(const void* key, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* key);
    static int Pause(const void* key);
    static int Play(const void* key);
    static bool IsTweening(const void* key, bool alsoPaused = false);

    static size_t ActiveCount();  // tweens playing or paused at the top level
    static size_t PoolSize();     // tween slots made so far (reused after completion)
    // Makes room for `count` tweens up front, so starting them later allocates nothing.
    static void Reserve(size_t count);

    // Advances every tween by these deltas. The frame hook calls it; tests and tools may too.
    static void Update(float scaledDelta, float unscaledDelta);
};

}  // namespace engine
