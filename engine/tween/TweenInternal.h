#pragma once
// Helpers shared by the tween system's source files (the pool, the frame, shapes, paths and
// sequences); not part of the engine's interface.
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween_detail {

// Frames sum float deltas: a step counts as reached within this much, so 6 frames of 1/60 s end
// a 0.1 s tween on the sixth frame.
inline constexpr double kEps = 1e-5;
inline constexpr uint32_t kNoChild = UINT32_MAX;
inline constexpr uint32_t kCallbackFlags = TweenSystem::kHasOnStart | TweenSystem::kHasOnUpdate | TweenSystem::kHasOnStep |
                                    TweenSystem::kHasOnComplete | TweenSystem::kHasOnKill;

struct Depth {
    Depth(int& d) : d(d) { ++d; }  // NOLINT
    ~Depth() { --d; }
    int& d;
};

inline bool Finite(const TweenSystem::Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

inline TweenSystem::Vec4 Pack(float f) { return {f, 0, 0, 0}; }
inline TweenSystem::Vec4 Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
inline TweenSystem::Vec4 Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
inline TweenSystem::Vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
inline TweenSystem::Vec4 Pack(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

inline TweenSystem::Vec4 Sub(const TweenSystem::Vec4& a, const TweenSystem::Vec4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline TweenSystem::Vec4 Add(const TweenSystem::Vec4& a, const TweenSystem::Vec4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Quaternion Quat(const TweenSystem::Vec4& v) { return {v.x, v.y, v.z, v.w}; }
inline Vector3 V3(const TweenSystem::Vec4& v) { return {v.x, v.y, v.z}; }

}  // namespace engine::tween_detail
