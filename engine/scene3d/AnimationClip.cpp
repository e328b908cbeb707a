#include "engine/scene3d/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Transform.h"

namespace engine {
namespace {

template <class T>
void Insert(std::vector<std::pair<float, T>>& keys, float time, T value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const auto& k, float t) { return k.first < t; });
    if (it != keys.end() && it->first == time) it->second = value;
    else keys.insert(it, {time, value});
}

// The two keys around `t` and the fraction between them.
template <class T>
std::tuple<const T*, const T*, float> Around(const std::vector<std::pair<float, T>>& keys, float t) {
    if (t <= keys.front().first) return {&keys.front().second, &keys.front().second, 0.0f};
    if (t >= keys.back().first) return {&keys.back().second, &keys.back().second, 0.0f};
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.first; });
    auto lo = hi - 1;
    float span = hi->first - lo->first;
    return {&lo->second, &hi->second, span > 0 ? (t - lo->first) / span : 0.0f};
}

}  // namespace

AnimationClip::AnimationClip(std::string n, float len, bool lp) : name(std::move(n)), length(len), loop(lp) {}

TransformTrack& AnimationClip::Track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back({path, {}, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vector3 v) {
    Insert(Track(path).position, time, v);
    return *this;
}
AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Vector3 e) {
    return AddRotationKey(path, time, Quaternion::Euler(e));
}
AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Quaternion q) {
    Insert(Track(path).rotation, time, q.normalized());
    return *this;
}
AnimationClip& AnimationClip::AddScaleKey(const std::string& path, float time, Vector3 v) {
    Insert(Track(path).scale, time, v);
    return *this;
}

float AnimationClip::ClipTime(float normalizedTime) const {
    if (length <= 0) return 0;
    if (loop) {
        float f = normalizedTime - std::floor(normalizedTime);
        return f * length;
    }
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

TransformPose AnimationClip::Sample(const TransformTrack& track, float t) {
    TransformPose p;
    if (!track.position.empty()) {
        auto [a, b, f] = Around(track.position, t);
        p.position = Vector3::LerpUnclamped(*a, *b, f);
    }
    if (!track.rotation.empty()) {
        auto [a, b, f] = Around(track.rotation, t);
        p.rotation = Quaternion::Slerp(*a, *b, f);
    }
    if (!track.scale.empty()) {
        auto [a, b, f] = Around(track.scale, t);
        p.scale = Vector3::LerpUnclamped(*a, *b, f);
    }
    return p;
}

void AnimationClip::Apply(Transform& root, float time) const {
    for (auto& track : tracks) {
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t) continue;
        TransformPose p = Sample(track, time);
        if (p.position) t->SetLocalPosition(*p.position);
        if (p.rotation) t->SetLocalRotation(*p.rotation);
        if (p.scale) t->SetLocalScale(*p.scale);
    }
}

}  // namespace engine
