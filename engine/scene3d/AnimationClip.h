#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// Keyframes of one transform below the animated object, found by its "a/b" path of names (an
// empty path is the animated object itself). Values between keys are interpolated linearly
// (rotations by the shortest way); before the first and after the last key the end keys hold.
struct TransformTrack {
    std::string path;
    std::vector<std::pair<float, Vector3>> position;  // local position keys (time, value)
    std::vector<std::pair<float, Quaternion>> rotation;
    std::vector<std::pair<float, Vector3>> scale;
};

// The local pose a track gives at one time: only the channels that have keys.
struct TransformPose {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
};

// A transform clip: keyframed local position, rotation and scale of named child bones over
// `length` seconds, looping or not.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false);
    // A copy, or a clip assigned over, counts as a new clip (its tracks are not the old ones).
    AnimationClip(const AnimationClip& o);
    AnimationClip& operator=(const AnimationClip& o);

    std::string name;
    float length;
    bool loop;
    // Tracks are only ever added (by the Add*Key calls), and a track keeps its path: a binding of
    // the tracks to bones stays right while the count and the hierarchy stay the same.
    const std::vector<TransformTrack>& tracks() const { return _tracks; }
    // Tells this clip apart from every other made in the run, even one at the same address later.
    uint64_t serial() const { return _serial; }

    AnimationClip& AddPositionKey(const std::string& path, float time, Vector3 value);
    AnimationClip& AddRotationKey(const std::string& path, float time, Vector3 eulerDegrees);
    AnimationClip& AddRotationKey(const std::string& path, float time, Quaternion value);
    AnimationClip& AddScaleKey(const std::string& path, float time, Vector3 value);

    // Seconds into the clip for a normalized time (wrapped when looping, held at the end if not).
    float ClipTime(float normalizedTime) const;
    static TransformPose Sample(const TransformTrack& track, float time);
    // What Sample gives for track i, kept for a track whose channels have a key or none each.
    TransformPose Pose(size_t track, float time) const;
    // Writes the pose at `time` seconds into the bones below `root`.
    void Apply(Transform& root, float time) const;
    // The same with the bones already found: `bones[i]` is track i's (null: not there).
    void Apply(const std::vector<Transform*>& bones, float time) const;

    // Finds the bones of a pose's tracks below `root`: an empty path is the root itself, any
    // other the first child of each name as Transform::Find walks it, without building strings
    // (poses are written every frame). Tracks of a skeleton share long paths
    // ("Hips/Spine/Chest/..."), so the part a path shares with the one before is not walked
    // again. For one pass of writes: names and the hierarchy must not change meanwhile.
    class BoneFinder {
    public:
        explicit BoneFinder(Transform& root) : _root(root) {}
        Transform* Find(const std::string& path);

    private:
        static constexpr size_t kDepth = 16;
        Transform& _root;
        std::string_view _last;              // the path found before
        size_t _levels = 0;                  // leading segments of `_last` found, in `_nodes`
        const GameObject* _nodes[kDepth]{};  // the object each of those segments led to
        size_t _ends[kDepth]{};              // where each of those segments ends in `_last`
    };
    // Writes the channels a pose has; a channel already holding exactly that value is left
    // untouched, so a held pose does not mark the bones below it as moved every frame.
    static void Write(Transform& bone, const TransformPose& pose);

private:
    size_t Track(const std::string& path);  // the index of the track of that path, added if new
    void KeysChanged(size_t track);
    static uint64_t NextSerial();
    std::vector<TransformTrack> _tracks;
    std::vector<std::optional<TransformPose>> _held;  // per track: its pose when it never changes
    uint64_t _serial;
};

}  // namespace engine
