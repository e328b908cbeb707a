// Tween shapes: how an eased position becomes a value on the target (plain, from-to, punch,
// shake, jump, paths).
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenInternal.h"

namespace engine {

using namespace tween_detail;

namespace {

// Deterministic per-waypoint randomness from one seed drawn through the engine's Random.
uint64_t Mix(uint64_t x) {
    // A fixed scramble of the bits: equal inputs give equal outputs, so a shake can work out its
    // waypoints again every frame without storing them.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// The shift keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215
// / 16777216 and rounding cannot lift it to 1.
float Unit(uint64_t h) { return static_cast<float>(h >> 40) * (1.0f / 16777216.0f); }  // [0, 1)

// Offset of one swing, zero at both ends so that the value returns to its start. Odd waypoints go
// along the punch, even ones against it, shrinking evenly. With n = 4 and elasticity 0.5 the
// factors are 1, -0.375, 0.5 and -0.125.
Vector3 PunchWaypoint(Vector3 punch, int n, float elasticity, int k) {
    if (k <= 0 || k > n) return {};
    float m = static_cast<float>(n - k + 1) / static_cast<float>(n);
    return (k % 2 == 1) ? punch * m : punch * (-elasticity * m);
}

Vector3 ShakeWaypoint(Vector3 strength, int n, float randomness, bool fadeOut, uint32_t seed, int k) {
    if (k <= 0 || k >= n) return {};
    // The seed is shifted up 20 bits to leave room for the waypoint number, so different waypoints
    // of one shake get different inputs.
    uint64_t h1 = Mix((static_cast<uint64_t>(seed) << 20) ^ static_cast<uint64_t>(k));
    uint64_t h2 = Mix(h1);
    uint64_t h0 = Mix(static_cast<uint64_t>(seed) << 20);
    constexpr float kDeg = 3.14159265f / 180.0f;
    float base = Unit(h0) * 360.0f;
    // Each waypoint points roughly opposite to the one before, turned by up to the given
    // randomness in degrees either way. The base angle depends on the seed alone, so it is shared
    // by the whole shake.
    float azimuth = (base + 180.0f * static_cast<float>(k) + (Unit(h1) * 2 - 1) * randomness) * kDeg;
    float elevation = (Unit(h2) * 2 - 1) * randomness * 0.5f * kDeg;
    // The fade is linear: with n = 10, waypoint 1 has 0.9 of the strength and waypoint 9 has 0.1.
    float mag = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    Vector3 dir{std::cos(azimuth) * std::cos(elevation), std::sin(azimuth) * std::cos(elevation), std::sin(elevation)};
    // An axis without strength (a flat shake) gives its share to the others.
    if (strength.z == 0) dir = Vector3{dir.x, dir.y, 0}.normalized();
    return Vector3::Scale(dir, strength) * mag;
}

// Treats the waypoints as evenly spaced in time and blends the two around p. With 5 segments, p =
// 0.5 gives s = 2.5, halfway between waypoints 2 and 3.
Vector3 Polyline(float p, int segments, const auto& waypoint) {
    float s = p * static_cast<float>(segments);
    int k = static_cast<int>(std::floor(s));
    if (k >= segments) return waypoint(segments);
    if (k < 0) return waypoint(0);
    float f = s - static_cast<float>(k);
    return Vector3::LerpUnclamped(waypoint(k), waypoint(k + 1), f);
}

}  // namespace

// Turns a rendered position into one write on the target. The eased position e and the loop offset
// scale the change, while the uneased position is needed only for the arc of a jump.
void TweenSystem::Apply(uint32_t i, float e, float offset, float linear) {
    Hot& h = hot(i);
    AnySetter& set = setter(i);
    const float k = e + offset;
    switch (h.kind) {
        case Kind::Value:
            switch (h.type) {
                case Type::Float:
                    if (h.direct) *h.direct = h.start.x + h.change.x * k;
                    else if (auto* f = std::get_if<std::function<void(float)>>(&set)) (*f)(h.start.x + h.change.x * k);
                    return;
                case Type::Vector2:
                    if (auto* f = std::get_if<std::function<void(Vector2)>>(&set))
                        (*f)(Vector2{h.start.x + h.change.x * k, h.start.y + h.change.y * k});
                    return;
                case Type::Vector3:
                    if (auto* f = std::get_if<std::function<void(Vector3)>>(&set))
                        (*f)(Vector3{h.start.x + h.change.x * k, h.start.y + h.change.y * k, h.start.z + h.change.z * k});
                    return;
                case Type::Color:
                    if (auto* f = std::get_if<std::function<void(Color)>>(&set))
                        (*f)(Color{h.start.x + h.change.x * k, h.start.y + h.change.y * k, h.start.z + h.change.z * k,
                                   h.start.w + h.change.w * k});
                    return;
                case Type::Quaternion:
                    // For rotations, change holds the end rotation and not a difference, so the
                    // loop offset has no part here.
                    if (auto* f = std::get_if<std::function<void(Quaternion)>>(&set))
                        (*f)(Quaternion::SlerpUnclamped(Quat(h.start), Quat(h.change), e));
                    return;
                case Type::None: return;
            }
            return;
        case Kind::Axis: {
            auto* g = std::get_if<std::function<Vector3()>>(&cold(i).getter);
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!g || !*g || !f) return;
            // The whole vector is read afresh and only one component replaced, so what other code
            // does to the other axes is kept. Here count is the index of the axis.
            Vector3 v = (*g)();
            v[cold(i).count] = h.start.x + h.change.x * k;
            (*f)(v);
            return;
        }
        case Kind::Alpha: {
            auto* g = std::get_if<std::function<Color()>>(&cold(i).getter);
            auto* f = std::get_if<std::function<void(Color)>>(&set);
            if (!g || !*g || !f) return;
            // As with a single axis, the current colour is read each time so that only its alpha
            // is overwritten.
            Color c = (*g)();
            c.a = h.start.x + h.change.x * k;
            (*f)(c);
            return;
        }
        case Kind::Punch: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            int n = std::max(1, c.count);
            float el = c.param;
            Vector3 punch = c.shape;
            // Easing curves that overshoot would run off the list of waypoints, so the position is
            // held within it.
            float p = std::clamp(e, 0.0f, 1.0f);
            // One segment more than there are swings: the extra one leads from the last swing back
            // to rest.
            Vector3 off = Polyline(p, n + 1, [&](int w) { return PunchWaypoint(punch, n, el, w); });
            (*f)(V3(h.start) + off);
            return;
        }
        case Kind::Shake: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            // With a single segment both waypoints would be zero and nothing would move, so at
            // least two are used.
            int n = std::max(2, c.count);
            float p = std::clamp(e, 0.0f, 1.0f);
            Vector3 off = Polyline(p, n, [&](int w) {
                return ShakeWaypoint(c.shape, n, c.param, c.fadeOut, c.seed, w);
            });
            (*f)(V3(h.start) + off);
            return;
        }
        case Kind::Jump: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            float hops = static_cast<float>(std::max(1, c.count));
            // Height follows linear time while the travel follows the ease, so the hops stay
            // equally long. With 2 hops, linear 0.25 gives q = 0.5, the middle of the first hop.
            float q = linear * hops;
            float frac = q - std::floor(q);
            if (linear >= 1) frac = 0;
            Vector3 v = V3(h.start) + V3(h.change) * k;
            // The product 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in its middle, so
            // param is the height of the hop.
            v.y += c.param * 4 * frac * (1 - frac);
            (*f)(v);
            return;
        }
        case Kind::Path: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (f) (*f)(PathPoint(i, e));
            return;
        }
        // These have no value of their own to write; a sequence moves its children through
        // RenderSequence.
        case Kind::Call:
        case Kind::Sequence: return;
    }
}

}  // namespace engine
