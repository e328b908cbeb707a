#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/spline/SplineTrigger.h"

namespace engine {

// A position and direction on a path.
struct SplineSample {
    Vector3 position;
    Vector3 tangent;  // unit length in world space
    float percent = 0;
};

// A path through control points given in the local space of its object. Positions along it are
// percents of its world-space arc length (0 = start, 1 = end), looked up in a table that is
// rebuilt when the points or the object's placement change.
class SplinePath : public Component {
public:
    enum class Type {
        CatmullRom,  // passes through every point
        Bezier,      // cubic: anchor, handle, handle, anchor, handle, handle, anchor...
    };

    SplinePath() = default;
    SplinePath(const SplinePath&) = default;

    Type type() const { return _type; }
    void SetType(Type t);
    bool closed() const { return _closed; }
    void SetClosed(bool c);
    void SetPoints(std::vector<Vector3> localPoints);
    void AddPoint(Vector3 localPoint);
    void SetPoint(int index, Vector3 localPoint);
    int pointCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPointLocal(int index) const;
    Vector3 GetPointPosition(int index) const;  // world position of control point `index`
    const std::vector<Vector3>& localPoints() const { return _points; }
    // Samples per curve segment for the arc-length table (at least 4).
    void SetResolution(int samplesPerSegment);

    // A path with fewer than two points has length 0 and evaluates to its single point (or the
    // object's position).
    bool valid() const { return _points.size() >= 2; }
    float length() const;
    SplineSample Evaluate(float percent) const { return Sample(percent, true); }
    // The position alone (what Evaluate gives, without working out the direction).
    Vector3 EvaluatePosition(float percent) const;
    // Percent of the point on the path nearest to a world position.
    float Project(Vector3 worldPosition) const;

    // Triggers. Positions outside 0..1 are clamped with one log line. The returned reference
    // stays valid until another trigger is added to the same group.
    std::vector<SplineTriggerGroup>& triggerGroups() { return _groups; }
    const std::vector<SplineTriggerGroup>& triggerGroups() const { return _groups; }
    SplineTriggerGroup& Group(const std::string& name);  // finds or adds
    SplineTrigger& AddTrigger(const std::string& group, std::string name, float position, std::function<void()> callback,
                              SplineTrigger::Direction direction = SplineTrigger::Direction::Forward, bool once = false);
    SplineTrigger* FindTrigger(const std::string& name);
    // Re-arms every spent trigger of every group.
    void ResetTriggers();

private:
    void Invalidate() { _dirty = true; }
    // Brings the table up to date; followers ask several times a frame, so an unchanged path is
    // told by its placement's stamp alone.
    void Rebuild() const {
        if (_dirty || !_builtTransform || _builtTransform != transform() || _builtTransform->worldStamp() != _builtStamp)
            RebuildNow();
    }
    void RebuildNow() const;
    // EvaluatePosition on a table known to be up to date (a follower's step, right after length()).
    friend class SplineFollower;
    Vector3 PositionOnBuilt(float percent) const;
    SplineSample Sample(float percent, bool withTangent) const;
    size_t Locate(float distance) const;  // the sample just past an arc length (at least 1)
    Vector3 CurvePoint(int segment, float t) const;  // local space
    int segmentCount() const;

    Type _type = Type::CatmullRom;
    bool _closed = false;
    int _resolution = 32;
    std::vector<Vector3> _points;
    std::vector<SplineTriggerGroup> _groups;

    mutable bool _dirty = true;
    mutable bool _warnedInvalid = false;
    mutable Matrix4x4 _builtFor;
    mutable const Transform* _builtTransform = nullptr;
    mutable uint64_t _builtStamp = 0;
    mutable std::vector<Vector3> _samples;  // world positions
    mutable std::vector<float> _cumulative; // arc length up to each sample
    mutable std::vector<float> _inverseSpan; // 1 / the length of the step ending at each sample (0: none)
    mutable size_t _lastSample = 0;         // where the last lookup landed: followers ask close by
};

}  // namespace engine
