#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

struct Crossing {
    float position;
    SplineTrigger* trigger;
};

// Triggers strictly after `from` up to and including `to`, in the order of travel.
void Collect(SplinePath& path, float from, float to, bool forward, std::vector<Crossing>& out) {
    if (path.triggerGroups().empty()) return;  // a bare path: nothing to sort
    for (auto& g : path.triggerGroups()) {
        if (!g.enabled) continue;
        for (auto& t : g.triggers) {
            if (!t.Accepts(forward)) continue;
            bool crossed = forward ? (t.position > from && t.position <= to) : (t.position < from && t.position >= to);
            if (crossed) out.push_back({t.position, &t});
        }
    }
    std::stable_sort(out.begin(), out.end(), [forward](const Crossing& a, const Crossing& b) {
        return forward ? a.position < b.position : a.position > b.position;
    });
}

}  // namespace

void SplineFollower::SetSpline(SplinePath* path) {
    _spline = path;
    _percent = _direction == Direction::Forward ? 0.0f : 1.0f;
    _endReported = false;
    ++_epoch;
}

void SplineFollower::SetDirection(Direction d) {
    if (d == _direction) return;
    _direction = d;
    _endReported = AtEnd();
}

bool SplineFollower::AtEnd() const {
    return _direction == Direction::Forward ? _percent >= 1.0f : _percent <= 0.0f;
}

void SplineFollower::SetPercent(float percent) {
    _percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
    _endReported = AtEnd();
    ++_epoch;
    Place();
}

SplineSample SplineFollower::Result() const {
    if (SplinePath* p = _spline.get()) return p->Evaluate(_percent);
    SplineSample s;
    s.percent = _percent;
    if (transform()) s.position = transform()->position();
    return s;
}

void SplineFollower::Place() {
    if (SplinePath* p = _spline.get(); p && p->valid()) Place(*p);
}

void SplineFollower::Place(SplinePath& path, bool built) {
    SplinePath* p = &path;
    Transform* t = transform();
    if (!t) return;
    if (!_applyRotation) {
        // The position alone, kept in registers on its way to the transform.
        t->SetPosition(built ? p->PositionOnBuilt(_percent) : p->EvaluatePosition(_percent));
        return;
    }
    const SplineSample s = p->Evaluate(_percent);
    t->SetPosition(s.position);
    if (s.tangent.sqrMagnitude() > 0) {
        Vector3 fwd = _direction == Direction::Forward ? s.tangent : -s.tangent;
        t->SetRotation(Quaternion::LookRotation(fwd));
    }
}

void SplineFollower::Update() {
    if (_follow) Move(_speed * Time::deltaTime());
}

void SplineFollower::Move(float distance) {
    SplinePath* path = _spline.get();
    if (!path || !path->valid() || !(distance > 0) || !std::isfinite(distance)) return;
    float len = path->length();
    if (len <= 0) return;
    bool forward = _direction == Direction::Forward;
    // Frame after frame the step and the path's length repeat: the share is divided out once.
    if (distance != _stepDistance || len != _stepLength) {
        _stepDistance = distance;
        _stepLength = len;
        _stepShare = distance / len;
    }
    float remaining = _stepShare;
    // The common step, frame after frame: no trigger on the path and the end not reached (the
    // same arithmetic as the full walk).
    if (path->triggerGroups().empty() && remaining < (forward ? 1.0f - _percent : _percent)) {
        _percent = forward ? _percent + remaining : _percent - remaining;
        // length() has just brought the table up to date, and the percent is inside the path.
        if (Transform* t = transform(); t && !_applyRotation) {
            t->SetPosition(path->PositionAtDistance(_percent * len));
            return;
        }
        Place(*path, true);
        return;
    }
    MoveAlong(*path, remaining);
}

void SplineFollower::MoveAlong(SplinePath& pathRef, float remaining) {
    SplinePath* path = &pathRef;
    const bool forward = _direction == Direction::Forward;
    uint64_t epoch = _epoch;
    std::vector<Crossing> crossings;
    // A loop may wrap more than once in one long step; each pass fires its triggers.
    for (int guard = 0; remaining > 0 && guard < 1000; ++guard) {
        float from = _percent;
        float room = forward ? 1.0f - from : from;
        bool reachesEnd = remaining >= room;
        float to = reachesEnd ? (forward ? 1.0f : 0.0f) : (forward ? from + remaining : from - remaining);
        remaining = reachesEnd ? remaining - room : 0.0f;
        crossings.clear();
        Collect(*path, from, to, forward, crossings);
        _percent = to;
        Place(*path);
        for (auto& c : crossings) {
            // A callback may move, re-path or disable this follower: the rest of the step is void.
            if (c.trigger->once) c.trigger->spent = true;
            if (c.trigger->callback) c.trigger->callback();
            if (_epoch != epoch || !_spline.get()) return;
        }
        if (!reachesEnd) return;
        if (_wrap == Wrap::Loop) {
            if (onEndReached) onEndReached();
            if (_epoch != epoch || !_spline.get()) return;  // the notice may have removed the path
            _percent = forward ? 0.0f : 1.0f;
            // A trigger exactly at the seam belongs to the lap that ends there.
            if (remaining <= 0) return;
            continue;
        }
        if (!_endReported) {
            _endReported = true;
            if (onEndReached) onEndReached();
        }
        return;
    }
}

}  // namespace engine
