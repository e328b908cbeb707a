#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class Transform;

// Moves its object along a path at a speed in world units per second. On the way it fires every
// trigger it crosses in its direction of travel (once per pass, however long the frame step),
// and it reports reaching the end of the path once. A trigger fires when the follower moves onto
// or past it; one exactly where the follower starts or was placed fires only when crossed again.
class SplineFollower : public Component {
public:
    enum class Direction { Forward, Backward };
    enum class Wrap {
        Clamp,  // stops at the end and reports it
        Loop,   // jumps back to the start and reports each lap (seamless on a closed path)
    };

    SplineFollower() = default;
    SplineFollower(const SplineFollower&) = default;

    SplinePath* spline() const { return _spline.get(); }
    // A new path starts at 0 % (the start for Forward, the end for Backward) without moving
    // the object or firing triggers; the end notice is re-armed.
    void SetSpline(SplinePath* path);

    float followSpeed() const { return _speed; }
    void SetFollowSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
    bool follow() const { return _follow; }
    void SetFollow(bool on) { _follow = on; }
    Direction direction() const { return _direction; }
    void SetDirection(Direction d);
    Wrap wrap() const { return _wrap; }
    void SetWrap(Wrap w) { _wrap = w; }
    bool applyRotation() const { return _applyRotation; }
    void SetApplyRotation(bool on) { _applyRotation = on; }

    // Where the follower is, as a percent of the path's arc length.
    float percent() const { return _percent; }
    // Places the follower (and its object) without firing triggers; re-arms the end notice
    // unless the new place is the end itself.
    void SetPercent(float percent);
    SplineSample Result() const;

    // Called once when the end in the direction of travel is reached (each lap when looping).
    std::function<void()> onEndReached;

    // Advances by a distance in world units, firing triggers; what Update does each frame.
    void Move(float distance);

    void Update() override;

private:
    void Place();
    void Place(SplinePath& path, bool built = false);  // a valid path (its table up to date when built)
    // The full walk of a step (`remaining` in percent): triggers crossed, ends and laps.
    void MoveAlong(SplinePath& path, float remaining);
    bool AtEnd() const;

    Ref<SplinePath> _spline;
    float _speed = 1.0f;
    float _percent = 0;
    bool _follow = true;
    bool _applyRotation = false;
    bool _endReported = false;
    Direction _direction = Direction::Forward;
    Wrap _wrap = Wrap::Clamp;
    uint64_t _epoch = 0;  // grows with every jump, so callbacks that move the follower end a step
    // The last step, the path length it was taken on and its share of the path.
    float _stepDistance = -1, _stepLength = -1, _stepShare = 0;
};

}  // namespace engine
