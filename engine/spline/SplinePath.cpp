/*
 * Turns control points in an object's local space into a world-space path that is asked for
 * positions by share of arc length. The setters store their value and mark the table dirty; the
 * next query calls RebuildNow, which samples each segment, sums the chord lengths and stores their
 * inverses. A lookup turns a percent into a distance, finds the step that holds it and
 * interpolates between its two samples. Const queries write this mutable table, so one path must
 * not be queried from two threads at once. Triggers sit beside the curve in named groups and do
 * not affect the table.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// At t = 0 this gives p1 and at t = 1 it gives p2. The outer points only shape the slopes, (p2 -
// p0) / 2 at p1 and (p3 - p1) / 2 at p2, so neighbouring segments join without a kink.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 CubicBezier(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    float u = 1.0f - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

const std::string& NameOf(const Component* c) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none = "(no object)";
    return c->gameObject() ? c->gameObject()->name() : none;
}

}  // namespace

void SplinePath::SetType(Type t) { _type = t; Invalidate(); }
void SplinePath::SetClosed(bool c) { _closed = c; Invalidate(); }
void SplinePath::SetPoints(std::vector<Vector3> localPoints) {
    _points = std::move(localPoints);
    // RebuildNow warns once and then stays silent; clearing the mark lets a new set of points be
    // reported again.
    _warnedInvalid = false;
    Invalidate();
}
void SplinePath::AddPoint(Vector3 localPoint) { _points.push_back(localPoint); Invalidate(); }
void SplinePath::SetPoint(int index, Vector3 localPoint) {
    // An index out of range changes nothing and leaves the table valid.
    if (index < 0 || index >= pointCount()) return;
    _points[static_cast<size_t>(index)] = localPoint;
    Invalidate();
}
void SplinePath::SetResolution(int samplesPerSegment) {
    _resolution = std::max(4, samplesPerSegment);
    Invalidate();
}

Vector3 SplinePath::GetPointLocal(int index) const {
    // An empty path must leave first: the upper bound of the clamp would be -1, below its lower
    // bound.
    if (_points.empty()) return {};
    return _points[static_cast<size_t>(std::clamp(index, 0, pointCount() - 1))];
}

Vector3 SplinePath::GetPointPosition(int index) const {
    Vector3 local = GetPointLocal(index);
    return transform() ? transform()->TransformPoint(local) : local;
}

int SplinePath::segmentCount() const {
    int n = pointCount();
    if (n < 2) return 0;
    if (_type == Type::Bezier) {
        // Anchor, two handles, anchor...; a closed path ends with two handles back to the start.
        int segs = (n - 1) / 3;
        // Six closed points give 2 segments, the last running from point 3 over 4 and 5 back to 0;
        // open, the same six give (6 - 1) / 3 = 1.
        if (_closed && n >= 3 && n % 3 == 0) segs = n / 3;
        return std::max(segs, 0);
    }
    return _closed ? n : n - 1;
}

Vector3 SplinePath::CurvePoint(int segment, float t) const {
    int n = pointCount();
    auto at = [&](int i) {
        // The % operator keeps the sign of i, so n is added before the second one: with 4 points,
        // -1 becomes 3 and 4 becomes 0.
        if (_closed) return _points[static_cast<size_t>(((i % n) + n) % n)];
        return _points[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    if (_type == Type::Bezier) {
        int b = segment * 3;
        return CubicBezier(at(b), at(b + 1), at(b + 2), at(b + 3), t);
    }
    Vector3 p1 = at(segment), p2 = at(segment + 1);
    // Open ends mirror their neighbour so the curve leaves and enters the end points straight.
    Vector3 p0 = (!_closed && segment == 0) ? p1 * 2.0f - p2 : at(segment - 1);
    Vector3 p3 = (!_closed && segment + 1 == n - 1) ? p2 * 2.0f - p1 : at(segment + 2);
    return CatmullRom(p0, p1, p2, p3, t);
}

void SplinePath::RebuildNow() const {
    const Transform* t = transform();
    const uint64_t stamp = t ? t->worldStamp() : 0;
    // Rebuild's inline test also sends every query of an object without a transform here; while
    // clean, such a path leaves at this line with stamp 0.
    if (!_dirty && t == _builtTransform && stamp == _builtStamp) return;
    // Both are stored before the matrix test below, so a new stamp with an unchanged matrix keeps
    // the table and lets the next query skip this function.
    _builtTransform = t;
    _builtStamp = stamp;
    Matrix4x4 m = t ? t->localToWorldMatrix() : Matrix4x4::identity();
    if (!_dirty && m.m == _builtFor.m) return;
    _dirty = false;
    _builtFor = m;
    _samples.clear();
    _cumulative.clear();
    _inverseSpan.clear();
    int segs = segmentCount();
    if (_type == Type::Bezier && pointCount() >= 2 && !_warnedInvalid) {
        // Eight open points give segs = 7 / 3 = 2 and used = 7, so one is left over and gets
        // reported; six closed points use all six.
        int used = _closed && pointCount() % 3 == 0 ? pointCount() : segs * 3 + 1;
        if (segs == 0 || used != pointCount()) {
            _warnedInvalid = true;
            Log::Warning("Bezier path '{}' has {} points; it uses anchor, handle, handle, anchor groups, so {} are used",
                         NameOf(this), pointCount(), segs == 0 ? 0 : used);
        }
    }
    if (segs == 0) {
        if (!_warnedInvalid && !_points.empty()) {
            _warnedInvalid = true;
            Log::Warning("Path '{}' needs at least two points; it has {}", NameOf(this), pointCount());
        }
        // One sample and one zero length keep front() and back() usable. _inverseSpan stays empty,
        // so a caller must rule out fewer than two samples before it looks up a step.
        _samples.push_back(_points.empty() ? m.MultiplyPoint3x4({}) : m.MultiplyPoint3x4(_points[0]));
        _cumulative.push_back(0);
        return;
    }
    _samples.reserve(static_cast<size_t>(segs * _resolution + 1));
    for (int s = 0; s < segs; ++s)
        for (int i = 0; i < _resolution; ++i)
            _samples.push_back(m.MultiplyPoint3x4(CurvePoint(s, static_cast<float>(i) / _resolution)));
    // Each segment above stops short of t = 1, since its end is the start of the next, so only the
    // last end is added. Three segments at 32 samples make 97 entries.
    _samples.push_back(m.MultiplyPoint3x4(CurvePoint(segs - 1, 1.0f)));
    _cumulative.resize(_samples.size());
    _cumulative[0] = 0;
    for (size_t i = 1; i < _samples.size(); ++i)
        _cumulative[i] = _cumulative[i - 1] + Vector3::Distance(_samples[i - 1], _samples[i]);
    // Lookups interpolate within a step every frame: its length is divided out here, once.
    _inverseSpan.assign(_samples.size(), 0.0f);
    // A step of zero length keeps its 0, so a lookup in it gets t = 0 instead of dividing by zero.
    for (size_t i = 1; i < _samples.size(); ++i)
        if (const float span = _cumulative[i] - _cumulative[i - 1]; span > 0) _inverseSpan[i] = 1.0f / span;
}

// Finds the first sample strictly beyond d. With lengths 0, 2, 5, 9, d = 5 gives 3, and d = 9
// gives 4, one past the end, which Locate clamps to 3.
size_t SplinePath::LocateFar(float d) const {
    return static_cast<size_t>(std::upper_bound(_cumulative.begin(), _cumulative.end(), d) - _cumulative.begin());
}

Vector3 SplinePath::EvaluatePosition(float percent) const {
    // What Sample gives as the position, by the same arithmetic, without the direction's work.
    Rebuild();
    return PositionOnBuilt(percent);
}

SplineSample SplinePath::Sample(float percent, bool withTangent) const {
    Rebuild();
    SplineSample out;
    out.percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
    float total = _cumulative.back();
    // With one sample or no length there is no step to take a direction from, so the object's
    // forward stands in.
    if (_samples.size() < 2 || total <= 0) {
        out.position = _samples.front();
        out.tangent = transform() ? transform()->forward() : Vector3::forward();
        return out;
    }
    float d = out.percent * total;
    size_t hi = Locate(d);
    size_t lo = hi - 1;
    // With lengths 0, 2, 5, 9 and d = 3.5, hi is 2 and t = (3.5 - 2) / 3 = 0.5.
    float t = (d - _cumulative[lo]) * _inverseSpan[hi];
    out.position = Vector3::LerpUnclamped(_samples[lo], _samples[hi], t);
    if (!withTangent) return out;
    Vector3 dir = _samples[hi] - _samples[lo];
    // Zero-length steps (repeated points) borrow the direction of the nearest real step.
    for (size_t k = 1; dir.sqrMagnitude() < 1e-14f && k < _samples.size(); ++k) {
        // The step k ahead is tried before the one k behind. With a point doubled at the very end,
        // lengths 0, 2, 2 and d = 2 give hi = 2 and a zero step; nothing lies ahead, so the step
        // from sample 0 to 1 is taken.
        if (hi + k < _samples.size()) dir = _samples[hi + k] - _samples[hi + k - 1];
        if (dir.sqrMagnitude() < 1e-14f && lo >= k) dir = _samples[lo - k + 1] - _samples[lo - k];
    }
    out.tangent = dir.normalized();
    return out;
}

float SplinePath::Project(Vector3 worldPosition) const {
    Rebuild();
    float total = _cumulative.back();
    if (_samples.size() < 2 || total <= 0) return 0;
    float best = 1e30f, bestD = 0;
    for (size_t i = 0; i + 1 < _samples.size(); ++i) {
        Vector3 a = _samples[i], ab = _samples[i + 1] - a;
        float len2 = ab.sqrMagnitude();
        // Clamping keeps the nearest point inside the step; a zero-length step is represented by
        // its own sample.
        float t = len2 > 0 ? std::clamp(Vector3::Dot(worldPosition - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float dist = (a + ab * t - worldPosition).sqrMagnitude();
        // The strict comparison keeps the earliest of equally near points.
        if (dist < best) {
            best = dist;
            // Halfway along a step from 4 to 6 is distance 5, which on a path of length 10 returns
            // 0.5.
            bestD = _cumulative[i] + (_cumulative[i + 1] - _cumulative[i]) * t;
        }
    }
    return bestD / total;
}

SplineTriggerGroup& SplinePath::Group(const std::string& name) {
    for (auto& g : _groups)
        if (g.name == name) return g;
    // Growing the list can move the groups, so a group reference taken earlier must not be used
    // after a new name is added.
    _groups.push_back(SplineTriggerGroup{name, true, {}});
    return _groups.back();
}

SplineTrigger& SplinePath::AddTrigger(const std::string& group, std::string name, float position,
                                      std::function<void()> callback, SplineTrigger::Direction direction, bool once) {
    if (!std::isfinite(position) || position < 0.0f || position > 1.0f) {
        // 1.2 becomes 1, while NaN and the infinities become 0.
        float clamped = std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
        Log::Warning("Trigger '{}' on path '{}' at {} is outside 0..1; placed at {}", name, NameOf(this), position, clamped);
        position = clamped;
    }
    SplineTrigger t;
    t.name = std::move(name);
    t.position = position;
    t.direction = direction;
    t.once = once;
    t.callback = std::move(callback);
    auto& g = Group(group);
    g.triggers.push_back(std::move(t));
    return g.triggers.back();
}

SplineTrigger* SplinePath::FindTrigger(const std::string& name) {
    // Names may repeat across groups; the first match in list order wins.
    for (auto& g : _groups)
        if (auto* t = g.Find(name)) return t;
    return nullptr;
}

void SplinePath::ResetTriggers() {
    // Only the spent marks are cleared; a disabled trigger stays disabled.
    for (auto& g : _groups) g.Reset();
}

}  // namespace engine
