#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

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

    std::string name;
    float length;
    bool loop;
    std::vector<TransformTrack> tracks;

    AnimationClip& AddPositionKey(const std::string& path, float time, Vector3 value);
    AnimationClip& AddRotationKey(const std::string& path, float time, Vector3 eulerDegrees);
    AnimationClip& AddRotationKey(const std::string& path, float time, Quaternion value);
    AnimationClip& AddScaleKey(const std::string& path, float time, Vector3 value);

    // Seconds into the clip for a normalized time (wrapped when looping, held at the end if not).
    float ClipTime(float normalizedTime) const;
    static TransformPose Sample(const TransformTrack& track, float time);
    // Writes the pose at `time` seconds into the bones below `root`.
    void Apply(Transform& root, float time) const;

private:
    TransformTrack& Track(const std::string& path);
};

}  // namespace engine
