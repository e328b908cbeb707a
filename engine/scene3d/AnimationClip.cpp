/*
 * Stores keyframes per bone path and turns a time into local transforms written onto bones. The
 * Add calls keep two lists in step: the tracks, and for each track a ready pose when it cannot
 * vary with time. Apply gets that ready pose from Pose, or an interpolated one from Sample, and
 * Write then touches only the channels that differ. Bones come from a BoneFinder walking the
 * hierarchy or from a list resolved earlier and indexed like the tracks.
 */
#include "engine/scene3d/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Keeps the keys sorted by time with no two at the same time, which Around relies on; a key added
// at an existing time replaces the old value.
template <class T>
void Insert(std::vector<std::pair<float, T>>& keys, float time, T value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const auto& k, float t) { return k.first < t; });
    if (it != keys.end() && it->first == time) it->second = value;
    else keys.insert(it, {time, value});
}

// The two keys around `t` and the fraction between them.
template <class T>
std::tuple<const T*, const T*, float> Around(const std::vector<std::pair<float, T>>& keys, float t) {
    // Needs at least one key, which Sample checks. Past these two tests t lies strictly inside the
    // range, so hi - 1 exists. Keys at 1 and 3 with t = 1.5 give the fraction 0.25.
    if (t <= keys.front().first) return {&keys.front().second, &keys.front().second, 0.0f};
    if (t >= keys.back().first) return {&keys.back().second, &keys.back().second, 0.0f};
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.first; });
    auto lo = hi - 1;
    float span = hi->first - lo->first;
    return {&lo->second, &hi->second, span > 0 ? (t - lo->first) / span : 0.0f};
}

// Bit for bit: a -0 written over a 0 still counts as a change.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Counts from 1, so no clip gets serial 0.
uint64_t AnimationClip::NextSerial() {
    static uint64_t clips = 0;  // clips are made on the main thread
    return ++clips;
}

AnimationClip::AnimationClip(std::string n, float len, bool lp)
    : name(std::move(n)), length(len), loop(lp), _serial(NextSerial()) {}

AnimationClip::AnimationClip(const AnimationClip& o)
    : name(o.name), length(o.length), loop(o.loop), _tracks(o._tracks), _held(o._held), _serial(NextSerial()) {}

AnimationClip& AnimationClip::operator=(const AnimationClip& o) {
    if (this != &o) {
        name = o.name;
        length = o.length;
        loop = o.loop;
        _tracks = o._tracks;
        _held = o._held;
        // Bones bound under the old serial must not be reused for the tracks just copied in.
        _serial = NextSerial();
    }
    return *this;
}

// Grows _tracks and _held together so that one index fits both.
size_t AnimationClip::Track(const std::string& path) {
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (_tracks[i].path == path) return i;
    _tracks.push_back({path, {}, {}, {}});
    _held.emplace_back();
    return _tracks.size() - 1;
}

// Runs after each key insertion; otherwise Pose would go on returning the pose held from before. A
// second key on one channel drops the held pose of the whole track.
void AnimationClip::KeysChanged(size_t i) {
    const TransformTrack& t = _tracks[i];
    // With at most one key a channel has the same value at every time.
    if (t.position.size() <= 1 && t.rotation.size() <= 1 && t.scale.size() <= 1) _held[i] = Sample(t, 0);
    else _held[i].reset();
}

TransformPose AnimationClip::Pose(size_t i, float time) const { return _held[i] ? *_held[i] : Sample(_tracks[i], time); }

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vector3 v) {
    const size_t i = Track(path);
    Insert(_tracks[i].position, time, v);
    KeysChanged(i);
    return *this;
}
AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Vector3 e) {
    return AddRotationKey(path, time, Quaternion::Euler(e));
}
AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Quaternion q) {
    const size_t i = Track(path);
    Insert(_tracks[i].rotation, time, q.normalized());
    KeysChanged(i);
    return *this;
}
AnimationClip& AnimationClip::AddScaleKey(const std::string& path, float time, Vector3 v) {
    const size_t i = Track(path);
    Insert(_tracks[i].scale, time, v);
    KeysChanged(i);
    return *this;
}

// With length 2 and looping, 2.25 gives 0.5 s, -0.25 gives 1.5 s and exactly 1 wraps to 0; without
// looping, 1.7 gives 2 s.
float AnimationClip::ClipTime(float normalizedTime) const {
    if (length <= 0) return 0;
    if (loop) {
        float f = normalizedTime - std::floor(normalizedTime);
        return f * length;
    }
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

// A channel without keys stays unset, so Write leaves that part of the bone alone.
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
    BoneFinder bones(root);
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (Transform* t = bones.Find(_tracks[i].path)) Write(*t, Pose(i, time));
}

void AnimationClip::Apply(const std::vector<Transform*>& bones, float time) const {
    const size_t n = std::min(bones.size(), _tracks.size());
    for (size_t i = 0; i < n; ++i)
        if (Transform* t = bones[i]) Write(*t, Pose(i, time));
}

Transform* AnimationClip::BoneFinder::Find(const std::string& path) {
    if (path.empty()) return &_root;
    const std::string_view all(path);
    // The leading segments this path shares with the one before (whole segments only) are
    // already found.
    size_t level = 0, start = 0;
    // After "Hips/Spine/Chest", the path "Hips/Spine/Arm" matches the ends 4 and 10 and goes on
    // below Spine with start = 11. "Hips/Spine2" shares only Hips, since no slash follows "Spine"
    // in it.
    for (; level < _levels; ++level) {
        const size_t end = _ends[level];
        if (end > all.size() || all.compare(start, end - start, _last, start, end - start) != 0) break;
        if (end != all.size() && all[end] != '/') break;
        start = end + 1;
    }
    // The path is a leading part of the one before; _last stays, so the deeper levels remain
    // usable.
    if (level > 0 && _ends[level - 1] == all.size()) return _nodes[level - 1]->transform();
    const GameObject* cur = level > 0 ? _nodes[level - 1] : _root.gameObject();
    // This views the caller's string, which must still exist at the next Find.
    _last = all;
    _levels = level;
    // The rest as Transform::Find walks it: the first child of each name.
    while (cur && start <= all.size()) {
        const size_t slash = all.find('/', start);
        const size_t end = slash == std::string_view::npos ? all.size() : slash;
        const std::string_view part = all.substr(start, end - start);
        const GameObject* next = nullptr;
        for (size_t i = 0, n = cur->childCount(); i < n; ++i)
            if (const GameObject* ch = cur->child(i); ch->name() == part) {
                next = ch;
                break;
            }
        cur = next;
        // Segments past kDepth are walked but not remembered. A missing name ends the walk and
        // keeps the levels found before it.
        if (cur && _levels < kDepth) _nodes[_levels] = cur, _ends[_levels] = end, ++_levels;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return cur ? cur->transform() : nullptr;
}

void AnimationClip::Write(Transform& bone, const TransformPose& p) {
    if (p.position && !Same(bone.localPosition(), *p.position)) bone.SetLocalPosition(*p.position);
    // Compared at unit length, so a pose rotation that differs from the bone's only in scale
    // causes no write.
    if (p.rotation && !Same(bone.localRotation(), p.rotation->normalized())) bone.SetLocalRotation(*p.rotation);
    if (p.scale && !Same(bone.localScale(), *p.scale)) bone.SetLocalScale(*p.scale);
}

}  // namespace engine
