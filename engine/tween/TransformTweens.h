#pragma once
#include <span>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/PathType.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a rotation tween given in Euler angles turns: the shortest way to the end orientation, or
// through the angles themselves (so 360 on an axis is a full turn).
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

// Tweens of a Transform. Each tween's target is the transform: Tweens::Kill(transform) stops
// them, and they stop by themselves when the transform's object is destroyed. A null transform
// gives a dead handle.
class TransformTweens {
public:
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);

    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateQuaternion(Transform* t, Quaternion end, float duration);
    static Tween RotateQuaternion(Transform* t, Quaternion end, float duration);

    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);

    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    static Tween ShakePosition(Transform* t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strength = {90, 90, 90}, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    static Tween Jump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration);
    // Through world (or local) waypoints at an even speed; the last waypoint is the end.
    static Tween Path(Transform* t, std::span<const Vector3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween LocalPath(Transform* t, std::span<const Vector3> waypoints, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween LocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration);
};

}  // namespace engine
