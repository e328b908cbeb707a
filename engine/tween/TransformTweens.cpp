/*
 * Makes tweens for a transform by handing the generic builders in Tweens a getter and a setter for
 * one of its properties. Each public method turns a null transform into an empty handle, itself or
 * through the helper or overload it forwards to, and the finished tween passes through Own, which
 * ties it to the transform. The accessors hold only an id and look the transform up on every read
 * and write. Moves, rotations, jumps and paths come in world and local forms; scales, punches and
 * shakes use local properties only.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// The tweens capture the transform's slot id rather than a Ref: an id is trivially copyable, so
// the accessors fit std::function's inline storage and starting a tween allocates nothing.
struct Handle {
    ObjectId id;
    // The cast is unchecked, so the id must come from a Transform, as it does in TT_ACCESSORS. The
    // lookup can give null, which both accessors test for.
    Transform* get() const { return static_cast<Transform*>(ObjectRegistry::Resolve(id)); }
};

// Sets the transform as the tween's target and also as its key, since SetTarget writes both. A
// dead handle passes through unchanged because SetTarget ignores it.
Tween Own(Tween t, Transform* tr) {
    t.SetTarget(tr);
    return t;
}

// Expands to two lambdas with a comma between them, so one use fills both the getter and the
// setter parameter of a builder. It reads a variable named `tr` from the place of use and
// dereferences it at once, so the null check must come first. When the transform is gone, the
// getter gives a default value and the setter does nothing.
#define TT_ACCESSORS(TYPE, GET, SET)                                            \
    [h = Handle{tr->id()}]() -> TYPE {                                           \
        Transform* t = h.get();                                                  \
        return t ? t->GET() : TYPE{};                                            \
    },                                                                           \
        [h = Handle{tr->id()}](TYPE v) {                                         \
            if (Transform* t = h.get()) t->SET(v);                               \
        }

// `axis` is 0 for x, 1 for y and 2 for z. The accessors still carry whole vectors; the index tells
// ToAxis which component `end` is meant for.
Tween LocalAxis(Transform* tr, int axis, float end, float d) {
    if (!tr) return {};
    return Own(Tweens::ToAxis(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), axis, end, d), tr);
}
// The axis is a world one here, so for a child of a rotated parent a single-axis move can change
// several components of its local position.
Tween WorldAxis(Transform* tr, int axis, float end, float d) {
    if (!tr) return {};
    return Own(Tweens::ToAxis(TT_ACCESSORS(Vector3, position, SetPosition), axis, end, d), tr);
}
Tween ScaleAxis(Transform* tr, int axis, float end, float d) {
    if (!tr) return {};
    return Own(Tweens::ToAxis(TT_ACCESSORS(Vector3, localScale, SetLocalScale), axis, end, d), tr);
}

}  // namespace

// `end` is relative to the parent, while Move takes a world position.
Tween TransformTweens::LocalMove(Transform* tr, Vector3 end, float d) {
    if (!tr) return {};
    return Own(Tweens::To(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), end, d), tr);
}
Tween TransformTweens::LocalMoveX(Transform* tr, float end, float d) { return LocalAxis(tr, 0, end, d); }
Tween TransformTweens::LocalMoveY(Transform* tr, float end, float d) { return LocalAxis(tr, 1, end, d); }
Tween TransformTweens::LocalMoveZ(Transform* tr, float end, float d) { return LocalAxis(tr, 2, end, d); }

Tween TransformTweens::Move(Transform* tr, Vector3 end, float d) {
    if (!tr) return {};
    return Own(Tweens::To(TT_ACCESSORS(Vector3, position, SetPosition), end, d), tr);
}
Tween TransformTweens::MoveX(Transform* tr, float end, float d) { return WorldAxis(tr, 0, end, d); }
Tween TransformTweens::MoveY(Transform* tr, float end, float d) { return WorldAxis(tr, 1, end, d); }
Tween TransformTweens::MoveZ(Transform* tr, float end, float d) { return WorldAxis(tr, 2, end, d); }

// The mode decides what is interpolated: three separate angles or one orientation. With an end of
// (0, 360, 0) from zero angles, FastBeyond360 runs y through the full 360, whereas the quaternion
// for 360 is the same orientation as for 0, so Fast has no turn to make.
Tween TransformTweens::LocalRotate(Transform* tr, Vector3 endEuler, float d, RotateMode mode) {
    if (!tr) return {};
    if (mode == RotateMode::FastBeyond360)
        return Own(Tweens::To(TT_ACCESSORS(Vector3, localEulerAngles, SetLocalEulerAngles), endEuler, d), tr);
    // Converted here once, so the tween works on quaternions alone and angles beyond a full turn
    // are lost.
    return LocalRotateQuaternion(tr, Quaternion::Euler(endEuler), d);
}

// The same choice as in LocalRotate, but on the world angles and the world rotation.
Tween TransformTweens::Rotate(Transform* tr, Vector3 endEuler, float d, RotateMode mode) {
    if (!tr) return {};
    if (mode == RotateMode::FastBeyond360)
        return Own(Tweens::To(TT_ACCESSORS(Vector3, eulerAngles, SetEulerAngles), endEuler, d), tr);
    return RotateQuaternion(tr, Quaternion::Euler(endEuler), d);
}

// Also the route LocalRotate takes in Fast mode, so changes here affect both.
Tween TransformTweens::LocalRotateQuaternion(Transform* tr, Quaternion end, float d) {
    if (!tr) return {};
    return Own(Tweens::To(TT_ACCESSORS(Quaternion, localRotation, SetLocalRotation), end, d), tr);
}

Tween TransformTweens::RotateQuaternion(Transform* tr, Quaternion end, float d) {
    if (!tr) return {};
    return Own(Tweens::To(TT_ACCESSORS(Quaternion, rotation, SetRotation), end, d), tr);
}

Tween TransformTweens::Scale(Transform* tr, Vector3 end, float d) {
    if (!tr) return {};
    return Own(Tweens::To(TT_ACCESSORS(Vector3, localScale, SetLocalScale), end, d), tr);
}
// Sets the same end on all three axes rather than multiplying the present scale: from (1, 2, 1)
// with an end of 3 the result is (3, 3, 3), not (3, 6, 3).
Tween TransformTweens::Scale(Transform* tr, float end, float d) { return Scale(tr, Vector3{end, end, end}, d); }
Tween TransformTweens::ScaleX(Transform* tr, float end, float d) { return ScaleAxis(tr, 0, end, d); }
Tween TransformTweens::ScaleY(Transform* tr, float end, float d) { return ScaleAxis(tr, 1, end, d); }
Tween TransformTweens::ScaleZ(Transform* tr, float end, float d) { return ScaleAxis(tr, 2, end, d); }

// Works on the local position, so the punch vector is read along the parent's axes.
Tween TransformTweens::PunchPosition(Transform* tr, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!tr) return {};
    return Own(Tweens::Punch(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), punch, d, vibrato, elasticity),
               tr);
}
// Uses Euler angles and not the quaternion, because `punch` is a vector with one amount per angle.
Tween TransformTweens::PunchRotation(Transform* tr, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!tr) return {};
    return Own(
        Tweens::Punch(TT_ACCESSORS(Vector3, localEulerAngles, SetLocalEulerAngles), punch, d, vibrato, elasticity), tr);
}
Tween TransformTweens::PunchScale(Transform* tr, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!tr) return {};
    return Own(Tweens::Punch(TT_ACCESSORS(Vector3, localScale, SetLocalScale), punch, d, vibrato, elasticity), tr);
}

// Duration comes before strength here, unlike the punches, where the vector comes first.
Tween TransformTweens::ShakePosition(Transform* tr, float d, Vector3 strength, int vibrato, float randomness,
                                     bool fadeOut) {
    if (!tr) return {};
    return Own(Tweens::Shake(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), d, strength, vibrato, randomness,
                             fadeOut),
               tr);
}
// One strength for all three axes. No null check is needed, as the vector overload makes it before
// touching the transform; the other scalar shakes rely on the same.
Tween TransformTweens::ShakePosition(Transform* tr, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(tr, d, Vector3{s, s, s}, vibrato, randomness, fadeOut);
}
// Strength applies to the local Euler angles, one component per angle.
Tween TransformTweens::ShakeRotation(Transform* tr, float d, Vector3 strength, int vibrato, float randomness,
                                     bool fadeOut) {
    if (!tr) return {};
    return Own(Tweens::Shake(TT_ACCESSORS(Vector3, localEulerAngles, SetLocalEulerAngles), d, strength, vibrato,
                             randomness, fadeOut),
               tr);
}
Tween TransformTweens::ShakeRotation(Transform* tr, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(tr, d, Vector3{s, s, s}, vibrato, randomness, fadeOut);
}
Tween TransformTweens::ShakeScale(Transform* tr, float d, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    if (!tr) return {};
    return Own(
        Tweens::Shake(TT_ACCESSORS(Vector3, localScale, SetLocalScale), d, strength, vibrato, randomness, fadeOut), tr);
}
Tween TransformTweens::ShakeScale(Transform* tr, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(tr, d, Vector3{s, s, s}, vibrato, randomness, fadeOut);
}

// `end` is a world position; LocalJump below takes one relative to the parent.
Tween TransformTweens::Jump(Transform* tr, Vector3 end, float jumpPower, int numJumps, float d) {
    if (!tr) return {};
    return Own(Tweens::Jump(TT_ACCESSORS(Vector3, position, SetPosition), end, jumpPower, numJumps, d), tr);
}
Tween TransformTweens::LocalJump(Transform* tr, Vector3 end, float jumpPower, int numJumps, float d) {
    if (!tr) return {};
    return Own(Tweens::Jump(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), end, jumpPower, numJumps, d), tr);
}

// The span is only a view, so the caller's array must stay alive at least until this call returns.
Tween TransformTweens::Path(Transform* tr, std::span<const Vector3> waypoints, float d, PathType type,
                            int resolution) {
    if (!tr) return {};
    return Own(Tweens::Path(TT_ACCESSORS(Vector3, position, SetPosition), waypoints, d, type, resolution), tr);
}
// Here the waypoints are positions relative to the parent, so the route follows the parent when
// that moves.
Tween TransformTweens::LocalPath(Transform* tr, std::span<const Vector3> waypoints, float d, PathType type,
                                 int resolution) {
    if (!tr) return {};
    return Own(Tweens::Path(TT_ACCESSORS(Vector3, localPosition, SetLocalPosition), waypoints, d, type, resolution),
               tr);
}

#undef TT_ACCESSORS

}  // namespace engine
