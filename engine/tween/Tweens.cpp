/*
 * Each factory claims a slot through TweenSystem::Create, fills in its fields and returns the
 * handle; no getter or setter is called here. Make does the shared part for tweens driven by
 * callables, and kinds with extra parameters then write them into the cold part of the same slot.
 * End values of different types all travel as a Vec4, so the kind and type given to Create must
 * together fit the callables stored beside it. The calls that take a key, and the frame update,
 * keep no state here and forward to TweenSystem.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using TS = TweenSystem;

namespace {

// Lanes a type does not use are zero. A lone float sits in x, so an end alpha of 0.5 is stored as
// {0.5, 0, 0, 0}, not in w where a whole Color keeps its alpha.
TS::Vec4 Pack(float f) { return {f, 0, 0, 0}; }
TS::Vec4 Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
TS::Vec4 Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
TS::Vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
TS::Vec4 Pack(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

template <class T>
Tween Make(TS::Kind kind, TS::Type type, std::function<T()>&& getter, std::function<void(T)>&& setter, TS::Vec4 end,
           float duration) {
    Tween t = TS::Create(kind, type, duration);
    uint32_t i = t.index();
    TS::cold(i).getter = std::move(getter);
    // Tested before the move below, because a moved-from std::function is left in an unspecified
    // state. An empty setter leaves the flag clear.
    if (setter) TS::hot(i).flags |= TS::kSetterSet;
    TS::setter(i) = std::move(setter);
    TS::cold(i).end = end;
    return t;
}

}  // namespace

Tween Tweens::To(Getter<float> g, Setter<float> s, float end, float d) {
    return Make<float>(TS::Kind::Value, TS::Type::Float, std::move(g), std::move(s), Pack(end), d);
}
Tween Tweens::To(float* target, float end, float d) {
    Tween t = TS::Create(TS::Kind::Value, TS::Type::Float, d);
    TS::Hot& h = TS::hot(t.index());
    h.direct = target;
    // `direct` counts as the setter here, so the flag follows the pointer: a null target leaves it
    // clear, just as an empty callable does in Make.
    if (target) h.flags |= TS::kSetterSet;
    TS::cold(t.index()).end = Pack(end);
    return t;
}
Tween Tweens::To(Getter<Vector2> g, Setter<Vector2> s, Vector2 end, float d) {
    return Make<Vector2>(TS::Kind::Value, TS::Type::Vector2, std::move(g), std::move(s), Pack(end), d);
}
Tween Tweens::To(Getter<Vector3> g, Setter<Vector3> s, Vector3 end, float d) {
    return Make<Vector3>(TS::Kind::Value, TS::Type::Vector3, std::move(g), std::move(s), Pack(end), d);
}
Tween Tweens::To(Getter<Color> g, Setter<Color> s, Color end, float d) {
    return Make<Color>(TS::Kind::Value, TS::Type::Color, std::move(g), std::move(s), Pack(end), d);
}
Tween Tweens::To(Getter<Quaternion> g, Setter<Quaternion> s, Quaternion end, float d) {
    return Make<Quaternion>(TS::Kind::Value, TS::Type::Quaternion, std::move(g), std::move(s), Pack(end), d);
}

// The callables carry a whole Color while the animated value is one number, hence Type::Float with
// Color callables.
Tween Tweens::ToAlpha(Getter<Color> g, Setter<Color> s, float endAlpha, float d) {
    return Make<Color>(TS::Kind::Alpha, TS::Type::Float, std::move(g), std::move(s), Pack(endAlpha), d);
}

Tween Tweens::ToAxis(Getter<Vector3> g, Setter<Vector3> s, int axis, float end, float d) {
    Tween t = Make<Vector3>(TS::Kind::Axis, TS::Type::Float, std::move(g), std::move(s), Pack(end), d);
    // Out-of-range axes go to the nearest valid one: -1 becomes 0 (x) and 7 becomes 2 (z).
    TS::cold(t.index()).count = std::clamp(axis, 0, 2);
    return t;
}

Tween Tweens::Punch(Getter<Vector3> g, Setter<Vector3> s, Vector3 punch, float d, int vibrato, float elasticity) {
    Tween t = Make<Vector3>(TS::Kind::Punch, TS::Type::Vector3, std::move(g), std::move(s), Pack(punch), d);
    TS::Cold& c = TS::cold(t.index());
    // One non-finite component zeroes the whole vector, not just that component.
    c.shape = std::isfinite(punch.x) && std::isfinite(punch.y) && std::isfinite(punch.z) ? punch : Vector3{};
    // Swings over the whole duration: `vibrato` a second, at least one.
    float swings = static_cast<float>(std::max(1, vibrato)) * (std::isfinite(d) ? std::max(0.0f, d) : 0.0f);
    // With vibrato 10, 0.25 seconds gives 2.5, which lround takes away from zero to 3; 0.04
    // seconds gives 0.4, which rounds to 0 and is raised to 1.
    c.count = std::max(1, static_cast<int>(std::lround(swings)));
    c.param = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    return t;
}

Tween Tweens::Shake(Getter<Vector3> g, Setter<Vector3> s, float d, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    Tween t = Make<Vector3>(TS::Kind::Shake, TS::Type::Vector3, std::move(g), std::move(s), Pack(Vector3{}), d);
    TS::Cold& c = TS::cold(t.index());
    c.shape = std::isfinite(strength.x) && std::isfinite(strength.y) && std::isfinite(strength.z) ? strength : Vector3{};
    float moves = static_cast<float>(std::max(1, vibrato)) * (std::isfinite(d) ? std::max(0.0f, d) : 0.0f);
    // At least two moves, however short the shake: vibrato 10 over 0.12 seconds gives 1.2, rounded
    // to 1 and raised to 2.
    c.count = std::max(2, static_cast<int>(std::lround(moves)));
    c.param = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    c.fadeOut = fadeOut;
    // Drawn at creation, so each shake takes one number from Random even if it is killed before it
    // starts. The range stays within a non-negative int, so the cast changes nothing.
    c.seed = static_cast<uint32_t>(Random::RangeInclusive(0, 0x7fffffff));
    TS::hot(t.index()).ease = Ease::Linear;  // a shake moves evenly unless asked otherwise
    return t;
}

Tween Tweens::Jump(Getter<Vector3> g, Setter<Vector3> s, Vector3 end, float jumpPower, int numJumps, float d) {
    Tween t = Make<Vector3>(TS::Kind::Jump, TS::Type::Vector3, std::move(g), std::move(s), Pack(end), d);
    TS::Cold& c = TS::cold(t.index());
    c.param = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    // Zero or negative jump counts become one; a negative jumpPower, by contrast, is kept as
    // given.
    c.count = std::max(1, numJumps);
    return t;
}

Tween Tweens::Path(Getter<Vector3> g, Setter<Vector3> s, std::span<const Vector3> waypoints, float d, PathType type,
                   int resolution) {
    // back() on an empty span is undefined, so an empty path gets the zero vector as its end
    // value.
    Vector3 last = waypoints.empty() ? Vector3{} : waypoints.back();
    Tween t = Make<Vector3>(TS::Kind::Path, TS::Type::Vector3, std::move(g), std::move(s), Pack(last), d);
    TS::Cold& c = TS::cold(t.index());
    // Non-finite waypoints are dropped and the rest keep their order. Points are appended, so the
    // path must be empty when Create hands out the slot.
    for (const Vector3& w : waypoints)
        if (std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z)) c.path.push_back(w);
    c.curved = type == PathType::CatmullRom;
    c.count = std::clamp(resolution, 1, 100);
    return t;
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaledTime) {
    // The duration is zero, so all the waiting is done by the delay, and `fn` runs as the
    // completion callback.
    Tween t = TS::Create(TS::Kind::Call, TS::Type::None, 0);
    t.SetDelay(delay).SetUpdate(unscaledTime).OnComplete(std::move(fn));
    return t;
}

// A null key stops here and counts as 0 matches. Cold::key is null by default, so passing null on
// could match tweens that were never given a key; KillAll passes null only together with its `all`
// argument.
int Tweens::Kill(const void* key, bool complete) { return key ? TS::KillMatching(key, complete, false) : 0; }
int Tweens::KillAll(bool complete) { return TS::KillMatching(nullptr, complete, true); }
int Tweens::Complete(const void* key) { return key ? TS::CompleteMatching(key) : 0; }
// The two masks are flags to set, then flags to clear: Pause sets kPaused and Play clears it.
int Tweens::Pause(const void* key) { return key ? TS::ForMatching(key, TS::kPaused, 0) : 0; }
int Tweens::Play(const void* key) { return key ? TS::ForMatching(key, 0, TS::kPaused) : 0; }
bool Tweens::IsTweening(const void* key, bool alsoPaused) { return key && TS::IsTweening(key, alsoPaused); }
size_t Tweens::ActiveCount() { return TS::ActiveCount(); }
size_t Tweens::PoolSize() { return TS::PoolSize(); }
void Tweens::Reserve(size_t count) { TS::Reserve(count); }
void Tweens::Update(float scaledDelta, float unscaledDelta) { TS::Update(scaledDelta, unscaledDelta); }

}  // namespace engine
