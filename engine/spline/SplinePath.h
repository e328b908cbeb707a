#pragma once
#include <algorithm>
#include <cmath>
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
    float length() const {
        Rebuild();
        return _cumulative.back();
    }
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
    inline Vector3 PositionOnBuilt(float percent) const;
    // The same at an arc length inside a table of at least two samples.
    inline Vector3 PositionAtDistance(float distance) const;
    SplineSample Sample(float percent, bool withTangent) const;
    inline size_t Locate(float distance) const;  // the sample just past an arc length (at least 1)
    size_t LocateFar(float distance) const;      // the same, searched over the whole table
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

// Both run on every step of every follower: kept inline, so a step is one stretch of code.
inline size_t SplinePath::Locate(float d) const {
    // The first sample past d: a few samples on from the last lookup (a follower's next step
    // crosses a sample or two), else searched.
    const size_t n = _cumulative.size();
    const float* cum = _cumulative.data();
    size_t hi = std::min(_lastSample, n);
    // The common step forward crosses up to three samples: counted at once (the table never
    // falls), since a branch per sample crossed is mispredicted about every other step.
    if (hi >= 1 && hi + 3 < n && cum[hi - 1] <= d) {
        const size_t k = static_cast<size_t>(cum[hi] <= d) + static_cast<size_t>(cum[hi + 1] <= d) +
                         static_cast<size_t>(cum[hi + 2] <= d);
        if (cum[hi + k] > d) {
            _lastSample = hi + k;
            return hi + k;
        }
    }
    constexpr int kWalk = 8;
    for (int k = 0; k < kWalk && hi < n && cum[hi] <= d; ++k) ++hi;
    for (int k = 0; k < kWalk && hi > 0 && cum[hi - 1] > d; ++k) --hi;
    if (!(hi < n && cum[hi] > d && (hi == 0 || cum[hi - 1] <= d))) hi = LocateFar(d);
    _lastSample = hi;
    return std::clamp<size_t>(hi, 1, _samples.size() - 1);
}

inline Vector3 SplinePath::PositionOnBuilt(float percent) const {
    const float p = std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
    const float total = _cumulative.back();
    if (_samples.size() < 2 || total <= 0) return _samples.front();
    return PositionAtDistance(p * total);
}

inline Vector3 SplinePath::PositionAtDistance(float d) const {
    const size_t hi = Locate(d), lo = hi - 1;
    const float t = (d - _cumulative[lo]) * _inverseSpan[hi];
    return Vector3::LerpUnclamped(_samples[lo], _samples[hi], t);
}

}  // namespace engine
